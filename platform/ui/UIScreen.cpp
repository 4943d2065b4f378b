/*
 * One screen object lives for the whole program. Each scale it takes is passed on to image
 * drawing, so both agree on it.
 */
#include "platform/ui/UIScreen.h"

#include "platform/image/UIGraphics.h"

UIScreen& UIScreen::mainScreen() {
  static UIScreen screen;
  return screen;
}

// Pushes the initial scale, so drawing has it before any setScale.
UIScreen::UIScreen() { UIGraphicsSetMainScreenScale(scale_); }

void UIScreen::setScale(CGFloat scale) {
  scale_ = scale;
  UIGraphicsSetMainScreenScale(scale);
}

CGRect UIScreen::applicationFrame() const {
  // For example, 320 x 568 bounds give a frame at y 20 that is 320 x 548.
  return CGRectMake(bounds_.origin.x, bounds_.origin.y + 20, bounds_.size.width, bounds_.size.height - 20);
}

void UIScreen::resetForTesting() {
  // Goes through setScale rather than assigning, so image drawing's scale is reset too.
  bounds_ = CGRectMake(0, 0, 320, 568);
  setScale(2);
}
