/*
 * Holds the kept text and, optionally, attributed text. setText drops the attributed text,
 * setAttributedText keeps a cut copy and mirrors its string into text_, and the font and colour
 * setters restyle any attributed text over its whole length. Measuring, laying out, listing lines
 * and hit-testing all build a TextLayout from attributedText() and layoutConstraints. The layout
 * receives textCut_, so cut text shows as going on.
 */
#include "platform/ui/UILabel.h"

#include "platform/foundation/Text.h"

UILabel::UILabel(const CGRect& frame) : UIView(frame) {
  setUserInteractionEnabled(false);
  setOpaque(false);
}

void UILabel::setText(const std::string& text) {
  // A label never shows all of a text longer than this: it keeps no more.
  const std::string_view kept = Text::prefixWithinUnits(text, kMostKeptUnits);
  text_.assign(kept);
  // Any kept prefix shorter than the given text marks the text as cut.
  textCut_ = kept.size() < text.size();
  attributedText_.reset();
  setNeedsDisplay();
}

NSAttributedString UILabel::attributedText() const {
  // Without attributed text, a string is built on each call from the current font, colour,
  // alignment and line-break mode.
  if (attributedText_) return *attributedText_;
  NSParagraphStyle style;
  style.alignment = alignment_;
  style.lineBreakMode = lineBreak_;
  return NSAttributedString(text_, {{NSFontAttributeName, font_},
                                    {NSForegroundColorAttributeName, textColor_},
                                    {NSParagraphStyleAttributeName, style}});
}

void UILabel::setAttributedText(const NSAttributedString& text) {
  // Lengths are counted in UTF-16 units, like the limit: a 5000-unit text keeps the first 4096
  // units, or fewer if that boundary falls inside a character.
  const unsigned long kept = Text::prefixLengthWithinUnits(text.utf16(), kMostKeptUnits);
  textCut_ = kept < text.length();
  attributedText_ = textCut_ ? text.attributedSubstringFromRange({0, kept}) : text;
  text_ = attributedText_->string();
  setNeedsDisplay();
}

void UILabel::applyToAttributedText(const std::string& name, const NSAttributeValue& value) {
  // Plain text needs no restyling, because attributedText() already reads font_ and textColor_.
  if (!attributedText_) return;
  NSMutableAttributedString edited(*attributedText_);
  // The value covers the whole range and replaces whatever per-run value the text carried.
  edited.addAttribute_value_range(name, value, {0, edited.length()});
  attributedText_ = edited;
}

void UILabel::setFont(const UIFont& font) {
  font_ = font;
  applyToAttributedText(NSFontAttributeName, font);
  setNeedsDisplay();
}

void UILabel::setTextColor(const UIColor& color) {
  textColor_ = color;
  applyToAttributedText(NSForegroundColorAttributeName, color);
  setNeedsDisplay();
}

TextLayout::Constraints UILabel::layoutConstraints(CGFloat width, CGFloat height, NSInteger lines) const {
  TextLayout::Constraints c;
  c.width = width;
  c.height = height;
  c.maximumLines = lines;
  c.lineBreakMode = lineBreak_;
  c.alignment = alignment_;
  c.defaultFont = font_;
  // Tells the layout that more text followed what was kept, so it marks the last line as cut.
  c.textGoesOn = textCut_;
  return c;
}

CGSize UILabel::sizeThatFits(CGSize size) const {
  if (text_.empty()) return CGSizeZero;
  // A one-line label is measured with width 0, meaning no limit, so it answers the full width of
  // its line.
  const CGFloat width = lines_ == 1 ? 0 : size.width;
  return TextLayout(attributedText(), layoutConstraints(width, 0, lines_)).usedSize();
}

// A preferred width of 0 means the intrinsic size does not wrap.
CGSize UILabel::intrinsicContentSize() const { return sizeThatFits({preferredMaxWidth_, 0}); }

CGRect UILabel::textRectForBounds_limitedToNumberOfLines(const CGRect& bounds, NSInteger numberOfLines) const {
  // The line count passed in is used here instead of the label's own numberOfLines.
  const TextLayout layout(attributedText(),
                          layoutConstraints(bounds.size.width, bounds.size.height, numberOfLines));
  return {bounds.origin, layout.usedSize()};
}

TextLayout UILabel::layoutInBounds() const {
  return TextLayout(attributedText(), layoutConstraints(bounds().size.width, bounds().size.height, lines_));
}

std::vector<std::string> UILabel::renderedLines() const {
  const TextLayout layout = layoutInBounds();
  std::vector<std::string> out;
  for (const auto& line : layout.lines()) out.push_back(line.text);
  return out;
}

NSInteger UILabel::visibleLineCount() const { return static_cast<NSInteger>(layoutInBounds().lines().size()); }

CGPoint UILabel::textOrigin(const TextLayout& layout) const {
  const CGFloat spare = bounds().size.height - layout.usedSize().height;
  // A 44-high label holding 20 points of text starts it at y 12; text taller than the bounds
  // starts at 0.
  return {0, spare > 0 ? spare / 2 : 0};
}

unsigned long UILabel::characterIndexAtPoint(CGPoint point) const {
  const TextLayout layout = layoutInBounds();
  const CGPoint origin = textOrigin(layout);
  // The point is shifted into layout coordinates by the vertical centring offset.
  return layout.characterIndexAtPoint({point.x - origin.x, point.y - origin.y});
}

void UILabel::describeForDump(DumpLine& line) const {
  UIView::describeForDump(line);
  line.text = text_;
  // The dump flags cut text, so tests can see that the label did not keep all of what it was
  // given.
  if (textCut_) line.flags.push_back(DumpLine::kTextCut);
  if (!enabled_) line.flags.push_back("disabled");
}
