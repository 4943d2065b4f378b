// The test programs' main: GoogleTest's, with every test in a data root of
// its own (TestDataRoot), never the person's, and SIGPIPE caught. A test writes
// to the programs it starts (the app's commands) and to sockets of servers it
// may have ended; a write to one that has gone must be an error the test
// reports (EPIPE), never the test process's silent death, which would leave
// nobody to stop what it started. The signal is caught by a handler that does
// nothing rather than ignored: an exec resets a caught signal, so the
// programs a test starts (the app, the sample server, the scripts and the
// tools they run) keep the usual SIGPIPE, while an ignored one would be
// inherited.

#include <gtest/gtest.h>

#include <csignal>

#include "tests/support/TestDataRoot.h"

namespace {

void takeBrokenPipe(int) {}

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
  return RUN_ALL_TESTS();
}
