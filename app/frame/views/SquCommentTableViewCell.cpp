/*
 * Styles a comment line for a link-detecting label. setInTextForSquCommet collects the mention
 * ranges plus the name before the first colon, colours the whole text 80% black and those ranges
 * in linkColor_, then gives the label the result and resizes it. The static measuring functions
 * supply that size and can also give the owner row heights. awakeFromNib sets linkColor_ and makes
 * the label wrap over any number of lines, and registerLayoutClass binds the "textForSquCommet"
 * outlet.
 */
#include "app/frame/views/SquCommentTableViewCell.h"

#include <mutex>
#include <vector>

#include "app/frame/views/CellMeasure.h"
#include "app/frame/views/ReferenceScan.h"
#include "app/frame/views/ZavoColors.h"
#include "platform/foundation/Text.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/NSAttributedString.h"

CGSize SquCommentTableViewCell::getContentLabelSizeWithText(const std::string& text) {
  return getContentLabelSizeWithText_fontSize_indentation(text, kFontSize, kIndentation);
}

CGSize SquCommentTableViewCell::getContentLabelSizeWithText_fontSize_indentation(const std::string& text,
                                                                                CGFloat fontSize,
                                                                                CGFloat indentation) {
  // The text wraps in the key window's width less the indentation on both sides.
  return CellMeasure::textSize(text, fontSize, indentation, CellMeasure::keyWindowWidth() - 2 * indentation);
}

void SquCommentTableViewCell::setInTextForSquCommet(const std::string& text) {
  inTextForSquCommet_ = text;
  // Tags are not scanned, so a "#" stays plain text.
  std::vector<NSRange> links = ReferenceScan::scan(text, ReferenceScan::Kinds::MentionsOnly);
  // The name and the blank before the colon.
  const NSRange colon = Text::rangeOfString(text, ":");
  // For "Ann : hi @Bo", the colon at 4 gives the range (0, 4) over "Ann ", and the scan adds
  // "@Bo"; a text with no colon gets no name range.
  if (colon.location != NSNotFound) links.push_back(NSMakeRange(0, colon.location));

  const UIFont font = UIFont::systemFontOfSize(kFontSize);
  NSMutableAttributedString styled(text);
  const NSRange whole = NSMakeRange(0, styled.length());
  // Any colour already on the text is cleared before the base colour is laid over all of it.
  styled.removeAttribute_range(NSForegroundColorAttributeName, whole);
  styled.addAttribute_value_range(NSForegroundColorAttributeName, UIColor::colorWithWhite_alpha(0, 0.8), whole);
  styled.addAttribute_value_range(NSFontAttributeName, font, whole);
  for (const NSRange range : links) {
    // Later attributes override earlier ones on the same range, so link ranges end up in
    // linkColor_ over the base colour.
    styled.addAttribute_value_range(NSForegroundColorAttributeName, linkColor_, range);
    styled.addAttribute_value_range(NSFontAttributeName, font, range);
  }

  const auto label = textForSquCommet_;
  // With no label, the text is still stored but nothing is shown or resized.
  if (!label) return;
  label->setAttributedText(styled);
  // Nothing is light grey, so every colour run is a link.
  label->setLinkDetectionSkipColor(UIColor::lightGrayColor());
  label->setLinkHighlightColor(UIColor::lightGrayColor());
  label->setAutomaticLinkDetectionEnabled(true);
  const CGRect frame = label->frame();
  const CGSize size = getContentLabelSizeWithText(text);
  // Only the size changes; the label keeps the origin the layout gave it.
  label->setFrame(CGRectMake(frame.origin.x, frame.origin.y, size.width, size.height));
}

void SquCommentTableViewCell::awakeFromNib() {
  UITableViewCell::awakeFromNib();
  linkColor_ = ZavoColors::link();
  contentView()->setBackgroundColor(UIColor::whiteColor());
  if (!textForSquCommet_) return;
  // Zero lines means no line limit, so the height measured for the text is what the label shows.
  textForSquCommet_->setNumberOfLines(0);
  textForSquCommet_->setLineBreakMode(NSLineBreakMode::ByWordWrapping);
  textForSquCommet_->setTranslatesAutoresizingMaskIntoConstraints(true);
}

void SquCommentTableViewCell::registerLayoutClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    LayoutClassRegistry::registerClass<SquCommentTableViewCell>("SquCommentTableViewCell", "UITableViewCell")
        .outlet("textForSquCommet", &SquCommentTableViewCell::setTextForSquCommet);
  });
}
