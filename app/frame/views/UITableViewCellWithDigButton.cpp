/*
 * Builds the three-button action row in code. commonInit makes the buttons through their lazy
 * getters, adds them and three separator lines to the content view, and ties them together with
 * visual-format constraints. The count setters store each count and retitle the matching button,
 * making the button first if needed. The dig button is made only by its getter or by setDigCount,
 * and nothing here adds it to the row.
 */
#include "app/frame/views/UITableViewCellWithDigButton.h"

#include "app/base/util/CountText.h"
#include "app/frame/views/BarButton.h"
#include "app/frame/views/DigButton.h"
#include "platform/foundation/Log.h"
#include "platform/ui/NSLayoutConstraint.h"

namespace {

using Views = NSLayoutConstraint::Views;

// Light grey at half opacity, sized only by the constraints set in commonInit.
std::shared_ptr<UIView> separatorLine() {
  auto line = UIView::initWithFrame(CGRectZero);
  line->setBackgroundColor(UIColor::rgb255(224, 224, 224, 0.5));
  line->setTranslatesAutoresizingMaskIntoConstraints(false);
  return line;
}

// Commenting and sharing are acts, not states: such a button pops under the
// finger like the others, then is plain again before its owner opens the bar
// or the menu, so it never stays "selected" afterwards, nor on a reused row.
std::shared_ptr<DigButton> plainAfterTap(std::shared_ptr<DigButton> button) {
  // There is no target: the closure itself resets the button. It is added when the button is
  // created, before any owner can add its own action.
  button->addTarget_action_forControlEvents(nullptr, "unselect", UIControlEventTouchUpInside, [](UIControl& sender) {
    if (auto* tapped = dynamic_cast<DigButton*>(&sender)) tapped->setDigStatus(0);
  });
  return button;
}

void constrain(UIView& view, const std::string& format, const Views& views) {
  view.addConstraints(NSLayoutConstraint::constraintsWithVisualFormat_options_metrics_views(format, 0, {}, views));
}

// The count alone: the picture tells the button.
std::string countOnly(const std::string& count) { return "  " + CountText::brief(count, "0") + "   "; }

}  // namespace

std::shared_ptr<UITableViewCellWithDigButton> UITableViewCellWithDigButton::initWithStyle_reuseIdentifier(
    UITableViewCellStyle style, const std::string& reuseIdentifier) {
  auto cell = std::make_shared<UITableViewCellWithDigButton>(style, reuseIdentifier);
  cell->commonInit();
  return cell;
}

std::shared_ptr<UITableViewCellWithDigButton> UITableViewCellWithDigButton::initWithFrame(const CGRect& frame) {
  // A row with no reuse identifier, sized by the given frame.
  auto cell = initWithStyle_reuseIdentifier(UITableViewCellStyle::Default, {});
  cell->setFrame(frame);
  return cell;
}

void UITableViewCellWithDigButton::commonInit() {
  setBackgroundColor(UIColor::whiteColor());
  setSelectionStyle(UITableViewCellSelectionStyle::None);
  setBackgroundView(nullptr);
  const auto content = contentView();
  const auto like = iLikeButton();
  const auto comment = commentButton();
  const auto share = downButton();
  // The views must be in the content view before the constraints below name them.
  for (const auto& button : {like, comment, share}) {
    button->setTranslatesAutoresizingMaskIntoConstraints(false);
    content->addSubview(button);
  }
  const auto line1 = separatorLine();
  const auto line2 = separatorLine();
  const auto line4 = separatorLine();
  content->addSubview(line1);
  content->addSubview(line2);
  content->addSubview(line4);
  const Views views = {{"_iLikeButton", like}, {"_commentButton", comment}, {"_downButton", share},
                       {"line1", line1},       {"line2", line2},           {"line4", line4}};
  constrain(*content, "V:|-4-[_iLikeButton]-4-|", views);
  constrain(*content, "V:|-4-[_commentButton]-4-|", views);
  constrain(*content, "V:|-4-[_downButton]-4-|", views);
  constrain(*content, "V:|-8-[line1]-8-|", views);
  constrain(*content, "V:[line2(1)]|", views);
  constrain(*content, "H:|-10-[line2]-10-|", views);
  constrain(*content, "V:|-8-[line4]-8-|", views);
  // Left to right: comment, line, like, line, share, running edge to edge with equal button
  // widths. On a 375-point row each button is (375 - 2) / 3 ≈ 124.33 points wide. The vertical
  // lines stop 8 points short of top and bottom and the buttons 4. line2 is the one-point bottom
  // line, 10 points in from each side.
  constrain(*content,
            "H:|[_commentButton][line1(1)][_iLikeButton(==_commentButton)][line4(1)][_downButton(==_commentButton)]|",
            views);
}

void UITableViewCellWithDigButton::setILikeCount(const std::string& count) {
  iLikeCount_ = count;
  // Only the normal state's title changes, and the count is stored as given, not as shown.
  iLikeButton()->setTitle_forState(CountText::isEmpty(count) ? " 喜欢" : countOnly(count), UIControlStateNormal);
}

void UITableViewCellWithDigButton::setCommentCount(const std::string& count) {
  commentCount_ = count;
  commentButton()->setTitle_forState(CountText::isEmpty(count) ? " 评论" : countOnly(count),
                                     UIControlStateNormal);
}

// Calling this makes the dig button if it does not exist yet, without adding it to the row.
void UITableViewCellWithDigButton::setDigCount(const std::string& count) {
  digCount_ = count;
  // Unlike the like and comment titles, the dig and share titles keep the word and add the count
  // after it.
  if (CountText::isEmpty(count)) {
    digButton()->setTitle_forState(" 我顶", UIControlStateNormal);
    return;
  }
  LOG_DEBUG("diaoyong o le !!!!!!!");
  digButton()->setTitle_forState(" 我顶 " + CountText::brief(count, "0"), UIControlStateNormal);
}

void UITableViewCellWithDigButton::setDownCount(const std::string& count) {
  downCount_ = count;
  if (CountText::isEmpty(count)) {
    downButton()->setTitle_forState(" 分享", UIControlStateNormal);
    return;
  }
  LOG_DEBUG("diaoyong o le !!!!!!!");
  downButton()->setTitle_forState(" 分享  " + CountText::brief(count, "0"), UIControlStateNormal);
}

std::shared_ptr<DigButton> UITableViewCellWithDigButton::commentButton() {
  if (!commentButton_) {
    // Comment and share go through plainAfterTap, while like and dig keep their selected state
    // after a tap.
    commentButton_ = plainAfterTap(BarButton::make("talk", "talk", " 评论", 0.5));
    commentButton_->setBackgroundColor(UIColor::whiteColor());
    commentButton_->setBackgroundImage_forState(nullptr, UIControlStateHighlighted);
  }
  return commentButton_;
}

std::shared_ptr<DigButton> UITableViewCellWithDigButton::iLikeButton() {
  if (!iLikeButton_) {
    iLikeButton_ = BarButton::make("button_05", "button_10", " 喜欢", 0.5);
    iLikeButton_->setBackgroundColor(UIColor::whiteColor());
  }
  return iLikeButton_;
}

std::shared_ptr<DigButton> UITableViewCellWithDigButton::digButton() {
  // Made with no white background and not placed in the row.
  if (!digButton_) digButton_ = BarButton::make("dig", "diged", " 我顶", 0.2);
  return digButton_;
}

std::shared_ptr<DigButton> UITableViewCellWithDigButton::downButton() {
  if (!downButton_) downButton_ = plainAfterTap(BarButton::make("share", "share", " 分享", 0.5));
  return downButton_;
}
