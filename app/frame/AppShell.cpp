/*
 * Answers the shell's reply hooks from the request manager's post counters; a set wait of zero or
 * more overrides either default.
 */
#include "app/frame/AppShell.h"

#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPRequestManager.h"

bool AppShell::awaitingReplies() const { return HTTPRequestManager::postsInFlight() > 0; }

std::size_t AppShell::requestsSent() const { return HTTPRequestManager::postsStarted(); }

double AppShell::replyWaitSeconds() const {
  if (replyWait_ >= 0) return replyWait_;
  return Clock::isManual() ? kManualClockReplyWaitSeconds : kReplyWaitSeconds;
}
