#include "app/base/util/TextSize.h"

#include <limits>

#include "platform/ui/NSStringDrawing.h"
#include "platform/ui/UILabel.h"

namespace TextSize {

CGSize textSize(const UILabel& label) {
  if (label.text().empty()) return CGSizeZero;
  NSParagraphStyle paragraph;
  paragraph.lineBreakMode = label.lineBreakMode();
  paragraph.alignment = label.textAlignment();
  const NSAttributes attributes = {{NSFontAttributeName, label.font()}, {NSParagraphStyleAttributeName, paragraph}};
  const CGSize limit = CGSizeMake(label.bounds().size.width, std::numeric_limits<float>::max());
  return NSStringDrawing::boundingRectWithSize_options_attributes_context(
             label.text(), limit, NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingUsesFontLeading, attributes)
      .size;
}

}  // namespace TextSize
