/*
 * Builds new images by drawing into a fresh bitmap context or by cutting a region from the stored
 * grid. scaled and upright share the redraw helper, while cropped keeps the source's scale and
 * orientation.
 */
#include "platform/image/ImageTransforms.h"

#include "platform/image/CGContext.h"
#include "platform/image/UIImage.h"

namespace ImageTransforms {

namespace {
// Draws the image upright into a fresh context of w x h pixels at `scale`.
std::shared_ptr<UIImage> redraw(const UIImage& image, std::size_t w, std::size_t h, CGFloat scale) {
  const CGImageRef grid = image.CGImage();
  if (!grid || w == 0 || h == 0) return nullptr;
  // The context is sized in points, which is pixels divided by scale: 200 x 100 pixels at scale 2
  // gives 100 x 50 points, which renders back to 200 x 100 pixels.
  const CGSize points = CGSizeMake(static_cast<CGFloat>(w) / scale, static_cast<CGFloat>(h) / scale);
  const auto context = CGContext::bitmap(points, scale, !grid->hasAlpha());
  context->drawImageUpright(CGRectMake(0, 0, points.width, points.height), image);
  return context->makeImage();
}
}  // namespace

std::shared_ptr<UIImage> scaled(const std::shared_ptr<UIImage>& image, std::size_t width, std::size_t height) {
  return image ? redraw(*image, width, height, 1) : nullptr;
}

std::shared_ptr<UIImage> cropped(const std::shared_ptr<UIImage>& image, CGRect pixelRect) {
  if (!image || !image->CGImage()) return nullptr;
  return UIImage::imageWithCGImage_scale_orientation(CGImageCreateWithImageInRect(image->CGImage(), pixelRect),
                                                     image->scale(), image->imageOrientation());
}

std::shared_ptr<UIImage> upright(const std::shared_ptr<UIImage>& image) {
  if (!image || !image->CGImage()) return nullptr;
  if (image->imageOrientation() == UIImageOrientationUp) return image;
  const CGImageRef grid = image->CGImage();
  const int o = image->imageOrientation();
  // These four orientations turn the picture a quarter turn, so the upright result swaps width and
  // height: a 400 x 300 grid becomes 300 x 400.
  const bool swap = o == UIImageOrientationLeft || o == UIImageOrientationRight ||
                    o == UIImageOrientationLeftMirrored || o == UIImageOrientationRightMirrored;
  return redraw(*image, swap ? grid->height() : grid->width(), swap ? grid->width() : grid->height(),
                image->scale());
}

}  // namespace ImageTransforms
