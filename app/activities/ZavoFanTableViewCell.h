#pragma once
// One participant of an activity: avatar, name, and either the organiser's
// pass and reject buttons or a follow toggle as the accessory view. Loaded
// from the layout file "ZavoFanTableViewCell". The toggle is the accessory
// view only while it shows: an accessory view narrows the content view, and
// the organiser's "拒绝" at its right end would fall outside it, out of reach.

#include <memory>

#include "platform/ui/UITableViewCell.h"

class AvatarImageView;
class DigButton;
class UIButton;
class UILabel;

class ZavoFanTableViewCell : public UITableViewCell {
 public:
  static constexpr const char* kLayoutName = "ZavoFanTableViewCell";
  static void registerLayoutClass();
  using UITableViewCell::UITableViewCell;

  // Made on first use: 50 x 50 at (8, 10), "logo" until a picture loads.
  std::shared_ptr<AvatarImageView> avatar();
  std::shared_ptr<UILabel> nameLable() const { return nameLable_.lock(); }
  std::shared_ptr<UIButton> passButton() const { return passButton_.lock(); }
  std::shared_ptr<UIButton> rejectButton() const { return rejectButton_.lock(); }
  // Made on first use: 30 x 30, "fans" / "fansed"; the accessory view.
  std::shared_ptr<DigButton> fansButton();
  // The organiser's pass and reject buttons (no accessory view), or the
  // follow toggle as the accessory view.
  void showReviewButtons(bool organiser);

  void setNameLable(const std::shared_ptr<UILabel>& v) { nameLable_ = v; }
  void setPassButton(const std::shared_ptr<UIButton>& v) { passButton_ = v; }
  void setRejectButton(const std::shared_ptr<UIButton>& v) { rejectButton_ = v; }

  void awakeFromNib() override;

 private:
  std::shared_ptr<AvatarImageView> avatar_;
  std::weak_ptr<UILabel> nameLable_;
  std::weak_ptr<UIButton> passButton_;
  std::weak_ptr<UIButton> rejectButton_;
  std::shared_ptr<DigButton> fansButton_;
};
