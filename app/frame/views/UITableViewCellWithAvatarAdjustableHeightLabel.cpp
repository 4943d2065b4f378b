/*
 * Builds a comment-style row: avatar, nickname, clock and time at the top, then a link-aware text
 * label from y 66 down, plus a hidden activity box with its icon. The factory runs setUp, which
 * creates each subview through its lazy accessor and adds them to the content view, the content
 * label last so it lies above the others. setTextForContent sizes the text label and sets its link
 * handler again. setTextForActivity places the box from the text label's bottom edge. Text is
 * measured at the key window's width, and blank text is measured as it is.
 */
#include "app/frame/views/UITableViewCellWithAvatarAdjustableHeightLabel.h"

#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/CellMeasure.h"
#include "app/frame/views/LinkSelectionHandler.h"
#include "app/frame/views/ZavoActivityLabel.h"
#include "app/frame/views/ZavoAtLabel.h"
#include "app/frame/views/ZavoColors.h"
#include "platform/image/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {

// Placeholder height for newly made labels until a set-text call replaces it with the measured
// height.
constexpr CGFloat kCreatedLabelHeight = 400;

}  // namespace

std::shared_ptr<UITableViewCellWithAvatarAdjustableHeightLabel>
UITableViewCellWithAvatarAdjustableHeightLabel::initWithStyle_reuseIdentifier(UITableViewCellStyle style,
                                                                               const std::string& reuseIdentifier) {
  auto cell = std::make_shared<UITableViewCellWithAvatarAdjustableHeightLabel>(style, reuseIdentifier);
  cell->setUp();
  return cell;
}

void UITableViewCellWithAvatarAdjustableHeightLabel::setUp() {
  setSelectionStyle(UITableViewCellSelectionStyle::None);
  setBackgroundColor(ZavoColors::barBackground());
  const auto content = contentView();
  content->addSubview(avatar());
  content->addSubview(nickNameLabel());
  content->addSubview(timeLabel());
  content->addSubview(clockImageView());
  // activityLabel computes its top from contentLabel's frame, so the content label is built here,
  // before it is added below.
  content->addSubview(activityLabel());
  content->addSubview(activityImage());
  content->addSubview(contentLabel());
}

CGSize UITableViewCellWithAvatarAdjustableHeightLabel::getContentLabelSizeWithText(const std::string& text) {
  return getContentLabelSizeWithText_fontSize_indentation(text, kFontSize, kIndentation);
}

CGSize UITableViewCellWithAvatarAdjustableHeightLabel::getContentLabelSizeWithText_fontSize_indentation(
    const std::string& text, CGFloat fontSize, CGFloat indentation) {
  // Wraps at the key window's width less twice the indentation, e.g. 320 - 16 = 304 on a 320-point
  // window.
  return CellMeasure::textSize(text, fontSize, indentation, CellMeasure::keyWindowWidth() - 2 * indentation);
}

void UITableViewCellWithAvatarAdjustableHeightLabel::setTextForContent(const std::string& text) {
  textForContent_ = text;
  const auto label = contentLabel();
  label->setText(text);
  const CGSize size = getContentLabelSizeWithText(text);
  const CGRect frame = label->frame();
  // Keeps the origin (8, 66 as created) and takes the measured size. With a measured height of 36,
  // the header's row height comes to 66 + 36 + 8 = 110.
  label->setFrame(CGRectMake(frame.origin.x, frame.origin.y, size.width, size.height));
  // Set again on every call, so an owner that wants another handler must set it after the text.
  label->setSelectionHandler(linkSelectionHandler);
}

void UITableViewCellWithAvatarAdjustableHeightLabel::setTextForActivity(const std::string& text) {
  textForActivity_ = text;
  const auto label = activityLabel();
  label->setText(text);
  label->layer()->setCornerRadius(5);
  const CGSize size = getContentLabelSizeWithText(text);
  // Moves the box from its created x of 45 to 28 and puts it 10 points below the text. A text
  // height of 36 gives y 66 + 36 + 10 = 112, and the 9-point-high icon sits at y 119.
  label->setFrame(CGRectMake(28, CGRectGetMaxY(contentLabel()->frame()) + 10, size.width, size.height + 10));
  activityImage()->setFrame(CGRectMake(10, label->frame().origin.y + 7, 13, 9));
  label->setBackgroundColor(UIColor::rgb255(145, 171, 203));
}

std::shared_ptr<AvatarImageView> UITableViewCellWithAvatarAdjustableHeightLabel::avatar() {
  if (!avatar_) {
    avatar_ = AvatarImageView::initWithFrame(CGRectMake(8, 8, 50, 50));
    avatar_->setImage(UIImage::imageNamed("logo"));
    avatar_->setUserInteractionEnabled(true);
  }
  return avatar_;
}

std::shared_ptr<UILabel> UITableViewCellWithAvatarAdjustableHeightLabel::nickNameLabel() {
  if (!nickNameLabel_) {
    nickNameLabel_ = UILabel::initWithFrame(CGRectMake(66, 13, 246, 21));
    nickNameLabel_->setFont(UIFont::systemFontOfSize(16));
    // What an unset name shows until the owner fills it.
    nickNameLabel_->setText("(null)");
  }
  return nickNameLabel_;
}

std::shared_ptr<UILabel> UITableViewCellWithAvatarAdjustableHeightLabel::timeLabel() {
  if (!timeLabel_) {
    timeLabel_ = UILabel::initWithFrame(CGRectMake(83, 35, 229, 21));
    timeLabel_->setFont(UIFont::systemFontOfSize(13));
    timeLabel_->setTextColor(UIColor::lightGrayColor());
    timeLabel_->setText("0分钟前");
  }
  return timeLabel_;
}

std::shared_ptr<UIImageView> UITableViewCellWithAvatarAdjustableHeightLabel::clockImageView() {
  if (!clockImageView_) {
    clockImageView_ = UIImageView::initWithFrame(CGRectMake(66, 40, 12, 12));
    clockImageView_->setImage(UIImage::imageNamed("clock.png"));
  }
  return clockImageView_;
}

std::shared_ptr<ZavoAtLabel> UITableViewCellWithAvatarAdjustableHeightLabel::contentLabel() {
  if (!contentLabel_) {
    contentLabel_ = ZavoAtLabel::initWithFrame(
        CGRectMake(kIndentation, kContentTop, CellMeasure::keyWindowWidth() - 2 * kIndentation, kCreatedLabelHeight));
    contentLabel_->setFont(UIFont::systemFontOfSize(kFontSize));
    contentLabel_->setTextColor(UIColor::blackColor());
    contentLabel_->setNumberOfLines(0);
    contentLabel_->setLineBreakMode(NSLineBreakMode::ByWordWrapping);
  }
  return contentLabel_;
}

std::shared_ptr<ZavoActivityLabel> UITableViewCellWithAvatarAdjustableHeightLabel::activityLabel() {
  if (!activityLabel_) {
    const CGFloat top = CGRectGetMaxY(contentLabel()->frame()) + 10;
    activityLabel_ = ZavoActivityLabel::initWithFrame(
        CGRectMake(45, top, CellMeasure::keyWindowWidth() - 2 * kIndentation, kCreatedLabelHeight));
    activityLabel_->setFont(UIFont::systemFontOfSize(14));
    activityLabel_->setNumberOfLines(0);
    activityLabel_->setLineBreakMode(NSLineBreakMode::ByWordWrapping);
    // Hidden from creation; an owner that shows the box must also show activityImage, which starts
    // hidden as well.
    activityLabel_->setHidden(true);
  }
  return activityLabel_;
}

std::shared_ptr<UIImageView> UITableViewCellWithAvatarAdjustableHeightLabel::activityImage() {
  if (!activityImage_) {
    activityImage_ = UIImageView::initWithFrame(CGRectZero);
    activityImage_->setImage(UIImage::imageNamed("tag"));
    activityImage_->setHidden(true);
  }
  return activityImage_;
}
