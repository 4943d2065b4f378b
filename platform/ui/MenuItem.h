#pragma once
// One entry of the pop-up icon menu: a title, an icon (a resource image name),
// the colour of the glow behind the icon, and the index its maker gave it.

#include <memory>
#include <string>

#include "platform/foundation/UIColor.h"
#include "platform/ui/UITypes.h"

class MenuItem {
 public:
  static std::shared_ptr<MenuItem> initWithTitle_iconName_glowColor_index(std::string title, std::string iconName,
                                                                         UIColor glowColor, NSInteger index) {
    return std::make_shared<MenuItem>(std::move(title), std::move(iconName), glowColor, index);
  }
  static std::shared_ptr<MenuItem> initWithTitle_iconName_glowColor(std::string title, std::string iconName,
                                                                   UIColor glowColor) {
    return initWithTitle_iconName_glowColor_index(std::move(title), std::move(iconName), glowColor, -1);
  }
  MenuItem(std::string title, std::string iconName, UIColor glowColor, NSInteger index)
      : title_(std::move(title)), iconName_(std::move(iconName)), glowColor_(glowColor), index_(index) {}

  const std::string& title() const { return title_; }
  const std::string& iconName() const { return iconName_; }
  const UIColor& glowColor() const { return glowColor_; }
  NSInteger index() const { return index_; }
  void setIndex(NSInteger index) { index_ = index; }

 private:
  std::string title_;
  std::string iconName_;
  UIColor glowColor_;
  NSInteger index_;
};
