/*
 * Builds a text row whose content label takes the height of its measured text, with an activity
 * box and tag icon stacked under it. The factory runs setUp, which makes the three subviews
 * through their lazy accessors and adds them to the content view. Each accessor creates its view
 * on the first call with a placeholder frame. setTextForContent sizes the content label, and
 * setTextForActivity then places the box and icon from that label's bottom edge. Text is measured
 * through CellMeasure at 15 points.
 */
#include "app/frame/views/UITableViewCellWithAdjustableHeightLabel.h"

#include "app/base/util/Additions.h"
#include "app/frame/views/CellMeasure.h"
#include "app/frame/views/LinkSelectionHandler.h"
#include "app/frame/views/ZavoActivityLabel.h"
#include "app/frame/views/ZavoAtLabel.h"
#include "app/frame/views/ZavoColors.h"
#include "platform/image/UIImage.h"
#include "platform/ui/UIImageView.h"

namespace {

// Placeholder height for newly made labels; setTextForContent and setTextForActivity replace it
// with the measured height.
constexpr CGFloat kCreatedLabelHeight = 400;

// Background of the activity box, applied again on each setTextForActivity call.
UIColor activityBoxColor() { return UIColor::rgb255(145, 171, 203); }

}  // namespace

std::shared_ptr<UITableViewCellWithAdjustableHeightLabel>
UITableViewCellWithAdjustableHeightLabel::initWithStyle_reuseIdentifier(UITableViewCellStyle style,
                                                                         const std::string& reuseIdentifier) {
  auto cell = std::make_shared<UITableViewCellWithAdjustableHeightLabel>(style, reuseIdentifier);
  cell->setUp();
  return cell;
}

void UITableViewCellWithAdjustableHeightLabel::setUp() {
  const auto content = contentView();
  content->layer()->setBorderColor(UIColor::clearColor());
  content->layer()->setBorderWidth(0);
  content->setBackgroundColor(UIColor::clearColor());
  content->addSubview(contentLabel());
  content->addSubview(activityLabel());
  content->addSubview(activityImage());
  setBackgroundColor(UIColor::whiteColor());
  linkColor_ = ZavoColors::link();
}

CGSize UITableViewCellWithAdjustableHeightLabel::getContentLabelSizeWithText(const std::string& text) {
  return getContentLabelSizeWithText_fontSize_indentation(text, kFontSize, kIndentation);
}

CGSize UITableViewCellWithAdjustableHeightLabel::getContentLabelSizeWithText_fontSize_indentation(
    const std::string& text, CGFloat fontSize, CGFloat indentation) {
  // Text that Additions::isEmpty rejects is swapped for an empty string before it is measured. For
  // width, a 320-point main screen with indentation 8 wraps the text at 320 - 16 = 304.
  const std::string measured = Additions::isEmpty(text) ? std::string() : text;
  return CellMeasure::textSize(measured, fontSize, indentation, CellMeasure::mainScreenWidth() - 2 * indentation);
}

void UITableViewCellWithAdjustableHeightLabel::setTextForContent(const std::string& text) {
  textForContent_ = text;
  const auto label = contentLabel();
  label->setText(text);
  const CGSize size = getContentLabelSizeWithText(text);
  // A forwarded text gets a fixed inset of 12 on both sides. Otherwise the label keeps its origin
  // (8, 8 as created) and takes the measured width, so a short line narrows the label.
  if (isForward_) {
    label->setFrame(CGRectMake(12, 8, CellMeasure::keyWindowWidth() - 24, size.height));
  } else {
    const CGRect frame = label->frame();
    label->setFrame(CGRectMake(frame.origin.x, frame.origin.y, size.width, size.height));
  }
}

void UITableViewCellWithAdjustableHeightLabel::setTextForActivity(const std::string& text) {
  textForActivity_ = text;
  const auto label = activityLabel();
  label->setText(text);
  label->layer()->setCornerRadius(5);
  // Measured at the content's 15 points although the box shows 14.
  const CGSize size = getContentLabelSizeWithText(text);
  // Example: a content label at y 8 with height 40 puts the box at 48 + 10 = 58 and the icon at
  // 65. The extra 10 in height pads the text inside the box.
  label->setFrame(CGRectMake(34, CGRectGetMaxY(contentLabel()->frame()) + 10, size.width, size.height + 10));
  activityImage()->setFrame(CGRectMake(10, label->frame().origin.y + 7, 15, 15));
  label->setBackgroundColor(activityBoxColor());
}

std::shared_ptr<ZavoAtLabel> UITableViewCellWithAdjustableHeightLabel::contentLabel() {
  if (!contentLabel_) {
    contentLabel_ = ZavoAtLabel::initWithFrame(
        CGRectMake(kIndentation, 8, CellMeasure::keyWindowWidth() - 2 * kIndentation, kCreatedLabelHeight));
    contentLabel_->setFont(UIFont::systemFontOfSize(kFontSize));
    contentLabel_->setTextColor(UIColor::blackColor());
    contentLabel_->setNumberOfLines(0);
    contentLabel_->setLineBreakMode(NSLineBreakMode::ByWordWrapping);
    // Its @names and #tags# are links wherever the row shows (works, comments,
    // notices); an owner with a behaviour of its own sets it after this.
    contentLabel_->setSelectionHandler(linkSelectionHandler);
  }
  return contentLabel_;
}

std::shared_ptr<ZavoActivityLabel> UITableViewCellWithAdjustableHeightLabel::activityLabel() {
  if (!activityLabel_) {
    // Reading contentLabel's frame creates that label if needed. Before any text is set its frame
    // ends at 8 + 400, so the box starts at y 418 until setTextForActivity moves it.
    const CGFloat top = CGRectGetMaxY(contentLabel()->frame()) + 10;
    activityLabel_ = ZavoActivityLabel::initWithFrame(
        CGRectMake(34, top, CellMeasure::keyWindowWidth() - 2 * kIndentation, kCreatedLabelHeight));
    activityLabel_->setFont(UIFont::systemFontOfSize(14));
    activityLabel_->setNumberOfLines(0);
    activityLabel_->setLineBreakMode(NSLineBreakMode::ByWordWrapping);
    activityLabel_->setHidden(false);
  }
  return activityLabel_;
}

std::shared_ptr<UIImageView> UITableViewCellWithAdjustableHeightLabel::activityImage() {
  if (!activityImage_) {
    activityImage_ = UIImageView::initWithFrame(CGRectZero);
    activityImage_->setImage(UIImage::imageNamed("tag"));
  }
  return activityImage_;
}
