#pragma once
// The head row of the inline comment block under a work: an icon and a
// label, from the layout file "CommentHeadTableViewCell".

#include <memory>

#include "platform/ui/UITableViewCell.h"

class UIImageView;
class UILabel;

class CommentHeadTableViewCell : public UITableViewCell {
 public:
  static constexpr const char* kNibName = "CommentHeadTableViewCell";

  std::shared_ptr<UIImageView> commentImageView() const { return commentImageView_; }
  void setCommentImageView(const std::shared_ptr<UIImageView>& view) { commentImageView_ = view; }
  std::shared_ptr<UILabel> label() const { return label_; }
  void setLabel(const std::shared_ptr<UILabel>& label) { label_ = label; }

  static void registerLayoutClass();

 private:
  std::shared_ptr<UIImageView> commentImageView_;
  std::shared_ptr<UILabel> label_;
};
