#pragma once
// The bar heading a work's comment section: "评论" and "转发" at the left
// with a short green line between them, "赞" at the right, each with its
// count. Exactly one is selected (comments at first); a grey base line runs
// along the bottom with a small notch under the selected one. The bar only
// switches and draws: its owner reads digStatus (0 comments, 1 forwards,
// 2 likes) in its own actions, added after the bar's.
//
//   auto bar = HeaderViewForCommentSection::initWithFrame(CGRectMake(0, 0, width, 44));
//   bar->setCommentCount(counts.comment);
//   bar->digButton()->addTarget_action_forControlEvents(self, "showLikes", UIControlEventTouchUpInside, ...);
//
// Its constraints make the bar 44 points high: give it that height.

#include <memory>
#include <string>

#include "platform/ui/UIView.h"

class DigButton;
class UIControl;

class HeaderViewForCommentSection : public UIView {
 public:
  static constexpr CGFloat kHeight = 44;

  static std::shared_ptr<HeaderViewForCommentSection> init();
  static std::shared_ptr<HeaderViewForCommentSection> initWithFrame(const CGRect& frame);
  // Use the factories: they build the bar.
  explicit HeaderViewForCommentSection(const CGRect& frame = CGRectZero) : UIView(frame) {}

  // Each stores the count and titles its button with the shortened count.
  void setCommentCount(const std::string& count);
  void setForwardCount(const std::string& count);
  void setDigCount(const std::string& count);
  const std::string& commentCount() const { return commentCount_; }
  const std::string& forwardCount() const { return forwardCount_; }
  const std::string& digCount() const { return digCount_; }

  // Selects the tapped button (only it) and moves the notch under it.
  void buttonClicked(UIControl& button);
  // digStatus from the buttons: comments 0; else likes 2 unless forwards is
  // selected, which keeps it. The arguments are not used.
  void getDigStatus_range(NSInteger* status, NSRange* range);

  NSInteger digStatus() const { return digStatus_; }
  void setDigStatus(NSInteger status) { digStatus_ = status; }

  std::shared_ptr<DigButton> commentButton();
  void setCommentButton(const std::shared_ptr<DigButton>& button) { commentButton_ = button; }
  std::shared_ptr<DigButton> forwardButton();
  void setForwardButton(const std::shared_ptr<DigButton>& button) { forwardButton_ = button; }
  std::shared_ptr<DigButton> digButton();
  void setDigButton(const std::shared_ptr<DigButton>& button) { digButton_ = button; }

  void drawRect(const CGRect& rect) override;

 private:
  void commonInit();

  NSInteger digStatus_ = 0;
  std::string commentCount_;
  std::string forwardCount_;
  std::string digCount_;
  std::shared_ptr<DigButton> commentButton_;
  std::shared_ptr<DigButton> forwardButton_;
  std::shared_ptr<DigButton> digButton_;
};
