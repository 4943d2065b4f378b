/*
 * Implements a one-line text field on the shared text-input code. Text set in code goes through
 * replaceTextInCode with typing attributes built from font, colour and alignment, while user edits
 * come back through shouldChangeText and textDidChangeByUser. updateAccessoryViews shows or hides
 * the left view, right view and clear button from their modes, whether the field is editing and
 * whether it has text, and layoutSubviews places them with the RectForBounds methods. Editing
 * begins and ends through the responder overrides, each calling the delegate, the control events
 * and the notification centre in a fixed order.
 */
#include "platform/ui/UITextField.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UITouch.h"

namespace {
// The clear button is 19 points square and sits 6 points in from the field's right edge or from
// the right view.
constexpr CGFloat kClearButtonSide = 19;
constexpr CGFloat kClearButtonMargin = 6;
}  // namespace

UITextField::UITextField(const CGRect& frame) : UIControl(frame) {}

void UITextField::setText(const std::string& text) {
  replaceTextInCode(NSAttributedString(text, typingAttributes()));
}

void UITextField::setAttributedText(const NSAttributedString& text) { replaceTextInCode(text); }

NSAttributes UITextField::typingAttributes() const {
  NSParagraphStyle style;
  style.alignment = alignment_;
  return {{NSFontAttributeName, font_},
          {NSForegroundColorAttributeName, textColor_},
          {NSParagraphStyleAttributeName, style}};
}

void UITextField::setFont(const UIFont& font) {
  font_ = font;
  // The new font is also applied across the stored text, so existing text takes it.
  text_.addAttribute_value_range(NSFontAttributeName, font, {0, text_.length()});
  setNeedsDisplay();
}

void UITextField::setTextColor(const UIColor& color) {
  textColor_ = color;
  text_.addAttribute_value_range(NSForegroundColorAttributeName, color, {0, text_.length()});
  setNeedsDisplay();
}

// ---- Accessory views

bool UITextField::showsByMode(UITextFieldViewMode mode) const {
  switch (mode) {
    case UITextFieldViewMode::Always:
      return true;
    case UITextFieldViewMode::WhileEditing:
      return isEditing();
    case UITextFieldViewMode::UnlessEditing:
      return !isEditing();
    default:
      // Never, and any other value, hides.
      return false;
  }
}

void UITextField::replaceAccessory(std::shared_ptr<UIView>& slot, const std::shared_ptr<UIView>& view) {
  // Setting the same view again does nothing. The old view is removed only while the field is
  // still its superview.
  if (slot == view) return;
  if (slot && slot->superview().get() == this) slot->removeFromSuperview();
  slot = view;
  if (view) addSubview(view);
  updateAccessoryViews();
}

void UITextField::setLeftView(const std::shared_ptr<UIView>& view) { replaceAccessory(leftView_, view); }

void UITextField::setRightView(const std::shared_ptr<UIView>& view) { replaceAccessory(rightView_, view); }

void UITextField::setLeftViewMode(UITextFieldViewMode mode) {
  leftViewMode_ = mode;
  updateAccessoryViews();
}

void UITextField::setRightViewMode(UITextFieldViewMode mode) {
  rightViewMode_ = mode;
  updateAccessoryViews();
}

void UITextField::setClearButtonMode(UITextFieldViewMode mode) {
  clearButtonMode_ = mode;
  updateAccessoryViews();
}

void UITextField::updateAccessoryViews() {
  if (clearButtonMode_ != UITextFieldViewMode::Never && !clearButton_) {
    clearButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    // The button's action keeps only a weak reference. The field owns the button, so a strong one
    // would let the field hold itself alive.
    const std::weak_ptr<UIView> weakSelf = weak_from_this();
    clearButton_->addTarget_action_forControlEvents(nullptr, "clear", UIControlEventTouchUpInside, [weakSelf](UIControl&) {
      if (auto self = std::static_pointer_cast<UITextField>(weakSelf.lock())) self->clearTapped();
    });
    addSubview(clearButton_);
  }
  // The clear button stays hidden while the field is empty, even in Always mode.
  if (clearButton_) clearButton_->setHidden(!hasText() || !showsByMode(clearButtonMode_));
  if (leftView_) leftView_->setHidden(!showsByMode(leftViewMode_));
  if (rightView_) rightView_->setHidden(!showsByMode(rightViewMode_));
  setNeedsLayout();
}

CGRect UITextField::leftViewRectForBounds(const CGRect& bounds) const {
  const CGSize size = leftView_ ? leftView_->frame().size : CGSizeZero;
  // The left view keeps its own size at the left edge, centred: a 20 by 20 view in a 44-high field
  // sits at (0, 12).
  return CGRectMake(0, (bounds.size.height - size.height) / 2, size.width, size.height);
}

CGRect UITextField::rightViewRectForBounds(const CGRect& bounds) const {
  const CGSize size = rightView_ ? rightView_->frame().size : CGSizeZero;
  // In a 200-wide, 44-high field a 20 by 20 right view sits at (180, 12).
  return CGRectMake(bounds.size.width - size.width, (bounds.size.height - size.height) / 2, size.width, size.height);
}

CGRect UITextField::clearButtonRectForBounds(const CGRect& bounds) const {
  const bool right = rightView_ && !rightView_->isHidden();
  // A visible right view pushes the clear button left: with that right view at x 180, the button
  // is at 180 − 6 − 19 = 155 and y 12.5.
  const CGFloat end = right ? rightViewRectForBounds(bounds).origin.x : bounds.size.width;
  return CGRectMake(end - kClearButtonMargin - kClearButtonSide, (bounds.size.height - kClearButtonSide) / 2,
                    kClearButtonSide, kClearButtonSide);
}

CGRect UITextField::textRectForBounds(const CGRect& bounds) const {
  CGFloat left = 0, right = bounds.size.width;
  if (leftView_ && !leftView_->isHidden()) left = CGRectGetMaxX(leftViewRectForBounds(bounds));
  if (rightView_ && !rightView_->isHidden()) right = rightViewRectForBounds(bounds).origin.x;
  // A shown clear button limits the text to the left of its own left edge, so the text area ends
  // there and not at the right view. The width never goes below zero.
  if (clearButton_ && !clearButton_->isHidden()) right = clearButtonRectForBounds(bounds).origin.x;
  return CGRectMake(left, 0, std::max<CGFloat>(0, right - left), bounds.size.height);
}

void UITextField::layoutSubviews() {
  UIControl::layoutSubviews();
  if (leftView_) leftView_->setFrame(leftViewRectForBounds(bounds()));
  if (rightView_) rightView_->setFrame(rightViewRectForBounds(bounds()));
  if (clearButton_) clearButton_->setFrame(clearButtonRectForBounds(bounds()));
}

void UITextField::clearTapped() {
  // The delegate may veto clearing. A clear is then sent as a user's change without asking
  // should-change.
  if (auto d = delegate(); d && !d->textFieldShouldClear(*this)) return;
  if (!isEditing()) becomeFirstResponder();
  replaceTextInCode(NSAttributedString("", typingAttributes()));
  textDidChangeByUser();
}

// ---- Editing

bool UITextField::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  // A disabled field or one outside a window refuses before the delegate is asked.
  if (!canBecomeFirstResponder() || !window()) return false;
  if (auto d = delegate(); d && !d->textFieldShouldBeginEditing(*this)) return false;
  {
    const UIKeyboard::Handover handover;
    if (!UIControl::becomeFirstResponder()) return false;
  }
  // Clearing on begin happens after the field is first responder, so the accessory update that
  // follows sees it both editing and empty.
  if (clearsOnBeginEditing_) replaceTextInCode(NSAttributedString("", typingAttributes()));
  updateAccessoryViews();
  if (auto d = delegate()) d->textFieldDidBeginEditing(*this);
  sendActionsForControlEvents(UIControlEventEditingDidBegin);
  post(UITextFieldTextDidBeginEditingNotification);
  showKeyboard();
  return true;
}

bool UITextField::resignFirstResponder() {
  if (!isFirstResponder()) return true;
  // While the field leaves its window, should-end is not asked, so resigning always goes ahead.
  if (auto d = delegate(); d && !leavingWindow_ && !d->textFieldShouldEndEditing(*this)) return false;
  UIControl::resignFirstResponder();
  finishEditing();
  return true;
}

void UITextField::finishEditing() {
  // Any composition is ended before the delegate hears did-end.
  endComposition();
  updateAccessoryViews();
  if (auto d = delegate()) d->textFieldDidEndEditing(*this);
  sendActionsForControlEvents(UIControlEventEditingDidEnd);
  post(UITextFieldTextDidEndEditingNotification);
  hideKeyboard();
}

void UITextField::willMoveToWindow(const std::shared_ptr<UIWindow>& newWindow) {
  UIControl::willMoveToWindow(newWindow);
  // A field that leaves its window stops editing whatever its delegate says.
  if (isFirstResponder()) {
    // The flag is set only for this call, so that resignFirstResponder skips asking should-end.
    leavingWindow_ = true;
    resignFirstResponder();
    leavingWindow_ = false;
  }
}

void UITextField::endTrackingWithTouch_withEvent(UITouch* touch, UIEvent* event) {
  UIControl::endTrackingWithTouch_withEvent(touch, event);
  // Only a touch that ends inside the bounds begins editing.
  if (touch && CGRectContainsPoint(bounds(), touch->locationInView(shared_from_this()))) becomeFirstResponder();
}

bool UITextField::pressReturn() {
  if (!beginIfNeeded()) return false;
  // Return first commits a composition in progress.
  if (markedTextRange()) return unmarkText();
  auto d = delegate();
  const bool accepted = !d || d->textFieldShouldReturn(*this);
  // Editing ends on return only when should-return accepts and editing-did-end-on-exit has
  // actions. Otherwise return is still reported as handled and the field keeps editing.
  if (accepted && !actionsForControlEvents(UIControlEventEditingDidEndOnExit).empty()) {
    sendActionsForControlEvents(UIControlEventEditingDidEndOnExit);
    resignFirstResponder();
  }
  return true;
}

bool UITextField::shouldChangeText(NSRange range, const std::string& replacement) {
  auto d = delegate();
  // With no delegate every change is allowed.
  return !d || d->textField_shouldChangeCharactersInRange_replacementString(*this, range, replacement);
}

void UITextField::textDidChangeByUser() {
  sendActionsForControlEvents(UIControlEventEditingChanged);
  post(UITextFieldTextDidChangeNotification);
}

void UITextField::textStorageDidChange(const TextChange&) {
  // Every storage change updates the accessories, so typing a first character can reveal the clear
  // button.
  updateAccessoryViews();
  setNeedsDisplay();
}

void UITextField::post(const char* name) {
  // The field itself is the sender the notification carries.
  NSNotificationCenter::defaultCenter().postNotificationName(name, nullptr, nullptr,
                                                             std::static_pointer_cast<UITextField>(shared_from_this()));
}

void UITextField::describeForDump(DumpLine& line) const {
  UIControl::describeForDump(line);
  if (isShowingPlaceholder()) {
    line.text = placeholder_;
    line.flags.push_back("placeholder");
  } else if (isSecureTextEntry()) {
    std::string bullets;
    // Secure text dumps one bullet for each sequence the enumeration yields, so the dump never
    // shows the real characters.
    Text::enumerateComposedCharacterSequences(text(), [&](const std::string&, NSRange) {
      bullets += "\u2022";
      return true;
    });
    line.text = bullets;
  } else {
    line.text = text();
  }
  if (isEditing()) line.flags.push_back("editing");
  // A marked range prints as its location and length, for example marked=3+2.
  if (const auto marked = markedTextRange())
    line.flags.push_back("marked=" + std::to_string(marked->location) + "+" + std::to_string(marked->length));
}
