/*
 * Fills a canvas made at scale 0 with one colour over its whole size and returns its image. A zero
 * size gives a canvas without pixels, and so a nullptr image.
 */
#include "app/base/util/PureColorImage.h"

#include "app/base/util/ImageCanvas.h"
#include "platform/image/UIImage.h"

namespace PureColorImage {

std::shared_ptr<UIImage> getImageWithPureColor_size(const UIColor& color, CGSize size) {
  const ImageCanvas canvas(size, false, 0);
  CGContextSetFillColorWithColor(canvas.context(), color);
  CGContextFillRect(canvas.context(), CGRectMake(0, 0, size.width, size.height));
  return canvas.image();
}

}  // namespace PureColorImage
