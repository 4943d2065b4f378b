/*
 * Redraws a bitmap so its pixels stand upright for a UIImageOrientation. redrawFor picks the
 * canvas size, with the sides swapped for the four left and right forms, and the affine transform
 * that turns and mirrors the grid into it. imageRotatedByDirection flips the canvas coordinates,
 * applies that transform, and draws the grid at its pixel size on a scale-1 canvas. A direction
 * outside 0-7 is logged and drawn as up.
 */
#include "app/base/util/Rotation.h"

#include <numbers>

#include "app/base/util/ImageCanvas.h"
#include "platform/foundation/Log.h"
#include "platform/image/UIImage.h"

namespace {

constexpr CGFloat kPi = std::numbers::pi;

// Applies `first`, then `second`.
CGAffineTransform then(const CGAffineTransform& first, const CGAffineTransform& second) {
  // The order matters: with Concat, first is applied to a point before second.
  return CGAffineTransformConcat(first, second);
}

struct Redraw {
  CGSize canvas;
  CGAffineTransform transform;
};

// Example: Right with w 400 and h 300 gives a 300x400 canvas. Rotating by pi/2 sends (x, y) to
// (-y, x), and the shift by (300, 0) then maps corner (400, 300) to (0, 400), so the grid fills
// the canvas exactly.
Redraw redrawFor(int direction, CGFloat w, CGFloat h) {
  const auto translate = CGAffineTransformMakeTranslation;
  const auto rotate = CGAffineTransformMakeRotation;
  const auto scale = CGAffineTransformMakeScale;
  switch (direction) {
    case UIImageOrientationDown:
      return {{w, h}, then(rotate(kPi), translate(w, h))};
    case UIImageOrientationLeft:
      return {{h, w}, then(rotate(3 * kPi / 2), translate(0, w))};
    case UIImageOrientationRight:
      return {{h, w}, then(rotate(kPi / 2), translate(h, 0))};
    case UIImageOrientationUpMirrored:
      return {{w, h}, then(scale(-1, 1), translate(w, 0))};
    case UIImageOrientationDownMirrored:
      return {{w, h}, then(scale(1, -1), translate(0, h))};
    case UIImageOrientationLeftMirrored:
      return {{h, w}, then(then(rotate(3 * kPi / 2), scale(-1, 1)), translate(h, w))};
    case UIImageOrientationRightMirrored:
      return {{h, w}, then(rotate(kPi / 2), scale(-1, 1))};
    default:
      return {{w, h}, CGAffineTransformIdentity};
  }
}

}  // namespace

namespace Rotation {

std::shared_ptr<UIImage> imageRotatedByDirection(const std::shared_ptr<UIImage>& image, int direction) {
  const CGImageRef grid = image ? image->CGImage() : nullptr;
  if (!grid) return nullptr;
  // Only the eight orientation values 0-7 have a case in redrawFor.
  if (direction < UIImageOrientationUp || direction > UIImageOrientationRightMirrored) {
    LOG_WARN("orientation {} is not one of 0-7: drawn as up", direction);
    direction = UIImageOrientationUp;
  }
  // Pixel sizes of the bitmap are used, not points, since the canvas has scale 1.
  const auto w = static_cast<CGFloat>(grid->width());
  const auto h = static_cast<CGFloat>(grid->height());
  const Redraw redraw = redrawFor(direction, w, h);

  const ImageCanvas canvas(redraw.canvas, false, 1);
  const CGContextRef context = canvas.context();
  // The grid lands upside down in the canvas's coordinates: flip first, by
  // the canvas's own height. (Flipping by the grid's height, as for the
  // unturned forms, would push the mirrored left and right forms of a
  // non-square photo partly off the canvas.)
  if (direction == UIImageOrientationLeft || direction == UIImageOrientationRight) {
    // For the two turned forms that are not mirrored, the flip is horizontal and by h, which is
    // also the canvas width because those forms swap sides.
    CGContextScaleCTM(context, -1, 1);
    CGContextTranslateCTM(context, -h, 0);
  } else {
    CGContextScaleCTM(context, 1, -1);
    CGContextTranslateCTM(context, 0, -redraw.canvas.height);
  }
  // The orientation transform is added after the flip, so it works in the flipped coordinates.
  CGContextConcatCTM(context, redraw.transform);
  // The grid is drawn at its own w by h size; the transform alone places it in the canvas.
  CGContextDrawImage(context, CGRectMake(0, 0, w, h), grid);
  return canvas.image();
}

}  // namespace Rotation
