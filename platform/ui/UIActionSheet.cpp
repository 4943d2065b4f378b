/*
 * Builds action sheets and routes their presentation and button events to the delegate, which is
 * held weakly. The factory adds the destructive button first, then the others, then cancel, and
 * records each special index. showInView wraps the shared shown-state change in the delegate's
 * will-present and did-present calls. The notify overrides forward each click and dismissal to the
 * delegate while it still exists.
 */
#include "platform/ui/UIActionSheet.h"

#include "platform/ui/UIView.h"

std::shared_ptr<UIActionSheet>
UIActionSheet::initWithTitle_delegate_cancelButtonTitle_destructiveButtonTitle_otherButtonTitles(
    const std::string& title, const std::shared_ptr<UIActionSheetDelegate>& delegate,
    const std::optional<std::string>& cancelButtonTitle, const std::optional<std::string>& destructiveButtonTitle,
    const std::vector<std::string>& otherButtonTitles) {
  auto sheet = std::make_shared<UIActionSheet>();
  sheet->title_ = title;
  sheet->delegate_ = delegate;
  if (destructiveButtonTitle) sheet->destructiveIndex_ = sheet->addButtonWithTitle(*destructiveButtonTitle);
  for (const auto& t : otherButtonTitles) {
    const NSInteger i = sheet->addButtonWithTitle(t);
    // firstOther_ takes only the first other button's index. It stays -1 when otherButtonTitles is
    // empty.
    if (sheet->firstOther_ < 0) sheet->firstOther_ = i;
  }
  if (cancelButtonTitle) sheet->cancelIndex_ = sheet->addButtonWithTitle(*cancelButtonTitle);
  return sheet;
}

void UIActionSheet::showInView(const std::shared_ptr<UIView>& view) {
  // A sheet already visible ignores a second show, so the delegate never hears two presentations
  // in a row.
  if (visible_) return;
  shownIn_ = view;
  auto d = delegate();
  if (d) d->willPresentActionSheet(*this);
  markShown();
  if (d) d->didPresentActionSheet(*this);
}

void UIActionSheet::dismissWithClickedButtonIndex_animated(NSInteger index, bool) { dismissWithIndex(index, false); }

void UIActionSheet::notifyClicked(NSInteger index) {
  if (auto d = delegate()) d->actionSheet_clickedButtonAtIndex(*this, index);
}

void UIActionSheet::notifyWillDismiss(NSInteger index) {
  if (auto d = delegate()) d->actionSheet_willDismissWithButtonIndex(*this, index);
}

void UIActionSheet::notifyDidDismiss(NSInteger index) {
  if (auto d = delegate()) d->actionSheet_didDismissWithButtonIndex(*this, index);
}
