/*
 * Encodes images as JPEG or PNG after turning them upright, and answers empty bytes when there is
 * no grid to encode.
 */
#include "platform/image/ImageRepresentation.h"

#include "platform/image/ImageTransforms.h"
#include "platform/image/JPEGCodec.h"
#include "platform/image/PNGCodec.h"
#include "platform/image/UIImage.h"

namespace {
// Answers the stored grid for an upright image, otherwise the grid of a redrawn upright copy.
CGImageRef uprightGrid(const std::shared_ptr<UIImage>& image) {
  if (!image) return nullptr;
  if (image->imageOrientation() == UIImageOrientationUp) return image->CGImage();
  const auto upright = ImageTransforms::upright(image);
  return upright ? upright->CGImage() : nullptr;
}
}  // namespace

Bytes UIImageJPEGRepresentation(const std::shared_ptr<UIImage>& image, double compressionQuality) {
  const CGImageRef grid = uprightGrid(image);
  // No error pointer is passed, so an encoding failure shows only as empty bytes.
  return grid ? JPEGCodec::encode(*grid, compressionQuality, nullptr) : Bytes{};
}

Bytes UIImagePNGRepresentation(const std::shared_ptr<UIImage>& image) {
  const CGImageRef grid = uprightGrid(image);
  return grid ? PNGCodec::encode(*grid, nullptr) : Bytes{};
}
