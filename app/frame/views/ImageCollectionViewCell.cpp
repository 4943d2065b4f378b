/*
 * Builds the image-grid cell: the factory pins the thumbnail (made on the first imageView call) to
 * the content view's four edges with visual-format constraints, then sets the ground colours.
 */
#include "app/frame/views/ImageCollectionViewCell.h"

#include "app/frame/views/BrowserImageView.h"
#include "platform/ui/NSLayoutConstraint.h"

std::shared_ptr<ImageCollectionViewCell> ImageCollectionViewCell::initWithFrame(const CGRect& frame) {
  auto cell = std::make_shared<ImageCollectionViewCell>(frame);
  const auto content = cell->contentView();
  const auto thumbnail = cell->imageView();
  content->addSubview(thumbnail);
  // Autoresizing constraints are turned off so they do not clash with the edge constraints added
  // below.
  thumbnail->setTranslatesAutoresizingMaskIntoConstraints(false);
  const NSLayoutConstraint::Views views{{"_imageView", thumbnail}};
  // One vertical and one horizontal format, so the thumbnail fills the content view edge to edge
  // both ways.
  for (const char* format : {"V:|[_imageView]|", "H:|[_imageView]|"}) {
    content->addConstraints(NSLayoutConstraint::constraintsWithVisualFormat_options_metrics_views(format, 0, {}, views));
  }
  content->setBackgroundColor(UIColor::rgb255(240, 243, 244));
  cell->setBackgroundColor(UIColor::whiteColor());
  return cell;
}

std::shared_ptr<BrowserImageView> ImageCollectionViewCell::imageView() {
  // A view handed in through setImageView is returned as it is, without this styling.
  if (!imageView_) {
    imageView_ = BrowserImageView::initWithFrame(CGRectZero);
    imageView_->setContentMode(UIViewContentMode::ScaleAspectFill);
    imageView_->setClipsToBounds(true);
    imageView_->setBackgroundColor(UIColor::rgb255(224, 224, 224));
  }
  return imageView_;
}
