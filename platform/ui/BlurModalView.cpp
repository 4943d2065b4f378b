/*
 * Builds a modal cover from a dim layer, the caller's content view and a close button. On show it
 * is attached to the window of the controller's view, or to that view when it has no window. The
 * content and the button are then fitted into the area below the status bar. A hidden ScreenWatch
 * of no size, placed in the screen's view, calls back when that view leaves the window, so the
 * modal is removed at once. visible_ is set at the start of show and cleared at the start of hide.
 * Hide's fade completion removes the view only if no show came in between, then runs the caller's
 * completion and the default hide block.
 */
#include "platform/ui/BlurModalView.h"

#include <algorithm>

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace {

// A view of no size in the screen's view that tells when that view leaves
// the window.
class ScreenWatch : public UIView {
 public:
  explicit ScreenWatch(std::function<void()> left) : UIView(CGRectZero), left_(std::move(left)) {
    // The watch is hidden and takes no touches, so it never draws or catches a tap in the screen
    // it rides in.
    setUserInteractionEnabled(false);
    setHidden(true);
  }
  void didMoveToWindow() override {
    // It fires only on leaving a window, when window() becomes null, not on moving into one.
    if (!window() && left_) left_();
  }

 private:
  std::function<void()> left_;
};

}  // namespace

BlurModalView::BlurModalView(const CGRect& frame) : UIView(frame) { setBackgroundColor(UIColor::clearColor()); }

std::shared_ptr<BlurModalView> BlurModalView::initWithViewController_view(
    const std::shared_ptr<UIViewController>& controller, const std::shared_ptr<UIView>& contentView) {
  // A null controller gives a modal of no size, and show later returns early because controller_
  // is empty.
  const CGRect bounds = controller ? controller->view()->bounds() : CGRectZero;
  auto modal = std::make_shared<BlurModalView>(bounds);
  modal->controller_ = controller;
  modal->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  // Stands for the blurred snapshot of the screen behind.
  modal->dim_ = UIView::initWithFrame(CGRectMake(0, 0, bounds.size.width, bounds.size.height));
  modal->dim_->setBackgroundColor(UIColor::colorWithWhite_alpha(0, kDimAlpha));
  modal->dim_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  modal->addSubview(modal->dim_);
  modal->content_ = contentView;
  if (contentView) {
    // The maker's frame is kept apart from the content's frame, which placeOver overwrites, so
    // each show clips from the original frame and not from the last clipped one.
    modal->givenFrame_ = contentView->frame();
    modal->addSubview(contentView);
  }

  const CGRect c = modal->givenFrame_;
  modal->dismissButton_ = UIButton::buttonWithType(UIButtonType::Custom);
  // The button is centred on the content's top-right corner: content at (20, 100, 200, 150) puts
  // it at (204, 84, 32, 32).
  modal->dismissButton_->setFrame(
      CGRectMake(c.origin.x + c.size.width - kButtonSide / 2, c.origin.y - kButtonSide / 2, kButtonSide, kButtonSide));
  modal->dismissButton_->setTitle_forState("×", UIControlStateNormal);
  // The modal owns the button, and the button owns this action, so a strong capture would keep the
  // modal alive through its own subview.
  std::weak_ptr<UIView> weak = modal->weak_from_this();
  modal->dismissButton_->addTarget_action_forControlEvents(nullptr, "hide", UIControlEventTouchUpInside,
                                                           [weak](UIControl&) {
                                                             if (auto v = std::static_pointer_cast<BlurModalView>(weak.lock()))
                                                               v->hide();
                                                           });
  modal->addSubview(modal->dismissButton_);
  return modal;
}

void BlurModalView::placeOver(const UIView& host, const UIView& screenView) {
  const CGRect bounds = host.bounds();
  setFrame(bounds);
  dim_->setFrame(CGRectMake(0, 0, bounds.size.width, bounds.size.height));
  // What a finger reaches: the window below the status bar.
  const CGRect statusBar = UIApplication::sharedApplication().statusBarFrame();
  const CGFloat top = std::max<CGFloat>(0, CGRectGetMaxY(statusBar));
  const CGRect reach = CGRectMake(0, top, bounds.size.width, std::max<CGFloat>(0, bounds.size.height - top));
  // The maker's frame is converted from the screen view's coordinates to the host's.
  const CGRect given = screenView.convertRect_toView(givenFrame_, host.shared_from_this());
  // The part of the given frame on the screen below the status bar.
  const CGFloat left = std::max(CGRectGetMinX(given), CGRectGetMinX(reach));
  const CGFloat right = std::min(CGRectGetMaxX(given), CGRectGetMaxX(reach));
  const CGFloat upper = std::max(CGRectGetMinY(given), CGRectGetMinY(reach));
  const CGFloat lower = std::min(CGRectGetMaxY(given), CGRectGetMaxY(reach));
  // Intersects the given frame with the reach; when they do not overlap, the width or height is 0
  // instead of negative.
  const CGRect shown = CGRectMake(left, upper, std::max<CGFloat>(0, right - left), std::max<CGFloat>(0, lower - upper));
  if (content_) content_->setFrame(shown);
  // The corner's button, moved in until it lies whole in reach.
  const CGFloat x = std::clamp(CGRectGetMaxX(shown) - kButtonSide / 2, CGRectGetMinX(reach),
                               std::max(CGRectGetMinX(reach), CGRectGetMaxX(reach) - kButtonSide));
  const CGFloat y = std::clamp(CGRectGetMinY(shown) - kButtonSide / 2, CGRectGetMinY(reach),
                               std::max(CGRectGetMinY(reach), CGRectGetMaxY(reach) - kButtonSide));
  dismissButton_->setFrame(CGRectMake(x, y, kButtonSide, kButtonSide));
}

void BlurModalView::show() { showWithDuration_delay_options_completion(kAnimationDuration, 0, 0, nullptr); }

void BlurModalView::showWithDuration_delay_options_completion(NSTimeInterval duration, NSTimeInterval delay,
                                                              std::uint32_t options, std::function<void()> completion) {
  // A second show neither adds the view again nor restarts the fade.
  if (visible_) return;
  auto controller = controller_.lock();
  if (!controller) return;
  const auto screenView = controller->view();
  const auto window = screenView->window();
  // Over the bars: in the window, after every screen; a screen not on
  // screen has no bars over it.
  const std::shared_ptr<UIView> host = window ? std::static_pointer_cast<UIView>(window) : screenView;
  visible_ = true;
  // shared_from_this requires the modal to be owned by a shared_ptr, which is how the maker
  // creates it.
  auto self = std::static_pointer_cast<BlurModalView>(shared_from_this());
  placeOver(*host, *screenView);
  host->addSubview(self);
  // A watch is made only when the host is the window. It then stays across shows until a hide
  // removes it, so a repeated show does not add a second one.
  if (host != screenView && !screenWatch_) {
    const std::weak_ptr<BlurModalView> weak = self;
    screenWatch_ = std::make_shared<ScreenWatch>([weak] {
      // The screen's subviews are being walked: the watch stays until the next hide.
      if (const auto modal = weak.lock()) modal->removeNow(false);
    });
    screenView->addSubview(screenWatch_);
  }
  // The modal is added fully transparent, then fades in.
  setAlpha(0);
  UIView::animateWithDuration_delay_options_animations_completion(
      duration, delay, options, [&] { self->setAlpha(1); },
      [completion = std::move(completion)](bool) {
        if (completion) completion();
      });
}

void BlurModalView::hide() { hideWithDuration_delay_options_completion(kAnimationDuration, 0, 0, nullptr); }

void BlurModalView::hideWithDuration_delay_options_completion(NSTimeInterval duration, NSTimeInterval delay,
                                                              std::uint32_t options, std::function<void()> completion) {
  // Hiding a modal that is not visible does nothing, and its completion is not called.
  if (!visible_) return;
  // visible_ is cleared before the fade, so a show during the fade makes it visible again; the
  // completion then sees visible_ set and leaves the view in place.
  visible_ = false;
  auto self = std::static_pointer_cast<BlurModalView>(shared_from_this());
  std::weak_ptr<UIView> weak = self;
  UIView::animateWithDuration_delay_options_animations_completion(
      duration, delay, options, [&] { self->setAlpha(0); },
      [weak, completion = std::move(completion)](bool) {
        auto view = std::static_pointer_cast<BlurModalView>(weak.lock());
        if (view && !view->visible_) view->removeNow(true);
        if (completion) completion();
        // The default hide block runs after the caller's completion at the end of every hide fade,
        // even when a show came in between.
        if (view && view->defaultHideBlock_) view->defaultHideBlock_();
      });
}

void BlurModalView::removeNow(bool withWatch) {
  visible_ = false;
  if (withWatch)
    if (const auto watch = std::move(screenWatch_)) watch->removeFromSuperview();
  removeFromSuperview();
}

void BlurModalView::describeForDump(DumpLine& line) const {
  UIView::describeForDump(line);
  line.flags.push_back("blurred");
}

std::vector<std::shared_ptr<UIView>> BlurModalView::panelButtons() const {
  // Buttons are listed only while the modal is visible, so a hidden modal offers none.
  if (!visible_ || !dismissButton_) return {};
  return {dismissButton_};
}
