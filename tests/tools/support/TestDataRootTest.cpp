// Every test program keeps off the person's data folder. Run again with a
// home folder of this test's making, a test that writes under it fails the
// run, naming the file, while tests that keep to the data roots in force
// leave it as it was, and the program takes its own folders away with it.
// The programs a test starts each get a data folder of their own.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/Settings.h"
#include "tests/platform/foundation/TempFolder.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestDataRoot.h"

namespace TestDataRootTests {

namespace fs = std::filesystem;

// The probes below exist only in the program the first test starts.
constexpr const char* kProbeVariable = "ZAVO_TEST_DATA_ROOT_PROBE";

class WritesUnderTheHomeFolder : public testing::Test {
  void TestBody() override {
    const fs::path folder = fs::path(std::getenv("HOME")) / ".local/share/zavo/Library";
    fs::create_directories(folder);
    std::ofstream(folder / "stray.json") << "[]";
  }
};

// What tests do: the preferences of the data root in force, the settings
// put back to their defaults, a program started with the test's environment.
class KeepsToTheDataRootsInForce : public testing::Test {
  void TestBody() override {
    NSUserDefaults::standardUserDefaults()->setObject_forKey("v", "k");
    Settings::set(Settings::defaults());
    NSUserDefaults::standardUserDefaults()->setObject_forKey("v", "k");
    std::string error;
    const char* const write =
        R"(folder=${ZAVO_DATA_DIR:-$HOME/.local/share/zavo}; mkdir -p "$folder" && touch "$folder/x")";
    const pid_t pid = ChildProcess::start({"/bin/sh", "-c", write}, {}, &error);
    ASSERT_GT(pid, 0) << error;
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
};

template <class Probe>
void registerProbe(const char* name) {
  testing::RegisterTest("TestDataRootProbe", name, nullptr, nullptr, __FILE__, __LINE__,
                        []() -> testing::Test* { return new Probe; });
}

[[maybe_unused]] const bool kProbesRegistered = [] {
  if (std::getenv(kProbeVariable) == nullptr) return false;
  registerProbe<WritesUnderTheHomeFolder>("WritesUnderTheHomeFolder");
  registerProbe<KeepsToTheDataRootsInForce>("KeepsToTheDataRootsInForce");
  return true;
}();

std::string readAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The status of the program when it has ended, or -1.
int endOf(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TestDataRootTest, AWriteIntoThePersonsFolderFailsTheRunAndTestsKeepingToTheirRootsLeaveItAsItWas) {
  const struct {
    const char* probe;
    int status;
    const char* said;
  } cases[] = {
      {"WritesUnderTheHomeFolder", 1, "Library/stray.json (added)"},
      {"KeepsToTheDataRootsInForce", 0, nullptr},
  };
  const std::string program = fs::read_symlink("/proc/self/exe").string();
  for (const auto& c : cases) {
    TempFolder sandbox;
    const std::string home = sandbox / "home", temporary = sandbox / "tmp", output = sandbox / "output.txt";
    fs::create_directories(home);
    fs::create_directories(temporary);
    // A first test program of its own (no folder of this one's to join), in
    // an environment with no data root chosen: the person's is under HOME.
    const auto environment =
        ChildProcess::environment({"HOME", "TMPDIR", TestDataRoot::kVariable, "ZAVO_TEST_PROGRAM_FOLDER"},
                                  {"HOME=" + home, "TMPDIR=" + temporary, std::string(TestDataRoot::kVariable) + "=",
                                   kProbeVariable + std::string("=1")});
    std::string error;
    const pid_t pid = ChildProcess::start(
        {program, std::string("--gtest_filter=TestDataRootProbe.") + c.probe},
        {ChildProcess::file(STDOUT_FILENO, output, O_WRONLY | O_CREAT | O_TRUNC),
         ChildProcess::file(STDERR_FILENO, output, O_WRONLY | O_APPEND)},
        &error, environment);
    if (pid <= 0) {
      ADD_FAILURE() << c.probe << ": " << error;
      continue;
    }
    const int status = endOf(pid);
    const std::string said = readAll(output);
    EXPECT_EQ(status, c.status) << c.probe << "\n" << said;
    if (c.said != nullptr) {
      EXPECT_NE(said.find("the person's data folder " + home + "/.local/share/zavo changed while the tests ran"),
                std::string::npos)
          << c.probe << "\n" << said;
      EXPECT_NE(said.find(c.said), std::string::npos) << c.probe << "\n" << said;
    } else {
      EXPECT_TRUE(fs::is_empty(home)) << c.probe << ": the home folder holds what the tests wrote";
    }
    EXPECT_TRUE(fs::is_empty(temporary)) << c.probe << ": the program's folders outlived it";
  }
}

// A started program's $ZAVO_DATA_DIR: a fresh folder of its own, whether it
// inherits the test's environment or is given one, unless one is chosen.
TEST(TestDataRootTest, EachProgramATestStartsHasADataFolderOfItsOwn) {
  TempFolder folder;
  const std::string chosen = "/chosen/by/the/test";
  const std::string ours = std::getenv(TestDataRoot::kVariable);
  const struct {
    const char* name;
    std::optional<std::vector<std::string>> environment;
    bool keptAsChosen;
  } cases[] = {
      {"inherited", std::nullopt, false},
      {"given, as inherited", ChildProcess::environment({}, {}), false},
      {"given, without it", ChildProcess::environment({TestDataRoot::kVariable}, {}), false},
      {"chosen",
       ChildProcess::environment({TestDataRoot::kVariable}, {std::string(TestDataRoot::kVariable) + "=" + chosen}),
       true},
  };
  std::vector<std::string> seen;
  for (const auto& c : cases) {
    const std::string output = folder / (std::string(c.name) + ".txt");
    std::string error;
    const pid_t pid = ChildProcess::start({"/bin/sh", "-c", "printf %s \"$ZAVO_DATA_DIR\""},
                                          {ChildProcess::file(STDOUT_FILENO, output, O_WRONLY | O_CREAT | O_TRUNC)},
                                          &error, c.environment);
    if (pid <= 0) {
      ADD_FAILURE() << c.name << ": " << error;
      continue;
    }
    EXPECT_EQ(endOf(pid), 0) << c.name;
    const std::string root = readAll(output);
    if (c.keptAsChosen) {
      EXPECT_EQ(root, chosen) << c.name;
      continue;
    }
    EXPECT_NE(root, ours) << c.name << ": the test program's own";
    EXPECT_TRUE(fs::is_directory(root) && fs::is_empty(root)) << c.name << ": " << root;
    EXPECT_EQ(std::find(seen.begin(), seen.end(), root), seen.end()) << c.name << ": shared with another program";
    seen.push_back(root);
  }
}

}  // namespace TestDataRootTests
