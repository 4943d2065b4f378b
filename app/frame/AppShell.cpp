#include "app/frame/AppShell.h"

#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPRequestManager.h"

void AppShell::settle() {
  RunLoopTesting::runUntilIdle();
  // An answer may start the next request (a login starts the unread poll).
  for (int round = 0; round < 4 && HTTPRequestManager::postsInFlight() > 0; ++round) {
    RunLoopTesting::waitUntil([] { return HTTPRequestManager::postsInFlight() == 0; }, kReplyWaitSeconds);
    RunLoopTesting::runUntilIdle();
  }
}
