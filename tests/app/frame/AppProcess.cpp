/*
 * Runs the built app as a child process for end-to-end tests. run() starts it with stdin, stdout
 * and stderr tied to files and polls every 50 ms until it exits. Past the time limit it kills the
 * child, and it returns the exit status or a negative code. appPath() names the binary and
 * readFile() reads back the output or log.
 */
#include "tests/app/frame/AppProcess.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

namespace AppProcess {

std::string appPath() { return BuildPaths::app(); }

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Returns the exit status. It returns -2 if the child could not start, -1 if it outlived
// limitSeconds and was killed, and -3 if it ended without a normal exit.
int run(std::vector<std::string> arguments, const std::string& inputPath, const std::string& outputPath,
        const std::string& logPath, int limitSeconds, const std::optional<std::vector<std::string>>& environment) {
  // Output and log files are created or truncated, so they hold only this run; the input file must
  // already exist.
  const pid_t pid = ChildProcess::start(arguments,
                                        {ChildProcess::file(STDIN_FILENO, inputPath, O_RDONLY),
                                         ChildProcess::file(STDOUT_FILENO, outputPath, O_WRONLY | O_CREAT | O_TRUNC),
                                         ChildProcess::file(STDERR_FILENO, logPath, O_WRONLY | O_CREAT | O_TRUNC)},
                                        nullptr, environment);
  if (pid < 0) return -2;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child is still running, so the loop polls without
  // blocking.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // The blocking wait after SIGKILL reaps the killed child so it does not stay a zombie.
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}

}  // namespace AppProcess
