/*
 * Styles the like-count label of the bubble that closes a likers strip once a layout file has
 * built the cell, and registers the class so that layout files can connect its `lab` outlet.
 */
#include "app/frame/views/AllLikeCollectionViewCell.h"

#include <mutex>

#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UILabel.h"

void AllLikeCollectionViewCell::awakeFromNib() {
  UICollectionViewCell::awakeFromNib();
  // Without a connected outlet there is nothing to style.
  if (!lab_) return;
  lab_->setClipsToBounds(true);
  lab_->layer()->setCornerRadius(15);
  lab_->setBackgroundColor(UIColor::clearColor());
  lab_->layer()->setBorderColor(UIColor::darkGrayColor());
  lab_->layer()->setBorderWidth(0.5);
}

void AllLikeCollectionViewCell::registerLayoutClass() {
  // call_once makes repeated registration harmless.
  static std::once_flag once;
  std::call_once(once, [] {
    LayoutClassRegistry::registerClass<AllLikeCollectionViewCell>("AllLikeCollectionViewCell", "UICollectionViewCell")
        .outlet("lab", &AllLikeCollectionViewCell::setLab);
  });
}
