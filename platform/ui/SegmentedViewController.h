#pragma once
// The segmented container: one of several child screens shows in its view,
// chosen by a segmented control (230 x 30, one segment per child, titled with
// the child's title). Choosing a segment, or setting the selected index by
// code, switches the shown child with the appearance callbacks of a
// view-controller transition; the container forwards its own appearance to
// the shown child only. When it is about to appear, the control becomes the
// title view of the tab bar controller's navigation item (its own when it is
// not in a tab bar controller) and the navigation bar is shown.

#include <memory>
#include <vector>

#include "platform/ui/UIViewController.h"

class UISegmentedControl;

class SegmentedViewController : public UIViewController {
 public:
  static constexpr NSInteger NoSelection = -1;

  SegmentedViewController() = default;

  const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return children_; }
  // Takes the screens as its children (the old ones leave) and selects index 0.
  void setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers);
  NSInteger selectedIndex() const { return selected_; }
  void setSelectedIndex(NSInteger index);
  std::shared_ptr<UIViewController> selectedViewController() const;
  // The child that shows now.
  std::shared_ptr<UIViewController> shownViewController() const { return shown_; }
  std::shared_ptr<UISegmentedControl> segmentedControl();

  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

 protected:
  std::vector<std::shared_ptr<UIViewController>> appearanceChildren() const override;
  bool forwardsAppearanceWhenChildViewsMove() const override { return false; }

 private:
  void showSelected();

  std::vector<std::shared_ptr<UIViewController>> children_;
  NSInteger selected_ = NoSelection;
  std::shared_ptr<UIViewController> shown_;
  std::shared_ptr<UISegmentedControl> control_;
};
