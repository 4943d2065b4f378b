// Every script answers --help with its usage and builds nothing: its build
// folder (an empty one here) stays empty.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/platform/foundation/TempFolder.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/ChildProcess.h"

namespace {

// Stderr is merged into the output so that usage printed on either stream is found. Stdin comes
// from /dev/null, so a script that reads input sees its end instead of waiting.
ChildProcess::Ran runScript(const std::string& script, const std::string& argument, const std::string& buildFolder) {
  const std::string command = "ZAVO_BUILD='" + buildFolder + "' bash '" + BuildPaths::sourceRoot() + "/scripts/" +
                              script + "' " + argument + " 2>&1 </dev/null";
  return ChildProcess::shell(command);
}

// Each case pairs a script with text its usage must contain. Both spellings of help are tried for
// every script.
TEST(ScriptsHelpTest, EveryScriptPrintsItsUsageWithoutBuilding) {
  const struct {
    const char* script;
    const char* shows;
  } cases[] = {
      {"test", "scripts/test --sanitize"},
      {"run", "scripts/run [--tour]"},
      {"bench", "scripts/bench --benchmark_filter"},
      {"fuzz", "scripts/fuzz --seconds"},
      {"make-fixtures", "--showcase"},
  };
  for (const auto& c : cases) {
    for (const char* argument : {"--help", "-h"}) {
      SCOPED_TRACE(std::string(c.script) + " " + argument);
      // A fresh empty folder for every run, so that anything one run builds cannot hide in, or be
      // blamed on, the next.
      TempFolder build;
      ASSERT_FALSE(build.path().empty());
      const ChildProcess::Ran ran = runScript(c.script, argument, build.path());
      EXPECT_EQ(ran.status, 0) << ran.output;
      EXPECT_NE(ran.output.find(c.shows), std::string::npos) << ran.output;
      // An empty build folder after the script exits is what shows that asking for help built
      // nothing.
      EXPECT_TRUE(std::filesystem::is_empty(build.path())) << "nothing built:\n" << ran.output;
    }
  }
}

}  // namespace
