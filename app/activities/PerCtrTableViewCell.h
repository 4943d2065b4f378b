#pragma once
// The header of an activity's detail page: the poster under a dark veil, the
// activity's name and time span, its works and participant counts, the join
// or upload button and the three tab buttons (works, participants, details)
// with a green line under the selected one. Loaded from the layout file
// "PerCtrTableViewCell"; the page makes a new one at every table reload and
// fills it (DetailViewController).

#include <memory>
#include <string>

#include "platform/ui/UIView.h"

class AvatarImageView;
class UIButton;
class UIImageView;
class UILabel;

class PerCtrTableViewCell : public UIView {
 public:
  static constexpr const char* kLayoutName = "PerCtrTableViewCell";
  static constexpr NSTimeInterval kLineMoveDuration = 0.2;
  static constexpr CGFloat kLineDrop = 16;

  // A new header from its layout file.
  static std::shared_ptr<PerCtrTableViewCell> instancePerCtr();
  static void registerLayoutClass();
  explicit PerCtrTableViewCell(const CGRect& frame = CGRectZero);

  std::shared_ptr<AvatarImageView> avatar() const { return avatar_.lock(); }
  std::shared_ptr<UILabel> nameLabel() const { return nameLabel_.lock(); }
  std::shared_ptr<UILabel> locationLabel() const { return locationLabel_.lock(); }
  std::shared_ptr<UILabel> profileLabel() const { return profileLabel_.lock(); }
  std::shared_ptr<UILabel> imageCount() const { return imageCount_.lock(); }
  std::shared_ptr<UILabel> zavoFanCount() const { return zavoFanCount_.lock(); }
  std::shared_ptr<UILabel> timeLabel() const { return timeLabel_.lock(); }
  std::shared_ptr<UIButton> imageButton() const { return imageButton_.lock(); }
  std::shared_ptr<UIButton> zavofanButton() const { return zavofanButton_.lock(); }
  std::shared_ptr<UIButton> detailButton() const { return detailButton_.lock(); }
  std::shared_ptr<UIButton> joinGameButton() const { return joinGameButton_.lock(); }
  const std::shared_ptr<UIImageView>& bgImageView() const { return bgImageView_; }
  const std::shared_ptr<AvatarImageView>& redDot() const { return redDot_; }
  const std::shared_ptr<UIView>& maskView() const { return maskView_; }
  const std::shared_ptr<UIView>& line() const { return line_; }
  std::shared_ptr<UILabel> countLabel();

  NSInteger status() const { return status_; }
  // Stores the selected tab (0 works, 1 participants) and moves the line.
  void setStatus(NSInteger status);
  void selectImage();
  void selectZavofan();
  void selectDetail() {}
  void changeState();
  const std::string& fansTipCount() const { return fansTipCount_; }
  // "0" hides the dot; above 9 shows "9+".
  void setFansTipCount(const std::string& count);

  // Outlets of the layout file.
  void setAvatar(const std::shared_ptr<AvatarImageView>& v) { avatar_ = v; }
  void setNameLabel(const std::shared_ptr<UILabel>& v) { nameLabel_ = v; }
  void setLocationLabel(const std::shared_ptr<UILabel>& v) { locationLabel_ = v; }
  void setProfileLabel(const std::shared_ptr<UILabel>& v) { profileLabel_ = v; }
  void setImageCount(const std::shared_ptr<UILabel>& v) { imageCount_ = v; }
  void setZavoFanCount(const std::shared_ptr<UILabel>& v) { zavoFanCount_ = v; }
  void setTimeLabel(const std::shared_ptr<UILabel>& v) { timeLabel_ = v; }
  void setImageButton(const std::shared_ptr<UIButton>& v) { imageButton_ = v; }
  void setZavofanButton(const std::shared_ptr<UIButton>& v) { zavofanButton_ = v; }
  void setDetailButton(const std::shared_ptr<UIButton>& v) { detailButton_ = v; }
  void setJoinGameButton(const std::shared_ptr<UIButton>& v) { joinGameButton_ = v; }
  void setBgImageView(const std::shared_ptr<UIImageView>& v) { bgImageView_ = v; }
  void setRedDot(const std::shared_ptr<AvatarImageView>& v) { redDot_ = v; }

  void drawRect(const CGRect& rect) override;
  void awakeFromNib() override;

 private:
  std::weak_ptr<AvatarImageView> avatar_;
  std::weak_ptr<UILabel> nameLabel_;
  std::weak_ptr<UILabel> locationLabel_;
  std::weak_ptr<UILabel> profileLabel_;
  std::weak_ptr<UILabel> imageCount_;
  std::weak_ptr<UILabel> zavoFanCount_;
  std::weak_ptr<UILabel> timeLabel_;
  std::weak_ptr<UIButton> imageButton_;
  std::weak_ptr<UIButton> zavofanButton_;
  std::weak_ptr<UIButton> detailButton_;
  std::weak_ptr<UIButton> joinGameButton_;
  std::shared_ptr<UIImageView> bgImageView_;
  std::shared_ptr<AvatarImageView> redDot_;
  std::shared_ptr<UIView> maskView_;
  std::shared_ptr<UIView> line_;
  std::shared_ptr<UILabel> countLabel_;
  std::string fansTipCount_ = "0";
  NSInteger status_ = 0;
};
