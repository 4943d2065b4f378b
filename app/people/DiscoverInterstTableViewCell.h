#pragma once
// A card for one interest, from the layout file "DiscoverInterstTableViewCell":
// a title, six avatars with a name under each and a follow toggle, framed in
// grey and inset 10 points from each side of the table. The interest page
// registers it but shows its own rows; nothing fills it.

#include <memory>

#include "platform/ui/UITableViewCell.h"

class AvatarImageView;
class DigButton;
class UILabel;

class DiscoverInterstTableViewCell : public UITableViewCell {
 public:
  static constexpr const char* kNibName = "DiscoverInterstTableViewCell";
  static constexpr int kAvatarCount = 6;
  static constexpr CGFloat kSideInset = 10;

  std::shared_ptr<UILabel> titleLabel() const { return titleLabel_.lock(); }
  void setTitleLabel(const std::shared_ptr<UILabel>& label) { titleLabel_ = label; }
  // Numbered 1 to 6; null for any other number.
  std::shared_ptr<AvatarImageView> avatarView(int number) const;
  void setAvatarView(int number, const std::shared_ptr<AvatarImageView>& view);
  std::shared_ptr<UILabel> nameLabel(int number) const;
  void setNameLabel(int number, const std::shared_ptr<UILabel>& label);
  std::shared_ptr<DigButton> followButton() const { return followButton_.lock(); }
  void setFollowButton(const std::shared_ptr<DigButton>& button) { followButton_ = button; }

  // The frame moved 10 points right and made 20 narrower.
  void setFrame(const CGRect& frame);
  // The table places rows through the plain view's setFrame, which cannot
  // be overridden here: a row found spanning its table is inset at layout.
  void layoutSubviews() override;

  void awakeFromNib() override;
  static void registerLayoutClass();

 private:
  std::weak_ptr<UILabel> titleLabel_;
  std::weak_ptr<AvatarImageView> avatarViews_[kAvatarCount];
  std::weak_ptr<UILabel> nameLabels_[kAvatarCount];
  std::weak_ptr<DigButton> followButton_;
};
