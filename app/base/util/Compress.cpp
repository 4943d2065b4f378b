/*
 * Shrinks pictures to a target size. imageToScaleSize_withSizeType works in pixels and either fits
 * the whole picture or scales it to cover the target and cuts out one part. scaleToSize works in
 * points and only fits. Both draw into an ImageCanvas of scale 1 and return its image, so each
 * result has one pixel per point. JPEG encoding is handed straight to the platform call.
 */
#include "app/base/util/Compress.h"

#include <algorithm>
#include <cmath>

#include "app/base/util/ImageCanvas.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/image/UIImage.h"

namespace {

// Value 2 has no name here. Like every value other than 0, 1 and 3, it takes cropOffset's default
// branch.
constexpr long kSizeTypeTopLeft = 0;
constexpr long kSizeTypeCentre = 1;
constexpr long kSizeTypeFit = 3;

// The offset of the kept part along one side for the size type.
CGFloat cropOffset(long sizeType, CGFloat scaled, CGFloat target) {
  // Example: with a scaled side of 500 and a target of 300, the top-left type gives 0, the centre
  // type round(200 / 2) = 100, and any other type 200.
  switch (sizeType) {
    case kSizeTypeTopLeft:
      return 0;
    case kSizeTypeCentre:
      return std::round((scaled - target) / 2);
    default:
      return std::round(scaled - target);
  }
}

}  // namespace

namespace Compress {

std::shared_ptr<UIImage> imageToScaleSize_withSizeType(const std::shared_ptr<UIImage>& image, CGSize size,
                                                       long sizeType) {
  if (!image) return nullptr;
  const CGFloat scale = image->scale() > 0 ? image->scale() : 1;
  const CGFloat pw = image->size().width * scale;
  const CGFloat ph = image->size().height * scale;
  const CGFloat W = size.width;
  const CGFloat H = size.height;
  // A zero pixel side would make r or f divide by zero below, so such a picture is answered
  // unchanged, as is one already within the target.
  if ((pw <= W && ph <= H) || pw == 0 || ph == 0) return image;

  const CGFloat r = pw / ph;
  const CGFloat R = W / H;
  const bool fit = sizeType == kSizeTypeFit;
  // Fitting matches the height when the picture is relatively narrower,
  // filling when it is relatively wider.
  const bool matchHeight = fit ? r <= R : r > R;
  const CGFloat sw = matchHeight ? std::round(H * r) : W;
  const CGFloat sh = matchHeight ? H : std::round(W / r);

  CGSize canvasSize = CGSizeMake(W, H);
  CGRect source = CGRectMake(0, 0, pw, ph);
  if (fit) {
    canvasSize = CGSizeMake(sw, sh);
  } else {
    // f turns scaled lengths back into source pixels. In the 600x300 example, f = 300 / 500 = 0.6,
    // so a centre crop starts at 150 / 0.6 = 250 px and spans 300 / 0.6 = 500 px.
    const CGFloat f = sh / ph;
    source = CGRectMake(cropOffset(sizeType, sw, W) / f, cropOffset(sizeType, sh, H) / f, W / f, H / f);
  }

  // Scale 1 makes the canvas's points its pixels, matching the pixel sizes computed above.
  const ImageCanvas canvas(canvasSize, false, 1);
  // The cut keeps the source image's orientation, so the draw below applies it.
  const auto cut = UIImage::imageWithCGImage_scale_orientation(CGImageCreateWithImageInRect(image->CGImage(), source),
                                                               1, image->imageOrientation());
  if (cut) cut->drawInRect(CGRectMake(0, 0, canvasSize.width, canvasSize.height));
  return canvas.image();
}

std::shared_ptr<UIImage> scaleToSize(const std::shared_ptr<UIImage>& image, CGSize size) {
  if (!image) return nullptr;
  const CGSize own = image->size();
  if ((own.width <= size.width && own.height <= size.height) || own.width == 0 || own.height == 0) return image;
  const CGFloat widthRatio = size.width / own.width;
  const CGFloat heightRatio = size.height / own.height;
  const CGFloat m = std::min(widthRatio, heightRatio);
  // Example: 800x600 into 400x400 gives m = min(0.5, 0.667) = 0.5, so the result is 400x300.
  const CGSize result = CGSizeMake(std::round(own.width * m), std::round(own.height * m));
  // Half the rounding along the limiting side, so the picture stays centred.
  const CGPoint origin = widthRatio <= heightRatio ? CGPointMake((own.width * m - result.width) / 2, 0)
                                                   : CGPointMake(0, (own.height * m - result.height) / 2);
  const ImageCanvas canvas(result, false, 1);
  // The bitmap is wrapped again at its plain form before it is drawn over the result rectangle.
  if (const auto plain = UIImage::imageWithCGImage(image->CGImage())) {
    plain->drawInRect(CGRectMake(origin.x, origin.y, result.width, result.height));
  }
  return canvas.image();
}

Bytes imageJPEGRepresentationWithCompressionQuality(const std::shared_ptr<UIImage>& image, double quality) {
  return UIImageJPEGRepresentation(image, quality);
}

}  // namespace Compress
