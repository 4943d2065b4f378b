// The web view's recorded loads and loading states, and the blurred modal view
// that shows it over a screen.

#include "../UITestSupport.h"
#include "platform/ui/BlurModalView.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWebView.h"

namespace {

class WebAndBlurModalTest : public UITest {};

// Delegate that records each callback as a line of text; allow decides whether a load may start.
struct WebLog : UIWebViewDelegate {
  std::vector<std::string> calls;
  bool allow = true;
  bool webView_shouldStartLoadWithRequest_navigationType(UIWebView&, const NSURLRequest& r,
                                                         UIWebViewNavigationType) override {
    calls.push_back("should " + r.URL());
    return allow;
  }
  // Records isLoading inside the start callback, so the expected lines show loading=1 there.
  void webViewDidStartLoad(UIWebView& w) override { calls.push_back(std::string("start loading=") + (w.isLoading() ? "1" : "0")); }
  void webViewDidFinishLoad(UIWebView&) override { calls.push_back("finish"); }
  void webView_didFailLoadWithError(UIWebView&, const NSError& e) override {
    calls.push_back("fail " + std::to_string(e.code));
  }
};

// Only the should-start question runs inside loadRequest; start and then finish or fail come on a
// later run-loop turn, after pump. The empty URL and the javascript URL both fail with code -1002
// and are still listed in loadedURLs.
TEST_F(WebAndBlurModalTest, LoadsAreRecordedAndReportedOnLaterTurns) {
  const struct {
    const char* url;
    std::vector<std::string> calls;
  } cases[] = {
      {"https://www.zavo.example/act/9.html", {"should https://www.zavo.example/act/9.html", "start loading=1", "finish"}},
      {"", {"should ", "start loading=1", "fail -1002"}},
      {"javascript:alert(1)", {"should javascript:alert(1)", "start loading=1", "fail -1002"}},
  };
  for (const auto& c : cases) {
    auto web = UIWebView::initWithFrame(CGRectMake(0, 4, 295, 518));
    auto log = std::make_shared<WebLog>();
    web->setDelegate(log);
    web->setScalesPageToFit(true);
    web->scrollView()->setShowsHorizontalScrollIndicator(false);
    web->loadRequest(NSURLRequest::requestWithURL(c.url));
    // Before pump, only the "should" line is logged.
    EXPECT_EQ(1u, log->calls.size()) << c.url;
    pump();
    EXPECT_EQ(c.calls, log->calls) << c.url;
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ((std::vector<std::string>{c.url}), web->loadedURLs());
  }
}

// A refused load is never listed in loadedURLs. A second loadRequest before pump replaces the
// first: both URLs are asked about, but only one start and one finish follow, and request() ends
// as b.
TEST_F(WebAndBlurModalTest, ARefusedOrReplacedLoadReportsNothingMore) {
  auto web = UIWebView::initWithFrame(CGRectMake(0, 0, 100, 100));
  auto log = std::make_shared<WebLog>();
  web->setDelegate(log);
  log->allow = false;
  web->loadRequest(NSURLRequest::requestWithURL("https://a.example/"));
  pump();
  EXPECT_TRUE(web->loadedURLs().empty());

  log->allow = true;
  log->calls.clear();
  web->loadRequest(NSURLRequest::requestWithURL("https://a.example/"));
  web->loadRequest(NSURLRequest::requestWithURL("https://b.example/"));
  pump();
  EXPECT_EQ((std::vector<std::string>{"should https://a.example/", "should https://b.example/", "start loading=1",
                                      "finish"}),
            log->calls);
  EXPECT_EQ("https://b.example/", web->request().URL());
}

// On a plain screen the container fits, so it keeps its given frame; the 32-point close button is
// centred on the container's top-right corner (307.5, 80), giving x 291.5, then moved left to 288
// so its right edge meets the screen's 320.
TEST_F(WebAndBlurModalTest, TheModalCoversTheScreenUntilItsCloseButtonIsTapped) {
  auto screen = std::make_shared<UIViewController>();
  auto window = showWindow(screen);
  auto container = UIView::initWithFrame(CGRectMake(12.5, 80, 295, 400));
  auto web = UIWebView::initWithFrame(CGRectMake(0, 4, 295, 396));
  container->addSubview(web);
  auto modal = BlurModalView::initWithViewController_view(screen, container);
  modal->show();
  EXPECT_TRUE(modal->isVisible());
  EXPECT_EQ(window, modal->superview());
  EXPECT_EQ(CGRectMake(12.5, 80, 295, 400), container->frame());
  EXPECT_EQ(CGRectMake(288, 64, 32, 32), modal->dismissButton()->frame()) << "whole on the screen";

  // The hit tests run only after the show animation has finished.
  RunLoopTesting::advance(BlurModalView::kAnimationDuration);
  // Once shown, nothing under the modal takes a touch.
  EXPECT_EQ(modal->contentView(), window->hitTest_withEvent(CGPointMake(100, 300), nullptr)->superview());
  // A point outside the content still lands on a subview of the modal itself, so the screen
  // beneath gets nothing.
  EXPECT_EQ(modal, window->hitTest_withEvent(CGPointMake(5, 5), nullptr)->superview());
  // Finger::tap finds the close button by its "×" title.
  ASSERT_TRUE(Finger::tap("×"));
  EXPECT_FALSE(modal->isVisible());
  RunLoopTesting::advance(BlurModalView::kAnimationDuration);
  EXPECT_EQ(nullptr, modal->superview());
}

// A screen in a navigation stack: the modal lies over its bar, and content
// given partly under the status bar or off the screen shows only on it, its
// close button whole and where a finger reaches it.
TEST_F(WebAndBlurModalTest, TheModalLiesOverTheBarsWithItsCloseButtonInReach) {
  auto screen = std::make_shared<UIViewController>();
  auto navigation = UINavigationController::initWithRootViewController(screen);
  auto window = showWindow(navigation);
  pump();
  const struct {
    CGRect given;
    CGRect shown;
    CGRect button;
  } cases[] = {
      // The activity page's details: below the bar's top, past the screen's bottom and right edge.
      {CGRectMake(12.5, 55, 295, 518), CGRectMake(12.5, 55, 295, 513), CGRectMake(288, 39, 32, 32)},
      // Up into the status bar.
      {CGRectMake(40, 0, 200, 300), CGRectMake(40, 20, 200, 280), CGRectMake(224, 20, 32, 32)},
  };
  // Case one: 55 + 518 = 573 runs past a 568-high screen, so the height is cut to 513. Case two:
  // the top moves from 0 to 20, below the status bar, so 300 becomes 280, and the button, centred
  // on corner (240, 20), is pushed down from y 4 to 20.
  for (const auto& c : cases) {
    auto container = UIView::initWithFrame(c.given);
    // The page sits 4 below the container's top and is 4 shorter, with flexible size, so a
    // 513-high container gives a 509-high page.
    auto web = UIWebView::initWithFrame(CGRectMake(0, 4, c.given.size.width, c.given.size.height - 4));
    web->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    container->addSubview(web);
    auto modal = BlurModalView::initWithViewController_view(screen, container);
    modal->show();
    RunLoopTesting::advance(BlurModalView::kAnimationDuration);
    EXPECT_EQ(window, modal->superview());
    EXPECT_EQ(c.shown, container->frame());
    EXPECT_EQ(c.shown.size.height - 4, web->frame().size.height) << "the page follows its container";
    EXPECT_EQ(c.button, modal->dismissButton()->frame());
    // The bar's back button is under the modal now: a tap there meets the modal.
    const auto hit = window->hitTest_withEvent(CGPointMake(30, 42), nullptr);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->isDescendantOfView(modal.get())) << ScreenDump::describe(window);
    ASSERT_TRUE(Finger::tap(modal->dismissButton())) << Finger::lastError();
    RunLoopTesting::advance(BlurModalView::kAnimationDuration);
    EXPECT_EQ(nullptr, modal->superview());
  }
}

// Popping the screen must take its modal off the window and hide it, so touches at the centre
// reach the view of the screen below.
TEST_F(WebAndBlurModalTest, AModalLeavesWithItsScreen) {
  auto below = std::make_shared<UIViewController>();
  auto screen = std::make_shared<UIViewController>();
  auto navigation = UINavigationController::initWithRootViewController(below);
  auto window = showWindow(navigation);
  navigation->pushViewController_animated(screen, false);
  pump();
  auto modal = BlurModalView::initWithViewController_view(screen, UIView::initWithFrame(CGRectMake(20, 100, 280, 300)));
  modal->show();
  RunLoopTesting::advance(BlurModalView::kAnimationDuration);
  ASSERT_EQ(window, modal->superview());
  navigation->popViewControllerAnimated(false);
  pump();
  EXPECT_EQ(nullptr, modal->superview());
  EXPECT_FALSE(modal->isVisible());
  EXPECT_TRUE(window->hitTest_withEvent(CGPointMake(160, 300), nullptr)->isDescendantOfView(below->view().get()));
}

}  // namespace
