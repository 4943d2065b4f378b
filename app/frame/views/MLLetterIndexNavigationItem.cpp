/*
 * Sets up one index-bar letter as a clear, centred, bold 11-point label that takes one touch at a
 * time, and recolours it from its highlight flag at each layout pass.
 */
#include "app/frame/views/MLLetterIndexNavigationItem.h"

MLLetterIndexNavigationItem::MLLetterIndexNavigationItem(const CGRect& frame) : UILabel(frame) {
  setExclusiveTouch(true);
  setMultipleTouchEnabled(false);
  setBackgroundColor(UIColor::clearColor());
  setTextAlignment(NSTextAlignment::Center);
  setFont(UIFont::boldSystemFontOfSize(11));
  setTextColor(UIColor::darkGrayColor());
}

void MLLetterIndexNavigationItem::setIsHighlighted(bool on) {
  isHighlighted_ = on;
  // The colour is applied only in layoutSubviews, so a change shows at the next layout pass rather
  // than at once.
  setNeedsLayout();
}

void MLLetterIndexNavigationItem::layoutSubviews() {
  UILabel::layoutSubviews();
  setTextColor(isHighlighted_ ? UIColor::redColor() : UIColor::darkGrayColor());
}
