/*
 * Builds the avatar row. The factory runs setUp, which makes the subviews through their lazy
 * accessors, adds six of them to the content view and hides the income label. Each accessor builds
 * its view once, with a fixed frame and placeholder text or image, and returns that same object
 * afterwards. The setters only swap the stored pointer and leave the view hierarchy as it is. Only
 * setIsClockImageHidden moves views after creation, by laying out the time line again through
 * placeTimeLine.
 */
#include "app/frame/views/UITableViewCellWithAvatar.h"

#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/CellMeasure.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/ZavoColors.h"
#include "platform/image/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {

// Top, width and height shared by the time and income labels, so the accessors and placeTimeLine
// give the same time line.
constexpr CGFloat kTimeTop = 35;
constexpr CGFloat kTimeWidth = 138;
constexpr CGFloat kLineHeight = 21;

}  // namespace

std::shared_ptr<UITableViewCellWithAvatar> UITableViewCellWithAvatar::initWithStyle_reuseIdentifier(
    UITableViewCellStyle style, const std::string& reuseIdentifier) {
  auto cell = std::make_shared<UITableViewCellWithAvatar>(style, reuseIdentifier);
  cell->setUp();
  return cell;
}

void UITableViewCellWithAvatar::setUp() {
  setSelectionStyle(UITableViewCellSelectionStyle::None);
  setBackgroundColor(ZavoColors::barBackground());
  const auto content = contentView();
  content->addSubview(avatar());
  content->addSubview(nickNameLabel());
  content->addSubview(timeLabel());
  content->addSubview(incomeLabel());
  content->addSubview(clockImageView());
  content->addSubview(reUploadButton());
  // The income label starts hidden; an owner that wants it calls setHideIncomeLabel(false).
  setHideIncomeLabel(true);
}

void UITableViewCellWithAvatar::setIsClockImageHidden(bool hidden) {
  isClockImageHidden_ = hidden;
  clockImageView()->setHidden(hidden);
  placeTimeLine();
}

void UITableViewCellWithAvatar::placeTimeLine() {
  const auto time = timeLabel();
  // With the clock shown, the time starts at 83, right of the 12-point clock at 66; with the clock
  // hidden, it takes the clock's x of 66. The income label starts where the time ends, at 83 + 138
  // = 221 or 66 + 138 = 204. It stretches to 8 points short of the main screen's right edge, e.g.
  // 320 - 221 - 8 = 91 wide.
  time->setFrame(CGRectMake(isClockImageHidden_ ? 66 : 83, kTimeTop, kTimeWidth, kLineHeight));
  const CGFloat timeRight = CGRectGetMaxX(time->frame());
  incomeLabel()->setFrame(CGRectMake(isClockImageHidden_ ? 204 : 221, kTimeTop,
                                     CellMeasure::mainScreenWidth() - timeRight - 8, kLineHeight));
}

void UITableViewCellWithAvatar::setHideIncomeLabel(bool hide) {
  hideIncomeLabel_ = hide;
  // Only the flag and the visibility change; the frame stays where the accessor or placeTimeLine
  // left it.
  incomeLabel()->setHidden(hide);
}

std::shared_ptr<AvatarImageView> UITableViewCellWithAvatar::avatar() {
  if (!avatar_) {
    avatar_ = AvatarImageView::initWithFrame(CGRectMake(8, 8, 50, 50));
    avatar_->setImage(UIImage::imageNamed("logo"));
    // Interaction is on so touches reach the avatar view; the cell itself attaches no action to
    // it.
    avatar_->setUserInteractionEnabled(true);
  }
  return avatar_;
}

std::shared_ptr<UILabel> UITableViewCellWithAvatar::nickNameLabel() {
  if (!nickNameLabel_) {
    nickNameLabel_ = UILabel::initWithFrame(CGRectMake(66, 13, 246, kLineHeight));
    nickNameLabel_->setFont(UIFont::systemFontOfSize(16));
    // What an unset name shows until the owner fills it.
    nickNameLabel_->setText("(null)");
  }
  return nickNameLabel_;
}

std::shared_ptr<UILabel> UITableViewCellWithAvatar::timeLabel() {
  if (!timeLabel_) {
    timeLabel_ = UILabel::initWithFrame(CGRectMake(83, kTimeTop, kTimeWidth, kLineHeight));
    timeLabel_->setFont(UIFont::systemFontOfSize(13));
    timeLabel_->setTextColor(UIColor::lightGrayColor());
    timeLabel_->setTextAlignment(NSTextAlignment::Left);
    timeLabel_->setText("0分钟前");
  }
  return timeLabel_;
}

std::shared_ptr<UILabel> UITableViewCellWithAvatar::incomeLabel() {
  if (!incomeLabel_) {
    // Calling timeLabel first creates the time label if needed. Its starting x of 83 puts its
    // right edge at 221, which matches the x used here, the clock-shown layout.
    const CGFloat timeRight = CGRectGetMaxX(timeLabel()->frame());
    incomeLabel_ =
        UILabel::initWithFrame(CGRectMake(221, kTimeTop, CellMeasure::mainScreenWidth() - timeRight - 8, kLineHeight));
    incomeLabel_->setFont(UIFont::systemFontOfSize(13));
    incomeLabel_->setTextColor(UIColor::lightGrayColor());
    incomeLabel_->setTextAlignment(NSTextAlignment::Right);
    incomeLabel_->setText("本组收益：0000.00Zavo币");
  }
  return incomeLabel_;
}

std::shared_ptr<UIImageView> UITableViewCellWithAvatar::clockImageView() {
  if (!clockImageView_) {
    clockImageView_ = UIImageView::initWithFrame(CGRectMake(66, 40, 12, 12));
    clockImageView_->setImage(UIImage::imageNamed("clock.png"));
  }
  return clockImageView_;
}

std::shared_ptr<UIButton> UITableViewCellWithAvatar::reUploadButton() {
  if (!reUploadButton_) {
    // Red-bordered and hidden at creation; nothing in the cell shows it or gives it an action.
    reUploadButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    reUploadButton_->setFrame(CGRectMake(200, 36, 55, 20));
    reUploadButton_->setTitle_forState("重发", UIControlStateNormal);
    reUploadButton_->setTitleColor_forState(UIColor::redColor(), UIControlStateNormal);
    reUploadButton_->titleLabel()->setFont(UIFont::systemFontOfSize(13));
    reUploadButton_->layer()->setBorderWidth(1);
    reUploadButton_->layer()->setBorderColor(UIColor::redColor());
    reUploadButton_->setHidden(true);
  }
  return reUploadButton_;
}

std::shared_ptr<UIButton> UITableViewCellWithAvatar::deleteItemButton() {
  if (!deleteItemButton_) {
    deleteItemButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    // Hidden at creation, so an owner that adds it to the content view must also unhide it.
    deleteItemButton_->setFrame(CGRectMake(265, 33, 25, 25));
    deleteItemButton_->setTitle_forState("删除", UIControlStateNormal);
    deleteItemButton_->titleLabel()->setFont(UIFont::systemFontOfSize(11));
    deleteItemButton_->setTintColor(UIColor::redColor());
    deleteItemButton_->setBackgroundColor(UIColor::redColor());
    deleteItemButton_->setHidden(true);
  }
  return deleteItemButton_;
}
