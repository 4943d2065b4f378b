#pragma once
// The action row under each work: comment, like and share side by side in
// equal thirds, thin lines between them and along the bottom. Each is a
// DigButton that toggles itself on a tap and then runs the action its owner
// added; the row adds none, except that the comment and share buttons
// (commentButton, and downButton, the visible one) are never left selected:
// each is plain again before the owner's action runs. The dig button is made only when an owner asks for it.
//
//   cell->iLikeButton()->addTarget_action_forControlEvents(self, "like:", UIControlEventTouchUpInside, ...);
//   cell->iLikeButton()->setTag(section);
//   cell->iLikeButton()->setDigStatus(work.isLiked ? 1 : 0);
//   cell->setILikeCount(counts.like);      // "0" or "" shows the word
//   cell->setCommentCount(counts.comment);
//   cell->setDownCount(counts.share);

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/UITableViewCell.h"

class DigButton;

class UITableViewCellWithDigButton : public UITableViewCell {
 public:
  static std::shared_ptr<UITableViewCellWithDigButton> initWithStyle_reuseIdentifier(
      UITableViewCellStyle style, const std::string& reuseIdentifier);
  static std::shared_ptr<UITableViewCellWithDigButton> initWithFrame(const CGRect& frame);
  // Use the factories: they build the row.
  explicit UITableViewCellWithDigButton(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                        std::string reuseIdentifier = {})
      : UITableViewCell(style, std::move(reuseIdentifier)) {}

  // A count of "0" or "" shows the button's word; another the shortened count.
  void setILikeCount(const std::string& count);
  void setCommentCount(const std::string& count);
  void setDigCount(const std::string& count);
  void setDownCount(const std::string& count);
  const std::string& iLikeCount() const { return iLikeCount_; }
  const std::string& commentCount() const { return commentCount_; }
  const std::string& digCount() const { return digCount_; }
  const std::string& downCount() const { return downCount_; }

  std::int64_t digStatus() const { return digStatus_; }
  void setDigStatus(std::int64_t status) { digStatus_ = status; }

  std::shared_ptr<DigButton> iLikeButton();
  void setILikeButton(const std::shared_ptr<DigButton>& button) { iLikeButton_ = button; }
  std::shared_ptr<DigButton> commentButton();
  void setCommentButton(const std::shared_ptr<DigButton>& button) { commentButton_ = button; }
  std::shared_ptr<DigButton> digButton();
  void setDigButton(const std::shared_ptr<DigButton>& button) { digButton_ = button; }
  // The share button.
  std::shared_ptr<DigButton> downButton();
  void setDownButton(const std::shared_ptr<DigButton>& button) { downButton_ = button; }
  // Stored only; nothing is made for it.
  std::shared_ptr<DigButton> shareButton() const { return shareButton_; }
  void setShareButton(const std::shared_ptr<DigButton>& button) { shareButton_ = button; }

 protected:
  void commonInit();

  std::int64_t digStatus_ = 0;

 private:
  std::string iLikeCount_;
  std::string commentCount_;
  std::string digCount_;
  std::string downCount_;
  std::shared_ptr<DigButton> iLikeButton_;
  std::shared_ptr<DigButton> commentButton_;
  std::shared_ptr<DigButton> digButton_;
  std::shared_ptr<DigButton> downButton_;
  std::shared_ptr<DigButton> shareButton_;
};
