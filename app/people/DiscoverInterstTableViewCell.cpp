#include "app/people/DiscoverInterstTableViewCell.h"

#include <mutex>

#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/DigButton.h"
#include "platform/image/UIImage.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UILabel.h"

namespace {

bool validNumber(int number) { return number >= 1 && number <= DiscoverInterstTableViewCell::kAvatarCount; }

}  // namespace

std::shared_ptr<AvatarImageView> DiscoverInterstTableViewCell::avatarView(int number) const {
  return validNumber(number) ? avatarViews_[number - 1].lock() : nullptr;
}

void DiscoverInterstTableViewCell::setAvatarView(int number, const std::shared_ptr<AvatarImageView>& view) {
  if (validNumber(number)) avatarViews_[number - 1] = view;
}

std::shared_ptr<UILabel> DiscoverInterstTableViewCell::nameLabel(int number) const {
  return validNumber(number) ? nameLabels_[number - 1].lock() : nullptr;
}

void DiscoverInterstTableViewCell::setNameLabel(int number, const std::shared_ptr<UILabel>& label) {
  if (validNumber(number)) nameLabels_[number - 1] = label;
}

void DiscoverInterstTableViewCell::setFrame(const CGRect& frame) {
  UIView::setFrame(CGRectMake(frame.origin.x + kSideInset, frame.origin.y, frame.size.width - 2 * kSideInset,
                              frame.size.height));
}

void DiscoverInterstTableViewCell::layoutSubviews() {
  if (const auto table = superview()) {
    const CGRect placed = frame();
    if (placed.origin.x == 0 && placed.size.width == table->bounds().size.width) setFrame(placed);
  }
  UITableViewCell::layoutSubviews();
}

void DiscoverInterstTableViewCell::awakeFromNib() {
  UITableViewCell::awakeFromNib();
  layer()->setBorderWidth(1);
  layer()->setBorderColor(UIColor::colorWithRed_green_blue_alpha(0.8, 0.8, 0.8, 1));
  if (const auto button = followButton()) {
    button->setImageNormal(UIImage::imageNamed("greenAdd"));
    button->setImageSelected(UIImage::imageNamed("blueAdded"));
  }
  setSelectionStyle(UITableViewCellSelectionStyle::None);
}

void DiscoverInterstTableViewCell::registerLayoutClass() {
  AvatarImageView::registerLayoutClass();
  DigButton::registerLayoutClass();
  static std::once_flag once;
  std::call_once(once, [] {
    auto entry = LayoutClassRegistry::registerClass<DiscoverInterstTableViewCell>("DiscoverInterstTableViewCell",
                                                                                    "UITableViewCell");
    entry.outlet("titleLabel", &DiscoverInterstTableViewCell::setTitleLabel)
        .outlet("followButton", &DiscoverInterstTableViewCell::setFollowButton);
    for (int number = 1; number <= kAvatarCount; ++number) {
      const std::string suffix = std::to_string(number);
      entry.outlet<AvatarImageView>("avatarView" + suffix,
                                    [number](DiscoverInterstTableViewCell& cell,
                                             const std::shared_ptr<AvatarImageView>& view) {
                                      cell.setAvatarView(number, view);
                                    });
      entry.outlet<UILabel>("nameLabel" + suffix,
                            [number](DiscoverInterstTableViewCell& cell, const std::shared_ptr<UILabel>& label) {
                              cell.setNameLabel(number, label);
                            });
    }
  });
}
