/*
 * Runs the app's shell as a child process over two pipes. start launches it with standard input
 * and output tied to the pipes and standard error sent to a log file. play writes a batch of
 * commands and reads until the help list's last line appears; any output read past that line stays
 * in pending_ for the next call. finish closes the input and reaps the child, and the destructor
 * calls it again, where it does nothing once the descriptors and process id are cleared.
 */
#include "tests/app/frame/ShellSession.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/Patience.h"

namespace {

// The last line of the shell's "help" list.
constexpr const char* kEndOfHelp = "is a command that could not be done.\n";

}  // namespace

ShellSession::~ShellSession() { finish(); }

bool ShellSession::start(const std::string& app, const std::string& settingsPath, const std::string& dataDir,
                         const std::string& logPath, std::string* error,
                         const std::vector<std::string>& shellOptions) {
  int toShell[2];
  int fromShell[2];
  if (pipe2(toShell, O_CLOEXEC) != 0 || pipe2(fromShell, O_CLOEXEC) != 0) {
    if (error) *error = "no pipes";
    return false;
  }
  // Every reply the server gives is waited for, however busy the machine.
  std::vector<std::string> arguments = {app, "--shell", "--reply-wait", patienceArgument()};
  // Shell options come before --settings and --data-dir, after --reply-wait and its value.
  arguments.insert(arguments.end(), shellOptions.begin(), shellOptions.end());
  arguments.insert(arguments.end(), {"--settings", settingsPath, "--data-dir", dataDir});
  std::string problem;
  pid_ = ChildProcess::start(arguments,
                             {ChildProcess::descriptor(STDIN_FILENO, toShell[0]),
                              ChildProcess::descriptor(STDOUT_FILENO, fromShell[1]),
                              ChildProcess::file(STDERR_FILENO, logPath, O_WRONLY | O_CREAT | O_TRUNC)},
                             &problem);
  // The child's pipe ends are closed even when the start failed; if this process kept fromShell[1]
  // open, read would never see end of output.
  close(toShell[0]);
  close(fromShell[1]);
  input_ = toShell[1];
  output_ = fromShell[0];
  if (pid_ < 0) {
    if (error) *error = "could not start " + app + ": " + problem;
    return false;
  }
  return true;
}

std::string ShellSession::play(const std::string& commands, std::string* error, int limitSeconds) {
  // The added help makes the shell print its list after the last command, and that list's final
  // line marks the batch's end; the leading newline finishes a last command that lacks one.
  const std::string batch = commands + "\nhelp\n";
  if (write(input_, batch.data(), batch.size()) != static_cast<ssize_t>(batch.size())) {
    if (error) *error = "the shell took no input";
    return {};
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
  while (true) {
    const auto end = pending_.find(kEndOfHelp);
    if (end != std::string::npos) {
      // With pending_ as "A\n" + kEndOfHelp + "C", printed holds everything through kEndOfHelp and
      // "C" waits for the next batch.
      std::string printed = pending_.substr(0, end + std::string(kEndOfHelp).size());
      pending_.erase(0, printed.size());
      return printed;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      if (error) *error = "the shell did not finish in time; it printed:\n" + pending_;
      return {};
    }
    pollfd ready{output_, POLLIN, 0};
    // A timeout or failed poll loops back to the deadline check.
    if (::poll(&ready, 1, static_cast<int>(left)) <= 0) continue;
    char buffer[65536];
    const ssize_t got = read(output_, buffer, sizeof buffer);
    // Zero means the shell closed its output, so it has ended.
    if (got <= 0) {
      if (error) *error = "the shell ended; it printed:\n" + pending_;
      return {};
    }
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
}

int ShellSession::finish() {
  if (input_ >= 0) close(input_);
  input_ = -1;
  int result = -1;
  if (pid_ > 0) {
    // The end of its input makes the shell leave; a stuck one is stopped.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPatienceSeconds);
    int status = 0;
    bool stopped = false;
    // With WNOHANG, waitpid returns 0 while the child still runs.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        stopped = true;
        break;
      }
      // Drain what it still prints, so it never blocks on a full pipe.
      char buffer[4096];
      pollfd ready{output_, POLLIN, 0};
      // When read reports the end of output or an error, the extra 50 ms wait keeps the loop from
      // spinning while the child exits.
      if (::poll(&ready, 1, 50) > 0 && read(output_, buffer, sizeof buffer) <= 0) ::poll(nullptr, 0, 50);
    }
    // A killed child, or one ended by a signal, leaves result at -1.
    if (!stopped && WIFEXITED(status)) result = WEXITSTATUS(status);
    pid_ = -1;
  }
  if (output_ >= 0) close(output_);
  output_ = -1;
  return result;
}
