// The web view's recorded loads and loading states, and the blurred modal view
// that shows it over a screen.

#include "../UITestSupport.h"
#include "platform/ui/BlurModalView.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIWebView.h"

namespace {

class WebAndBlurModalTest : public UITest {};

struct WebLog : UIWebViewDelegate {
  std::vector<std::string> calls;
  bool allow = true;
  bool webView_shouldStartLoadWithRequest_navigationType(UIWebView&, const NSURLRequest& r,
                                                         UIWebViewNavigationType) override {
    calls.push_back("should " + r.URL());
    return allow;
  }
  void webViewDidStartLoad(UIWebView& w) override { calls.push_back(std::string("start loading=") + (w.isLoading() ? "1" : "0")); }
  void webViewDidFinishLoad(UIWebView&) override { calls.push_back("finish"); }
  void webView_didFailLoadWithError(UIWebView&, const NSError& e) override {
    calls.push_back("fail " + std::to_string(e.code));
  }
};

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
    EXPECT_EQ(1u, log->calls.size()) << c.url;
    pump();
    EXPECT_EQ(c.calls, log->calls) << c.url;
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ((std::vector<std::string>{c.url}), web->loadedURLs());
  }
}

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

TEST_F(WebAndBlurModalTest, TheModalCoversTheScreenUntilItsCloseButtonIsTapped) {
  auto screen = std::make_shared<UIViewController>();
  auto window = showWindow(screen);
  auto container = UIView::initWithFrame(CGRectMake(12.5, 55, 295, 518));
  auto web = UIWebView::initWithFrame(CGRectMake(0, 4, 295, 518));
  container->addSubview(web);
  auto modal = BlurModalView::initWithViewController_view(screen, container);
  modal->show();
  EXPECT_TRUE(modal->isVisible());
  EXPECT_EQ(screen->view(), modal->superview());
  EXPECT_EQ(CGRectMake(12.5, 55, 295, 518), container->frame());

  RunLoopTesting::advance(BlurModalView::kAnimationDuration);
  // Once shown, nothing under the modal takes a touch.
  EXPECT_EQ(modal->contentView(), window->hitTest_withEvent(CGPointMake(100, 300), nullptr)->superview());
  EXPECT_EQ(modal, window->hitTest_withEvent(CGPointMake(5, 5), nullptr)->superview());
  ASSERT_TRUE(Finger::tap("×"));
  EXPECT_FALSE(modal->isVisible());
  RunLoopTesting::advance(BlurModalView::kAnimationDuration);
  EXPECT_EQ(nullptr, modal->superview());
}

}  // namespace
