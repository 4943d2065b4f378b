/*
 * Builds the profile editor's intro row. The factory adds the text view, then the label, then the
 * button last, so the button lies over the text and takes its taps. Each subview is made on its
 * first call and reused after that. The text view and the button take their widths from the cell's
 * frame at that moment, while the label's frame is fixed.
 */
#include "app/people/TableViewCellWithTextView.h"

#include <algorithm>

#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextView.h"

std::shared_ptr<TableViewCellWithTextView> TableViewCellWithTextView::initWithStyle_reuseIdentifier(
    UITableViewCellStyle style, const std::string& reuseIdentifier) {
  auto cell = std::make_shared<TableViewCellWithTextView>(style, reuseIdentifier);
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell->setBackgroundColor(UIColor::rgb255(248, 248, 250));
  cell->contentView()->addSubview(cell->textView());
  cell->contentView()->addSubview(cell->staticLabel());
  cell->contentView()->addSubview(cell->btn());
  return cell;
}

std::shared_ptr<UITextView> TableViewCellWithTextView::textView() {
  if (textView_) return textView_;
  const CGSize size = frame().size;
  // The text view starts at y 5 and is 80 tall, so it ends at y 85, below a default 44-point cell.
  textView_ = UITextView::initWithFrame(CGRectMake(95, kTextViewTop, size.width - 100, kTextViewHeight));
  textView_->setFont(UIFont::systemFontOfSize(15));
  textView_->setTextColor(UIColor::blackColor());
  textView_->setBackgroundColor(UIColor::rgb255(248, 248, 250));
  return textView_;
}

std::shared_ptr<UILabel> TableViewCellWithTextView::staticLabel() {
  if (staticLabel_) return staticLabel_;
  staticLabel_ = UILabel::initWithFrame(CGRectMake(20, 5, 100, 30));
  staticLabel_->setFont(UIFont::systemFontOfSize(15));
  staticLabel_->setTextColor(UIColor::lightGrayColor());
  staticLabel_->setTextAlignment(NSTextAlignmentLeft);
  staticLabel_->setText("label");
  return staticLabel_;
}

std::shared_ptr<UIButton> TableViewCellWithTextView::btn() {
  if (btn_) return btn_;
  // For a 44-point cell the button is max(44, 85) = 85 tall and covers the text view to its
  // bottom. A 100-point cell keeps 100.
  const CGSize size = frame().size;
  btn_ = UIButton::buttonWithType(UIButtonType::Custom);
  // Over the whole text view (which reaches below the cell's first 44
  // points), so a finger anywhere on the text opens its editor.
  btn_->setFrame(CGRectMake(100, 0, size.width - 100, std::max<CGFloat>(size.height, kTextViewTop + kTextViewHeight)));
  return btn_;
}
