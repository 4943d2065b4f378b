/*
 * Redraws a picture at a new size, by ratio or by an exact size, on a scale-1 canvas.
 */
#include "app/base/util/ScaleImage.h"

#include "app/base/util/ImageCanvas.h"
#include "platform/image/UIImage.h"

namespace ScaleImage {

std::shared_ptr<UIImage> scaleImage_withRatio(const std::shared_ptr<UIImage>& image, float ratio) {
  if (!image) return nullptr;
  // The ratio is widened to double before multiplying, so a 200 x 100 picture at 0.5 asks for 100
  // x 50.
  const double factor = ratio;
  return scaleImage_toSize(image, CGSizeMake(image->size().width * factor, image->size().height * factor));
}

std::shared_ptr<UIImage> scaleImage_toSize(const std::shared_ptr<UIImage>& image, CGSize size) {
  if (!image) return nullptr;
  // The drawing below lands on this canvas while it exists, and its image is then the result.
  const ImageCanvas canvas(size, false, 1);
  image->drawInRect(CGRectMake(0, 0, size.width, size.height));
  return canvas.image();
}

}  // namespace ScaleImage
