/*
 * Builds the profile editor's avatar row. The factory adds the avatar and the "头像" label to the
 * content view; each is made on its first call and reused after that. A tap on the avatar goes
 * through a gesture recognizer to handleTap, which passes the avatar to avatarDelegate if that
 * delegate is still alive.
 */
#include "app/people/TableViewCellWithAvatar.h"

#include "app/frame/views/AvatarImageView.h"
#include "platform/image/UIImage.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITapGestureRecognizer.h"

std::shared_ptr<TableViewCellWithAvatar> TableViewCellWithAvatar::initWithStyle_reuseIdentifier(
    UITableViewCellStyle style, const std::string& reuseIdentifier) {
  auto cell = std::make_shared<TableViewCellWithAvatar>(style, reuseIdentifier);
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell->setBackgroundColor(UIColor::rgb255(248, 248, 250));
  cell->contentView()->addSubview(cell->avatar());
  cell->contentView()->addSubview(cell->staticLabel());
  return cell;
}

std::shared_ptr<AvatarImageView> TableViewCellWithAvatar::avatar() {
  if (avatar_) return avatar_;
  const CGFloat width = UIScreen::mainScreen().bounds().size.width;
  // The avatar is placed from the main screen's width, not the cell's: on a 375-point screen it
  // spans x 295 to 365, 14 points from the top.
  avatar_ = AvatarImageView::initWithFrame(CGRectMake(width - 80, 14, 70, 70));
  avatar_->setImage(UIImage::imageNamed("logo"));
  avatar_->setUserInteractionEnabled(true);
  // The row reports taps itself; the avatar's own profile control stays idle.
  if (auto area = avatar_->tapArea()) area->setUserInteractionEnabled(false);
  // shared_from_this needs the cell to be owned by a shared_ptr already, as the factory's
  // make_shared provides. The closure holds the cell weakly, so the recognizer stored in tap_ does
  // not keep its own cell alive.
  const std::weak_ptr<TableViewCellWithAvatar> weak =
      std::static_pointer_cast<TableViewCellWithAvatar>(shared_from_this());
  tap_ = UITapGestureRecognizer::initWithTarget_action(shared_from_this(), "handleTap", [weak](UIGestureRecognizer&) {
    if (auto cell = weak.lock()) cell->handleTap();
  });
  avatar_->addGestureRecognizer(tap_);
  return avatar_;
}

std::shared_ptr<UILabel> TableViewCellWithAvatar::staticLabel() {
  if (staticLabel_) return staticLabel_;
  // The label's height is the cell's height at the moment of this first call.
  staticLabel_ = UILabel::initWithFrame(CGRectMake(20, 25, 100, frame().size.height));
  staticLabel_->setFont(UIFont::systemFontOfSize(18));
  staticLabel_->setTextColor(UIColor::lightGrayColor());
  staticLabel_->setTextAlignment(NSTextAlignmentLeft);
  staticLabel_->setText("头像");
  return staticLabel_;
}

void TableViewCellWithAvatar::handleTap() {
  if (!avatar_) return;
  if (auto delegate = avatarDelegate()) delegate->didClickedAvatarImageView(*avatar_);
}
