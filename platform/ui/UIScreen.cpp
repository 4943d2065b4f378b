#include "platform/ui/UIScreen.h"

UIScreen& UIScreen::mainScreen() {
  static UIScreen screen;
  return screen;
}

CGRect UIScreen::applicationFrame() const {
  return CGRectMake(bounds_.origin.x, bounds_.origin.y + 20, bounds_.size.width, bounds_.size.height - 20);
}

void UIScreen::resetForTesting() { *this = UIScreen(); }
