#pragma once
// What the tests of the profile page, its header, the profile editors and
// the follow and fans lists share: the message tests' set-up (loopback
// server, signed-in user 1, a root navigation stack on the key window, UI
// faults collected) and the toasts shown, taken off the window.

#include <string>
#include <vector>

#include "tests/app/messages/MessagesTestSupport.h"

class ProfileTest : public MessagesTest {
 protected:
  // The toasts on the window now; waits until they have gone, so that the
  // ones queued behind them come up next.
  std::vector<std::string> takeToasts();
};
