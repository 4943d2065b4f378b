#pragma once
// The avatar row of the profile editor: "头像" and the round picture at the
// right. A tap on the picture tells avatarDelegate (didClickedAvatarImageView);
// the avatar's own profile tap stays idle here.

#include <memory>
#include <string>

#include "app/frame/views/AvatarImageViewDelegate.h"
#include "platform/ui/UITableViewCell.h"

class AvatarImageView;
class UILabel;
class UITapGestureRecognizer;

class TableViewCellWithAvatar : public UITableViewCell {
 public:
  using UITableViewCell::UITableViewCell;
  static constexpr const char* kReuseIdentifier = "avatarCell";

  static std::shared_ptr<TableViewCellWithAvatar> initWithStyle_reuseIdentifier(UITableViewCellStyle style,
                                                                                const std::string& reuseIdentifier);

  std::shared_ptr<AvatarImageView> avatar();
  std::shared_ptr<UILabel> staticLabel();
  std::shared_ptr<AvatarImageViewDelegate> avatarDelegate() const { return avatarDelegate_.lock(); }
  void setAvatarDelegate(const std::shared_ptr<AvatarImageViewDelegate>& delegate) { avatarDelegate_ = delegate; }
  void handleTap();

 private:
  std::shared_ptr<AvatarImageView> avatar_;
  std::shared_ptr<UILabel> staticLabel_;
  std::shared_ptr<UITapGestureRecognizer> tap_;
  std::weak_ptr<AvatarImageViewDelegate> avatarDelegate_;
};
