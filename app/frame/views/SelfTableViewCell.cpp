/*
 * Sizes and frames the cell's inner collection view. Its static size functions let the owner work
 * out row heights from an item count, and setCollectionViewFrameWithImageCount applies the same
 * sizes to the grid, choosing avatar or photo sizing by isAvatar_. awakeFromNib fixes the grid in
 * place and registers both item cell classes, and registerLayoutClass binds the layout file's
 * "collectionView" outlet.
 */
#include "app/frame/views/SelfTableViewCell.h"

#include <cmath>
#include <cstdint>
#include <mutex>

#include "app/frame/views/CellMeasure.h"
#include "app/frame/views/ImageCollectionViewCell.h"
#include "app/frame/views/LikeListCollectionViewCell.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UICollectionView.h"

namespace {

constexpr CGFloat kAvatarPitch = 48;

}  // namespace

CGSize SelfTableViewCell::getCollectionViewSizeWithImageCount(NSInteger count) {
  const CGFloat column = CellMeasure::mainScreenWidth() / 3;
  // On a 375-point screen, column is 125 and side is 380.
  const CGFloat side = column * 3 + 5;
  if (count <= 9) return CGSizeMake(side, side);
  // Rows round up: ten photos give (10 + 2) / 3 = 4 rows, so 4 × (125 + 2.5) = 510 high on a
  // 375-point screen.
  const auto rows = static_cast<CGFloat>((count + 2) / 3);
  return CGSizeMake(side, rows * (column + 2.5));
}

CGSize SelfTableViewCell::getCollectionViewSizeWithDiggCount(NSInteger count) {
  const CGFloat width = CellMeasure::mainScreenWidth();
  // On a 375-point screen, 375 / 48 truncates to 7 avatars a row.
  const auto perRow = static_cast<std::int32_t>(width / kAvatarPitch);
  // The perRow check keeps the division below from dividing by zero. With 7 a row, up to 21
  // avatars get 200 points; 22 give (22 + 6) / 7 = 4 rows of 48, which is 192.
  if (count <= 3 * perRow || perRow <= 0) return CGSizeMake(width - 15, 200);
  const auto rows = static_cast<CGFloat>((count + perRow - 1) / perRow);
  return CGSizeMake(width - 15, rows * kAvatarPitch);
}

void SelfTableViewCell::setCollectionViewFrameWithImageCount(NSUInteger count) {
  const auto grid = collectionView();
  if (!grid) return;
  const auto n = static_cast<NSInteger>(count);
  if (isAvatar_) {
    const CGSize size = getCollectionViewSizeWithDiggCount(n);
    grid->setFrame(CGRectMake(10, 5, size.width, size.height));
  } else {
    const CGSize size = getCollectionViewSizeWithImageCount(n);
    grid->setFrame(CGRectMake(0, 0, size.width, size.height));
  }
  // This makes the frame just set take effect instead of being overridden by layout constraints.
  grid->setTranslatesAutoresizingMaskIntoConstraints(true);
}

void SelfTableViewCell::awakeFromNib() {
  UITableViewCell::awakeFromNib();
  const auto grid = collectionView();
  if (!grid) return;
  grid->setScrollEnabled(false);
  grid->setBackgroundColor(UIColor::whiteColor());
  grid->setUserInteractionEnabled(true);
  grid->registerClass_forCellWithReuseIdentifier<ImageCollectionViewCell>(kImageCellIdentifier);
  grid->registerClass_forCellWithReuseIdentifier<LikeListCollectionViewCell>(kAvatarCellIdentifier);
}

void SelfTableViewCell::registerLayoutClass() {
  static std::once_flag once;
  // call_once makes repeated registration do nothing.
  std::call_once(once, [] {
    LayoutClassRegistry::registerClass<SelfTableViewCell>("SelfTableViewCell", "UITableViewCell")
        .outlet("collectionView", &SelfTableViewCell::setCollectionView);
  });
}
