#include "app/frame/views/LikeLIstTableViewCell.h"

#include <algorithm>

#include "app/frame/views/AllLikeCollectionViewCell.h"
#include "app/frame/views/CellMeasure.h"
#include "app/frame/views/LikeListCollectionViewCell.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UICollectionViewFlowLayout.h"
#include "platform/ui/UINib.h"

namespace {

// An avatar and the gap after it: the strip's rows are this tall, and
// (W - 10) / 38 items fit a row of its width.
constexpr CGFloat kAvatarPitch = 38;
constexpr CGFloat kAvatarSide = 30;
constexpr CGFloat kAvatarSpacing = 8;
constexpr CGFloat kLineSpacing = 3;

}  // namespace

std::shared_ptr<LikeLIstTableViewCell> LikeLIstTableViewCell::initWithStyle_reuseIdentifier(
    UITableViewCellStyle style, const std::string& reuseIdentifier) {
  auto cell = std::make_shared<LikeLIstTableViewCell>(style, reuseIdentifier);
  cell->contentView()->addSubview(cell->collectionView());
  return cell;
}

CGSize LikeLIstTableViewCell::getCollectionViewSizeWithImageCount(NSInteger count) {
  const CGFloat width = CellMeasure::mainScreenWidth();
  const auto perRow = std::max<NSInteger>(1, static_cast<NSInteger>((width - 10) / kAvatarPitch));
  // As many rows as the items take, so the closing count item always shows.
  const NSInteger rows = std::max<NSInteger>(1, (count + perRow - 1) / perRow);
  return CGSizeMake(width - 5, static_cast<CGFloat>(rows) * kAvatarPitch);
}

void LikeLIstTableViewCell::setCollectionViewFrameWithImageCount(NSUInteger count) {
  const CGSize size = getCollectionViewSizeWithImageCount(static_cast<NSInteger>(count));
  const auto strip = collectionView();
  strip->setFrame(CGRectMake(10, 0, size.width - 10, size.height));
  strip->setTranslatesAutoresizingMaskIntoConstraints(true);
}

std::shared_ptr<UICollectionView> LikeLIstTableViewCell::collectionView() {
  if (!collectionView_) {
    const CGRect frame = CGRectMake(10, 0, CellMeasure::mainScreenWidth() - 5, contentView()->frame().size.height);
    // The strip lays its items out itself, so that every owner's strip
    // holds as many a row as its height was worked out for.
    const auto layout = UICollectionViewFlowLayout::init();
    layout->setItemSize(CGSizeMake(kAvatarSide, kAvatarSide));
    layout->setMinimumInteritemSpacing(kAvatarSpacing);
    layout->setMinimumLineSpacing(kLineSpacing);
    collectionView_ = UICollectionView::initWithFrame_collectionViewLayout(frame, layout);
    collectionView_->setScrollEnabled(false);
    collectionView_->setBackgroundColor(UIColor::whiteColor());
    collectionView_->registerClass_forCellWithReuseIdentifier<LikeListCollectionViewCell>(kAvatarCellIdentifier);
    collectionView_->registerNib_forCellWithReuseIdentifier(
        UINib::nibWithNibName_bundle(AllLikeCollectionViewCell::kNibName), kCountCellIdentifier);
  }
  return collectionView_;
}
