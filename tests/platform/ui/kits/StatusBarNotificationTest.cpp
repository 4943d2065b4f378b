// The status-bar banner: text, progress, dismissal, and what the dump shows.

#include "../UITestSupport.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/StatusBarNotification.h"

namespace {

// Fixture that resets the banner after every test; StatusBarNotification is used only through
// static calls, so its status, progress and banner view would otherwise carry into the next test.
class StatusBarNotificationTest : public UITest {
 protected:
  void TearDown() override {
    StatusBarNotification::resetForTesting();
    UITest::TearDown();
  }
};

TEST_F(StatusBarNotificationTest, ShowsTextAndProgressOnTopOfTheKeyWindow) {
  auto window = showWindow();
  StatusBarNotification::showWithStatus("发送中...");
  window->addSubview(UIView::initWithFrame(CGRectMake(0, 0, 320, 100)));
  StatusBarNotification::showProgress(0.25);

  EXPECT_TRUE(StatusBarNotification::isVisible());
  EXPECT_EQ("发送中...", StatusBarNotification::currentStatus());
  EXPECT_DOUBLE_EQ(0.25, StatusBarNotification::currentProgress());
  // Progress brings the banner back over views added after it.
  EXPECT_EQ(StatusBarNotification::banner(), window->subviews().back());
  const std::string dump = ScreenDump::describe(window);
  // The banner shows in the dump as a 320-by-20 strip at the window's top, with its status text
  // and progress.
  EXPECT_NE(std::string::npos, dump.find("StatusBarNotification (0,0,320,20) \"发送中...\" progress=0.25")) << dump;
}

TEST_F(StatusBarNotificationTest, ProgressIsClampedAndIgnoredWhileHidden) {
  showWindow();
  // Progress sent before any show is dropped, and the banner stays hidden.
  StatusBarNotification::showProgress(0.5);
  EXPECT_FALSE(StatusBarNotification::isVisible());

  StatusBarNotification::showWithStatus("a");
  const struct {
    double asked, shown;
  } cases[] = {{-1, 0}, {0.4, 0.4}, {1.5, 1}};
  for (const auto& c : cases) {
    StatusBarNotification::showProgress(c.asked);
    EXPECT_DOUBLE_EQ(c.shown, StatusBarNotification::currentProgress()) << c.asked;
  }
  // A new show starts from no progress.
  StatusBarNotification::showWithStatus("b");
  EXPECT_DOUBLE_EQ(0, StatusBarNotification::currentProgress());
}

TEST_F(StatusBarNotificationTest, AnimatedDismissLeavesTheWindowWhenTheFadeEnds) {
  auto window = showWindow();
  StatusBarNotification::showWithStatus("发送中...");
  // An animated dismiss hides the banner at once, but the view stays in the window until
  // kAnimationDuration has passed.
  StatusBarNotification::dismissAnimated(true);
  EXPECT_FALSE(StatusBarNotification::isVisible());
  EXPECT_EQ(window, StatusBarNotification::banner()->superview());
  RunLoopTesting::advance(StatusBarNotification::kAnimationDuration);
  EXPECT_EQ(nullptr, StatusBarNotification::banner()->superview());
}

TEST_F(StatusBarNotificationTest, ShowingDuringTheFadeKeepsTheBanner) {
  auto window = showWindow();
  StatusBarNotification::showWithStatus("first");
  StatusBarNotification::dismissAnimated(true);
  // A show during the fade must cancel the pending removal; one second later the banner is still
  // in the window.
  StatusBarNotification::showWithStatus("second");
  RunLoopTesting::advance(1);
  EXPECT_TRUE(StatusBarNotification::isVisible());
  EXPECT_EQ(window, StatusBarNotification::banner()->superview());
}

TEST_F(StatusBarNotificationTest, TimedDismissOnlyEndsItsOwnShow) {
  showWindow();
  // This show's timer fires at 2 seconds; the new show made at 1 second must still be up after
  // that.
  StatusBarNotification::showWithStatus_dismissAfter("发送成功", 2);
  RunLoopTesting::advance(1);
  StatusBarNotification::showWithStatus("again");
  RunLoopTesting::advance(2);
  EXPECT_TRUE(StatusBarNotification::isVisible());
  EXPECT_EQ("again", StatusBarNotification::currentStatus());

  StatusBarNotification::showWithStatus_dismissAfter("bye", 2);
  // Two seconds for the timer, plus the fade, before the banner leaves the window.
  RunLoopTesting::advance(2 + StatusBarNotification::kAnimationDuration);
  EXPECT_FALSE(StatusBarNotification::isVisible());
  EXPECT_EQ(nullptr, StatusBarNotification::banner()->superview());
}

}  // namespace
