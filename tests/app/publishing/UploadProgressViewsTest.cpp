// The upload progress views: the progress bar overlay on the key window and
// the 44-point upload status strip.

#include <gtest/gtest.h>

#include "app/publishing/UploadStatusUITableViewHeaderFooterView.h"
#include "app/publishing/ZavoProgressView.h"
#include "platform/net/HTTPRequestOperation.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIProgressView.h"
#include "tests/app/base/AppTestSupport.h"

namespace {

// Every test shows a key window, because the overlay adds itself to the key window when shown.
class UploadProgressViewsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    window = showKeyWindow();
  }
  std::shared_ptr<UIWindow> window;
};

TEST_F(UploadProgressViewsTest, TheOverlayShowsOnTheKeyWindowAndFadesOutWithoutLeavingIt) {
  const auto overlay = ZavoProgressView::initWithFrame(CGRectMake(0, 0, 320, 20));
  // Dismissing first, then advancing the clock past kDismissDuration, lets any fade finish; the
  // overlay still has no superview and its bar is transparent.
  overlay->dismissProgressView();
  RunLoopTesting::advance(ZavoProgressView::kDismissDuration);
  EXPECT_FALSE(overlay->superview()) << "dismissing a view never shown adds it nowhere";
  EXPECT_EQ(overlay->progressView()->alpha(), 0);

  // Showing puts the overlay into the key window with the bar and label fully opaque on black.
  overlay->showProgressView();
  EXPECT_EQ(overlay->superview(), window);
  EXPECT_EQ(overlay->progressView()->alpha(), 1);
  EXPECT_EQ(overlay->sendLable()->alpha(), 1);
  EXPECT_EQ(overlay->backgroundColor(), UIColor::blackColor());

  // After the fade the overlay stays in the window, but with a clear background and the label at
  // alpha 0, so it no longer shows.
  overlay->dismissProgressView();
  RunLoopTesting::advance(ZavoProgressView::kDismissDuration);
  EXPECT_EQ(overlay->superview(), window) << "it stays in the window";
  EXPECT_EQ(overlay->backgroundColor(), UIColor::clearColor());
  EXPECT_EQ(overlay->sendLable()->alpha(), 0);
}

TEST_F(UploadProgressViewsTest, TheOverlayBarFollowsARequestsUploadProgress) {
  const auto overlay = ZavoProgressView::init();
  // The operation is never sent; deliverUploadProgress feeds it progress directly. The bar shows
  // the second number over the third: (25, 25, 100) gives 0.25, and (75, 100, 100) gives 1.0.
  const auto operation = std::make_shared<HTTPRequestOperation>("http://127.0.0.1/index.php");
  overlay->setProgressWithUploadProgressOfOperation_animated(operation, false);
  operation->deliverUploadProgress(25, 25, 100);
  EXPECT_FLOAT_EQ(overlay->progressView()->progress(), 0.25F);
  operation->deliverUploadProgress(75, 100, 100);
  EXPECT_FLOAT_EQ(overlay->progressView()->progress(), 1.0F);
}

TEST_F(UploadProgressViewsTest, TheStatusStripNamesEachStateAndKeepsItsHeight) {
  // The given frame is ignored: the strip spans the window's width and is 44 points tall. The
  // reupload button starts hidden, 52 points in from the right edge.
  const auto strip = UploadStatusUITableViewHeaderFooterView::initWithFrame(CGRectMake(5, 5, 100, 300));
  EXPECT_EQ(strip->frame(), CGRectMake(0, 0, window->bounds().size.width, 44));
  EXPECT_EQ(strip->statusLabel()->text(), "发送中");
  EXPECT_TRUE(strip->reuploadButton()->isHidden());
  EXPECT_EQ(strip->reuploadButton()->frame().origin.x, window->bounds().size.width - 52);

  struct Case {
    long long status;
    std::string text;
  };
  // Each known status has its own text; the status 3 matches none of them and empties the label.
  const Case cases[] = {{UploadStatusUploading, "发送中..."},
                        {UploadStatusFailed, "发送失败."},
                        {UploadStatusFinished, "发送成功！"},
                        {3, ""}};
  for (const auto& c : cases) {
    strip->setUploadStatus(c.status);
    EXPECT_EQ(strip->statusLabel()->text(), c.text) << c.status;
    // Setting a status never shows the reupload button.
    EXPECT_TRUE(strip->reuploadButton()->isHidden()) << "the status leaves the button alone";
  }
  strip->setProgress_animated(0.5F, false);
  EXPECT_FLOAT_EQ(strip->progressView()->progress(), 0.5F);
}

}  // namespace
