/*
 * Prepares the interest page's person cell after its layout loads and registers the cell's outlets
 * once with the layout registry. awakeFromNib turns the photo strip into a fixed, untouchable view
 * that uses ImageCollectionViewCell under kStripCellIdentifier.
 */
#include "app/people/InteristTableViewCell.h"

#include <mutex>

#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/ImageCollectionViewCell.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UILabel.h"

void InteristTableViewCell::awakeFromNib() {
  UITableViewCell::awakeFromNib();
  // A layout without the collection view outlet leaves the cell as loaded.
  if (!collectionView_) return;
  collectionView_->setScrollEnabled(false);
  // With interaction off, touches on the strip reach the cell instead.
  collectionView_->setUserInteractionEnabled(false);
  collectionView_->setBackgroundColor(UIColor::rgb255(248, 248, 250));
  collectionView_->registerClass_forCellWithReuseIdentifier<ImageCollectionViewCell>(kStripCellIdentifier);
}

void InteristTableViewCell::registerLayoutClass() {
  // The avatar view is registered on every call; the cell's own registration below runs once per
  // process, even across threads, because of call_once.
  AvatarImageView::registerLayoutClass();
  static std::once_flag once;
  std::call_once(once, [] {
    LayoutClassRegistry::registerClass<InteristTableViewCell>("InteristTableViewCell", "UITableViewCell")
        .outlet("avatar", &InteristTableViewCell::setAvatar)
        .outlet("nameLabel", &InteristTableViewCell::setNameLabel)
        .outlet("collectionView", &InteristTableViewCell::setCollectionView);
  });
}
