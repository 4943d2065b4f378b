#pragma once
// One letter of the picker's index bar: its position among the bar's keys,
// red while highlighted, dark grey otherwise (applied at its layout pass).

#include "platform/ui/UILabel.h"

class MLLetterIndexNavigationItem : public UILabel {
 public:
  explicit MLLetterIndexNavigationItem(const CGRect& frame = CGRectZero);

  NSInteger index() const { return index_; }
  void setIndex(NSInteger index) { index_ = index; }
  bool isHighlightedItem() const { return isHighlighted_; }
  void setIsHighlighted(bool on);

  void layoutSubviews() override;

 private:
  NSInteger index_ = 0;
  bool isHighlighted_ = false;
};
