#pragma once
// A comment row of a work's detail page, from the layout file
// "CommentTableViewCell": avatar, the comment text sized to its height and a
// comment button. The owner loads the avatar and adds its own actions.
//
//   cell->setTextForCommentLabel(name + ": " + comment);
//   height = 40 + CommentTableViewCell::getContentLabelSizeWithText(text).height;

#include <memory>
#include <string>

#include "app/frame/views/UITableViewCellWithDottedSeparator.h"

class AvatarImageView;
class DigButton;
class UILabel;

class CommentTableViewCell : public UITableViewCellWithDottedSeparator {
 public:
  static constexpr const char* kNibName = "CommentTableViewCell";
  static constexpr CGFloat kFontSize = 14;

  // The text at 14 points in the key window's width less 16.
  static CGSize getContentLabelSizeWithText(const std::string& text);

  // Shows the text and sizes the label to it, keeping its origin.
  void setTextForCommentLabel(const std::string& text);
  const std::string& textForCommentLabel() const { return textForCommentLabel_; }

  std::shared_ptr<UILabel> commentLabel() const { return commentLabel_.lock(); }
  void setCommentLabel(const std::shared_ptr<UILabel>& label) { commentLabel_ = label; }
  std::shared_ptr<AvatarImageView> avatar() const { return avatar_.lock(); }
  void setAvatar(const std::shared_ptr<AvatarImageView>& view) { avatar_ = view; }
  std::shared_ptr<DigButton> commentButton() const { return commentButton_.lock(); }
  void setCommentButton(const std::shared_ptr<DigButton>& button) { commentButton_ = button; }

  // The comment button's own action: a debug line only.
  void fo();
  void fox();

  void awakeFromNib() override;
  static void registerLayoutClass();

 private:
  std::weak_ptr<UILabel> commentLabel_;
  std::weak_ptr<AvatarImageView> avatar_;
  std::weak_ptr<DigButton> commentButton_;
  std::string textForCommentLabel_;
};
