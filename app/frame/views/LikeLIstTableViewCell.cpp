#include "app/frame/views/LikeLIstTableViewCell.h"

#include "app/frame/views/AllLikeCollectionViewCell.h"
#include "app/frame/views/CellMeasure.h"
#include "app/frame/views/LikeListCollectionViewCell.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UICollectionViewFlowLayout.h"
#include "platform/ui/UINib.h"

namespace {

constexpr CGFloat kAvatarPitch = 38;

}  // namespace

std::shared_ptr<LikeLIstTableViewCell> LikeLIstTableViewCell::initWithStyle_reuseIdentifier(
    UITableViewCellStyle style, const std::string& reuseIdentifier) {
  auto cell = std::make_shared<LikeLIstTableViewCell>(style, reuseIdentifier);
  cell->contentView()->addSubview(cell->collectionView());
  return cell;
}

CGSize LikeLIstTableViewCell::getCollectionViewSizeWithImageCount(NSInteger count) {
  const CGFloat width = CellMeasure::mainScreenWidth();
  const auto perRow = static_cast<NSInteger>((width - 10) / kAvatarPitch);
  return CGSizeMake(width - 5, count <= perRow ? kAvatarPitch : 2 * kAvatarPitch);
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
    collectionView_ = UICollectionView::initWithFrame_collectionViewLayout(frame, UICollectionViewFlowLayout::init());
    collectionView_->setScrollEnabled(false);
    collectionView_->setBackgroundColor(UIColor::whiteColor());
    collectionView_->registerClass_forCellWithReuseIdentifier<LikeListCollectionViewCell>(kAvatarCellIdentifier);
    collectionView_->registerNib_forCellWithReuseIdentifier(
        UINib::nibWithNibName_bundle(AllLikeCollectionViewCell::kNibName), kCountCellIdentifier);
  }
  return collectionView_;
}
