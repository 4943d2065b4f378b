/*
 * One photo cell whose image view is built lazily and added to the content view when the cell is
 * made.
 */
#include "app/publishing/InnerImageCollectionViewCell.h"

#include "app/frame/views/BrowserImageView.h"

std::shared_ptr<InnerImageCollectionViewCell> InnerImageCollectionViewCell::initWithFrame(const CGRect& frame) {
  auto cell = std::make_shared<InnerImageCollectionViewCell>(frame);
  // The first imageView() call creates the view, and the same call adds it, so it is added only
  // once.
  cell->contentView()->addSubview(cell->imageView());
  return cell;
}

std::shared_ptr<BrowserImageView> InnerImageCollectionViewCell::imageView() {
  if (!imageView_) {
    imageView_ = BrowserImageView::initWithFrame(CGRectMake(0, 0, bounds().size.width, bounds().size.height));
    imageView_->setContentMode(UIViewContentMode::ScaleAspectFill);
    imageView_->setClipsToBounds(true);
  }
  return imageView_;
}
