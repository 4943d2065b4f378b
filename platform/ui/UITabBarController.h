#pragma once
// Tabs of screens over a tab bar. Choosing a tab by code (selectedIndex)
// switches at once; a finger on a tab first asks the delegate's
// should-select, and a second tap on a selected navigation stack pops it to
// its root. Switching sends the old tab's disappear and the new tab's appear
// callbacks while the tab bar controller is on screen.

#include <limits>
#include <memory>
#include <vector>

#include "platform/ui/UIViewController.h"

class UITabBar;
class UITabBarController;

class UITabBarControllerDelegate {
 public:
  virtual ~UITabBarControllerDelegate() = default;
  virtual bool tabBarController_shouldSelectViewController(UITabBarController&,
                                                           const std::shared_ptr<UIViewController>&) {
    return true;
  }
  virtual void tabBarController_didSelectViewController(UITabBarController&,
                                                        const std::shared_ptr<UIViewController>&) {}
};

class UITabBarController : public UIViewController {
 public:
  static constexpr std::size_t NoSelection = std::numeric_limits<std::size_t>::max();

  UITabBarController();

  const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return tabs_; }
  void setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers) {
    setViewControllers_animated(std::move(controllers), false);
  }
  void setViewControllers_animated(std::vector<std::shared_ptr<UIViewController>> controllers, bool animated);
  std::size_t selectedIndex() const { return selected_; }
  void setSelectedIndex(std::size_t index);
  std::shared_ptr<UIViewController> selectedViewController() const;
  void setSelectedViewController(const std::shared_ptr<UIViewController>& controller);

  std::shared_ptr<UITabBarControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UITabBarControllerDelegate>& d) { delegate_ = d; }

  // Made with the controller, before its view loads (49 points high).
  std::shared_ptr<UITabBar> tabBar();

  // A finger on tab `index`.
  void userSelectedIndex(std::size_t index);

  void loadView() override;

 protected:
  std::vector<std::shared_ptr<UIViewController>> appearanceChildren() const override;
  bool forwardsAppearanceWhenChildViewsMove() const override { return false; }
  // The shown tab is covered at the bottom by the tab bar while the bar
  // shows and the tab reaches under it, and wherever the containers above
  // cover this controller (the top bar when it is pushed on a stack).
  void applyContentOverlay() override;

 private:
  void show();
  // The shown tab's view fills this view, above the tab bar when the tab
  // does not reach under it.
  void layoutShownView();

  std::vector<std::shared_ptr<UIViewController>> tabs_;
  std::size_t selected_ = NoSelection;
  std::shared_ptr<UIViewController> shown_;
  std::shared_ptr<UITabBar> tabBar_;
  bool barWired_ = false;
  std::weak_ptr<UITabBarControllerDelegate> delegate_;
};
