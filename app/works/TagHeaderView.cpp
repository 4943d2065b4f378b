/*
 * Drives the tag header that is loaded from its layout file. The registry wires the buttons and
 * labels into weak outlets. Each setter stores an optional text and fills its label, using a
 * fallback text when the value is absent. A green bar, made once on first use, is placed under the
 * works or the people button according to status_. awakeFromNib adds the bar and places it without
 * animation. Later setStatus calls, including those from the two button actions, slide it.
 */
#include "app/works/TagHeaderView.h"

#include <mutex>

#include "app/frame/views/ZavoColors.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

std::shared_ptr<UIView> TagHeaderView::line() {
  // The bar is made once, so every caller of line() shares the same view.
  if (!line_) {
    line_ = std::make_shared<UIView>(CGRectMake(0, 0, kLineWidth, kLineHeight));
    line_->setBackgroundColor(ZavoColors::accentGreen());
  }
  return line_;
}

void TagHeaderView::awakeFromNib() {
  UITableViewHeaderFooterView::awakeFromNib();
  addSubview(line());
  // Placed without animation so the bar starts under the current tab instead of sliding in from
  // the origin.
  moveLine(false);
}

void TagHeaderView::moveLine(bool animated) {
  const auto works = imageButton();
  const auto people = fansButton();
  // The works button's bottom edge sets the bar's height on screen, so without that button the bar
  // stays where it is.
  if (!works) return;
  // Only status 1 with a people button present puts the bar under people. Status 0, any other
  // value, or a missing people button puts it under works.
  const auto under = (status_ == 1 && people) ? people : works;
  // Example: a works frame with y 40 and height 50 has a bottom of 90, so the centre y is 89 and
  // the 2-point bar spans 88 to 90, flush with the button's bottom.
  const CGPoint centre = CGPointMake(CGRectGetMidX(under->frame()), CGRectGetMaxY(works->frame()) - 1);
  const auto bar = line();
  if (!animated) {
    bar->setCenter(centre);
    return;
  }
  // The block captures the bar and the point by value, so the animation still works if line_ is
  // later replaced.
  UIView::animateWithDuration_animations(kSlideDuration, [bar, centre] { bar->setCenter(centre); });
}

void TagHeaderView::setStatus(NSInteger status) {
  // Stored first because moveLine reads status_.
  status_ = status;
  moveLine(true);
}

void TagHeaderView::selectImage(UIControl&) { setStatus(0); }

void TagHeaderView::selectFans(UIControl&) { setStatus(1); }

void TagHeaderView::setKeyWord(std::optional<std::string> keyWord) {
  keyWord_ = std::move(keyWord);
  // The value is stored even when the label outlet is gone; it then shows nothing.
  if (const auto label = keyWordLabel()) label->setText(keyWord_.value_or("#TAG#"));
}

void TagHeaderView::setImageCount(std::optional<std::string> count) {
  imageCount_ = std::move(count);
  if (const auto label = imageCountLabel()) label->setText(imageCount_.value_or("0"));
}

void TagHeaderView::setFansCount(std::optional<std::string> count) {
  fansCount_ = std::move(count);
  if (const auto label = fansCountLabel()) label->setText(fansCount_.value_or("0"));
}

void TagHeaderView::registerLayoutClass() {
  static std::once_flag once;
  // call_once registers the class a single time, even across threads, so repeated calls such as
  // those from the tag page's tableView() are harmless.
  std::call_once(once, [] {
    LayoutClassRegistry::registerClass<TagHeaderView>("TagHeaderView", "UITableViewHeaderFooterView")
        .outlet("imageButton", &TagHeaderView::setImageButton)
        .outlet("fansButton", &TagHeaderView::setFansButton)
        .outlet("imageCountLabel", &TagHeaderView::setImageCountLabel)
        .outlet("fansCountLabel", &TagHeaderView::setFansCountLabel)
        .outlet("keyWordLabel", &TagHeaderView::setKeyWordLabel)
        .action("selectImage:", &TagHeaderView::selectImage)
        .action("selectFans:", &TagHeaderView::selectFans);
  });
}
