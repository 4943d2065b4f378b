#pragma once
// The 44-point bar heading the list section of a work's detail page:
// " 评论" and " 喜欢" with their counts at its right end, a short grey line
// between them, exactly one selected (comments at first). It also makes the
// dig (" 我顶") and down (" 我踩") buttons, which it does not place: the
// detail page takes all four, adds its own actions (they run after the
// bar's, so they see the new selection) and reads digStatus (0 comments,
// 1 likes, 2 dig).
//
//   auto bar = HeaderViewWith4DigButton::initWithFrame(CGRectMake(0, 0, view->bounds().size.width, 44));
//   bar->setCommentCount(content.commentCount);
//   bar->setILikeCount(content.likeCount);
//
// Its constraints make the bar 44 points high: give it that height.

#include <memory>
#include <string>

#include "platform/ui/UIView.h"

class DigButton;
class UIControl;

class HeaderViewWith4DigButton : public UIView {
 public:
  static constexpr CGFloat kHeight = 44;

  static std::shared_ptr<HeaderViewWith4DigButton> initWithFrame(const CGRect& frame);
  // Use the factory: it builds the bar.
  explicit HeaderViewWith4DigButton(const CGRect& frame = CGRectZero) : UIView(frame) {}

  // A count of "0" or "" shows the word alone, another the word, a blank and
  // the shortened count.
  void setILikeCount(const std::string& count);
  void setCommentCount(const std::string& count);
  void setDigCount(const std::string& count);
  void setDownCount(const std::string& count);
  const std::string& iLikeCount() const { return iLikeCount_; }
  const std::string& commentCount() const { return commentCount_; }
  const std::string& digCount() const { return digCount_; }
  const std::string& downCount() const { return downCount_; }

  // Selects the tapped button only (comment, like or dig) and redraws.
  void buttonClicked(UIControl& button);
  // digStatus from the buttons: comment 0, like 1, dig 2, none 3. The
  // arguments are not used.
  void getDigStatus_range(NSInteger* status, NSRange* range);

  NSInteger digStatus() const { return digStatus_; }
  void setDigStatus(NSInteger status) { digStatus_ = status; }

  std::shared_ptr<DigButton> iLikeButton();
  void setILikeButton(const std::shared_ptr<DigButton>& button) { iLikeButton_ = button; }
  std::shared_ptr<DigButton> commentButton();
  void setCommentButton(const std::shared_ptr<DigButton>& button) { commentButton_ = button; }
  std::shared_ptr<DigButton> digButton();
  void setDigButton(const std::shared_ptr<DigButton>& button) { digButton_ = button; }
  std::shared_ptr<DigButton> downButton();
  void setDownButton(const std::shared_ptr<DigButton>& button) { downButton_ = button; }

 private:
  void commonInit();

  NSInteger digStatus_ = 0;
  std::string iLikeCount_;
  std::string commentCount_;
  std::string digCount_;
  std::string downCount_;
  std::shared_ptr<DigButton> iLikeButton_;
  std::shared_ptr<DigButton> commentButton_;
  std::shared_ptr<DigButton> digButton_;
  std::shared_ptr<DigButton> downButton_;
};
