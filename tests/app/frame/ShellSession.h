#pragma once
// The built app in its device shell, driven through pipes the way a person at
// the keyboard would: commands go in a batch at a time and each batch answers
// the screens it printed. The shell reads standard input tied to its output,
// so all of a batch's output is written by the time it waits for more; the
// batch ends with "help", whose list marks the end of the output.
// The program is stopped (by its process id) when the session ends.

#include <sys/types.h>

#include <string>
#include <vector>

class ShellSession {
 public:
  ShellSession() = default;
  ~ShellSession();
  ShellSession(const ShellSession&) = delete;
  ShellSession& operator=(const ShellSession&) = delete;

  // Starts `zavo --shell` with the settings file and data folder (and
  // `shellOptions`, e.g. --keep-going); its log (standard error) goes to
  // `logPath`.
  bool start(const std::string& app, const std::string& settingsPath, const std::string& dataDir,
             const std::string& logPath, std::string* error, const std::vector<std::string>& shellOptions = {});
  // Plays the commands (one a line) and answers what the shell printed for
  // them; "" with `error` set when the shell ended or took longer than
  // `limitSeconds` of real time (the shell itself waits up to a minute for
  // the replies of each command).
  std::string play(const std::string& commands, std::string* error, int limitSeconds = 300);
  // Ends the input and waits (at most a minute) for the shell to leave: its
  // exit status, or -1 when it had to be stopped or died of a signal.
  int finish();
  bool started() const { return pid_ > 0; }

 private:

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  std::string pending_;
};
