// Orientation, scaling and cropping.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/image/CGContext.h"
#include "platform/image/ImageTransforms.h"
#include "platform/image/UIGraphics.h"
#include "platform/image/UIImage.h"
#include "tests/platform/image/ImageTestSupport.h"

namespace {

// w x h grid whose every pixel is distinct: r = x, g = y.
CGImageRef numbered(std::size_t w, std::size_t h) {
  // Each pixel is r = x, g = y, b = 7; the values are cast to std::uint8_t, so pixels stay
  // distinct only while both sides are under 256, as every grid here is.
  Bytes pixels;
  for (std::size_t y = 0; y < h; ++y) {
    for (std::size_t x = 0; x < w; ++x) pixels.insert(pixels.end(), {std::uint8_t(x), std::uint8_t(y), 7});
  }
  return CGImage::createWithPixels(w, h, CGPixelFormat::RGB8, std::move(pixels));
}

CGAffineTransform then(const CGAffineTransform& t, const CGAffineTransform& step) {
  // CGAffineTransformConcat(a, b) applies a first and then b, so then(t, step) puts step ahead of
  // all of t; in then(then(t, A), B), B acts on points first.
  return CGAffineTransformConcat(step, t);  // the step applies to points first, as a platform builder does
}

// The app's recipe for redrawing a stored grid upright with the low-level
// drawing call: a canvas, a per-orientation transform, a flip, the grid.
std::shared_ptr<UIImage> redrawnByRecipe(const CGImageRef& grid, int orientation) {
  const double w = double(grid->width()), h = double(grid->height());
  CGAffineTransform t = CGAffineTransformIdentity;
  CGSize canvas = CGSizeMake(w, h);
  switch (orientation) {
    // Down: a half turn, then a shift by (w, h), sends (x, y) to (w − x, h − y).
    case 1: t = then(then(t, CGAffineTransformMakeTranslation(w, h)), CGAffineTransformMakeRotation(M_PI)); break;
    case 2:
      // The left and right forms swap the canvas to h × w.
      canvas = CGSizeMake(h, w);
      t = then(then(t, CGAffineTransformMakeTranslation(0, w)), CGAffineTransformMakeRotation(3 * M_PI / 2));
      break;
    case 3:
      canvas = CGSizeMake(h, w);
      t = then(then(t, CGAffineTransformMakeTranslation(h, 0)), CGAffineTransformMakeRotation(M_PI / 2));
      break;
    // Up mirrored: the scale runs first, then the shift by w, so x becomes w − x.
    case 4: t = then(then(t, CGAffineTransformMakeTranslation(w, 0)), CGAffineTransformMakeScale(-1, 1)); break;
    case 5: t = then(then(t, CGAffineTransformMakeTranslation(0, h)), CGAffineTransformMakeScale(1, -1)); break;
    case 6:
      canvas = CGSizeMake(h, w);
      t = then(then(then(t, CGAffineTransformMakeTranslation(h, w)), CGAffineTransformMakeScale(-1, 1)),
               CGAffineTransformMakeRotation(3 * M_PI / 2));
      break;
    case 7:
      canvas = CGSizeMake(h, w);
      t = then(then(t, CGAffineTransformMakeScale(-1, 1)), CGAffineTransformMakeRotation(M_PI / 2));
      break;
    default: break;
  }
  UIGraphicsBeginImageContext(canvas);
  const CGContextRef context = UIGraphicsGetCurrentContext();
  // Set before the recipe's transform is concatenated, this flip acts on points after it: for
  // orientations 2 and 3 it mirrors x across h, the canvas width; every other case flips y across
  // h, so y becomes h − y.
  if (orientation == 2 || orientation == 3) {
    CGContextScaleCTM(context, -1, 1);
    CGContextTranslateCTM(context, -h, 0);
  } else {
    CGContextScaleCTM(context, 1, -1);
    CGContextTranslateCTM(context, 0, -h);
  }
  CGContextConcatCTM(context, t);
  CGContextDrawImage(context, CGRectMake(0, 0, w, h), grid);
  // The image is taken before the context is ended, since ending pops it off the stack.
  auto image = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  return image;
}

TEST(ImageTransformsTest, UprightDrawingAgreesWithTheTransformRecipe) {
  ImageSettingsScope settings;
  // The recipe's mirrored left and right forms only fit square grids.
  const struct {
    std::size_t w, h;
    int lastOrientation;
  } grids[] = {{4, 3, 5}, {3, 3, 7}};
  // The 4 × 3 grid runs orientations 0 to 5; 6 and 7 run only on the 3 × 3 grid.
  for (const auto& g : grids) {
    const CGImageRef grid = numbered(g.w, g.h);
    for (int o = 0; o <= g.lastOrientation; ++o) {
      SCOPED_TRACE(::testing::Message() << g.w << "x" << g.h << " orientation " << o);
      const auto oriented = UIImage::imageWithCGImage_scale_orientation(grid, 1, o);
      const auto upright = ImageTransforms::upright(oriented);
      const auto recipe = redrawnByRecipe(grid, o);
      ASSERT_NE(upright, nullptr);
      ASSERT_NE(recipe, nullptr);
      EXPECT_EQ(upright->imageOrientation(), UIImageOrientationUp);
      // The upright image keeps the oriented image's size in points.
      EXPECT_EQ(upright->size(), oriented->size());
      EXPECT_EQ(upright->CGImage()->width(), recipe->CGImage()->width());
      EXPECT_TRUE(pixelsMatch(*upright->CGImage(), [&](std::size_t x, std::size_t y) {
        const RGBA8 p = recipe->CGImage()->pixelAt(x, y);
        // Only the recipe's colour is compared; the upright grid must be opaque at every pixel,
        // since the expected alpha is always 255.
        return RGBA8{p.r, p.g, p.b, 255};
      }));
    }
  }
}

TEST(ImageTransformsTest, OrientationsTurnAndMirrorAsThePhotoLibraryMeans) {
  ImageSettingsScope settings;
  // Stored 3 x 2; where the stored pixel (0, 0) and (2, 0) end up.
  const struct {
    int orientation;
    std::size_t w, h;
    // Each row gives the seen size and where stored (0, 0) and (2, 0) land; for Right the 3 × 2
    // grid is seen as 2 × 3, and (0, 0) goes to the top right, (1, 0).
    std::size_t x00, y00, x20, y20;
  } cases[] = {
      {UIImageOrientationUp, 3, 2, 0, 0, 2, 0},           {UIImageOrientationDown, 3, 2, 2, 1, 0, 1},
      {UIImageOrientationLeft, 2, 3, 0, 2, 0, 0},         {UIImageOrientationRight, 2, 3, 1, 0, 1, 2},
      {UIImageOrientationUpMirrored, 3, 2, 2, 0, 0, 0},   {UIImageOrientationDownMirrored, 3, 2, 0, 1, 2, 1},
      {UIImageOrientationLeftMirrored, 2, 3, 0, 0, 0, 2}, {UIImageOrientationRightMirrored, 2, 3, 1, 2, 1, 0},
  };
  const CGImageRef grid = numbered(3, 2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    const auto image = UIImage::imageWithCGImage_scale_orientation(grid, 1, c.orientation);
    EXPECT_EQ(image->size(), CGSizeMake(double(c.w), double(c.h)));
    const CGImageRef up = ImageTransforms::upright(image)->CGImage();
    EXPECT_EQ(up->pixelAt(c.x00, c.y00), grid->pixelAt(0, 0));
    EXPECT_EQ(up->pixelAt(c.x20, c.y20), grid->pixelAt(2, 0));
  }
}

TEST(ImageTransformsTest, OrientationOutsideTheRangeReadsAsUp) {
  ImageSettingsScope settings;
  for (const int orientation : {-1, 8, 42}) {
    // At scale 2 the 4 × 3 pixel grid is 2 × 1.5 points.
    const auto image = UIImage::imageWithCGImage_scale_orientation(numbered(4, 3), 2, orientation);
    EXPECT_EQ(image->imageOrientation(), UIImageOrientationUp);
    EXPECT_EQ(image->size(), CGSizeMake(2, 1.5));
    // An image that reads as up comes back as the very same object.
    EXPECT_EQ(ImageTransforms::upright(image), image);
  }
}

TEST(ImageTransformsTest, ScalingSamplesTheNearestPixel) {
  ImageSettingsScope settings;
  const auto image = UIImage::imageWithCGImage(numbered(4, 4));
  const auto half = ImageTransforms::scaled(image, 2, 2);
  ASSERT_NE(half, nullptr);
  // Halving 4 × 4 reads source pixel floor((out + 0.5) × 4 / 2), so output (0, 0) takes source (1,
  // 1) and output (1, 1) takes (3, 3).
  EXPECT_TRUE(pixelsMatch(*half->CGImage(), [](std::size_t x, std::size_t y) {
    return RGBA8{std::uint8_t(x * 2 + 1), std::uint8_t(y * 2 + 1), 7, 255};
  }));
  const auto wide = ImageTransforms::scaled(image, 8, 2);
  EXPECT_EQ(wide->size(), CGSizeMake(8, 2));
  // Stretching to 8 × 2: column (7 + 0.5) × 4 / 8 = 3.75 and row (1 + 0.5) × 4 / 2 = 3 both read
  // source index 3.
  EXPECT_EQ(wide->CGImage()->pixelAt(7, 1), (RGBA8{3, 3, 7, 255}));
  // A zero dimension, or an image without pixels, gives nullptr.
  EXPECT_EQ(ImageTransforms::scaled(image, 0, 5), nullptr);
  EXPECT_EQ(ImageTransforms::scaled(UIImage::init(), 5, 5), nullptr);
}

TEST(ImageTransformsTest, CroppingClipsToTheStoredGridAndKeepsOrientation) {
  const auto image = UIImage::imageWithCGImage_scale_orientation(numbered(4, 3), 2, UIImageOrientationRight);
  // The rect is in stored pixels, ignoring both the scale of 2 and the Right orientation, so (1,
  // 1, 2, 1) starts at the stored pixel with r = 1, g = 1.
  const auto inside = ImageTransforms::cropped(image, CGRectMake(1, 1, 2, 1));
  ASSERT_NE(inside, nullptr);
  EXPECT_EQ(inside->CGImage()->width(), 2u);
  EXPECT_EQ(inside->CGImage()->pixelAt(0, 0), (RGBA8{1, 1, 7, 255}));
  EXPECT_EQ(inside->imageOrientation(), UIImageOrientationRight);
  EXPECT_EQ(inside->scale(), 2.0);

  // Intersected with the 4 × 3 grid, (-2, 2, 10, 10) keeps columns 0 to 3 of row 2 only: 4 × 1.
  const auto clipped = ImageTransforms::cropped(image, CGRectMake(-2, 2, 10, 10));
  ASSERT_NE(clipped, nullptr);
  EXPECT_EQ(clipped->CGImage()->width(), 4u);
  EXPECT_EQ(clipped->CGImage()->height(), 1u);
  // A rect wholly outside the grid, or one with no width, gives nullptr.
  EXPECT_EQ(ImageTransforms::cropped(image, CGRectMake(5, 0, 1, 1)), nullptr);
  EXPECT_EQ(ImageTransforms::cropped(image, CGRectMake(1, 1, 0, 1)), nullptr);
}

}  // namespace
