#include "tests/app/base/server/SampleServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <vector>

#include "platform/foundation/Value.h"
#include "tests/support/BuildPaths.h"

extern char** environ;

namespace {

constexpr const char* kSettingsMark = "zavo-sample-server: settings ";

}  // namespace

SampleServerProcess::~SampleServerProcess() { stop(); }

std::string SampleServerProcess::logPath() const { return dataDir_.path() + "/server.log"; }

std::optional<std::string> SampleServerProcess::smsCode(const std::string& number) const {
  std::ifstream file(dataDir_.path() + "/data/sms-outbox/" + number);
  if (!file) return std::nullopt;
  std::string code;
  std::getline(file, code);
  return code;
}

bool SampleServerProcess::start(std::string* error, const std::vector<std::string>& extraArguments) {
  const auto fail = [&](std::string reason) {
    if (error) *error = std::move(reason);
    stop();
    return false;
  };
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return fail("no pipe");
  output_ = pipeEnds[0];

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string program = BuildPaths::sampleServer();
  const std::string dataDir = dataDir_.path() + "/data";
  std::vector<std::string> arguments = {program, "--port", "0", "--data-dir", dataDir};
  if (codeLifetime_) {
    arguments.push_back("--code-lifetime");
    arguments.push_back(std::to_string(*codeLifetime_));
  }
  arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (spawned != 0) {
    pid_ = -1;
    return fail("cannot start " + program);
  }

  std::string output;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    const auto mark = output.find(kSettingsMark);
    const auto newline = mark == std::string::npos ? std::string::npos : output.find('\n', mark);
    if (newline != std::string::npos) {
      const auto start = mark + std::string(kSettingsMark).size();
      const auto settings = parseJSON(output.substr(start, newline - start));
      if (!settings || !settings->is_object()) return fail("unreadable settings line: " + output);
      serverAddress_ = settings->value("serverAddress", "");
      imageHost_ = settings->value("imageHost", "");
      return true;
    }
    pollfd ready{output_, POLLIN, 0};
    if (poll(&ready, 1, 200) <= 0) continue;
    char buffer[512];
    const ssize_t count = read(output_, buffer, sizeof buffer);
    if (count <= 0) return fail("the server stopped before serving; see " + logPath());
    output.append(buffer, static_cast<std::size_t>(count));
  }
  return fail("the server printed no settings in time: " + output);
}

Settings SampleServerProcess::settings() const {
  Settings settings = Settings::shared();
  settings.serverAddress = serverAddress_;
  settings.imageHost = imageHost_;
  return settings;
}

std::string SampleServerProcess::writeAppSettings(const std::string& path) const {
  std::ofstream(path) << toJSON(Value{{"serverAddress", serverAddress_}, {"imageHost", imageHost_}});
  return path;
}

void SampleServerProcess::stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  if (output_ >= 0) {
    close(output_);
    output_ = -1;
  }
}
