// The programs a test starts (tests/support/ChildProcess.h). A sample server
// ends with the test that started it, however the test ends: a helper process
// (a copy of this test) starts it through SampleServerProcess and dies
// without stopping it. A test outlives a program it writes to that has gone,
// while the programs it starts keep the usual SIGPIPE; a program that cannot
// start is reported, and every program starts as from a shell.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Patience.h"

namespace {

// Waits (real time, at most the shared patience) for the child `pid` to end;
// its wait status, or nothing while it still runs.
std::optional<int> endOf(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPatienceSeconds);
  int status = 0;
  while (true) {
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid) return status;
    if (ended < 0 || std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Makes this test the parent of the orphans of its children for as long as
// it lives, so it can wait on the server its helper left behind.
class OrphansComeHere {
 public:
  OrphansComeHere() { adopting_ = prctl(PR_SET_CHILD_SUBREAPER, 1) == 0; }
  ~OrphansComeHere() { prctl(PR_SET_CHILD_SUBREAPER, 0); }
  bool adopting() const { return adopting_; }

 private:
  bool adopting_ = false;
};

// SIGPIPE ignored, as an HTTP server ignores it in the process that runs it,
// and SIGUSR1 blocked in this thread, for as long as it lives.
class SignalsAsAServerLeavesThem {
 public:
  SignalsAsAServerLeavesThem() {
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &pipe_);
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &blocked, &mask_);
  }
  ~SignalsAsAServerLeavesThem() {
    sigaction(SIGPIPE, &pipe_, nullptr);
    pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
  }
  SignalsAsAServerLeavesThem(const SignalsAsAServerLeavesThem&) = delete;
  SignalsAsAServerLeavesThem& operator=(const SignalsAsAServerLeavesThem&) = delete;

 private:
  struct sigaction pipe_{};
  sigset_t mask_{};
};

}  // namespace

TEST(SampleServerProcessTest, TheServerEndsWithTheProcessThatStartedIt) {
  const struct {
    const char* how;
    int signal;  // 0: it leaves with _exit, its destructors never run
  } cases[] = {{"killed with SIGKILL", SIGKILL}, {"ended with SIGTERM", SIGTERM}, {"leaving at once", 0}};
  for (const auto& c : cases) {
    OrphansComeHere orphans;
    ASSERT_TRUE(orphans.adopting()) << c.how;
    // Made here, so its data folder is this process's to remove; the helper
    // starts it and nobody stops it.
    SampleServerProcess server;
    int report[2];
    ASSERT_EQ(pipe2(report, O_CLOEXEC), 0);
    const pid_t helper = fork();
    ASSERT_GE(helper, 0);
    if (helper == 0) {
      std::string error;
      const pid_t started = server.start(&error) ? server.pid() : -1;
      [[maybe_unused]] const ssize_t written = write(report[1], &started, sizeof started);
      if (c.signal == 0 || started < 0) _exit(0);
      while (true) pause();
    }
    close(report[1]);
    pid_t serverPid = -1;
    pollfd ready{report[0], POLLIN, 0};
    const bool reported = poll(&ready, 1, static_cast<int>(kPatienceSeconds * 1000)) > 0 &&
                          read(report[0], &serverPid, sizeof serverPid) == sizeof serverPid;
    close(report[0]);
    if (c.signal != 0) kill(helper, c.signal);
    const auto helperEnd = endOf(helper);
    ASSERT_TRUE(reported && serverPid > 0) << c.how << ": the helper started no server; see " << server.logPath();
    ASSERT_TRUE(helperEnd) << c.how;

    const auto serverEnd = endOf(serverPid);
    if (!serverEnd) {
      kill(serverPid, SIGKILL);
      waitpid(serverPid, nullptr, 0);
    }
    ASSERT_TRUE(serverEnd) << c.how << ": the server outlived the process that started it";
    EXPECT_TRUE(WIFSIGNALED(*serverEnd) && WTERMSIG(*serverEnd) == SIGKILL) << c.how << ": " << *serverEnd;
  }
}

TEST(ChildProcessTest, ATestOutlivesAProgramItWritesToWhileItsProgramsKeepTheUsualBrokenPipe) {
  // A program that has ended: writing to its input is an error, not the test's end.
  int input[2];
  ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
  std::string error;
  const pid_t ended = ChildProcess::start({"/bin/true"}, {ChildProcess::descriptor(STDIN_FILENO, input[0])}, &error);
  close(input[0]);
  ASSERT_GT(ended, 0) << error;
  ASSERT_TRUE(endOf(ended));
  errno = 0;
  EXPECT_EQ(write(input[1], "quit\n", 5), -1);
  EXPECT_EQ(errno, EPIPE);
  close(input[1]);

  // A program writing to a pipe nobody reads dies of SIGPIPE, as from a
  // terminal, though an HTTP server in the test's process ignores it.
  SignalsAsAServerLeavesThem signals;
  int output[2];
  ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
  close(output[0]);
  const pid_t writer = ChildProcess::start({"/bin/echo", "hello"}, {ChildProcess::descriptor(STDOUT_FILENO, output[1])}, &error);
  close(output[1]);
  ASSERT_GT(writer, 0) << error;
  const auto end = endOf(writer);
  ASSERT_TRUE(end);
  EXPECT_TRUE(WIFSIGNALED(*end) && WTERMSIG(*end) == SIGPIPE) << *end;
}

// A program a test starts runs as from a shell: no signal blocked though the
// test's thread blocks one, and none of GoogleTest's variables (a sharded
// run's among them), whether inherited or given, while the others stay.
TEST(ChildProcessTest, AProgramStartsWithNoSignalBlockedAndNoneOfGoogleTestsVariables) {
  SignalsAsAServerLeavesThem signals;
  const auto given = ChildProcess::environment(
      {}, {"GTEST_SHARD_INDEX=1", "GTEST_TOTAL_SHARDS=2", "GTEST_SHARD_STATUS_FILE=/nonexistent/status",
           "GTEST_FILTER=Nothing.*", "TEST_PREMATURE_EXIT_FILE=/nonexistent/exit", "ZAVO_GIVEN=kept"});
  const auto ran = ChildProcess::run({"/bin/sh", "-c", "env; grep '^SigBlk' /proc/self/status"}, given);
  ASSERT_EQ(ran.status, 0) << ran.output;
  EXPECT_EQ(ran.output.find("GTEST_"), std::string::npos) << ran.output;
  EXPECT_EQ(ran.output.find("TEST_PREMATURE_EXIT_FILE"), std::string::npos) << ran.output;
  EXPECT_NE(ran.output.find("ZAVO_GIVEN=kept\n"), std::string::npos) << ran.output;
  EXPECT_NE(ran.output.find("SigBlk:\t0000000000000000\n"), std::string::npos) << ran.output;
}

TEST(ChildProcessTest, AProgramThatCannotStartIsReported) {
  std::string error;
  EXPECT_EQ(ChildProcess::start({"/nonexistent/zavo-sample-server"}, {}, &error), -1);
  EXPECT_NE(error.find("/nonexistent/zavo-sample-server: cannot run: No such file or directory"), std::string::npos)
      << error;
}
