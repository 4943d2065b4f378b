#pragma once
// A user row of the follow and fans lists, from the layout file
// "FansTableViewCell": avatar, name, description, and the follow-state
// button as the accessory. The avatar takes taps (it opens the person its
// owner names through its delegate). Owners set the button's pictures and state for
// each row, hide it on the viewer's own row and add their follow action:
//
//   button->setImage_forState(UIImage::imageNamed("fans"), UIControlStateNormal);
//   button->setImage_forState(UIImage::imageNamed(user.isFollowed ? "eachfans" : "fansed"), UIControlStateSelected);
//   button->setDigStatus(user.isFollow ? 1 : 0);

#include <memory>

#include "platform/ui/UITableViewCell.h"

class AvatarImageView;
class DigButton;
class UILabel;

class FansTableViewCell : public UITableViewCell {
 public:
  static constexpr const char* kNibName = "FansTableViewCell";

  std::shared_ptr<UILabel> nameLabel() const { return nameLabel_.lock(); }
  void setNameLabel(const std::shared_ptr<UILabel>& label) { nameLabel_ = label; }
  std::shared_ptr<UILabel> profileLabel() const { return profileLabel_.lock(); }
  void setProfileLabel(const std::shared_ptr<UILabel>& label) { profileLabel_ = label; }
  std::shared_ptr<AvatarImageView> avatar() const { return avatar_.lock(); }
  void setAvatar(const std::shared_ptr<AvatarImageView>& view) { avatar_ = view; }

  // 30 x 30, "eachfans" and "fans" until the owner sets its own; made on first access.
  std::shared_ptr<DigButton> fansButton();
  void setFansButton(const std::shared_ptr<DigButton>& button) { fansButton_ = button; }

  void awakeFromNib() override;
  static void registerLayoutClass();

 private:
  std::weak_ptr<UILabel> nameLabel_;
  std::weak_ptr<UILabel> profileLabel_;
  std::weak_ptr<AvatarImageView> avatar_;
  std::shared_ptr<DigButton> fansButton_;
};
