/*
 * Drives the one shared keyboard through a visible flag, its frame, a weak owner and the current
 * input view. showFor and hideFor move the frame between the bottom edge of the screen and just
 * below it. Each then places or hides the input view's window and posts will-change-frame followed
 * by will-show or will-hide. While a Handover lives, hideFor returns at once, so moving focus from
 * one input to another keeps the keyboard up.
 */
#include "platform/ui/UIKeyboard.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/NSValueGeometry.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

namespace {
// Above the app's windows and its alerts, as the platform's keyboard is.
constexpr CGFloat kKeyboardWindowLevel = 10000000;
}  // namespace

UIKeyboard& UIKeyboard::shared() {
  static UIKeyboard keyboard;
  return keyboard;
}

UIKeyboard::UIKeyboard() : frame_(screenFrame(kHeight, false)) {}

CGRect UIKeyboard::screenFrame(CGFloat height, bool shown) {
  const CGRect screen = UIScreen::mainScreen().bounds();
  // On a 480-point-high screen at origin 0, a 216-high keyboard sits at y 264 when shown and at y
  // 480 when hidden.
  const CGFloat y = shown ? CGRectGetMaxY(screen) - height : CGRectGetMaxY(screen);
  return CGRectMake(screen.origin.x, y, screen.size.width, height);
}

void UIKeyboard::showFor(const std::shared_ptr<UIResponder>& owner, const std::shared_ptr<UIView>& inputView) {
  const CGFloat height = inputView ? inputView->frame().size.height : kHeight;
  // An owner that went away without resigning took the keyboard with it.
  if (owner_.expired()) visible_ = false;
  // A re-show while visible starts from the current frame, so a change from 216 to a 260-high
  // input view reports that step.
  const CGRect begin = visible_ ? frame_ : screenFrame(height, false);
  const CGRect end = screenFrame(height, true);
  visible_ = true;
  frame_ = end;
  owner_ = owner;
  placeInputView(inputView, end);
  post(UIKeyboardWillChangeFrameNotification, begin, end);
  post(UIKeyboardWillShowNotification, begin, end);
}

void UIKeyboard::hideFor(const UIResponder* owner) {
  if (!visible_ || handingOver_) return;
  const auto current = owner_.lock();
  // Another live owner keeps the keyboard; once the owner has expired, any input's hide goes
  // through.
  if (current && current.get() != owner) return;
  const CGRect begin = frame_;
  // Hiding keeps the current height and only moves the frame below the screen.
  const CGRect end = screenFrame(frame_.size.height, false);
  visible_ = false;
  frame_ = end;
  owner_.reset();
  placeInputView(nullptr, end);
  post(UIKeyboardWillChangeFrameNotification, begin, end);
  post(UIKeyboardWillHideNotification, begin, end);
}

void UIKeyboard::placeInputView(const std::shared_ptr<UIView>& inputView, const CGRect& frame) {
  // The old input view is removed only while it is still in the keyboard window; if its owner has
  // moved it elsewhere, it is left alone.
  if (inputView_ && inputView_ != inputView && inputView_->superview() == window_) inputView_->removeFromSuperview();
  inputView_ = inputView;
  if (!inputView) {
    if (window_) window_->setHidden(true);
    return;
  }
  if (!window_) {
    // The window is created the first time an input view shows, and it is reused after that.
    window_ = UIWindow::initWithFrame(frame);
    window_->setWindowLevel(kKeyboardWindowLevel);
  }
  window_->setFrame(frame);
  inputView->setFrame(CGRectMake(0, 0, frame.size.width, frame.size.height));
  if (inputView->superview() != window_) window_->addSubview(inputView);
  window_->setHidden(false);
}

void UIKeyboard::post(const char* name, const CGRect& begin, const CGRect& end) const {
  Value info = Value::object();
  info[UIKeyboardFrameBeginUserInfoKey] = NSValue::valueWithCGRect(begin);
  info[UIKeyboardFrameEndUserInfoKey] = NSValue::valueWithCGRect(end);
  info[UIKeyboardAnimationDurationUserInfoKey] = kAnimationDuration;
  info[UIKeyboardAnimationCurveUserInfoKey] = kAnimationCurve;
  NSNotificationCenter::defaultCenter().postNotificationName(name, nullptr, info);
}

void UIKeyboard::resetForTesting() {
  // The same removal rule applies here, so an input view placed elsewhere stays where it is.
  if (inputView_ && inputView_->superview() == window_) inputView_->removeFromSuperview();
  window_.reset();
  inputView_.reset();
  owner_.reset();
  visible_ = false;
  handingOver_ = false;
  frame_ = screenFrame(kHeight, false);
}
