/*
 * Builds a rounded panel inset from the key window's edges, fills it on showAlert with a one-line
 * message, a separator and two buttons, and fades it in over a half-black mask on the key window.
 * Each button's tag is the index handed to the delegate; handleClickButton then fades both views
 * out and removes them from the window.
 */
#include "app/frame/views/ZavoAlertView.h"

#include "app/frame/views/ZavoColors.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

namespace {

constexpr CGFloat kButtonWidth = 119;
constexpr CGFloat kButtonHeight = 35;
constexpr CGFloat kButtonInset = 14;
constexpr CGFloat kButtonTop = 106;

// Falls back to the main screen's width when there is no key window yet.
CGFloat keyWindowWidth() {
  if (auto window = UIApplication::sharedApplication().keyWindow()) return window->bounds().size.width;
  return UIScreen::mainScreen().bounds().size.width;
}

}  // namespace

std::shared_ptr<ZavoAlertView> ZavoAlertView::initWithMessage(const std::string& message) {
  return std::make_shared<ZavoAlertView>(message);
}

// 20 points in from each side and 150 down: on a 320-wide window the panel is 280 by 165.
ZavoAlertView::ZavoAlertView(std::string message)
    : UIView(CGRectMake(20, 150, keyWindowWidth() - 40, 165)), message_(std::move(message)) {
  setBackgroundColor(ZavoColors::barBackground());
  layer()->setCornerRadius(3);
}

std::shared_ptr<UIButton> ZavoAlertView::makeButton(const CGRect& frame, const std::string& title,
                                                    const UIColor& titleColor, NSInteger tag) {
  auto button = UIButton::buttonWithType(UIButtonType::System);
  button->setFrame(frame);
  button->layer()->setBorderWidth(1);
  button->layer()->setBorderColor(UIColor::colorWithWhite_alpha(0.8, 1));
  button->layer()->setCornerRadius(3);
  button->setTitle_forState(title, UIControlStateNormal);
  button->setTitleColor_forState(titleColor, UIControlStateNormal);
  button->titleLabel()->setFont(UIFont::systemFontOfSize(17));
  button->setBackgroundColor(UIColor::whiteColor());
  button->setTag(tag);
  // The action holds the panel only weakly, so a button never keeps it alive; the key window's
  // hold on it does.
  button->addTarget_action_forControlEvents(shared_from_this(), "handleClickButton:", UIControlEventTouchUpInside,
                                            [weak = weak_from_this()](UIControl& sender) {
                                              if (auto self = std::static_pointer_cast<ZavoAlertView>(weak.lock()))
                                                self->handleClickButton(sender);
                                            });
  return button;
}

void ZavoAlertView::showAlert() {
  const CGFloat width = bounds().size.width;
  auto cancel = makeButton(CGRectMake(kButtonInset, kButtonTop, kButtonWidth, kButtonHeight), "取消",
                           UIColor::grayColor(), 0);
  // The confirm button mirrors the cancel one from the right edge: on a 280-wide panel it starts
  // at 280 - 14 - 119 = 147.
  auto confirm = makeButton(CGRectMake(width - kButtonInset - kButtonWidth, kButtonTop, kButtonWidth, kButtonHeight),
                            "确定", ZavoColors::accentGreen(), 1);

  auto separator = UIView::initWithFrame(CGRectMake(10, 78, width - 20, 1));
  separator->setBackgroundColor(UIColor::lightGrayColor());

  auto label = UILabel::initWithFrame(CGRectMake(8, 30, width - 16, 30));
  label->setTextAlignment(NSTextAlignment::Center);
  label->setFont(UIFont::systemFontOfSize(18));
  label->setTextColor(UIColor::darkGrayColor());
  label->setNumberOfLines(1);
  label->setText(message_);

  addSubview(label);
  addSubview(separator);
  addSubview(cancel);
  addSubview(confirm);
  buttons_ = {cancel, confirm};

  mask_ = UIView::initWithFrame(UIScreen::mainScreen().bounds());
  mask_->setBackgroundColor(UIColor::colorWithWhite_alpha(0, 0.5));
  mask_->setAlpha(0);
  // Both start invisible, so the animation below fades them in together.
  setAlpha(0);

  auto window = UIApplication::sharedApplication().keyWindow();
  // With no key window the content stays built but nothing is shown.
  if (!window) return;
  window->addSubview(mask_);
  window->addSubview(shared_from_this());
  UIView::animateWithDuration_animations_completion(
      kFadeDuration,
      [this] {
        mask_->setAlpha(1);
        setAlpha(1);
      },
      [](bool) {});
}

void ZavoAlertView::handleClickButton(UIControl& sender) {
  // The closures hold this strong copy, so the panel outlives its removal from the window until
  // the fade has finished.
  auto self = std::static_pointer_cast<ZavoAlertView>(shared_from_this());
  // The delegate hears of the tap before any fade starts, while the panel is still on screen.
  if (auto delegate = alertViewDelegate()) delegate->ZavoAlertView_didClickButtonForIndex(*this, sender.tag());
  UIView::animateWithDuration_animations_completion(
      kFadeDuration,
      [self] {
        if (self->mask_) self->mask_->setAlpha(0);
        self->setAlpha(0);
      },
      [self](bool) {
        if (self->mask_) self->mask_->removeFromSuperview();
        self->removeFromSuperview();
      });
}

std::vector<std::shared_ptr<UIView>> ZavoAlertView::panelButtons() const { return alive(buttons_); }
