/*
 * Builds the text row of a notice and keeps its label cut to its text. The factory runs setUp
 * after construction to add the label. setTextForContent stores the string, shows it and resizes
 * the label to the measured size, keeping its origin. The measure styles its own plain label the
 * same way, so it needs no cell.
 */
#include "app/messages/NoticeTextCell.h"

#include <limits>

#include "app/base/util/Additions.h"
#include "app/base/util/TextSize.h"
#include "app/frame/views/ZavoAtLabel.h"
#include "platform/ui/UIScreen.h"

namespace {

// The label is made taller than any text, then cut to the text.
constexpr CGFloat kInitialHeight = 400;

// On a 375-point screen this is 359 points.
CGFloat labelWidth() { return UIScreen::mainScreen().bounds().size.width - 2 * NoticeTextCell::kIndentation; }

void styleLabel(UILabel& label) {
  label.setFont(UIFont::systemFontOfSize(NoticeTextCell::kFontSize));
  label.setNumberOfLines(0);
  label.setLineBreakMode(NSLineBreakMode::ByWordWrapping);
}

}  // namespace

std::shared_ptr<NoticeTextCell> NoticeTextCell::initWithStyle_reuseIdentifier(UITableViewCellStyle style,
                                                                              const std::string& reuseIdentifier) {
  auto cell = std::make_shared<NoticeTextCell>(style, reuseIdentifier);
  cell->setUp();
  return cell;
}

void NoticeTextCell::setUp() {
  contentView()->setBackgroundColor(UIColor::clearColor());
  contentLabel_ = ZavoAtLabel::initWithFrame(CGRectMake(kIndentation, kIndentation, labelWidth(), kInitialHeight));
  styleLabel(*contentLabel_);
  contentLabel_->setTextColor(UIColor::blackColor());
  contentView()->addSubview(contentLabel_);
  setBackgroundColor(UIColor::whiteColor());
}

void NoticeTextCell::setTextForContent(const std::string& text) {
  textForContent_ = text;
  contentLabel_->setText(text);
  const CGSize size = getContentLabelSizeWithText(text);
  const CGRect frame = contentLabel_->frame();
  // The width also becomes the measured width, so short text gives a narrower label than
  // labelWidth.
  contentLabel_->setFrame(CGRectMake(frame.origin.x, frame.origin.y, size.width, size.height));
}

CGSize NoticeTextCell::getContentLabelSizeWithText(const std::optional<std::string>& text) {
  // Unbounded height, so only the width wraps the text and nothing is cut while measuring.
  const auto label =
      UILabel::initWithFrame(CGRectMake(kIndentation, 0, labelWidth(), std::numeric_limits<float>::max()));
  styleLabel(*label);
  label->setText(text && !Additions::isEmpty(*text) ? *text : std::string());
  return TextSize::textSize(*label);
}
