#pragma once
// A cell of the compose screen's photo grid: one picked photo, or the add
// cell's picture.

#include <memory>

#include "platform/ui/UICollectionViewCell.h"

class BrowserImageView;

class InnerImageCollectionViewCell : public UICollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "imageCell";

  static std::shared_ptr<InnerImageCollectionViewCell> initWithFrame(const CGRect& frame);
  explicit InnerImageCollectionViewCell(const CGRect& frame = CGRectZero) : UICollectionViewCell(frame) {}

  // The cell's size, aspect-filled and clipped; made on first use.
  std::shared_ptr<BrowserImageView> imageView();

 private:
  std::shared_ptr<BrowserImageView> imageView_;
};
