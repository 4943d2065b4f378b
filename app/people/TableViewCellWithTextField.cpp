/*
 * Builds a profile editor row with a label and a text field. The factory adds the field, then the
 * label, then the button, so the button lies topmost over the field and receives its touches. Each
 * subview is made on its first call. Its frame comes from the cell's frame at that moment, so a
 * later resize does not move it.
 */
#include "app/people/TableViewCellWithTextField.h"

#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"

std::shared_ptr<TableViewCellWithTextField> TableViewCellWithTextField::initWithStyle_reuseIdentifier(
    UITableViewCellStyle style, const std::string& reuseIdentifier) {
  auto cell = std::make_shared<TableViewCellWithTextField>(style, reuseIdentifier);
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell->setBackgroundColor(UIColor::rgb255(248, 248, 250));
  cell->contentView()->addSubview(cell->textField());
  cell->contentView()->addSubview(cell->staticLabel());
  cell->contentView()->addSubview(cell->btn());
  return cell;
}

std::shared_ptr<UITextField> TableViewCellWithTextField::textField() {
  if (textField_) return textField_;
  const CGSize size = frame().size;
  // The field and the button share x 100 and the width left after it: in a 320-by-44 cell both are
  // 220 by 44.
  textField_ = std::make_shared<UITextField>(CGRectMake(100, 0, size.width - 100, size.height));
  textField_->setFont(UIFont::systemFontOfSize(15));
  textField_->setTextColor(UIColor::blackColor());
  return textField_;
}

std::shared_ptr<UILabel> TableViewCellWithTextField::staticLabel() {
  if (staticLabel_) return staticLabel_;
  // The label starts at x 20 and is 100 wide, so it reaches the field's left edge at x 120 and
  // overlaps it by 20 points.
  staticLabel_ = UILabel::initWithFrame(CGRectMake(20, 0, 100, frame().size.height));
  staticLabel_->setFont(UIFont::systemFontOfSize(15));
  staticLabel_->setTextColor(UIColor::lightGrayColor());
  staticLabel_->setTextAlignment(NSTextAlignmentLeft);
  staticLabel_->setUserInteractionEnabled(true);
  staticLabel_->setText("label");
  return staticLabel_;
}

std::shared_ptr<UIButton> TableViewCellWithTextField::btn() {
  if (btn_) return btn_;
  const CGSize size = frame().size;
  btn_ = UIButton::buttonWithType(UIButtonType::Custom);
  btn_->setFrame(CGRectMake(100, 0, size.width - 100, size.height));
  return btn_;
}
