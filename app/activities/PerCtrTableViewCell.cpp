/*
 * Builds the detail-page header from its layout file and finishes it on its first draw.
 * Registration maps the layout's outlets and tab actions onto the class once; instancePerCtr then
 * loads the layout's first top-level object. The first drawRect adds the background, the poster's
 * dark veil, the join button's outline and the green tab line. After that, setStatus slides the
 * line under the chosen tab through changeState, and setFansTipCount drives the red dot and its
 * lazily made count label.
 */
#include "app/activities/PerCtrTableViewCell.h"

#include <cstdlib>
#include <mutex>

#include "app/base/util/CountText.h"
#include "app/frame/views/AvatarImageView.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINib.h"
#include "platform/ui/UIScreen.h"

namespace {

constexpr CGFloat kLineWidth = 35;
constexpr CGFloat kLineHeight = 2;
constexpr CGFloat kMaskAlpha = 0.3;
constexpr CGFloat kCountSide = 18;
constexpr int kBadgeLimit = 9;

}  // namespace

// The avatar class, used by the "avatar" outlet, is registered first; call_once keeps this class
// to a single registration however often instancePerCtr calls this.
void PerCtrTableViewCell::registerLayoutClass() {
  AvatarImageView::registerLayoutClass();
  static std::once_flag once;
  std::call_once(once, [] {
    LayoutClassRegistry::registerClass<PerCtrTableViewCell>("PerCtrTableViewCell", "UIView")
        .outlet("avatar", &PerCtrTableViewCell::setAvatar)
        .outlet("nameLabel", &PerCtrTableViewCell::setNameLabel)
        .outlet("locationLabel", &PerCtrTableViewCell::setLocationLabel)
        .outlet("profileLabel", &PerCtrTableViewCell::setProfileLabel)
        .outlet("imageCount", &PerCtrTableViewCell::setImageCount)
        .outlet("zavoFanCount", &PerCtrTableViewCell::setZavoFanCount)
        .outlet("timeLabel", &PerCtrTableViewCell::setTimeLabel)
        .outlet("imageButton", &PerCtrTableViewCell::setImageButton)
        .outlet("zavofanButton", &PerCtrTableViewCell::setZavofanButton)
        .outlet("detailButton", &PerCtrTableViewCell::setDetailButton)
        .outlet("joinGameButton", &PerCtrTableViewCell::setJoinGameButton)
        .outlet("bgImageView", &PerCtrTableViewCell::setBgImageView)
        .outlet("redDot", &PerCtrTableViewCell::setRedDot)
        .action("selectImage:", [](PerCtrTableViewCell& cell, UIControl&) { cell.selectImage(); })
        .action("selectZavofan:", [](PerCtrTableViewCell& cell, UIControl&) { cell.selectZavofan(); })
        .action("selectDetail:", [](PerCtrTableViewCell& cell, UIControl&) { cell.selectDetail(); });
  });
}

// Gives null if the layout's first top-level object is not a PerCtrTableViewCell.
std::shared_ptr<PerCtrTableViewCell> PerCtrTableViewCell::instancePerCtr() {
  registerLayoutClass();
  return std::dynamic_pointer_cast<PerCtrTableViewCell>(
      UINib::nibWithNibName_bundle(kLayoutName)->instantiateFirstTopLevelObject(nullptr));
}

PerCtrTableViewCell::PerCtrTableViewCell(const CGRect& frame) : UIView(frame) {}

void PerCtrTableViewCell::awakeFromNib() {
  UIView::awakeFromNib();
  // The badge starts hidden ("0").
  if (redDot_) redDot_->setHidden(true);
}

void PerCtrTableViewCell::drawRect(const CGRect& rect) {
  UIView::drawRect(rect);
  // The setup below runs once: line_ is null only before the first draw, so later redraws do
  // nothing beyond the base draw.
  if (line_) return;
  setBackgroundColor(UIColor::rgb255(239, 239, 244));
  setOpaque(true);
  line_ = UIView::initWithFrame(CGRectMake(0, 0, kLineWidth, kLineHeight));
  line_->setBackgroundColor(UIColor::rgb255(153, 199, 51));
  // Placed kLineDrop (16) points below the works button's centre; changeState then animates it to
  // the selected tab's x.
  if (const auto works = imageButton()) line_->setCenter(CGPointMake(works->center().x, works->center().y + kLineDrop));
  changeState();
  addSubview(line_);
  setFansTipCount("0");
  if (bgImageView_) {
    bgImageView_->setContentMode(UIViewContentMode::ScaleAspectFill);
    bgImageView_->setClipsToBounds(true);
    // The veil is as wide as the screen and as tall as the poster view, black at alpha 0.3.
    maskView_ = UIView::initWithFrame(
        CGRectMake(0, 0, UIScreen::mainScreen().bounds().size.width, bgImageView_->frame().size.height));
    maskView_->setBackgroundColor(UIColor::blackColor());
    maskView_->setAlpha(kMaskAlpha);
    bgImageView_->addSubview(maskView_);
  }
  if (const auto join = joinGameButton()) {
    join->layer()->setBorderWidth(1);
    join->layer()->setBorderColor(UIColor::lightGrayColor());
    join->setTintColor(UIColor::clearColor());
    join->layer()->setCornerRadius(4);
  }
}

void PerCtrTableViewCell::setStatus(NSInteger status) {
  status_ = status;
  changeState();
}

void PerCtrTableViewCell::selectImage() { setStatus(0); }

void PerCtrTableViewCell::selectZavofan() { setStatus(1); }

// The line's x comes from the selected tab's button. For example, status 1 with the participants
// button centred at x 200 animates the line to (200, works centre y + 16) over 0.2 seconds. Any
// other status, or a missing button, sends it to x 0, and without the works button y stays where
// it is. Before the first draw creates the line, this does nothing.
void PerCtrTableViewCell::changeState() {
  if (!line_) return;
  const auto works = imageButton();
  const auto people = zavofanButton();
  CGFloat x = 0;
  if (status_ == 1 && people) x = people->center().x;
  if (status_ == 0 && works) x = works->center().x;
  const CGFloat y = works ? works->center().y + kLineDrop : line_->center().y;
  // The animation block captures its own copy of the line pointer rather than this.
  const auto line = line_;
  UIView::animateWithDuration_animations(kLineMoveDuration, [line, x, y] { line->setCenter(CGPointMake(x, y)); });
}

// Created on first use as an 18-point square with white, centred, 12-point text; this method never
// adds it to a view.
std::shared_ptr<UILabel> PerCtrTableViewCell::countLabel() {
  if (!countLabel_) {
    countLabel_ = UILabel::initWithFrame(CGRectMake(0, 0, kCountSide, kCountSide));
    countLabel_->setTextColor(UIColor::whiteColor());
    countLabel_->setTextAlignment(NSTextAlignment::Center);
    countLabel_->setFont(UIFont::systemFontOfSize(12));
    countLabel_->setBackgroundColor(UIColor::clearColor());
  }
  return countLabel_;
}

// The dot's visibility and the label's text both follow the same string; the label's text is built
// with kBadgeLimit (9) as the limit.
void PerCtrTableViewCell::setFansTipCount(const std::string& count) {
  fansTipCount_ = count;
  if (redDot_) redDot_->setHidden(CountText::isEmpty(count));
  countLabel()->setText(CountText::badge(count, kBadgeLimit));
}
