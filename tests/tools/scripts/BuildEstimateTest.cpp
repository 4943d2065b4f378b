// What the scripts say before a build: its steps by kind, and about how long
// they take, each kind weighed by its own cost (a batch of test files costs
// several app files). Played on a build folder whose manifest names its steps
// as CMake's does, each doing nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/foundation/TempFolder.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/ChildProcess.h"

namespace {

// The manifest: `count` steps of each output pattern ("%d" numbers them).
std::string manifest(const std::vector<std::pair<std::string, int>>& steps) {
  // Every rule's command is `true`, so each step succeeds at once, and the descriptions follow
  // CMake's wording for compiling and linking.
  std::string text =
      "rule cc\n  command = true\n  description = Building CXX object $out\n"
      "rule link\n  command = true\n  description = Linking CXX executable $out\n";
  for (const auto& [pattern, count] : steps) {
    for (int i = 0; i < count; ++i) {
      std::string output = pattern;
      // Only the first "%d" is numbered; for "tests/t%d_tests" with a count of 2, this yields
      // tests/t0_tests and tests/t1_tests.
      if (const auto at = output.find("%d"); at != std::string::npos) output.replace(at, 2, std::to_string(i));
      // Outputs ending in ".o" become compile steps; anything else, such as a .gch or an
      // executable, becomes a link step.
      text += "build " + output + (output.ends_with(".o") ? ": cc\n" : ": link\n");
    }
  }
  return text;
}

// What zavo_build_estimate says for the build folder with `jobs`.
std::string estimate(const std::string& buildFolder, int jobs) {
  // The build folder and the job count reach the script only through ZAVO_BUILD and ZAVO_JOBS;
  // stderr is merged into the output, and stdin is /dev/null, so the script cannot wait for input.
  const std::string command = "ZAVO_BUILD='" + buildFolder + "' ZAVO_JOBS=" + std::to_string(jobs) +
                              " bash -c 'source \"" + BuildPaths::sourceRoot() +
                              "/scripts/lib/common.sh\" && zavo_build_estimate' 2>&1 </dev/null";
  return ChildProcess::shell(command).output;
}

}  // namespace

// In the third case, 24+16 test batches, 2 benchmark batches and 1 header plus 14 links (15 small
// steps) add up to 57; in the fourth, the fixtures object and app/zavo are the 2 small steps among
// 30+10+6+1+1=48.
TEST(BuildEstimateTest, EachKindOfStepIsWeighedByItsOwnCost) {
  const struct {
    const char* what;
    std::vector<std::pair<std::string, int>> steps;
    int jobs;
    const char* says;
  } cases[] = {
      {"ten app files",
       {{"app/CMakeFiles/zavo_app.dir/works/W%d.cpp.o", 10}},
       2,
       "first build here: 10 steps (10 app files), under a minute on 2 idle cores"},
      {"ten batches of the app's tests, as many steps as the app files above",
       {{"tests/CMakeFiles/app_tests.dir/Unity/unity_%d_cxx.cxx.o", 10}},
       2,
       "first build here: 10 steps (10 test batches), about 2 min on 2 idle cores"},
      {"the tests after the app was built, with their header and links",
       {{"tests/CMakeFiles/app_tests.dir/Unity/unity_%d_cxx.cxx.o", 24},
        {"tests/CMakeFiles/ui_tests.dir/Unity/unity_%d_cxx.cxx.o", 16},
        {"tests/CMakeFiles/foundation_tests.dir/cmake_pch.hxx.gch", 1},
        {"bench/CMakeFiles/zavo_bench.dir/Unity/unity_%d_cxx.cxx.o", 2},
        {"tests/t%d_tests", 14}},
       2,
       "first build here: 57 steps (40 test batches, 2 benchmark batches, 15 small steps), about 7 min on 2 idle "
       "cores"},
      {"every kind",
       {{"app/CMakeFiles/zavo_app.dir/works/W%d.cpp.o", 30},
        {"platform/ui/CMakeFiles/zavo_ui.dir/Unity/unity_%d_cxx.cxx.o", 10},
        {"tools/sample-server/CMakeFiles/zavo-sample-server.dir/Unity/unity_%d_cxx.cxx.o", 6},
        {"tools/fixtures/CMakeFiles/zavo-make-fixtures.dir/main.cpp.o", 1},
        {"app/zavo", 1}},
       1,
       "first build here: 48 steps (30 app files, 10 platform batches, 6 sample server batches, 2 small steps), "
       "about 4 min on 1 idle core"},
      {"one batch of the app's tests",
       {{"tests/CMakeFiles/app_tests.dir/Unity/unity_%d_cxx.cxx.o", 1}},
       1,
       "first build here: 1 step (1 test batch), under a minute on 1 idle core"},
  };
  // Each case gets its own folder, so no manifest from an earlier case is read.
  for (const auto& c : cases) {
    TempFolder build;
    ASSERT_FALSE(build.path().empty());
    build.write("build.ninja", manifest(c.steps));
    const std::string said = estimate(build.path(), c.jobs);
    EXPECT_NE(said.find(c.says), std::string::npos) << c.what << ":\n" << said;
    // No case may fall back to wording with "at most".
    EXPECT_EQ(said.find("at most"), std::string::npos) << c.what << ":\n" << said;
  }
}

TEST(BuildEstimateTest, NothingToBuildSaysNothing) {
  TempFolder build;
  ASSERT_FALSE(build.path().empty());
  // The manifest has a rule but no build lines, so there are zero steps and the script must print
  // nothing at all.
  build.write("build.ninja", "rule cc\n  command = true\n");
  EXPECT_EQ(estimate(build.path(), 2), "");
}
