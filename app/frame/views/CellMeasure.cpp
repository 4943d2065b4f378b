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

CGSize textSize(const std::string& text, CGFloat fontSize, CGFloat indentation, CGFloat width) {
  const auto label = UILabel::initWithFrame(CGRectMake(indentation, 0, width, std::numeric_limits<float>::max()));
  label->setFont(UIFont::systemFontOfSize(fontSize));
  label->setNumberOfLines(0);
  label->setLineBreakMode(NSLineBreakMode::ByWordWrapping);
  label->setText(text);
  return TextSize::textSize(*label);
}

}  // namespace CellMeasure
