#pragma once
// The users page's header: a wide grey search button (" 搜索Zavofan或标签 "
// with a magnifier at its right) over a segmented control that picks
// discovered users ("发现Zavofan") or official recommendations ("官方推荐").
// The owner attaches the actions; the header places its parts when it is
// first laid out.

#include <memory>

#include "platform/ui/UIView.h"

class UIButton;
class UISegmentedControl;

class DashHeaderView : public UIView {
 public:
  static constexpr const char* kSearchTitle = " 搜索Zavofan或标签 ";
  static constexpr const char* kDiscoverItem = "发现Zavofan";
  static constexpr const char* kOfficialItem = "官方推荐";

  static std::shared_ptr<DashHeaderView> initWithFrame(const CGRect& frame);
  explicit DashHeaderView(const CGRect& frame = CGRectZero) : UIView(frame) {}

  // Each made on first use.
  const std::shared_ptr<UIButton>& searchButton();
  const std::shared_ptr<UISegmentedControl>& segment();

  void layoutSubviews() override;

 private:
  std::shared_ptr<UIButton> searchButton_;
  std::shared_ptr<UISegmentedControl> segment_;
  bool placed_ = false;
};
