#pragma once
// A cell of an image grid carrying one thumbnail that can open the photo
// browser. The cell sets no delegate, tag or page: the owner of the grid
// sets them on imageView and opens the browser through it when the item is
// selected.

#include <memory>

#include "platform/ui/UICollectionViewCell.h"

class BrowserImageView;

class ImageCollectionViewCell : public UICollectionViewCell {
 public:
  static std::shared_ptr<ImageCollectionViewCell> initWithFrame(const CGRect& frame);
  // Use the factory: it pins the thumbnail to the cell's edges.
  explicit ImageCollectionViewCell(const CGRect& frame = CGRectZero) : UICollectionViewCell(frame) {}

  // Aspect-filled and clipped on a light grey ground; made on first use.
  std::shared_ptr<BrowserImageView> imageView();
  void setImageView(const std::shared_ptr<BrowserImageView>& view) { imageView_ = view; }

 private:
  std::shared_ptr<BrowserImageView> imageView_;
};
