#pragma once
// The header of user and tag search: the search field over a segmented
// control with the users ("Zavofan") and tags ("标签") tabs, and a dotted
// line along the bottom. The page makes and places both parts.

#include <memory>

#include "platform/ui/UIView.h"

class UISegmentedControl;
class UITextField;

class SearchHeader : public UIView {
 public:
  static std::shared_ptr<SearchHeader> initWithFrame(const CGRect& frame);
  explicit SearchHeader(const CGRect& frame = CGRectZero) : UIView(frame) {}

  std::shared_ptr<UITextField> txtField() const { return txtField_; }
  void setTxtField(const std::shared_ptr<UITextField>& field) { txtField_ = field; }
  std::shared_ptr<UISegmentedControl> segment1() const { return segment1_; }
  void setSegment1(const std::shared_ptr<UISegmentedControl>& segment) { segment1_ = segment; }

  void drawRect(const CGRect& rect) override;

 private:
  std::shared_ptr<UITextField> txtField_;
  std::shared_ptr<UISegmentedControl> segment1_;
};
