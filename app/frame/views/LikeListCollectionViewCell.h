#pragma once
// One small round liker avatar in a work's likers strip; the owner loads the
// picture and answers the avatar's delegate.

#include <memory>

#include "platform/ui/UICollectionViewCell.h"

class AvatarImageView;

class LikeListCollectionViewCell : public UICollectionViewCell {
 public:
  static std::shared_ptr<LikeListCollectionViewCell> initWithFrame(const CGRect& frame);
  // Use the factory: it places the avatar.
  explicit LikeListCollectionViewCell(const CGRect& frame = CGRectZero) : UICollectionViewCell(frame) {}

  // The content view's frame, picture "logo", taking taps; made on first access.
  std::shared_ptr<AvatarImageView> likePeopleAvatar();
  void setLikePeopleAvatar(const std::shared_ptr<AvatarImageView>& avatar) { likePeopleAvatar_ = avatar; }

 private:
  std::shared_ptr<AvatarImageView> likePeopleAvatar_;
};
