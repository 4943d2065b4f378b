/*
 * Builds the avatar row with a bordered grey reply button at its right. As with the follow row,
 * the factory makes the button through replyButton() and adds it to the content view.
 */
#include "app/frame/views/UITableViewCellWithAvatarReplyButton.h"

#include "app/frame/views/CellMeasure.h"
#include "platform/ui/UIButton.h"

std::shared_ptr<UITableViewCellWithAvatarReplyButton> UITableViewCellWithAvatarReplyButton::initWithStyle_reuseIdentifier(
    UITableViewCellStyle style, const std::string& reuseIdentifier) {
  auto cell = std::make_shared<UITableViewCellWithAvatarReplyButton>(style, reuseIdentifier);
  cell->setUp();
  cell->contentView()->addSubview(cell->replyButton());
  return cell;
}

std::shared_ptr<UIButton> UITableViewCellWithAvatarReplyButton::replyButton() {
  if (!replyButton_) {
    replyButton_ = UIButton::buttonWithType(UIButtonType::System);
    // The top edge sits at half the row's height: on a 375-point screen and a 44-point row, x =
    // 375 - 60 = 315 and y = 22.
    replyButton_->setFrame(CGRectMake(CellMeasure::mainScreenWidth() - 8 - 52, bounds().size.height / 2, 52, 28));
    replyButton_->setTitle_forState("回复", UIControlStateNormal);
    replyButton_->setTitleColor_forState(UIColor::lightGrayColor(), UIControlStateNormal);
    replyButton_->layer()->setBorderWidth(1);
    replyButton_->layer()->setCornerRadius(3);
    replyButton_->layer()->setBorderColor(UIColor::lightGrayColor());
  }
  return replyButton_;
}
