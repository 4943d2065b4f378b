/*
 * Builds tab items and keeps their state. Each setter of a shown property stores the value and
 * then calls changed(), which notifies the owning bar only while the weak link set by setBar still
 * reaches one.
 */
#include "platform/ui/UITabBarItem.h"

#include "platform/ui/UITabBar.h"

std::shared_ptr<UITabBarItem> UITabBarItem::initWithTitle_image_selectedImage(
    const std::string& title, const std::shared_ptr<UIImage>& image, const std::shared_ptr<UIImage>& selectedImage) {
  auto item = std::make_shared<UITabBarItem>();
  item->title_ = title;
  item->image_ = image;
  item->selectedImage_ = selectedImage;
  return item;
}

std::shared_ptr<UITabBarItem> UITabBarItem::initWithTitle_image_tag(const std::string& title,
                                                                    const std::shared_ptr<UIImage>& image,
                                                                    NSInteger tag) {
  // The tag form reuses the three-part factory with no selected image, then sets the tag on the
  // new item.
  auto item = initWithTitle_image_selectedImage(title, image, nullptr);
  item->tag_ = tag;
  return item;
}

void UITabBarItem::changed() {
  // The bar is held weakly, so an item whose bar is gone or was never set keeps its new value and
  // no one is told.
  if (auto bar = bar_.lock()) bar->itemDidChange();
}

void UITabBarItem::setTitle(const std::string& title) {
  title_ = title;
  changed();
}

void UITabBarItem::setImage(const std::shared_ptr<UIImage>& image) {
  image_ = image;
  changed();
}

void UITabBarItem::setSelectedImage(const std::shared_ptr<UIImage>& image) {
  selectedImage_ = image;
  changed();
}

void UITabBarItem::setBadgeValue(std::optional<std::string> badge) {
  badge_ = std::move(badge);
  changed();
}

void UITabBarItem::setEnabled(bool on) {
  enabled_ = on;
  changed();
}

TextAttributes UITabBarItem::titleTextAttributesForState(std::uint32_t state) const {
  auto it = titleAttributes_.find(state);
  // A state with no attributes set gives default-constructed attributes; no other state is tried
  // as a fallback.
  return it == titleAttributes_.end() ? TextAttributes{} : it->second;
}
