#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "tests/support/TestDataRoot.h"

extern char** environ;

namespace ChildProcess {

namespace {

// Between fork and exec the child of a test with threads may only make
// async-signal-safe calls: everything it reads is made before the fork. A
// failure there is written to `report` (its errno and what failed) and ends
// the child; an exec that succeeds closes `report` unwritten.
[[noreturn]] void failInChild(int report, int step) {
  const int codes[2] = {step, errno};
  [[maybe_unused]] const ssize_t written = write(report, codes, sizeof codes);
  _exit(127);
}

enum Step { kWatch, kSignals, kStream, kExec };

[[noreturn]] void runChild(pid_t parent, int report, const std::vector<Stream>& streams, char* const* argv,
                           char* const* envp) {
  // Set first, then checked: a parent gone before the prctl would never send it.
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) failInChild(report, kWatch);
  if (getppid() != parent) _exit(127);
  // The program starts as from a shell, whatever the test process did to its
  // signals: an HTTP server in it ignores SIGPIPE (an ignored signal outlives
  // an exec), and a thread's blocked signals are inherited.
  struct sigaction usual{};
  usual.sa_handler = SIG_DFL;
  sigemptyset(&usual.sa_mask);
  if (sigaction(SIGPIPE, &usual, nullptr) != 0) failInChild(report, kSignals);
  sigset_t none;
  sigemptyset(&none);
  if (sigprocmask(SIG_SETMASK, &none, nullptr) != 0) failInChild(report, kSignals);
  for (const Stream& stream : streams) {
    int from = stream.descriptor;
    if (from < 0) {
      from = open(stream.path.c_str(), stream.flags | O_CLOEXEC, stream.mode);
      if (from < 0) failInChild(report, kStream);
    }
    if (from == stream.target) {
      // dup2 onto itself keeps close-on-exec; the child needs it open.
      if (fcntl(from, F_SETFD, 0) != 0) failInChild(report, kStream);
    } else if (dup2(from, stream.target) < 0) {
      failInChild(report, kStream);
    }
  }
  execve(argv[0], argv, envp);
  failInChild(report, kExec);
}

// The app keeps its data under $ZAVO_DATA_DIR unless told a folder: a child
// gets a fresh one of its own, never the test program's, unless the caller
// chose another.
void giveDataRootOfItsOwn(std::vector<std::string>& variables) {
  const std::string own = TestDataRoot::forChild();
  if (own.empty()) return;
  const std::string prefix = std::string(TestDataRoot::kVariable) + "=";
  const char* inherited = std::getenv(TestDataRoot::kVariable);
  const std::string programs = prefix + (inherited ? inherited : "");
  const bool chosen = std::any_of(variables.begin(), variables.end(), [&](const std::string& variable) {
    return variable.starts_with(prefix) && variable != programs;
  });
  if (chosen) return;
  std::erase_if(variables, [&](const std::string& variable) { return variable.starts_with(prefix); });
  variables.push_back(prefix + own);
}

// What GoogleTest reads from the environment (its flags as GTEST_*, the
// shards, the status and exit files) concerns the test program alone: a test
// program the test starts would otherwise run one shard of its tests, or
// none, and write into the first's files.
bool forTheTestProgram(std::string_view variable) {
  static constexpr std::string_view kNames[] = {"TEST_PREMATURE_EXIT_FILE", "TEST_WARNINGS_OUTPUT_FILE",
                                                "TESTBRIDGE_TEST_ONLY", "TESTBRIDGE_TEST_RUNNER_FAIL_FAST",
                                                "XML_OUTPUT_FILE"};
  const std::string_view name = variable.substr(0, variable.find('='));
  return name.starts_with("GTEST_") || std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

}  // namespace

std::vector<std::string> environment(const std::vector<std::string>& dropped, const std::vector<std::string>& added) {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string_view entry = *variable;
    const std::string_view name = entry.substr(0, entry.find('='));
    if (std::find(dropped.begin(), dropped.end(), name) == dropped.end()) variables.emplace_back(entry);
  }
  variables.insert(variables.end(), added.begin(), added.end());
  return variables;
}

Stream descriptor(int target, int descriptor) { return Stream{target, descriptor, {}, 0, 0}; }

Stream file(int target, std::string path, int flags, mode_t mode) {
  return Stream{target, -1, std::move(path), flags, mode};
}

pid_t start(const std::vector<std::string>& arguments, const std::vector<Stream>& streams, std::string* error,
            const std::optional<std::vector<std::string>>& environment) {
  const auto fail = [&](std::string reason) {
    if (error) *error = std::move(reason);
    return pid_t{-1};
  };
  if (arguments.empty()) return fail("no program");
  std::vector<std::string> words = arguments;
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> variables = environment ? *environment : ChildProcess::environment();
  std::erase_if(variables, forTheTestProgram);
  giveDataRootOfItsOwn(variables);
  std::vector<char*> envp;
  for (auto& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  char* const* childEnvironment = envp.data();

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return fail("no pipe");
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) runChild(parent, report[1], streams, argv.data(), childEnvironment);
  close(report[1]);
  if (pid < 0) {
    close(report[0]);
    return fail(std::string("cannot fork: ") + std::strerror(errno));
  }
  int codes[2] = {0, 0};
  ssize_t got = 0;
  do {
    got = read(report[0], codes, sizeof codes);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  if (got <= 0) return pid;
  // It ended before its program ran: reap it and say why.
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  const char* what = codes[0] == kWatch     ? "cannot watch its parent"
                     : codes[0] == kSignals ? "cannot set up its signals"
                     : codes[0] == kStream  ? "cannot set up its descriptors"
                                            : "cannot run";
  return fail(arguments[0] + ": " + what + ": " + std::strerror(codes[1]));
}

Ran run(const std::vector<std::string>& arguments, const std::optional<std::vector<std::string>>& environment) {
  Ran ran;
  int output[2];
  if (pipe2(output, O_CLOEXEC) != 0) {
    ran.output = "no pipe";
    return ran;
  }
  std::string error;
  const pid_t pid =
      start(arguments, {file(STDIN_FILENO, "/dev/null", O_RDONLY), descriptor(STDOUT_FILENO, output[1])}, &error,
            environment);
  close(output[1]);
  if (pid < 0) {
    close(output[0]);
    ran.output = error;
    return ran;
  }
  char chunk[4096];
  while (true) {
    const ssize_t got = read(output[0], chunk, sizeof chunk);
    if (got > 0) {
      ran.output.append(chunk, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  close(output[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return ran;
  }
  if (WIFEXITED(status)) ran.status = WEXITSTATUS(status);
  return ran;
}

Ran shell(const std::string& command) { return run({"/bin/sh", "-c", command}); }

}  // namespace ChildProcess
