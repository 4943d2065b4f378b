#pragma once
// The device's screen: 320 x 568 points at scale 2 unless a test or the
// settings choose another. Its scale is the one image drawing takes for
// "the main screen's scale" (UIGraphicsSetMainScreenScale).

#include "platform/foundation/Geometry.h"

class UIScreen {
 public:
  static UIScreen& mainScreen();

  CGRect bounds() const { return bounds_; }
  void setBounds(const CGRect& bounds) { bounds_ = bounds; }
  CGFloat scale() const { return scale_; }
  void setScale(CGFloat scale);
  // The bounds less the 20-point status bar.
  CGRect applicationFrame() const;

  void resetForTesting();

 private:
  UIScreen();

  CGRect bounds_ = CGRectMake(0, 0, 320, 568);
  CGFloat scale_ = 2;
};
