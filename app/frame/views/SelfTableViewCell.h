#pragma once
// A work's photo grid, or in avatar mode the strip of its likers' avatars,
// from the layout file "SelfTableViewCell". The owner is the inner
// collection view's data source and delegate: thumbnails dequeue
// ImageCollectionViewCell under "GradientCell", avatars
// LikeListCollectionViewCell under "likeList".
//
//   table->registerNib_forCellReuseIdentifier(UINib::nibWithNibName_bundle("SelfTableViewCell"), "selfCell");
//   cell->collectionView()->setDataSource(self);
//   cell->setIsAvatar(false);
//   cell->setCollectionViewFrameWithImageCount(photos.size());
//   height = SelfTableViewCell::getCollectionViewSizeWithImageCount(photos.size()).height;

#include <memory>

#include "platform/ui/UITableViewCell.h"

class UICollectionView;

class SelfTableViewCell : public UITableViewCell {
 public:
  static constexpr const char* kNibName = "SelfTableViewCell";
  static constexpr const char* kImageCellIdentifier = "GradientCell";
  static constexpr const char* kAvatarCellIdentifier = "likeList";

  // Photos in columns a third of the main screen wide: up to nine fill a
  // fixed square of the width plus 5; more take a row of W / 3 + 2.5 each.
  static CGSize getCollectionViewSizeWithImageCount(NSInteger count);
  // Avatars 48 points apart: up to three rows take 200 points, more 48 a row.
  static CGSize getCollectionViewSizeWithDiggCount(NSInteger count);

  // The grid's frame for that many items, by the mode.
  void setCollectionViewFrameWithImageCount(NSUInteger count);
  bool isAvatar() const { return isAvatar_; }
  void setIsAvatar(bool avatar) { isAvatar_ = avatar; }

  std::shared_ptr<UICollectionView> collectionView() const { return collectionView_.lock(); }
  void setCollectionView(const std::shared_ptr<UICollectionView>& view) { collectionView_ = view; }

  void awakeFromNib() override;
  static void registerLayoutClass();

 private:
  std::weak_ptr<UICollectionView> collectionView_;
  bool isAvatar_ = false;
};
