/*
 * Builds one grid cell: a thumbnail view filling the bounds and a mark view kOverlayMargin in from
 * the top and right edges. Both views are made lazily on first access. commonInit, the setters and
 * layoutSubviews all go through the same two getters, so no second view is ever created.
 */
#include "app/publishing/picker/ELCAssetCollectionViewCell.h"

#include "platform/image/UIImage.h"
#include "platform/ui/UIImageView.h"

// Creation takes two steps because commonInit needs the cell to exist before it can add the
// getters' views to its content view.
std::shared_ptr<ELCAssetCollectionViewCell> ELCAssetCollectionViewCell::initWithFrame(const CGRect& frame) {
  auto cell = std::make_shared<ELCAssetCollectionViewCell>(frame);
  cell->commonInit();
  return cell;
}

void ELCAssetCollectionViewCell::commonInit() {
  contentView()->addSubview(imageView());
  contentView()->addSubview(overlayImageView());
}

std::shared_ptr<UIImageView> ELCAssetCollectionViewCell::imageView() {
  if (!imageView_) {
    // This sizes the view from the bounds at creation time, and layoutSubviews resizes it once the
    // layout has given the cell its real size.
    imageView_ = UIImageView::initWithFrame(bounds());
    imageView_->setContentMode(UIViewContentMode::ScaleAspectFill);
    imageView_->setClipsToBounds(true);
  }
  return imageView_;
}

std::shared_ptr<UIImageView> ELCAssetCollectionViewCell::overlayImageView() {
  if (!overlayImageView_) {
    // For a 100-point wide cell the mark sits at x = 100 - 4 - 25 = 71, y = 4, and is 25 by 25.
    // For a zero-size cell x is negative until layoutSubviews runs.
    overlayImageView_ = UIImageView::initWithFrame(
        CGRectMake(bounds().size.width - kOverlayMargin - kOverlaySide, kOverlayMargin, kOverlaySide, kOverlaySide));
    // The mark starts out unselected, and setOverlayImage replaces it.
    overlayImageView_->setImage(UIImage::imageNamed("overlayImageUnselected"));
  }
  return overlayImageView_;
}

void ELCAssetCollectionViewCell::setImage(const std::shared_ptr<UIImage>& image) { imageView()->setImage(image); }

void ELCAssetCollectionViewCell::setOverlayImage(const std::shared_ptr<UIImage>& image) {
  overlayImageView()->setImage(image);
}

void ELCAssetCollectionViewCell::layoutSubviews() {
  UICollectionViewCell::layoutSubviews();
  // The layout gives the cell its size after it is made.
  const CGRect b = bounds();
  imageView()->setFrame(b);
  overlayImageView()->setFrame(
      CGRectMake(b.size.width - kOverlayMargin - kOverlaySide, kOverlayMargin, kOverlaySide, kOverlaySide));
}
