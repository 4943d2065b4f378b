#pragma once
// An image inline in attributed text. It stands in the text as one U+FFFC
// character carrying the attachment attribute; its bounds size (or, when the
// bounds are empty, its image's size) is the room it takes on the line.

#include <memory>

#include "platform/foundation/Geometry.h"
#include "platform/image/UIImage.h"

class NSTextAttachment {
 public:
  static std::shared_ptr<NSTextAttachment> init() { return std::make_shared<NSTextAttachment>(); }

  std::shared_ptr<UIImage> image() const { return image_; }
  void setImage(const std::shared_ptr<UIImage>& image) { image_ = image; }
  CGRect bounds() const { return bounds_; }
  void setBounds(const CGRect& bounds) { bounds_ = bounds; }
  // The size laid out on the line.
  CGSize displaySize() const {
    if (bounds_.size.width > 0 || bounds_.size.height > 0) return bounds_.size;
    return image_ ? image_->size() : CGSizeZero;
  }

 private:
  std::shared_ptr<UIImage> image_;
  CGRect bounds_;
};
