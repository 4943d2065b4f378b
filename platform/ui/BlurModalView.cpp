#include "platform/ui/BlurModalView.h"

#include "platform/ui/UIButton.h"
#include "platform/ui/UIViewController.h"

namespace {
constexpr CGFloat kButtonSide = 32;
}

BlurModalView::BlurModalView(const CGRect& frame) : UIView(frame) { setBackgroundColor(UIColor::clearColor()); }

std::shared_ptr<BlurModalView> BlurModalView::initWithViewController_view(
    const std::shared_ptr<UIViewController>& controller, const std::shared_ptr<UIView>& contentView) {
  const CGRect bounds = controller ? controller->view()->bounds() : CGRectZero;
  auto modal = std::make_shared<BlurModalView>(bounds);
  modal->controller_ = controller;
  modal->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  // Stands for the blurred snapshot of the screen behind.
  modal->dim_ = UIView::initWithFrame(CGRectMake(0, 0, bounds.size.width, bounds.size.height));
  modal->dim_->setBackgroundColor(UIColor::colorWithWhite_alpha(0, kDimAlpha));
  modal->addSubview(modal->dim_);
  modal->content_ = contentView;
  if (contentView) modal->addSubview(contentView);

  const CGRect c = contentView ? contentView->frame() : CGRectZero;
  modal->dismissButton_ = UIButton::buttonWithType(UIButtonType::Custom);
  modal->dismissButton_->setFrame(
      CGRectMake(c.origin.x + c.size.width - kButtonSide / 2, c.origin.y - kButtonSide / 2, kButtonSide, kButtonSide));
  modal->dismissButton_->setTitle_forState("×", UIControlStateNormal);
  std::weak_ptr<UIView> weak = modal->weak_from_this();
  modal->dismissButton_->addTarget_action_forControlEvents(nullptr, "hide", UIControlEventTouchUpInside,
                                                           [weak](UIControl&) {
                                                             if (auto v = std::static_pointer_cast<BlurModalView>(weak.lock()))
                                                               v->hide();
                                                           });
  modal->addSubview(modal->dismissButton_);
  return modal;
}

void BlurModalView::show() { showWithDuration_delay_options_completion(kAnimationDuration, 0, 0, nullptr); }

void BlurModalView::showWithDuration_delay_options_completion(NSTimeInterval duration, NSTimeInterval delay,
                                                              std::uint32_t options, std::function<void()> completion) {
  if (visible_) return;
  auto controller = controller_.lock();
  if (!controller) return;
  visible_ = true;
  auto self = shared_from_this();
  controller->view()->addSubview(self);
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
  if (!visible_) return;
  visible_ = false;
  auto self = std::static_pointer_cast<BlurModalView>(shared_from_this());
  std::weak_ptr<UIView> weak = self;
  UIView::animateWithDuration_delay_options_animations_completion(
      duration, delay, options, [&] { self->setAlpha(0); },
      [weak, completion = std::move(completion)](bool) {
        auto view = std::static_pointer_cast<BlurModalView>(weak.lock());
        if (view && !view->visible_) view->removeFromSuperview();
        if (completion) completion();
        if (view && view->defaultHideBlock_) view->defaultHideBlock_();
      });
}

void BlurModalView::describeForDump(DumpLine& line) const {
  UIView::describeForDump(line);
  line.flags.push_back("blurred");
}
