#pragma once
// An image view: which image it shows (and its highlighted image). It takes no
// touches unless switched on; its natural size is its image's.

#include <memory>

#include "platform/image/UIImage.h"
#include "platform/ui/UIView.h"

class UIImageView : public UIView {
 public:
  // Sized to the image, at the origin.
  static std::shared_ptr<UIImageView> initWithImage(const std::shared_ptr<UIImage>& image);
  static std::shared_ptr<UIImageView> initWithFrame(const CGRect& frame) {
    return std::make_shared<UIImageView>(frame);
  }
  explicit UIImageView(const CGRect& frame = CGRectZero);

  std::shared_ptr<UIImage> image() const { return image_; }
  virtual void setImage(const std::shared_ptr<UIImage>& image);
  std::shared_ptr<UIImage> highlightedImage() const { return highlightedImage_; }
  void setHighlightedImage(const std::shared_ptr<UIImage>& image) { highlightedImage_ = image; }
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool on) { highlighted_ = on; }
  // The image shown now.
  std::shared_ptr<UIImage> displayedImage() const;

  CGSize sizeThatFits(CGSize size) const override;
  CGSize intrinsicContentSize() const override;
  void describeForDump(DumpLine& line) const override;

 private:
  std::shared_ptr<UIImage> image_;
  std::shared_ptr<UIImage> highlightedImage_;
  bool highlighted_ = false;
};
