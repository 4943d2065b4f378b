/*
 * Builds the avatar row with a follow button pinned to its right edge. The factory runs setUp,
 * then asks for followButton(), which makes the button on that first call and adds it to the
 * content view. Every later call returns the same button, so its frame depends on the row's height
 * at the moment it is first made.
 */
#include "app/frame/views/UITableViewCellWithAvatarFollowButton.h"

#include "app/frame/views/CellMeasure.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/ZavoColors.h"
#include "platform/ui/UILabel.h"

std::shared_ptr<UITableViewCellWithAvatarFollowButton> UITableViewCellWithAvatarFollowButton::initWithStyle_reuseIdentifier(
    UITableViewCellStyle style, const std::string& reuseIdentifier) {
  auto cell = std::make_shared<UITableViewCellWithAvatarFollowButton>(style, reuseIdentifier);
  cell->setUp();
  cell->contentView()->addSubview(cell->followButton());
  return cell;
}

std::shared_ptr<DigButton> UITableViewCellWithAvatarFollowButton::followButton() {
  if (!followButton_) {
    followButton_ = DigButton::buttonWithType(UIButtonType::System);
    // On a 375-point screen and a 44-point row, x = 375 - 68 = 307 and y = 22 - 12 = 10, so the
    // button ends 8 points from the edge and its middle sits at 22.5.
    followButton_->setFrame(
        CGRectMake(CellMeasure::mainScreenWidth() - 8 - 60, bounds().size.height / 2 - 12, 60, 25));
    followButton_->setTitle_forState("+关注", UIControlStateNormal);
    followButton_->setTitle_forState("取消关注", UIControlStateSelected);
    followButton_->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    followButton_->setTitleColor_forState(ZavoColors::accentGreen(), UIControlStateNormal);
    followButton_->setTitleColor_forState(UIColor::lightGrayColor(), UIControlStateSelected);
    followButton_->layer()->setBorderWidth(1);
    followButton_->layer()->setBorderColor(ZavoColors::accentGreen());
    followButton_->setTintColor(UIColor::clearColor());
  }
  return followButton_;
}
