/*
 * Builds a three-tab bar for a comment section, starting with the comment tab selected and moving
 * the selection to whichever tab is tapped. The factories create the view under shared ownership.
 * commonInit then builds the buttons through their lazy getters, lays them out with visual-format
 * constraints and routes each tap to buttonClicked. buttonClicked copies the tapped button's tag
 * into digStatus_ and asks for a redraw, and drawRect reads digStatus_ to place the notch.
 */
#include "app/works/HeaderViewForCommentSection.h"

#include "app/base/util/CountText.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/ZavoColors.h"
#include "platform/image/CGContext.h"
#include "platform/image/UIGraphics.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UILabel.h"

namespace {

// Every tab gets this look: a 14-point title, grey when normal and green when selected, so the
// selection shows by colour as well as by the notch.
std::shared_ptr<DigButton> tabButton(const std::string& title) {
  auto button = DigButton::buttonWithType(UIButtonType::Custom);
  button->setTitle_forState(title, UIControlStateNormal);
  button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
  button->setTitleColor_forState(ZavoColors::accentGreen(), UIControlStateSelected);
  button->setTitleColor_forState(UIColor::lightGrayColor(), UIControlStateNormal);
  return button;
}

}  // namespace

std::shared_ptr<HeaderViewForCommentSection> HeaderViewForCommentSection::init() { return initWithFrame(CGRectZero); }

std::shared_ptr<HeaderViewForCommentSection> HeaderViewForCommentSection::initWithFrame(const CGRect& frame) {
  // commonInit calls shared_from_this, which needs an owning shared_ptr to exist first; calling it
  // from the constructor would throw std::bad_weak_ptr.
  auto bar = std::make_shared<HeaderViewForCommentSection>(frame);
  bar->commonInit();
  return bar;
}

void HeaderViewForCommentSection::commonInit() {
  setBackgroundColor(ZavoColors::barBackground());
  const auto forward = forwardButton();
  const auto comment = commentButton();
  const auto like = digButton();
  // The getters build each button on first call with a zero count, so these calls create them; a
  // button swapped in later through a setter is not added or constrained here.
  for (const auto& button : {forward, comment, like}) {
    addSubview(button);
    button->setTranslatesAutoresizingMaskIntoConstraints(false);
  }
  const auto line = UIView::initWithFrame(CGRectZero);
  line->setBackgroundColor(ZavoColors::accentGreen());
  line->setTranslatesAutoresizingMaskIntoConstraints(false);
  addSubview(line);
  const NSLayoutConstraint::Views views = {
      {"_forwardButton", forward}, {"_commentButton", comment}, {"_digButton", like}, {"line", line}};
  // Vertically, each tab fills the bar and the line takes 8 + 28 + 8 = 44 points, which fixes the
  // bar's height. Across, comments sits at x 0–70, then a 5-point gap, the 1-point line and
  // another 5-point gap, with forwards at 81–151; likes is 70 wide against the right edge.
  for (const char* format : {"V:|[_forwardButton]|", "V:|[_commentButton]|", "V:|[_digButton]|",
                             "V:|-8-[line(28)]-8-|",
                             "H:|[_commentButton(70)]-5-[line(1)]-5-[_forwardButton(==_commentButton)]",
                             "H:[_digButton(==_commentButton)]|"}) {
    addConstraints(NSLayoutConstraint::constraintsWithVisualFormat_options_metrics_views(format, 0, {}, views));
  }
  // The tags are the digStatus_ values that buttonClicked copies and drawRect maps back to a
  // button, so comment, forward and like must keep 0, 1 and 2.
  comment->setTag(0);
  forward->setTag(1);
  like->setTag(2);
  comment->setSelected(true);
  like->setSelected(false);
  forward->setSelected(false);
  // The actions hold the bar weakly so the buttons, which the bar owns, don't keep it alive; a tap
  // after the bar is gone does nothing.
  const std::weak_ptr<HeaderViewForCommentSection> weak =
      std::static_pointer_cast<HeaderViewForCommentSection>(shared_from_this());
  for (const auto& button : {comment, forward, like}) {
    button->addTarget_action_forControlEvents(shared_from_this(), "buttonClicked:", UIControlEventTouchUpInside,
                                              [weak](UIControl& sender) {
                                                if (const auto self = weak.lock()) self->buttonClicked(sender);
                                              });
  }
}

void HeaderViewForCommentSection::setCommentCount(const std::string& count) {
  commentCount_ = count;
  commentButton()->setTitle_forState("评论 " + CountText::brief(count, "0"), UIControlStateNormal);
}

void HeaderViewForCommentSection::setForwardCount(const std::string& count) {
  forwardCount_ = count;
  forwardButton()->setTitle_forState("转发 " + CountText::brief(count, "0"), UIControlStateNormal);
}

void HeaderViewForCommentSection::setDigCount(const std::string& count) {
  digCount_ = count;
  digButton()->setTitle_forState("赞 " + CountText::brief(count, "0"), UIControlStateNormal);
}

void HeaderViewForCommentSection::buttonClicked(UIControl& button) {
  digStatus_ = button.tag();
  commentButton()->setSelected(false);
  forwardButton()->setSelected(false);
  digButton()->setSelected(false);
  button.setSelected(true);
  setNeedsDisplay();
}

void HeaderViewForCommentSection::getDigStatus_range(NSInteger*, NSRange*) {
  if (commentButton()->isSelected()) {
    digStatus_ = 0;
  } else if (!forwardButton()->isSelected()) {
    digStatus_ = 2;
  }
}

// If digStatus_ matches no tab, the base line is drawn straight. Example: with comments marked at
// midX 35 and h 44, the path runs 0,44 → 28,44 → 35,36 → 42,44 → w,44, a notch 14 wide and 8 high.
void HeaderViewForCommentSection::drawRect(const CGRect& rect) {
  const CGFloat w = rect.size.width;
  const CGFloat h = rect.size.height;
  std::shared_ptr<DigButton> marked;
  if (digStatus_ == 0) marked = commentButton();
  if (digStatus_ == 1) marked = forwardButton();
  if (digStatus_ == 2) marked = digButton();
  const CGContextRef context = UIGraphicsGetCurrentContext();
  CGContextSetLineWidth(context, 1);
  CGContextSetLineCap(context, kCGLineCapSquare);
  CGContextSetStrokeColorWithColor(context, UIColor::colorWithWhite_alpha(0.75, 1));
  CGContextBeginPath(context);
  CGContextMoveToPoint(context, 0, h);
  if (marked) {
    const CGFloat c = CGRectGetMidX(marked->frame());
    CGContextAddLineToPoint(context, c - 7, h);
    CGContextAddLineToPoint(context, c, h - 8);
    CGContextAddLineToPoint(context, c + 7, h);
  }
  CGContextAddLineToPoint(context, w, h);
  CGContextStrokePath(context);
}

std::shared_ptr<DigButton> HeaderViewForCommentSection::commentButton() {
  if (!commentButton_) commentButton_ = tabButton("评论 0");
  return commentButton_;
}

std::shared_ptr<DigButton> HeaderViewForCommentSection::forwardButton() {
  if (!forwardButton_) forwardButton_ = tabButton("转发 0");
  return forwardButton_;
}

std::shared_ptr<DigButton> HeaderViewForCommentSection::digButton() {
  if (!digButton_) digButton_ = tabButton("赞 0");
  return digButton_;
}
