/*
 * Builds the detail page's section bar. It places the comment and like buttons with a divider, and
 * also creates dig and down buttons that it leaves for its owner to place. Taps on comment, like
 * and dig go to buttonClicked, which copies the tag into digStatus_ and leaves only the tapped one
 * of those three selected; getDigStatus_range derives the same value from the selection instead.
 * Each count setter stores its text and retitles its button through titled.
 */
#include "app/works/HeaderViewWith4DigButton.h"

#include "app/base/util/CountText.h"
#include "app/frame/views/BarButton.h"
#include "app/frame/views/DigButton.h"
#include "platform/foundation/Log.h"
#include "platform/ui/NSLayoutConstraint.h"

namespace {

// An empty count (per CountText::isEmpty) keeps the bare word, e.g. " 评论"; otherwise the word, a
// blank and the brief form are joined.
std::string titled(const std::string& word, const std::string& count) {
  return CountText::isEmpty(count) ? word : word + " " + CountText::brief(count, "0");
}

}  // namespace

std::shared_ptr<HeaderViewWith4DigButton> HeaderViewWith4DigButton::initWithFrame(const CGRect& frame) {
  auto bar = std::make_shared<HeaderViewWith4DigButton>(frame);
  bar->commonInit();
  return bar;
}

void HeaderViewWith4DigButton::commonInit() {
  setBackgroundColor(UIColor::whiteColor());
  const auto like = iLikeButton();
  const auto comment = commentButton();
  for (const auto& button : {like, comment}) {
    addSubview(button);
    button->setTranslatesAutoresizingMaskIntoConstraints(false);
  }
  const auto line1 = UIView::initWithFrame(CGRectZero);
  line1->setBackgroundColor(UIColor::colorWithWhite_alpha(0.85, 1));
  line1->setTranslatesAutoresizingMaskIntoConstraints(false);
  addSubview(line1);
  const NSLayoutConstraint::Views views = {{"_iLikeButton", like}, {"_commentButton", comment}, {"line1", line1}};
  for (const char* format : {"V:|[_iLikeButton]|", "V:|[_commentButton]|", "V:|-8-[line1(28)]-8-|",
                             "H:[_commentButton]-8-[line1(1)]-8-[_iLikeButton(==_commentButton)]-7-|"}) {
    addConstraints(NSLayoutConstraint::constraintsWithVisualFormat_options_metrics_views(format, 0, {}, views));
  }
  comment->setTag(0);
  like->setTag(1);
  // The dig button is tagged and wired here but not added as a subview; the down button gets
  // neither a tag nor an action, so tapping it never reaches buttonClicked.
  digButton()->setTag(2);
  comment->setSelected(true);
  digButton()->setSelected(false);
  like->setSelected(false);
  const std::weak_ptr<HeaderViewWith4DigButton> weak =
      std::static_pointer_cast<HeaderViewWith4DigButton>(shared_from_this());
  for (const auto& button : {comment, digButton(), like}) {
    button->addTarget_action_forControlEvents(shared_from_this(), "buttonClicked:", UIControlEventTouchUpInside,
                                              [weak](UIControl& sender) {
                                                if (const auto self = weak.lock()) self->buttonClicked(sender);
                                              });
  }
}

void HeaderViewWith4DigButton::setILikeCount(const std::string& count) {
  iLikeCount_ = count;
  iLikeButton()->setTitle_forState(titled(" 喜欢", count), UIControlStateNormal);
}

void HeaderViewWith4DigButton::setCommentCount(const std::string& count) {
  commentCount_ = count;
  commentButton()->setTitle_forState(titled(" 评论", count), UIControlStateNormal);
}

void HeaderViewWith4DigButton::setDigCount(const std::string& count) {
  digCount_ = count;
  if (!CountText::isEmpty(count)) LOG_DEBUG("diaoyong o le !!!!!!!");
  digButton()->setTitle_forState(titled(" 我顶", count), UIControlStateNormal);
}

void HeaderViewWith4DigButton::setDownCount(const std::string& count) {
  downCount_ = count;
  if (!CountText::isEmpty(count)) LOG_DEBUG("diaoyong o le !!!!!!!");
  downButton()->setTitle_forState(titled(" 我踩", count), UIControlStateNormal);
}

// The down button is not among those cleared, so its selection is left as it was.
void HeaderViewWith4DigButton::buttonClicked(UIControl& button) {
  digStatus_ = button.tag();
  digButton()->setSelected(false);
  iLikeButton()->setSelected(false);
  commentButton()->setSelected(false);
  button.setSelected(true);
  setNeedsDisplay();
}

// Checked in the order comment, like, dig, so if several are selected the first one wins.
void HeaderViewWith4DigButton::getDigStatus_range(NSInteger*, NSRange*) {
  if (commentButton()->isSelected()) {
    digStatus_ = 0;
  } else if (iLikeButton()->isSelected()) {
    digStatus_ = 1;
  } else if (digButton()->isSelected()) {
    digStatus_ = 2;
  } else {
    digStatus_ = 3;
  }
}

// Each button is made on first call; the image names, title and number passed to BarButton::make
// are its only setup in this file.
std::shared_ptr<DigButton> HeaderViewWith4DigButton::iLikeButton() {
  if (!iLikeButton_) iLikeButton_ = BarButton::make("button_05", "button_10", " 喜欢", 0.5);
  return iLikeButton_;
}

std::shared_ptr<DigButton> HeaderViewWith4DigButton::commentButton() {
  if (!commentButton_) commentButton_ = BarButton::make("button_03", "button_06", " 评论", 0.5);
  return commentButton_;
}

std::shared_ptr<DigButton> HeaderViewWith4DigButton::digButton() {
  if (!digButton_) digButton_ = BarButton::make("dig", "diged", " 我顶", 0.2);
  return digButton_;
}

std::shared_ptr<DigButton> HeaderViewWith4DigButton::downButton() {
  if (!downButton_) downButton_ = BarButton::make("down", "down", " 我踩", 0.5);
  return downButton_;
}
