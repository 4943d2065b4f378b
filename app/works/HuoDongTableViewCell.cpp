/*
 * Builds a banner cell's views once, in commit, and leaves their contents to the owner; the two
 * setters only write text into the labels.
 */
#include "app/works/HuoDongTableViewCell.h"

#include "platform/ui/NSAttributedString.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

namespace {

std::shared_ptr<UIImageView> badge(CGFloat x) {
  auto view = UIImageView::initWithFrame(CGRectMake(x, 0, 18, 36));
  view->setContentMode(UIViewContentMode::ScaleAspectFill);
  return view;
}

}  // namespace

std::shared_ptr<HuoDongTableViewCell> HuoDongTableViewCell::initWithStyle_reuseIdentifier(
    UITableViewCellStyle style, const std::string& reuseIdentifier) {
  auto cell = std::make_shared<HuoDongTableViewCell>(style, reuseIdentifier);
  cell->commit();
  const auto content = cell->contentView();
  // The order sets stacking: the poster first, then the 0.3-alpha black veil over it, then the
  // labels and badges above the veil.
  content->addSubview(cell->BGimageView_);
  content->addSubview(cell->maskView_);
  content->addSubview(cell->timeTitle_);
  content->addSubview(cell->nameTitle_);
  content->addSubview(cell->hotImageView_);
  content->addSubview(cell->hdImageView_);
  return cell;
}

void HuoDongTableViewCell::commit() {
  setClipsToBounds(true);
  // Frames come from the screen width, not the cell's, with the poster half as tall: a 375-point
  // screen gives 375 × 187.5.
  const CGFloat width = UIScreen::mainScreen().bounds().size.width;
  BGimageView_ = UIImageView::initWithFrame(CGRectMake(0, 0, width, width / 2));
  BGimageView_->setContentMode(UIViewContentMode::ScaleAspectFill);

  maskView_ = UIView::initWithFrame(CGRectMake(0, 0, width, width / 2));
  maskView_->setBackgroundColor(UIColor::blackColor());
  maskView_->setAlpha(0.3);

  timeTitle_ = UILabel::initWithFrame(CGRectMake(10, 200, 250, 20));
  timeTitle_->setTextColor(UIColor::whiteColor());
  timeTitle_->setFont(UIFont::systemFontOfSize(11));
  timeTitle_->setTextAlignment(NSTextAlignment::Left);
  timeTitle_->setBackgroundColor(UIColor::clearColor());
  // Alpha 0 keeps this label invisible until its alpha is raised.
  timeTitle_->setAlpha(0);

  nameTitle_ = UILabel::initWithFrame(CGRectMake(10, 50, width - 20, 80));
  nameTitle_->setTextColor(UIColor::whiteColor());
  nameTitle_->setFont(UIFont::systemFontOfSize(17));
  nameTitle_->setTextAlignment(NSTextAlignment::Center);
  nameTitle_->setNumberOfLines(0);
  nameTitle_->setBackgroundColor(UIColor::clearColor());

  // Two 18 × 36 badges at x 15 and 37, leaving 4 points between them.
  hotImageView_ = badge(15);
  hdImageView_ = badge(37);
}

void HuoDongTableViewCell::setNameLabel(const std::string& text) { nameTitle_->setAttributedText(NSAttributedString(text)); }

void HuoDongTableViewCell::setDescLabel(const std::string& text) {
  if (text.empty()) return;
  timeTitle_->setAttributedText(NSAttributedString(text));
  const CGRect frame = timeTitle_->frame();
  // Keeps the label's y but moves it to x 10 and resizes it to 200 × 30.
  timeTitle_->setFrame(CGRectMake(10, frame.origin.y, 200, 30));
}
