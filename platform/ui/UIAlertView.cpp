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
    if (alert->firstOther_ < 0) alert->firstOther_ = i;
  }
  return alert;
}

void UIAlertView::show() {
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
