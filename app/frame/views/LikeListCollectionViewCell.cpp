/*
 * Builds the liker avatar cell: the factory adds the avatar, made on first access with the "logo"
 * picture and taking taps.
 */
#include "app/frame/views/LikeListCollectionViewCell.h"

#include "app/frame/views/AvatarImageView.h"
#include "platform/image/UIImage.h"

std::shared_ptr<LikeListCollectionViewCell> LikeListCollectionViewCell::initWithFrame(const CGRect& frame) {
  auto cell = std::make_shared<LikeListCollectionViewCell>(frame);
  cell->contentView()->addSubview(cell->likePeopleAvatar());
  return cell;
}

std::shared_ptr<AvatarImageView> LikeListCollectionViewCell::likePeopleAvatar() {
  if (!likePeopleAvatar_) {
    // Sized once, from the content view's frame as it is at first access.
    likePeopleAvatar_ = AvatarImageView::initWithFrame(contentView()->frame());
    likePeopleAvatar_->setImage(UIImage::imageNamed("logo"));
    likePeopleAvatar_->setUserInteractionEnabled(true);
  }
  return likePeopleAvatar_;
}
