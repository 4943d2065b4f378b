/*
 * Measures the size text needs at a given width, for a label, for label settings without a label,
 * or for a text view.
 */
#include "app/base/util/TextSize.h"

#include <limits>

#include "platform/ui/NSStringDrawing.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextView.h"

namespace {

// Measures multi-line text from each line fragment's origin, counting the font's leading between
// lines.
constexpr unsigned kOptions = NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingUsesFontLeading;

// A box of the given width and unbounded height, so only the width wraps the text.
CGSize limitAtWidth(CGFloat width) { return CGSizeMake(width, std::numeric_limits<float>::max()); }

}  // namespace

namespace TextSize {

CGSize textSize(const UILabel& label) {
  // Takes the label's own text, font, line-break mode, alignment and current bounds width.
  return textSize(label.text(), label.font(), label.lineBreakMode(), label.textAlignment(), label.bounds().size.width);
}

CGSize textSize(const std::string& text, const UIFont& font, NSLineBreakMode lineBreakMode,
                NSTextAlignment alignment, CGFloat width) {
  // An empty text is answered as the zero size without measuring.
  if (text.empty()) return CGSizeZero;
  NSParagraphStyle paragraph;
  paragraph.lineBreakMode = lineBreakMode;
  paragraph.alignment = alignment;
  const NSAttributes attributes = {{NSFontAttributeName, font}, {NSParagraphStyleAttributeName, paragraph}};
  // Only the bounding rectangle's size is returned; it is not rounded up.
  return NSStringDrawing::boundingRectWithSize_options_attributes_context(text, limitAtWidth(width), kOptions,
                                                                          attributes)
      .size;
}

CGSize textSize(UITextView& view) {
  const std::string text = view.text();
  // Resetting the view to a plain attributed text of its own characters removes any styling before
  // measuring.
  view.setAttributedText(NSAttributedString(text));
  const NSAttributes attributes = {{NSFontAttributeName, view.font()}};
  const CGFloat width = NSStringDrawing::boundingRectWithSize_options_attributes_context(
                            text, limitAtWidth(view.bounds().size.width), kOptions, attributes)
                            .size.width;
  // The width comes from the measured text, the height from the rectangle the view's layout
  // actually uses.
  return CGSizeMake(width, view.usedRect().size.height);
}

}  // namespace TextSize
