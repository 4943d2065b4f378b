/*
 * Keeps a tab bar's items, one button per item in equal-width columns, and a weak pointer to the
 * selected item. Replacing the items rebuilds every button, while a selection change only toggles
 * the buttons' selected flags. Buttons report taps through itemTapped, which goes to the tap
 * handler when one is set and otherwise selects the item and tells the delegate.
 */
#include "platform/ui/UITabBar.h"

#include <algorithm>

#include "platform/ui/TabBarButton.h"
#include "platform/ui/UITabBarItem.h"

UITabBar::UITabBar(const CGRect& frame) : UIView(frame) {}

void UITabBar::setItems_animated(std::vector<std::shared_ptr<UITabBarItem>> items, bool) {
  auto selected = selectedItem();
  items_ = std::move(items);
  // The old selection survives only if that item is still among the new items.
  if (selected && std::find(items_.begin(), items_.end(), selected) == items_.end()) selected_.reset();
  // shared_from_this needs the bar to be owned by a shared_ptr already.
  auto self = std::static_pointer_cast<UITabBar>(shared_from_this());
  for (const auto& item : items_) item->setBar(self);
  rebuild();
}

void UITabBar::setSelectedItem(const std::shared_ptr<UITabBarItem>& item) {
  selected_ = item;
  markSelected();
}

void UITabBar::itemTapped(std::size_t index) {
  if (index >= items_.size()) return;
  // With a handler set, the enabled check, the selection and the delegate call are all left to the
  // handler.
  if (tapHandler_) return tapHandler_(index);
  auto item = items_[index];
  if (!item->isEnabled()) return;
  setSelectedItem(item);
  if (auto d = delegate()) d->tabBar_didSelectItem(*this, item);
}

void UITabBar::itemDidChange() {
  markSelected();
  setNeedsDisplay();
}

std::shared_ptr<UIView> UITabBar::buttonAtIndex(std::size_t index) const {
  return index < buttons_.size() ? buttons_[index] : nullptr;
}

void UITabBar::rebuild() {
  // Only buttons still inside this bar are detached.
  for (const auto& b : buttons_)
    if (b->superview().get() == this) b->removeFromSuperview();
  buttons_.clear();
  auto self = std::static_pointer_cast<UITabBar>(shared_from_this());
  for (std::size_t i = 0; i < items_.size(); ++i) {
    auto button = std::make_shared<TabBarButton>(self, items_[i], i);
    button->connect();
    buttons_.push_back(button);
    addSubview(button);
  }
  markSelected();
  layoutSubviews();
}

void UITabBar::markSelected() {
  auto selected = selectedItem();
  // A button with no item is never marked selected, even when nothing is selected.
  for (const auto& b : buttons_) b->setSelected(b->item() && b->item() == selected);
}

void UITabBar::layoutSubviews() {
  if (buttons_.empty()) return;
  // Width 320 with 4 buttons gives 80 points each, so the third button sits at x=160.
  const CGFloat w = bounds().size.width / static_cast<CGFloat>(buttons_.size());
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    buttons_[i]->setFrame(CGRectMake(w * static_cast<CGFloat>(i), 0, w, bounds().size.height));
}

void UITabBar::setHidden(bool hidden) {
  // Same state returns early, so the container is not asked to lay out again for nothing.
  if (hidden == isHidden()) return;
  UIView::setHidden(hidden);
  if (auto holder = superview()) holder->setNeedsLayout();
}
