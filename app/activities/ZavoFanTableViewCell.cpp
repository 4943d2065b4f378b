/*
 * Builds a participant row loaded from a layout file. The registration maps its three outlet names
 * to weak setters. awakeFromNib adds the lazily made avatar, styles the review buttons and
 * installs the follow toggle. showReviewButtons then switches between the organiser's review
 * buttons and the toggle.
 */
#include "app/activities/ZavoFanTableViewCell.h"

#include <mutex>

#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/DigButton.h"
#include "platform/image/UIImage.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

namespace {

constexpr CGFloat kButtonBorder = 1.5;
constexpr CGFloat kButtonCorner = 4;
constexpr CGFloat kFollowSide = 30;

}  // namespace

void ZavoFanTableViewCell::registerLayoutClass() {
  static std::once_flag once;
  // call_once registers the class at most once, however often and from however many threads this
  // is called.
  std::call_once(once, [] {
    LayoutClassRegistry::registerClass<ZavoFanTableViewCell>("ZavoFanTableViewCell", "UITableViewCell")
        .outlet("nameLable", &ZavoFanTableViewCell::setNameLable)
        .outlet("passButton", &ZavoFanTableViewCell::setPassButton)
        .outlet("rejectButton", &ZavoFanTableViewCell::setRejectButton);
  });
}

std::shared_ptr<AvatarImageView> ZavoFanTableViewCell::avatar() {
  // Made once and kept by the row, so later calls return the same view.
  if (!avatar_) {
    avatar_ = AvatarImageView::initWithFrame(CGRectMake(8, 10, 50, 50));
    avatar_->setImage(UIImage::imageNamed("logo"));
    avatar_->setUserInteractionEnabled(true);
  }
  return avatar_;
}

std::shared_ptr<DigButton> ZavoFanTableViewCell::fansButton() {
  if (!fansButton_) {
    fansButton_ = DigButton::initWithFrame(CGRectMake(0, 0, kFollowSide, kFollowSide));
    fansButton_->setImageNormal(UIImage::imageNamed("fans"));
    fansButton_->setImageSelected(UIImage::imageNamed("fansed"));
  }
  return fansButton_;
}

void ZavoFanTableViewCell::awakeFromNib() {
  UITableViewCell::awakeFromNib();
  contentView()->addSubview(avatar());
  // Outlets are weak and may be unset, and a missing button is skipped. A selected button shows a
  // black title.
  const auto style = [](const std::shared_ptr<UIButton>& button, const UIColor& border) {
    if (!button) return;
    button->layer()->setBorderWidth(kButtonBorder);
    button->layer()->setBorderColor(border);
    button->layer()->setCornerRadius(kButtonCorner);
    button->setTintColor(UIColor::clearColor());
    button->setTitleColor_forState(UIColor::blackColor(), UIControlStateSelected);
  };
  style(passButton(), UIColor::rgb255(242, 101, 136, 0.7));
  style(rejectButton(), UIColor::lightGrayColor());
  // The toggle starts as the accessory view; showReviewButtons may remove it.
  setAccessoryView(fansButton());
}

void ZavoFanTableViewCell::showReviewButtons(bool organiser) {
  if (const auto pass = passButton()) pass->setHidden(!organiser);
  if (const auto reject = rejectButton()) reject->setHidden(!organiser);
  fansButton()->setHidden(organiser);
  // For organisers the accessory view is cleared as well as hidden, so the row's width stays with
  // the content view.
  setAccessoryView(organiser ? nullptr : fansButton());
}
