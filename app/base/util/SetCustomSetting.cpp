/*
 * Gives a label the shared cells' multi-line set-up, sized to the key window, or to the main
 * screen's bounds when there is no key window.
 */
#include "app/base/util/SetCustomSetting.h"

#include <limits>

#include "platform/ui/UIApplication.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

namespace SetCustomSetting {

void customSet(UILabel& label) {
  const auto window = UIApplication::sharedApplication().keyWindow();
  const CGFloat width = window ? window->frame().size.width : UIScreen::mainScreen().bounds().size.width;
  // With a 375-point window the label is 359 wide at x 8; the largest float as height leaves the
  // height unbounded.
  label.setFrame(CGRectMake(8, 0, width - 16, std::numeric_limits<float>::max()));
  label.setFont(UIFont::systemFontOfSize(14));
  label.setNumberOfLines(0);
  label.setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
}

}  // namespace SetCustomSetting
