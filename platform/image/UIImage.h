#pragma once
// An image: pixels (RGBA8, premultiplied, or RGB8), a size in points, a scale
// and an orientation 0-7 in the photo library's numbering (0 up, 1 down,
// 2 left, 3 right, 4-7 their mirrored forms; any other value reads as up).
// The image module fills in codecs, drawing and the loader; the UI layer only
// needs the names below.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Value.h"

class UIImage {
 public:
  // A resource image from resources/ ("logo", "logo.png", "weixin@2x"); nullptr when absent.
  static std::shared_ptr<UIImage> imageNamed(const std::string& name);

  // Size in points (pixel size divided by scale; width and height swapped for
  // the left and right orientations).
  CGSize size() const;
  CGFloat scale() const;
  int imageOrientation() const;
  // The resource name when made by imageNamed, else empty (the screen dump shows it).
  const std::string& name() const;

  struct Impl;
  explicit UIImage(std::shared_ptr<Impl> impl);
  ~UIImage();
  Impl& impl() const { return *impl_; }

 private:
  std::shared_ptr<Impl> impl_;
};
