#pragma once
// The drop-down filter list that hangs from the navigation bar at the middle
// of the screen: "全部", "热门图片", "编辑推荐", "我的关注 " in its square form,
// "活动", "往期回顾", "我的活动" in its activity form. Showing it puts a
// dimming layer over the key window below the 64-point bar area and the list
// above it; a row or a touch anywhere on the layer closes it. Made once by
// its owner and shown again and again. While it shows, the device shell lists
// it with the alerts, its rows numbered from 0 (`alert N` chooses row N).

#include <memory>
#include <string>
#include <vector>

#include "app/frame/views/DropDownDelegate.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/UITableViewDataSource.h"
#include "platform/ui/UITableViewDelegate.h"
#include "platform/ui/UIView.h"

class UIButton;
class UITableViewWithAngle;

class DropDownTableView : public UIView,
                          public UITableViewDataSource,
                          public UITableViewDelegate,
                          public ModalPanel {
 public:
  static constexpr NSTimeInterval kAnimationDuration = 0.2;
  static constexpr CGFloat kMaskAlpha = 0.3;
  static constexpr CGFloat kBarAreaHeight = 64;

  // Configured and hidden (alpha 0, in no window).
  static std::shared_ptr<DropDownTableView> initDropDownTableViewWithType(bool squareOrNot);
  explicit DropDownTableView(bool squareOrNot);

  bool squareOrNot() const { return squareOrNot_; }
  const std::vector<std::string>& cellArray() const { return cellArray_; }
  bool isDroping() const { return isDroping_; }
  std::shared_ptr<DropDownDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<DropDownDelegate>& delegate) { delegate_ = delegate; }

  // Made on first use.
  std::shared_ptr<UIButton> mask();
  std::shared_ptr<UITableViewWithAngle> tableView();

  void showDropDownTableView();
  void hideDropDownTableView();

  NSInteger tableView_numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                   const NSIndexPath& indexPath) override;
  void tableView_willDisplayCell_forRowAtIndexPath(UITableView& tableView, const std::shared_ptr<UITableViewCell>& cell,
                                                   const NSIndexPath& indexPath) override;
  void tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // The outline: a box with a pointer 10 wide and 6 high at the middle of its top edge.
  void drawRect(const CGRect& rect) override;

  std::string panelKind() const override { return "DropDownTableView"; }
  // Each row by its title, which a finger taps to choose the row.
  std::vector<std::shared_ptr<UIView>> panelButtons() const override;

 private:
  std::shared_ptr<DropDownTableView> self();

  bool squareOrNot_;
  std::vector<std::string> cellArray_;
  bool isDroping_ = false;
  std::weak_ptr<DropDownDelegate> delegate_;
  std::shared_ptr<UIButton> mask_;
  std::shared_ptr<UITableViewWithAngle> tableView_;
};
