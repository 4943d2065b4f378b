/*
 * Decodes pictures ahead of drawing by redrawing them into a bitmap of their own size at scale 1.
 */
#include "app/base/util/Utility.h"

#include "app/base/util/ImageCanvas.h"
#include "app/base/util/WebPZAVO.h"
#include "platform/image/UIImage.h"

namespace Utility {

std::shared_ptr<UIImage> decode(const std::shared_ptr<UIImage>& image) {
  // A null picture gives null without making a canvas.
  if (!image) return nullptr;
  const CGSize size = image->size();
  const ImageCanvas canvas(size, false, 1);
  image->drawInRect(CGRectMake(0, 0, size.width, size.height));
  return canvas.image();
}

// A null result of the WebP decoder passes through decode as null.
std::shared_ptr<UIImage> fastImageWithData(const Bytes& data) { return decode(WebPZAVO::zavo_imageWithWebPData(data)); }

std::shared_ptr<UIImage> fastImageWithContentsOfFile(const std::string& path) {
  // A file the platform cannot read gives null the same way.
  return decode(UIImage::imageWithContentsOfFile(path));
}

}  // namespace Utility
