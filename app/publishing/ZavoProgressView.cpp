/*
 * Made in two steps: the constructor, then setUp adds the lazily made bar and label.
 * showProgressView attaches the view to the key window at full opacity, and dismissProgressView
 * fades only the bar, the label and the background. The bar can also be tied to a request's upload
 * callbacks.
 */
#include "app/publishing/ZavoProgressView.h"

#include "platform/net/HTTPRequestOperation.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIProgressView.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

namespace {

// The bar's height, the width it gives up against the screen, and how far right of the view's
// centre it sits.
constexpr CGFloat kBarHeight = 7;
constexpr CGFloat kBarInset = 60;
constexpr CGFloat kBarShiftRight = 25;

}  // namespace

std::shared_ptr<ZavoProgressView> ZavoProgressView::init() { return initWithFrame(CGRectZero); }

std::shared_ptr<ZavoProgressView> ZavoProgressView::initWithFrame(const CGRect& frame) {
  auto view = std::make_shared<ZavoProgressView>(frame);
  view->setUp();
  return view;
}

ZavoProgressView::ZavoProgressView(const CGRect& frame) : UIView(frame) {}

void ZavoProgressView::setUp() {
  setBackgroundColor(UIColor::blackColor());
  addSubview(progressView());
  addSubview(sendLable());
}

std::shared_ptr<UIProgressView> ZavoProgressView::progressView() {
  if (!progressView_) {
    progressView_ = UIProgressView::initWithProgressViewStyle(UIProgressViewStyle::Default);
    // The width comes from the screen but the centre from this view's bounds at first read: with a
    // 375-point screen and view, the bar is 315 wide and centred at x 212.5, spanning 55 to 370,
    // so the x of 20 never shows.
    const CGFloat width = UIScreen::mainScreen().bounds().size.width - kBarInset;
    progressView_->setFrame(CGRectMake(20, 0, width, kBarHeight));
    progressView_->setCenter(CGPointMake(bounds().size.width / 2 + kBarShiftRight, bounds().size.height / 2));
    progressView_->setProgressTintColor(UIColor::colorWithRed_green_blue_alpha(153 / 255.0, 199 / 255.0, 51 / 255.0, 1));
    progressView_->setTrackTintColor(UIColor::blackColor());
    progressView_->setProgress(0);
  }
  return progressView_;
}

std::shared_ptr<UILabel> ZavoProgressView::sendLable() {
  if (!sendLable_) {
    sendLable_ = std::make_shared<UILabel>(CGRectMake(10, 0, 40, 15));
    sendLable_->setFont(UIFont::systemFontOfSize(10));
    sendLable_->setTextColor(UIColor::whiteColor());
  }
  return sendLable_;
}

void ZavoProgressView::showProgressView() {
  // Without a key window the view is not attached, but it still becomes fully visible again.
  if (const auto window = UIApplication::sharedApplication().keyWindow()) window->addSubview(shared_from_this());
  progressView()->setAlpha(1);
  sendLable()->setAlpha(1);
  setBackgroundColor(UIColor::blackColor());
}

void ZavoProgressView::dismissProgressView() {
  // Held weakly so the animation does not keep a dismissed view alive; a view that is already gone
  // is skipped.
  const std::weak_ptr<UIView> weak = weak_from_this();
  UIView::animateWithDuration_animations(kDismissDuration, [weak] {
    const auto self = std::static_pointer_cast<ZavoProgressView>(weak.lock());
    if (!self) return;
    self->setBackgroundColor(UIColor::clearColor());
    self->progressView()->setAlpha(0);
    self->sendLable()->setAlpha(0);
  });
}

void ZavoProgressView::setProgress_animated(float progress, bool animated) {
  progressView()->setProgress_animated(progress, animated);
}

void ZavoProgressView::setProgressWithUploadProgressOfOperation_animated(
    const std::shared_ptr<HTTPRequestOperation>& operation, bool animated) {
  // A null operation leaves the bar as it is.
  if (!operation) return;
  const std::weak_ptr<UIProgressView> bar = progressView();
  operation->addUploadProgressObserver(
      [bar, animated](std::uint64_t, std::uint64_t written, std::uint64_t expected) {
        const auto view = bar.lock();
        // With no expected bytes there is no fraction, so the call is skipped rather than dividing
        // by zero; 512 of 2048 bytes written moves the bar to 0.25.
        if (!view || expected == 0) return;
        view->setProgress_animated(static_cast<float>(static_cast<double>(written) / static_cast<double>(expected)),
                                   animated);
      });
}
