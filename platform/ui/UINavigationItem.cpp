/*
 * Stores what a navigation bar shows for one screen; each setter stores its value, then calls
 * changed, which asks the linked bar, if still alive, to rebuild.
 */
#include "platform/ui/UINavigationItem.h"

#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UINavigationBar.h"

std::shared_ptr<UINavigationItem> UINavigationItem::initWithTitle(const std::string& title) {
  auto item = std::make_shared<UINavigationItem>();
  item->title_ = title;
  return item;
}

// The link is weak: an item with no bar, or whose bar is gone, changes silently.
void UINavigationItem::changed() {
  if (auto bar = bar_.lock()) bar->itemDidChange();
}

void UINavigationItem::setTitle(const std::string& title) {
  title_ = title;
  changed();
}

void UINavigationItem::setTitleView(const std::shared_ptr<UIView>& view) {
  titleView_ = view;
  changed();
}

void UINavigationItem::setBackBarButtonItem(const std::shared_ptr<UIBarButtonItem>& item) {
  backItem_ = item;
  changed();
}

void UINavigationItem::setHidesBackButton_animated(bool on, bool) {
  hidesBack_ = on;
  changed();
}

void UINavigationItem::setLeftItemsSupplementBackButton(bool on) {
  supplementBack_ = on;
  changed();
}

std::shared_ptr<UIBarButtonItem> UINavigationItem::leftBarButtonItem() const {
  // The first item, or null when there are none.
  return left_.empty() ? nullptr : left_.front();
}

void UINavigationItem::setLeftBarButtonItem_animated(const std::shared_ptr<UIBarButtonItem>& item, bool animated) {
  // A null item clears the list rather than storing a null entry.
  setLeftBarButtonItems_animated(item ? std::vector{item} : std::vector<std::shared_ptr<UIBarButtonItem>>{}, animated);
}

// The animated flag is ignored; the new list replaces the old one whole.
void UINavigationItem::setLeftBarButtonItems_animated(std::vector<std::shared_ptr<UIBarButtonItem>> items, bool) {
  left_ = std::move(items);
  changed();
}

std::shared_ptr<UIBarButtonItem> UINavigationItem::rightBarButtonItem() const {
  return right_.empty() ? nullptr : right_.front();
}

void UINavigationItem::setRightBarButtonItem_animated(const std::shared_ptr<UIBarButtonItem>& item, bool animated) {
  setRightBarButtonItems_animated(item ? std::vector{item} : std::vector<std::shared_ptr<UIBarButtonItem>>{},
                                  animated);
}

void UINavigationItem::setRightBarButtonItems_animated(std::vector<std::shared_ptr<UIBarButtonItem>> items, bool) {
  right_ = std::move(items);
  changed();
}
