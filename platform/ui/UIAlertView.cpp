/*
 * Builds alert views, forwards presentation, clicks and dismissals to the weakly held delegate,
 * and makes the input text fields on demand. The text fields follow the style: numberOfTextFields
 * gives the count, textFieldAtIndex creates any missing fields lazily, and a change of style
 * throws the old fields away.
 */
#include "platform/ui/UIAlertView.h"

std::shared_ptr<UIAlertView> UIAlertView::initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles(
    const std::string& title, const std::string& message, const std::shared_ptr<UIAlertViewDelegate>& delegate,
    const std::optional<std::string>& cancelButtonTitle, const std::vector<std::string>& otherButtonTitles) {
  auto alert = std::make_shared<UIAlertView>();
  alert->title_ = title;
  alert->message_ = message;
  alert->delegate_ = delegate;
  if (cancelButtonTitle) alert->cancelIndex_ = alert->addButtonWithTitle(*cancelButtonTitle);
  for (const auto& t : otherButtonTitles) {
    const NSInteger i = alert->addButtonWithTitle(t);
    // Stays -1 when there are no other buttons.
    if (alert->firstOther_ < 0) alert->firstOther_ = i;
  }
  return alert;
}

void UIAlertView::show() {
  // A visible alert ignores show, so the delegate never hears two presentations in a row.
  if (visible_) return;
  auto d = delegate();
  if (d) d->willPresentAlertView(*this);
  markShown();
  if (d) d->didPresentAlertView(*this);
}

void UIAlertView::dismissWithClickedButtonIndex_animated(NSInteger index, bool) { dismissWithIndex(index, false); }

void UIAlertView::notifyClicked(NSInteger index) {
  if (auto d = delegate()) d->alertView_clickedButtonAtIndex(*this, index);
}

void UIAlertView::notifyWillDismiss(NSInteger index) {
  if (auto d = delegate()) d->alertView_willDismissWithButtonIndex(*this, index);
}

void UIAlertView::notifyDidDismiss(NSInteger index) {
  if (auto d = delegate()) d->alertView_didDismissWithButtonIndex(*this, index);
}

void UIAlertView::setAlertViewStyle(UIAlertViewStyle s) {
  if (s == style_) return;
  style_ = s;
  // Fields made for the old style are dropped, so textFieldAtIndex rebuilds them with the new
  // style's count and secure flags. Setting the same style keeps them.
  fields_.clear();
}

NSInteger UIAlertView::numberOfTextFields() const {
  switch (style_) {
    case UIAlertViewStyle::PlainTextInput:
    case UIAlertViewStyle::SecureTextInput:
      return 1;
    case UIAlertViewStyle::LoginAndPasswordInput:
      return 2;
    default:
      return 0;
  }
}

std::shared_ptr<UITextField> UIAlertView::textFieldAtIndex(NSInteger index) {
  // Checked against the style's count first, so an out-of-range index returns null without
  // creating fields.
  if (index < 0 || index >= numberOfTextFields()) return nullptr;
  while (static_cast<NSInteger>(fields_.size()) < numberOfTextFields()) {
    auto field = UITextField::initWithFrame(CGRectMake(0, 0, 240, 24));
    // The first field is secure only for the secure style. A second field exists only for
    // login-and-password and is always secure. Example: with the login style, index 0 builds field
    // 0 plain and field 1 secure, then returns field 0.
    const bool password = style_ == UIAlertViewStyle::SecureTextInput || fields_.size() == 1;
    field->setSecureTextEntry(password);
    fields_.push_back(field);
  }
  return fields_[static_cast<std::size_t>(index)];
}
