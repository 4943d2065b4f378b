// Every script answers --help with its usage and builds nothing: its build
// folder (an empty one here) stays empty.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/platform/foundation/TempFolder.h"
#include "tests/support/BuildPaths.h"

namespace {

struct Ran {
  int status = -1;
  std::string out;
};

Ran runScript(const std::string& script, const std::string& argument, const std::string& buildFolder) {
  const std::string command = "ZAVO_BUILD='" + buildFolder + "' bash '" + BuildPaths::sourceRoot() + "/scripts/" +
                              script + "' " + argument + " 2>&1 </dev/null";
  Ran ran;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return ran;
  std::array<char, 4096> chunk{};
  while (const std::size_t count = std::fread(chunk.data(), 1, chunk.size(), pipe)) ran.out.append(chunk.data(), count);
  const int status = ::pclose(pipe);
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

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
      TempFolder build;
      ASSERT_FALSE(build.path().empty());
      const Ran ran = runScript(c.script, argument, build.path());
      EXPECT_EQ(ran.status, 0) << ran.out;
      EXPECT_NE(ran.out.find(c.shows), std::string::npos) << ran.out;
      EXPECT_TRUE(std::filesystem::is_empty(build.path())) << "nothing built:\n" << ran.out;
    }
  }
}

}  // namespace
