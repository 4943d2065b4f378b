// The test programs' main: GoogleTest's, with every test in a data root of
// its own (TestDataRoot), never the person's, and SIGPIPE caught. A test writes
// to the programs it starts (the app's commands) and to sockets of servers it
// may have ended; a write to one that has gone must be an error the test
// reports (EPIPE), never the test process's silent death, which would leave
// nobody to stop what it started. The signal is caught by a handler that does
// nothing rather than ignored (an HTTP server in the process may ignore it
// later; ChildProcess starts every program with it at its default anyway).
//
// A run of many tests in one process (a shard, see zavo_test_suite in
// cmake/Zavo.cmake) keeps each test to the time limit it has as a CTest test
// of its own: $ZAVO_TEST_SECONDS, when set, is that limit, and a test still
// running past it is named and ends the process, as CTest's limit would. A
// test that crashes the process is named too ("[ CRASHED  ]"), before the
// crash goes on as it would have (a sanitizer's report, a core): in a shard
// that prints no line per test, nothing else would tell which it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <unistd.h>

#include "tests/support/TestDataRoot.h"

namespace {

void takeBrokenPipe(int) {}

// The test running and when its time is up, shared by the listener (which
// GoogleTest destroys at exit) and the thread that watches it (which lives
// on): never destroyed.
struct Watched {
  using Clock = std::chrono::steady_clock;
  double seconds = 0;
  std::mutex mutex;
  std::condition_variable changed;
  std::string name;
  std::optional<Clock::time_point> deadline;
};

[[noreturn]] void watch(Watched& watched) {
  std::unique_lock<std::mutex> lock(watched.mutex);
  while (true) {
    if (!watched.deadline) {
      watched.changed.wait(lock);
    } else if (Watched::Clock::now() < *watched.deadline) {
      watched.changed.wait_until(lock, *watched.deadline);
    } else {
      std::fprintf(stderr, "\n[ TIMEOUT  ] %s ran past its limit of %g s\n", watched.name.c_str(), watched.seconds);
      std::fflush(nullptr);
      std::_Exit(124);
    }
  }
}

// The running test's name, for the crash handler, which may read nothing
// but plain memory: written before each test starts, emptied after it ends.
char crashName[1024];
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction crashPrevious[std::size(kCrashSignals)];

void say(const char* text) {
  for (std::size_t left = std::strlen(text); left > 0;) {
    const ssize_t written = ::write(STDERR_FILENO, text, left);
    if (written <= 0) return;
    text += written;
    left -= static_cast<std::size_t>(written);
  }
}

void nameTheCrash(int signal, siginfo_t* info, void* context) {
  std::size_t which = 0;
  while (which + 1 < std::size(kCrashSignals) && kCrashSignals[which] != signal) ++which;
  if (crashName[0] != '\0') {
    char number[12];
    std::size_t at = sizeof number - 1;
    number[at] = '\0';
    for (unsigned n = static_cast<unsigned>(signal); n != 0 || at == sizeof number - 1; n /= 10) {
      number[--at] = static_cast<char>('0' + n % 10);
    }
    say("\n[ CRASHED  ] ");
    say(crashName);
    say(" ended the process with signal ");
    say(number + at);
    say("\n");
  }
  // What was there before goes on with the crash: a sanitizer's handler, or
  // the default action, which the signal raised again on return takes.
  const struct sigaction& previous = crashPrevious[which];
  if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
    ::sigaction(signal, &previous, nullptr);
    previous.sa_sigaction(signal, info, context);
    return;
  }
  if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN && previous.sa_handler != nullptr) {
    ::sigaction(signal, &previous, nullptr);
    previous.sa_handler(signal);
    return;
  }
  // The default action, once this handler returns (the signal is held until then).
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void nameCrashes() {
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
    struct sigaction action{};
    action.sa_sigaction = nameTheCrash;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    ::sigaction(kCrashSignals[i], &action, &crashPrevious[i]);
  }
}

class CrashName : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo& test) override {
    const std::string name = std::string(test.test_suite_name()) + "." + test.name();
    const std::size_t length = std::min(name.size(), sizeof crashName - 1);
    std::memcpy(crashName, name.data(), length);
    crashName[length] = '\0';
  }
  void OnTestEnd(const testing::TestInfo&) override { crashName[0] = '\0'; }
};

class TimeLimit : public testing::EmptyTestEventListener {
 public:
  explicit TimeLimit(double seconds) : watched_(new Watched) {
    watched_->seconds = seconds;
    std::thread([watched = watched_] { watch(*watched); }).detach();
  }

 private:
  void OnTestStart(const testing::TestInfo& test) override {
    std::lock_guard<std::mutex> lock(watched_->mutex);
    watched_->name = std::string(test.test_suite_name()) + "." + test.name();
    watched_->deadline = Watched::Clock::now() + std::chrono::duration_cast<Watched::Clock::duration>(
                                                     std::chrono::duration<double>(watched_->seconds));
    watched_->changed.notify_one();
  }
  void OnTestEnd(const testing::TestInfo&) override {
    std::lock_guard<std::mutex> lock(watched_->mutex);
    watched_->deadline.reset();
    watched_->changed.notify_one();
  }

  Watched* watched_;
};

}  // namespace

int main(int argc, char** argv) {
  // First: it sets the environment, which no thread may be reading yet.
  TestDataRoot::install();
  struct sigaction brokenPipe{};
  brokenPipe.sa_handler = takeBrokenPipe;
  brokenPipe.sa_flags = SA_RESTART;
  sigemptyset(&brokenPipe.sa_mask);
  sigaction(SIGPIPE, &brokenPipe, nullptr);
  testing::InitGoogleTest(&argc, argv);
  nameCrashes();
  testing::UnitTest::GetInstance()->listeners().Append(new CrashName);
  if (const char* limit = std::getenv("ZAVO_TEST_SECONDS"); limit != nullptr && std::atof(limit) > 0) {
    testing::UnitTest::GetInstance()->listeners().Append(new TimeLimit(std::atof(limit)));
  }
  return RUN_ALL_TESTS();
}
