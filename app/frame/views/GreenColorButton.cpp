/*
 * Styles the green layout-file button as it wakes, with rounded clipped corners and a plain-colour
 * background image for each state, and makes the class known to layout files.
 */
#include "app/frame/views/GreenColorButton.h"

#include <mutex>

#include "app/base/util/PureColorImage.h"
#include "app/frame/views/ZavoColors.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/LayoutClassRegistry.h"

void GreenColorButton::awakeFromNib() {
  UIButton::awakeFromNib();
  layer()->setCornerRadius(2.5);
  setClipsToBounds(true);
  setBackgroundColor(ZavoColors::accentGreen());
  // All three images take the frame's size as it is at waking; nothing here remakes them for a
  // later size.
  const CGSize size = frame().size;
  setBackgroundImage_forState(PureColorImage::getImageWithPureColor_size(ZavoColors::accentGreen(), size),
                              UIControlStateNormal);
  setBackgroundImage_forState(PureColorImage::getImageWithPureColor_size(UIColor::lightGrayColor(), size),
                              UIControlStateDisabled);
  setBackgroundImage_forState(PureColorImage::getImageWithPureColor_size(ZavoColors::accentGreen(), size),
                              UIControlStateHighlighted);
}

void GreenColorButton::registerLayoutClass() {
  static std::once_flag once;
  // call_once keeps repeated calls, even from several threads, from registering the class twice.
  std::call_once(once, [] { LayoutClassRegistry::registerClass<GreenColorButton>("GreenColorButton", "UIButton"); });
}
