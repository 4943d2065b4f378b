#pragma once
// The third row of a notice, from the layout file "CommentDigTableViewCell":
// the item the notice refers to (its picture, "@" and its owner's nickname,
// its text). The file also holds an avatar, name, time, reply button and
// text of its own, which the notice lists leave as the file makes them.

#include <memory>

#include "platform/ui/UITableViewCell.h"

class AvatarImageView;
class DigButton;
class UIImageView;
class UILabel;

class CommentDigTableViewCell : public UITableViewCell {
 public:
  static constexpr const char* kLayoutName = "CommentDigTableViewCell";

  // Registers the class and the views its file uses for layout files (once).
  static void registerLayoutClass();

  std::shared_ptr<AvatarImageView> avatar() const { return avatar_.lock(); }
  void setAvatar(const std::shared_ptr<AvatarImageView>& view) { avatar_ = view; }
  std::shared_ptr<UILabel> nameLabel() const { return nameLabel_.lock(); }
  void setNameLabel(const std::shared_ptr<UILabel>& view) { nameLabel_ = view; }
  std::shared_ptr<UILabel> timeLabel() const { return timeLabel_.lock(); }
  void setTimeLabel(const std::shared_ptr<UILabel>& view) { timeLabel_ = view; }
  std::shared_ptr<DigButton> replyButton() const { return replyButton_.lock(); }
  void setReplyButton(const std::shared_ptr<DigButton>& view) { replyButton_ = view; }
  std::shared_ptr<UILabel> contentLabel() const { return contentLabel_.lock(); }
  void setContentLabel(const std::shared_ptr<UILabel>& view) { contentLabel_ = view; }
  std::shared_ptr<UIImageView> referenceImageView() const { return referenceImageView_.lock(); }
  void setReferenceImageView(const std::shared_ptr<UIImageView>& view) { referenceImageView_ = view; }
  std::shared_ptr<UILabel> referenceNameLabel() const { return referenceNameLabel_.lock(); }
  void setReferenceNameLabel(const std::shared_ptr<UILabel>& view) { referenceNameLabel_ = view; }
  std::shared_ptr<UILabel> referenceContentLabel() const { return referenceContentLabel_.lock(); }
  void setReferenceContentLabel(const std::shared_ptr<UILabel>& view) { referenceContentLabel_ = view; }

  void awakeFromNib() override;

 private:
  std::weak_ptr<AvatarImageView> avatar_;
  std::weak_ptr<UILabel> nameLabel_;
  std::weak_ptr<UILabel> timeLabel_;
  std::weak_ptr<DigButton> replyButton_;
  std::weak_ptr<UILabel> contentLabel_;
  std::weak_ptr<UIImageView> referenceImageView_;
  std::weak_ptr<UILabel> referenceNameLabel_;
  std::weak_ptr<UILabel> referenceContentLabel_;
};
