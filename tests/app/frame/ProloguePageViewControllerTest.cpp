// The intro pages: covers and slogans in step with the scroll position and
// the page control, the two entry buttons, the bars hidden while they show.

#include <gtest/gtest.h>

#include "app/account/LoginViewController.h"
#include "app/account/SignUpViewController.h"
#include "app/frame/ProloguePageViewController.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPageControl.h"
#include "platform/ui/UIScrollView.h"
#include "tests/app/frame/FrameTestSupport.h"

namespace {

class ProloguePageViewControllerTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // Runs queued run-loop work and then forces layout, so each test reads the settled frames and
    // bar state of the intro pages shown as the navigation root.
    intro = ProloguePageViewController::init();
    nav = UINavigationController::initWithRootViewController(intro);
    window = showKeyWindow();
    window->setRootViewController(nav);
    RunLoopTesting::runUntilIdle();
    window->layoutIfNeeded();
  }
  std::shared_ptr<ProloguePageViewController> intro;
  std::shared_ptr<UINavigationController> nav;
  std::shared_ptr<UIWindow> window;
};

// The numbers assume a 320 by 568 screen: four 320-wide covers make the 1280-wide content, and a
// content height of 1 is below the 568 frame, so there is nothing to scroll vertically.
TEST_F(ProloguePageViewControllerTest, LaysOutCoversBandAndButtons) {
  const auto scroll = intro->scrollView();
  // The loop below depends on this order: covers at indices 0 to 3, the band last at index 4.
  ASSERT_EQ(scroll->subviews().size(), 5u) << "four covers, then the band";
  const char* covers[] = {"cover1", "cover22", "cover33", "cover4"};
  for (std::size_t i = 0; i < 4; ++i) {
    auto page = std::dynamic_pointer_cast<UIImageView>(scroll->subviews()[i]);
    ASSERT_TRUE(page && page->image());
    EXPECT_EQ(page->image()->name(), covers[i]);
    // Each cover sits one page width further right; for i = 2 the frame starts at x = 640.
    EXPECT_EQ(page->frame(), CGRectMake(320.0 * static_cast<double>(i), 0, 320, 568));
  }
  // The band is 1280 wide, four pages times 320, so it runs unbroken across every cover.
  EXPECT_EQ(intro->mask()->frame(), CGRectMake(0, 369, 1280, 109)) << "one band across every page";
  EXPECT_EQ(scroll->contentSize(), CGSizeMake(1280, 1));
  EXPECT_FALSE(scroll->bounces());
  EXPECT_TRUE(scroll->isPagingEnabled());

  EXPECT_EQ(intro->pageControl()->center(), CGPointMake(160, 463));
  EXPECT_EQ(intro->logo()->frame(), CGRectMake(126, 85, 68, 68));
  EXPECT_EQ(intro->heading()->frame().origin.y, 163);
  EXPECT_EQ(intro->heading()->center().x, 160);
  const CGRect login = intro->loginButton()->frame();
  const CGRect signUp = intro->signUpButton()->frame();
  // The two 137.5-wide buttons split the width with three 15-point gaps: 15 + 137.5 + 15 + 137.5 +
  // 15 = 320.
  EXPECT_EQ(login, CGRectMake(15, 501, 137.5, 44));
  EXPECT_EQ(signUp, CGRectMake(167.5, 501, 137.5, 44));
  EXPECT_EQ(intro->content()->frame().origin.y, 409);
  // The slogan label runs from y 409 to 428, so it is 19 points tall.
  EXPECT_EQ(CGRectGetMaxY(intro->content()->frame()), 428);
}

// The page is the offset rounded to the nearest page, floor((offset + 160) / 320): 159 gives 319 /
// 320, page 0; 160 gives page 1; 479 gives 639 / 320, still 1; 480 gives 2; 800 gives 3. The
// slogan is always contentArray at that page.
TEST_F(ProloguePageViewControllerTest, TheSloganChangesOnceTheNextCoverIsHalfIn) {
  const struct {
    CGFloat offset;
    NSInteger page;
  } cases[] = {{0, 0}, {159, 0}, {160, 1}, {320, 1}, {479, 1}, {480, 2}, {800, 3}, {960, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    intro->scrollView()->setContentOffset(CGPointMake(c.offset, 0));
    EXPECT_EQ(intro->pageControl()->currentPage(), c.page);
    EXPECT_EQ(intro->content()->text(), intro->contentArray()[static_cast<std::size_t>(c.page)]);
  }
}

// The drag ends back at offset 0, so the slogan stays the first page's. Scrolling to 1400 then
// stops at 960, which is 1280 - 320, because bounces are off.
TEST_F(ProloguePageViewControllerTest, ADragThatSnapsBackLeavesTheSlogan) {
  ASSERT_TRUE(intro->scrollView()->drag(CGPointMake(100, 0), CGPointMake(0, 0)));
  EXPECT_EQ(intro->scrollView()->contentOffset().x, 0);
  EXPECT_EQ(intro->content()->text(), "拍摄漂亮的照片");
  for (const CGFloat x : {320, 640, 960, 1400}) intro->scrollView()->scrollTo(CGPointMake(x, 0));
  EXPECT_EQ(intro->scrollView()->contentOffset().x, 960) << "no bounce: the last page is the edge";
  EXPECT_EQ(intro->pageControl()->currentPage(), 3);
  EXPECT_EQ(intro->content()->text(), "与Zavo一起探索");
}

// A tap near the control's right edge moves one page. The page and slogan change at once, and the
// scroll view reaches 320 only after its animation has had a second.
TEST_F(ProloguePageViewControllerTest, TappingRightOfTheDotMovesOnePageWithAnimation) {
  const CGRect dots = intro->pageControl()->frame();
  ASSERT_TRUE(Finger::tap(CGPointMake(CGRectGetMaxX(dots) - 2, CGRectGetMidY(dots)), window));
  EXPECT_EQ(intro->pageControl()->currentPage(), 1);
  EXPECT_EQ(intro->content()->text(), "分享精彩的生活") << "at once";
  RunLoopTesting::advance(1);
  EXPECT_EQ(intro->scrollView()->contentOffset(), CGPointMake(320, 0));
}

// While the intro is on top, both bars are hidden and the status bar fades. Each entry button must
// push its own screen with the bars shown, and popping back must hide them again.
TEST_F(ProloguePageViewControllerTest, EntryButtonsPushTheirScreensAndBarsFollow) {
  EXPECT_TRUE(nav->isNavigationBarHidden());
  EXPECT_TRUE(UIApplication::sharedApplication().isStatusBarHidden());
  EXPECT_EQ(UIApplication::sharedApplication().lastStatusBarAnimation(), UIStatusBarAnimation::Fade);

  const struct {
    const char* button;
    // Captureless lambdas convert to this plain function pointer, and each one checks the runtime
    // type of the pushed screen.
    bool (*isExpected)(const std::shared_ptr<UIViewController>&);
  } cases[] = {
      {"登录", [](const std::shared_ptr<UIViewController>& s) { return !!std::dynamic_pointer_cast<LoginViewController>(s); }},
      {"注册", [](const std::shared_ptr<UIViewController>& s) { return !!std::dynamic_pointer_cast<SignUpViewController>(s); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(Finger::tap(c.button));
    RunLoopTesting::runUntilIdle();
    EXPECT_TRUE(c.isExpected(nav->topViewController()));
    EXPECT_FALSE(nav->isNavigationBarHidden());
    EXPECT_FALSE(UIApplication::sharedApplication().isStatusBarHidden());
    nav->popViewControllerAnimated(true);
    RunLoopTesting::runUntilIdle();
    EXPECT_EQ(nav->topViewController(), intro);
    EXPECT_TRUE(nav->isNavigationBarHidden()) << "hidden again on the way back";
    EXPECT_TRUE(UIApplication::sharedApplication().isStatusBarHidden());
  }
}

}  // namespace
