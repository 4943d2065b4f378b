#pragma once
// The built zavo-sample-server, started on a free port with a data folder of
// its own for one test and stopped (by its process id) when the test ends.
// Its log goes to "server.log" in its data folder.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Settings.h"
#include "tests/platform/foundation/TempFolder.h"

class SampleServerProcess {
 public:
  SampleServerProcess() = default;
  ~SampleServerProcess();
  SampleServerProcess(const SampleServerProcess&) = delete;
  SampleServerProcess& operator=(const SampleServerProcess&) = delete;

  // Starts the program and waits (real time, at most 60 s: a busy machine is
  // slow to start it) for the settings line it prints once it serves; false
  // with a reason otherwise.
  // `extraArguments` follow the port and data folder (e.g. --hold-uploads).
  bool start(std::string* error, const std::vector<std::string>& extraArguments = {});
  // The settings in force with the server as product server and image host.
  Settings settings() const;
  // Writes the app's settings file (this server and its image host) as
  // `path`, for the built app's --settings; answers `path`.
  std::string writeAppSettings(const std::string& path) const;
  std::string logPath() const;
  // How long the server keeps an SMS code good (its --code-lifetime); set
  // before start. 0 makes every code expired when it is checked.
  void setCodeLifetime(double seconds) { codeLifetime_ = seconds; }
  // The current SMS code of `number`, from the server's code store (its
  // outbox); nothing when none is good.
  std::optional<std::string> smsCode(const std::string& number) const;

 private:
  void stop();

  pid_t pid_ = -1;
  int output_ = -1;
  std::string serverAddress_;
  std::string imageHost_;
  std::optional<double> codeLifetime_;
  TempFolder dataDir_;
};
