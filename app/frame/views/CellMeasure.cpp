/*
 * Gives the shared cells their widths from the display, with the key window's width falling back
 * to the main screen's, and measures text as a word-wrapping system-font label of a given width
 * would lay it out.
 */
#include "app/frame/views/CellMeasure.h"

#include <limits>

#include "app/base/util/TextSize.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

namespace CellMeasure {

CGFloat mainScreenWidth() { return UIScreen::mainScreen().bounds().size.width; }

CGFloat keyWindowWidth() {
  const auto window = UIApplication::sharedApplication().keyWindow();
  return window ? window->bounds().size.width : mainScreenWidth();
}

CGSize textSize(const std::string& text, CGFloat fontSize, CGFloat, CGFloat width) {
  // As a multi-line word-wrapping label of that width would measure it.
  return TextSize::textSize(text, UIFont::systemFontOfSize(fontSize), NSLineBreakMode::ByWordWrapping,
                            NSTextAlignment::Left, width);
}

}  // namespace CellMeasure
