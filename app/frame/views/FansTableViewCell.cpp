/*
 * Sets up a follow-list row loaded from its layout file. registerLayoutClass maps the file's
 * outlet names to the cell's setters, once. awakeFromNib then puts the lazily made follow button
 * in the accessory slot, turns off row selection, sets the bar colour, and gives the avatar a
 * placeholder picture and tap handling.
 */
#include "app/frame/views/FansTableViewCell.h"

#include <mutex>

#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/ZavoColors.h"
#include "platform/image/UIImage.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UILabel.h"

std::shared_ptr<DigButton> FansTableViewCell::fansButton() {
  if (!fansButton_) {
    // Starts with stock pictures; owners replace them for each row.
    fansButton_ = DigButton::initWithFrame(CGRectMake(0, 0, 30, 30));
    fansButton_->setImage_forState(UIImage::imageNamed("eachfans"), UIControlStateNormal);
    fansButton_->setImage_forState(UIImage::imageNamed("fans"), UIControlStateSelected);
  }
  return fansButton_;
}

void FansTableViewCell::awakeFromNib() {
  UITableViewCell::awakeFromNib();
  // Calling fansButton() here makes the button, so every cell loaded from the layout file has it
  // as its accessory.
  setAccessoryView(fansButton());
  setSelectionStyle(UITableViewCellSelectionStyle::None);
  setBackgroundColor(ZavoColors::barBackground());
  // The avatar opens the person it shows on every list of these rows.
  if (const auto picture = avatar()) {
    // Shows "logo" until the owner loads the person's picture.
    picture->setImage(UIImage::imageNamed("logo"));
    picture->setUserInteractionEnabled(true);
  }
}

void FansTableViewCell::registerLayoutClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The outlets are stored as weak pointers, so each getter returns null once its view is gone.
    LayoutClassRegistry::registerClass<FansTableViewCell>("FansTableViewCell", "UITableViewCell")
        .outlet("nameLabel", &FansTableViewCell::setNameLabel)
        .outlet("profileLabel", &FansTableViewCell::setProfileLabel)
        .outlet("avatar", &FansTableViewCell::setAvatar);
  });
}
