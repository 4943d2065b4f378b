#include "app/frame/AppShell.h"

#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPRequestManager.h"

bool AppShell::awaitingReplies() const { return HTTPRequestManager::postsInFlight() > 0; }

double AppShell::replyWaitSeconds() const {
  return Clock::isManual() ? kManualClockReplyWaitSeconds : kReplyWaitSeconds;
}
