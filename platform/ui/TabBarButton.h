#pragma once
// The button for one tab bar item: shows its title, image (the selected image
// when selected) and badge; a tap goes to the tab bar.

#include <memory>

#include "platform/ui/UIControl.h"

class UITabBar;
class UITabBarItem;

class TabBarButton : public UIControl {
 public:
  TabBarButton(const std::shared_ptr<UITabBar>& bar, const std::shared_ptr<UITabBarItem>& item, std::size_t index);

  void connect();
  std::shared_ptr<UITabBarItem> item() const { return item_.lock(); }

  bool takesTouches() const override;
  std::string dumpKind() const override { return "UITabBarButton"; }
  void describeForDump(DumpLine& line) const override;

 private:
  std::weak_ptr<UITabBar> bar_;
  std::weak_ptr<UITabBarItem> item_;
  std::size_t index_;
};
