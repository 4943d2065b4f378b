// The short tour as a person would run it: the built sample server, then the
// built app in tour mode against it with a fresh data folder. It must end
// with status 0, having printed every screen from the intro pages to the tab
// bar with its badges (scripts/run --tour wraps the same).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/foundation/Value.h"
#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/platform/foundation/TempFolder.h"

extern char** environ;

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the program with its output and log in files; the exit status, or -1
// when it had to be stopped after `limitSeconds` of real time.
int runProgram(std::vector<std::string> arguments, const std::string& outputPath, const std::string& logPath,
               int limitSeconds) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, arguments[0].c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -2;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}

TEST(TourTest, PlaysFromTheIntroPagesToTheTabBarWithBadgesAndExitsZero) {
  SampleServerProcess sampleServer;
  std::string problem;
  ASSERT_TRUE(sampleServer.start(&problem)) << problem;
  TempFolder folder;
  const Settings settings = sampleServer.settings();
  const std::string settingsPath = folder.path() + "/settings.json";
  std::ofstream(settingsPath) << toJSON(Value{{"serverAddress", settings.serverAddress},
                                              {"imageHost", settings.imageHost}});

  const std::string output = folder.path() + "/tour.txt";
  const std::string log = folder.path() + "/zavo.log";
  const int status = runProgram({ZAVO_APP, "--tour", "--settings", settingsPath, "--data-dir", folder.path() + "/data"},
                                output, log, 120);
  const std::string screens = readFile(output);
  ASSERT_EQ(status, 0) << screens << "\n--- log ---\n" << readFile(log);

  // The screens in the order the tour meets them.
  const char* const milestones[] = {"screen=ProloguePageViewController", "\"拍摄漂亮的照片\"", "\"分享精彩的生活\"",
                                    "screen=LoginViewController",        "\"13800000001\"",   "screen=ZavoTabBarController",
                                    "\"消息\" image=message badge=",      "tour finished"};
  std::size_t at = 0;
  for (const char* milestone : milestones) {
    const auto found = screens.find(milestone, at);
    ASSERT_NE(found, std::string::npos) << "missing after offset " << at << ": " << milestone << "\n" << screens;
    at = found;
  }
  EXPECT_NE(screens.find("TypeTextField (20,146,280,44) \"•••••••\""), std::string::npos)
      << "the password shows as bullets";
  EXPECT_EQ(readFile(log).find("sample-token-1"), std::string::npos) << "the token is masked in the log";
}

}  // namespace
