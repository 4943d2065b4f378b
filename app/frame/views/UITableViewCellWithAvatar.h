#pragma once
// The author row of a work and the user rows of lists: avatar, nickname and,
// below it, a clock with the time; an income label (hidden) and a re-send
// button (hidden; the square's row of a work still uploading shows it) sit
// on the time line. The owner fills the texts, loads the picture and adds
// its own actions; the cell adds none. Variants add a follow, report or
// reply button at the right.
//
//   auto cell = UITableViewCellWithAvatar::initWithStyle_reuseIdentifier(Default, "avatarCell");
//   cell->nickNameLabel()->setText(user.userName);
//   cell->timeLabel()->setText(work.publish_time);
//   cell->avatar()->setImageWithURL(...);
//   cell->avatar()->setDelegate(self);

#include <memory>
#include <string>

#include "app/frame/views/UITableViewCellWithDottedSeparator.h"

class AvatarImageView;
class DigButton;
class UIButton;
class UIImageView;
class UILabel;

class UITableViewCellWithAvatar : public UITableViewCellWithDottedSeparator {
 public:
  static std::shared_ptr<UITableViewCellWithAvatar> initWithStyle_reuseIdentifier(UITableViewCellStyle style,
                                                                                   const std::string& reuseIdentifier);
  // Use the factory: it builds the row.
  explicit UITableViewCellWithAvatar(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                     std::string reuseIdentifier = {})
      : UITableViewCellWithDottedSeparator(style, std::move(reuseIdentifier)) {}

  bool isClockImageHidden() const { return isClockImageHidden_; }
  // Hides the clock and moves the time (and the income after it) into its place.
  void setIsClockImageHidden(bool hidden);
  bool hideIncomeLabel() const { return hideIncomeLabel_; }
  void setHideIncomeLabel(bool hide);

  // Stored only here; the follow variant makes one.
  virtual std::shared_ptr<DigButton> followButton() { return followButton_; }
  void setFollowButton(const std::shared_ptr<DigButton>& button) { followButton_ = button; }

  std::shared_ptr<AvatarImageView> avatar();
  void setAvatar(const std::shared_ptr<AvatarImageView>& view) { avatar_ = view; }
  std::shared_ptr<UILabel> nickNameLabel();
  void setNickNameLabel(const std::shared_ptr<UILabel>& label) { nickNameLabel_ = label; }
  std::shared_ptr<UILabel> timeLabel();
  void setTimeLabel(const std::shared_ptr<UILabel>& label) { timeLabel_ = label; }
  std::shared_ptr<UILabel> incomeLabel();
  void setIncomeLabel(const std::shared_ptr<UILabel>& label) { incomeLabel_ = label; }
  std::shared_ptr<UIImageView> clockImageView();
  void setClockImageView(const std::shared_ptr<UIImageView>& view) { clockImageView_ = view; }
  std::shared_ptr<UIButton> reUploadButton();
  void setReUploadButton(const std::shared_ptr<UIButton>& button) { reUploadButton_ = button; }
  // Made but not placed: an owner that wants it adds it to the content view.
  std::shared_ptr<UIButton> deleteItemButton();
  void setDeleteItemButton(const std::shared_ptr<UIButton>& button) { deleteItemButton_ = button; }

 protected:
  void setUp();

  std::shared_ptr<DigButton> followButton_;

 private:
  void placeTimeLine();

  bool isClockImageHidden_ = false;
  bool hideIncomeLabel_ = false;
  std::shared_ptr<AvatarImageView> avatar_;
  std::shared_ptr<UILabel> nickNameLabel_;
  std::shared_ptr<UILabel> timeLabel_;
  std::shared_ptr<UILabel> incomeLabel_;
  std::shared_ptr<UIImageView> clockImageView_;
  std::shared_ptr<UIButton> reUploadButton_;
  std::shared_ptr<UIButton> deleteItemButton_;
};
