#pragma once
// An off-screen bitmap canvas for the length of a scope: pushed on the
// calling thread's context stack when made, popped when it goes away, so an
// early return never leaves a context behind.

#include <memory>

#include "platform/foundation/Geometry.h"
#include "platform/image/CGContext.h"

class UIImage;

class ImageCanvas {
 public:
  // A scale of 0 means the main screen's.
  ImageCanvas(CGSize size, bool opaque, CGFloat scale);
  ~ImageCanvas();
  ImageCanvas(const ImageCanvas&) = delete;
  ImageCanvas& operator=(const ImageCanvas&) = delete;

  CGContextRef context() const;
  // What has been drawn so far; nullptr for a canvas without pixels.
  std::shared_ptr<UIImage> image() const;
};
