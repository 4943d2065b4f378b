/*
 * Declares a tab item's data and accessors; the two static factories build items and return them
 * as shared pointers. Setters for title, images, badge and enabled state notify the owning bar
 * through the private changed() hook. Tag, image insets, title offset and title attributes change
 * without notice. The bar link is weak, so an item never keeps its bar alive.
 */
#pragma once
// One tab: title, image, selected image and badge (a text, or none).

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/image/UIImage.h"
#include "platform/ui/TextAttributes.h"
#include "platform/ui/UITypes.h"

class UITabBar;

class UITabBarItem {
 public:
  static std::shared_ptr<UITabBarItem> initWithTitle_image_selectedImage(const std::string& title,
                                                                         const std::shared_ptr<UIImage>& image,
                                                                         const std::shared_ptr<UIImage>& selectedImage);
  static std::shared_ptr<UITabBarItem> initWithTitle_image_tag(const std::string& title,
                                                               const std::shared_ptr<UIImage>& image, NSInteger tag);

  const std::string& title() const { return title_; }
  void setTitle(const std::string& title);
  std::shared_ptr<UIImage> image() const { return image_; }
  void setImage(const std::shared_ptr<UIImage>& image);
  std::shared_ptr<UIImage> selectedImage() const { return selectedImage_; }
  void setSelectedImage(const std::shared_ptr<UIImage>& image);
  const std::optional<std::string>& badgeValue() const { return badge_; }
  void setBadgeValue(std::optional<std::string> badge);
  NSInteger tag() const { return tag_; }
  void setTag(NSInteger tag) { tag_ = tag; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool on);
  UIEdgeInsets imageInsets() const { return imageInsets_; }
  void setImageInsets(UIEdgeInsets i) { imageInsets_ = i; }
  UIOffset titlePositionAdjustment() const { return titleOffset_; }
  void setTitlePositionAdjustment(UIOffset o) { titleOffset_ = o; }
  // Each state key holds its own attributes, and setting a state again replaces its entry.
  void setTitleTextAttributes_forState(const TextAttributes& a, std::uint32_t state) { titleAttributes_[state] = a; }
  TextAttributes titleTextAttributesForState(std::uint32_t state) const;

  // Only a weak reference is kept, so notices stop once the bar is destroyed.
  void setBar(const std::weak_ptr<UITabBar>& bar) { bar_ = bar; }

 private:
  void changed();

  std::string title_;
  std::shared_ptr<UIImage> image_;
  std::shared_ptr<UIImage> selectedImage_;
  // nullopt means no badge at all, which is a different value from holding an empty string.
  std::optional<std::string> badge_;
  NSInteger tag_ = 0;
  bool enabled_ = true;
  UIEdgeInsets imageInsets_;
  UIOffset titleOffset_;
  // Keyed by the raw state value, and a lookup needs an exact match.
  std::map<std::uint32_t, TextAttributes> titleAttributes_;
  std::weak_ptr<UITabBar> bar_;
};
