#pragma once
// One photo of the grid: the thumbnail filling the cell and, in its top right
// corner, a 25-point mark telling a selected photo from an unselected one.

#include <memory>

#include "platform/ui/UICollectionViewCell.h"

class UIImage;
class UIImageView;

class ELCAssetCollectionViewCell : public UICollectionViewCell {
 public:
  static constexpr CGFloat kOverlaySide = 25;
  static constexpr CGFloat kOverlayMargin = 4;

  static std::shared_ptr<ELCAssetCollectionViewCell> initWithFrame(const CGRect& frame);
  static std::shared_ptr<ELCAssetCollectionViewCell> init() { return initWithFrame(CGRectZero); }
  explicit ELCAssetCollectionViewCell(const CGRect& frame = CGRectZero) : UICollectionViewCell(frame) {}

  // Adds the thumbnail and then the mark on top of it.
  void commonInit();

  std::shared_ptr<UIImageView> imageView();
  std::shared_ptr<UIImageView> overlayImageView();
  // Straight into the image views.
  void setImage(const std::shared_ptr<UIImage>& image);
  void setOverlayImage(const std::shared_ptr<UIImage>& image);

  void layoutSubviews() override;

 private:
  std::shared_ptr<UIImageView> imageView_;
  std::shared_ptr<UIImageView> overlayImageView_;
};
