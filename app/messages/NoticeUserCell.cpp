/*
 * Builds the header row of a notice: avatar, nickname and time, plus a reply button and a report
 * toggle that exist only once asked for. The factory runs setUp after construction, and setUp
 * fills the labels with placeholder text until the owner sets them. Each button is made and placed
 * on its first access, from the sizes known then, and is never moved afterwards. Later calls to
 * that accessor return the same button.
 */
#include "app/messages/NoticeUserCell.h"

#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/ZavoColors.h"
#include "platform/image/UIImage.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

namespace {

constexpr CGFloat kAvatarSide = 50;
constexpr CGFloat kReplyCornerRadius = 3;

CGFloat screenWidth() { return UIScreen::mainScreen().bounds().size.width; }

}  // namespace

std::shared_ptr<NoticeUserCell> NoticeUserCell::initWithStyle_reuseIdentifier(UITableViewCellStyle style,
                                                                              const std::string& reuseIdentifier) {
  auto cell = std::make_shared<NoticeUserCell>(style, reuseIdentifier);
  cell->setUp();
  return cell;
}

void NoticeUserCell::setUp() {
  // Tapping the row gives no highlight, yet the avatar still gets its taps because user
  // interaction is turned on for it below.
  setSelectionStyle(UITableViewCellSelectionStyle::None);
  setBackgroundColor(ZavoColors::barBackground());
  avatar_ = AvatarImageView::initWithFrame(CGRectMake(kMargin, kMargin, kAvatarSide, kAvatarSide));
  // The bundled logo is the starting image.
  avatar_->setImage(UIImage::imageNamed("logo"));
  avatar_->setUserInteractionEnabled(true);
  // Fixed frames that ignore the screen width: the nickname starts at x 66 and is 246 points wide,
  // the time sits under it from y 35.
  nickNameLabel_ = UILabel::initWithFrame(CGRectMake(66, 13, 246, 21));
  nickNameLabel_->setFont(UIFont::systemFontOfSize(16));
  nickNameLabel_->setText("(null)");
  timeLabel_ = UILabel::initWithFrame(CGRectMake(66, 35, 138, 21));
  timeLabel_->setFont(UIFont::systemFontOfSize(13));
  timeLabel_->setTextColor(UIColor::lightGrayColor());
  timeLabel_->setText("0分钟前");
  const auto content = contentView();
  content->addSubview(avatar_);
  content->addSubview(nickNameLabel_);
  content->addSubview(timeLabel_);
}

const std::shared_ptr<UIButton>& NoticeUserCell::replyButton() {
  if (!replyButton_) {
    replyButton_ = UIButton::buttonWithType(UIButtonType::System);
    // The right edge comes from the screen width, but the top is half the cell's height at first
    // access; if the cell is not yet laid out then, the button keeps that early position.
    replyButton_->setFrame(CGRectMake(screenWidth() - kMargin - kReplyButtonSize.width, bounds().size.height / 2,
                                      kReplyButtonSize.width, kReplyButtonSize.height));
    replyButton_->setTitle_forState("回复", UIControlStateNormal);
    replyButton_->setTitleColor_forState(UIColor::lightGrayColor(), UIControlStateNormal);
    replyButton_->layer()->setBorderWidth(1);
    replyButton_->layer()->setCornerRadius(kReplyCornerRadius);
    replyButton_->layer()->setBorderColor(UIColor::lightGrayColor());
    contentView()->addSubview(replyButton_);
  }
  return replyButton_;
}

const std::shared_ptr<DigButton>& NoticeUserCell::AccusationButton() {
  if (!accusationButton_) {
    const CGSize size = bounds().size;
    // Unlike the reply button, the right edge here follows the cell's own width, read at first
    // access, which can differ from the screen width.
    accusationButton_ = DigButton::initWithFrame(CGRectMake(size.width - kMargin - kAccusationButtonSize.width,
                                                            size.height / 2, kAccusationButtonSize.width,
                                                            kAccusationButtonSize.height));
    // No border, unlike the reply button; the leading space in each title keeps the text off the
    // flag image.
    accusationButton_->layer()->setBorderWidth(0);
    const auto flag = UIImage::imageNamed("accusation");
    accusationButton_->setImage_forState(flag, UIControlStateNormal);
    accusationButton_->setImage_forState(flag, UIControlStateSelected);
    accusationButton_->setTitle_forState(" 举报", UIControlStateNormal);
    accusationButton_->setTitle_forState(" 已举报", UIControlStateSelected);
    accusationButton_->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    accusationButton_->setTitleColor_forState(UIColor::redColor(), UIControlStateNormal);
    accusationButton_->setTitleColor_forState(UIColor::redColor(), UIControlStateSelected);
    // Pressed state uses a darker red than normal and selected.
    accusationButton_->setTitleColor_forState(UIColor::rgb255(118, 22, 24), UIControlStateHighlighted);
    contentView()->addSubview(accusationButton_);
  }
  return accusationButton_;
}
