/*
 * Implements AppTest's per-test set-up and tear-down, the wait for outstanding replies and the
 * toast reader. SetUp resets the process-wide singletons, switches to a manual clock and gives the
 * test a fresh data root. TearDown checks the server-call catalogue, abandons requests still out
 * and undoes the same state. heldOut is a process-wide count that HoldingReplies raises and
 * lowers, and waitForReplies leaves that many requests unanswered.
 */
#include "tests/app/base/AppTestSupport.h"

#include "app/base/server/SentWords.h"
#include "app/base/server/ServerCallCatalogue.h"
#include "app/base/storage/EncryptedPreferences.h"
#include "app/publishing/PendingWork.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "tests/support/Patience.h"

void AppTest::SetUp() {
  setMainThreadToCurrent();
  Clock::useManualClock();
  UIApplication::sharedApplication().resetForTesting();
  UIScreen::mainScreen().resetForTesting();
  UIView::setAnimationsEnabled(true);
  PendingWork::resetForTesting();
  SentWords::resetForTesting();
  dataRoot_ = std::make_unique<ScopedDataRoot>();
  EncryptedPreferences::setKeyPhrase(Settings::shared().keyPhrase);
  // The list of unlisted calls grows across tests, so only entries past this count are blamed on
  // the current test.
  unlistedCallsAtStart_ = ServerCallCatalogue::unlistedCallsPosted().size();
}

void AppTest::TearDown() {
  if (!postsMadeUpCalls_) {
    const auto unlisted = ServerCallCatalogue::unlistedCallsPosted();
    for (std::size_t i = unlistedCallsAtStart_; i < unlisted.size(); ++i) {
      ADD_FAILURE() << unlisted[i] << " was posted but is not in ServerCallCatalogue: say whether it only reads";
    }
  }
  // Requests still out are abandoned, as at the app's exit, and their queued
  // callbacks dropped: a reply to this test never reaches the next one.
  HTTPRequestManager::shutdownNetworking();
  RunLoopTesting::reset();
  PendingWork::resetForTesting();
  SentWords::resetForTesting();
  UIApplication::sharedApplication().resetForTesting();
  UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(false);
  dataRoot_.reset();
  Clock::useSystemClock();
}

namespace {

std::size_t heldOut = 0;

}  // namespace

std::size_t AppTest::repliesHeldOut() { return heldOut; }

AppTest::HoldingReplies::HoldingReplies(std::size_t count) : count_(count) { heldOut += count_; }

AppTest::HoldingReplies::~HoldingReplies() { heldOut -= count_; }

void AppTest::waitForReplies() {
  RunLoopTesting::runUntilIdle();
  // Waits at most kPatienceSeconds. The first runUntilIdle lets queued work send its requests, and
  // the one after the wait runs the callbacks that the replies queued.
  EXPECT_TRUE(
      RunLoopTesting::waitUntil([] { return HTTPRequestManager::postsInFlight() <= heldOut; }, kPatienceSeconds))
      << HTTPRequestManager::postsInFlight() << " requests still unanswered";
  RunLoopTesting::runUntilIdle();
}

std::shared_ptr<UIWindow> AppTest::showKeyWindow() {
  auto window = UIWindow::initWithFrame(UIScreen::mainScreen().bounds());
  window->makeKeyAndVisible();
  return window;
}

std::vector<std::string> AppTest::toastTexts(const std::shared_ptr<UIWindow>& window) {
  std::vector<std::string> texts;
  for (const auto& box : window->subviews()) {
    // A toast is taken to be a window subview holding exactly one subview that is a UILabel; any
    // other box is skipped.
    if (box->subviews().size() != 1) continue;
    if (const auto label = std::dynamic_pointer_cast<UILabel>(box->subviews().front())) texts.push_back(label->text());
  }
  return texts;
}
