// Painting into bitmap contexts and recording drawRect operations.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/image/CGContext.h"
#include "platform/image/UIImage.h"
#include "tests/platform/image/ImageTestSupport.h"

namespace {

// These are the expected RGBA bytes for untouched transparent pixels and for opaque red.
const RGBA8 kClear{0, 0, 0, 0};
const RGBA8 kRed{255, 0, 0, 255};

// A 2 x 2 grid: red green / blue white.
CGImageRef quad() {
  // RGB8 takes three bytes per pixel in row order, so twelve bytes fill the 2 x 2 grid.
  return CGImage::createWithPixels(2, 2, CGPixelFormat::RGB8, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255});
}

TEST(CGContextTest, FillRectCoversWholePixelsAtTheContextScale) {
  ImageSettingsScope settings;
  const auto context = CGContext::bitmap(CGSizeMake(4, 3), 2, false);
  ASSERT_EQ(context->pixelWidth(), 8u);
  ASSERT_EQ(context->pixelHeight(), 6u);
  context->setFillColor(UIColor::redColor());
  // Sizes are in points, so at scale 2 this rect covers pixel columns 2-5 and pixel rows 2-3 of
  // the 8 x 6 bitmap.
  context->fillRect(CGRectMake(1, 1, 2, 1));
  const auto image = context->makeImage();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->scale(), 2.0);
  EXPECT_EQ(image->size(), CGSizeMake(4, 3));
  EXPECT_TRUE(pixelsMatch(*image->CGImage(), [](std::size_t x, std::size_t y) {
    return x >= 2 && x < 6 && y >= 2 && y < 4 ? kRed : kClear;
  }));
}

TEST(CGContextTest, FillsBlendSourceOverInPremultipliedColour) {
  ImageSettingsScope settings;
  const auto context = CGContext::bitmap(CGSizeMake(1, 1), 1, false);
  context->setFillColor(UIColor::blueColor());
  context->fillRect(CGRectMake(0, 0, 1, 1));
  context->setFillColor(UIColor::redColor().colorWithAlphaComponent(0.5));
  context->fillRect(CGRectMake(0, 0, 1, 1));
  // Red at half alpha is stored premultiplied as about (128, 0, 0, 128). Over opaque blue, the
  // blue keeps 255 x (1 - 128/255) = 127, which gives (128, 0, 127, 255).
  EXPECT_EQ(context->makeImage()->CGImage()->pixelAt(0, 0), (RGBA8{128, 0, 127, 255}));

  const auto clear = CGContext::bitmap(CGSizeMake(1, 1), 1, false);
  clear->setFillColor(UIColor::whiteColor().colorWithAlphaComponent(0.25));
  clear->fillRect(CGRectMake(0, 0, 1, 1));
  // On a clear context the fill stays premultiplied, so white at 0.25 alpha becomes 64 in every
  // channel, alpha included.
  EXPECT_EQ(clear->makeImage()->CGImage()->pixelAt(0, 0), (RGBA8{64, 64, 64, 64}));
}

TEST(CGContextTest, OpaqueContextsStartBlackAndGiveRGBImages) {
  ImageSettingsScope settings;
  const auto context = CGContext::bitmap(CGSizeMake(2, 1), 1, true);
  context->setFillColor(UIColor::greenColor());
  context->fillRect(CGRectMake(1, 0, 1, 1));
  const CGImageRef grid = context->makeImage()->CGImage();
  EXPECT_EQ(grid->format(), CGPixelFormat::RGB8);
  EXPECT_EQ(grid->pixelAt(0, 0), (RGBA8{0, 0, 0, 255}));
  EXPECT_EQ(grid->pixelAt(1, 0), (RGBA8{0, 255, 0, 255}));
}

TEST(CGContextTest, TransformsMoveWhatIsPainted) {
  ImageSettingsScope settings;
  const struct {
    const char* name;
    std::function<void(CGContext&)> transform;
    // The pixel the unit square at (0, 0) lands on in a 4 x 4 bitmap.
    std::size_t x, y;
  } cases[] = {
      {"translate", [](CGContext& c) { c.translateCTM(2, 1); }, 2, 1},
      {"scale then translate", [](CGContext& c) { c.scaleCTM(2, 2); c.translateCTM(1, 0); }, 2, 0},
      {"rotate a quarter about the origin", [](CGContext& c) { c.translateCTM(2, 0); c.rotateCTM(M_PI / 2); }, 1, 0},
      {"flip vertically", [](CGContext& c) { c.scaleCTM(1, -1); c.translateCTM(0, -4); }, 0, 3},
      {"restored state", [](CGContext& c) { c.saveGState(); c.translateCTM(3, 3); c.restoreGState(); }, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto context = CGContext::bitmap(CGSizeMake(4, 4), 1, false);
    c.transform(*context);
    context->setFillColor(UIColor::redColor());
    context->fillRect(CGRectMake(0, 0, 1, 1));
    const CGImageRef grid = context->makeImage()->CGImage();
    std::size_t painted = 0;
    for (std::size_t y = 0; y < 4; ++y) {
      for (std::size_t x = 0; x < 4; ++x) painted += grid->pixelAt(x, y) == kRed;
    }
    EXPECT_EQ(grid->pixelAt(c.x, c.y), kRed);
    // Only the scaled case paints more than one pixel: scale 2 makes the unit square 2 x 2, which
    // is four pixels.
    EXPECT_EQ(painted, std::string(c.name) == "scale then translate" ? 4u : 1u);
  }
}

TEST(CGContextTest, DrawImageLandsFlippedUnlessTheContextIsFlippedFirst) {
  ImageSettingsScope settings;
  const auto plain = CGContext::bitmap(CGSizeMake(2, 2), 1, true);
  // With no transform the image lands upside down, so the grid's second row, which starts blue,
  // ends up at the top.
  plain->drawImage(CGRectMake(0, 0, 2, 2), quad());
  const CGImageRef flipped = plain->makeImage()->CGImage();
  EXPECT_EQ(flipped->pixelAt(0, 0), (RGBA8{0, 0, 255, 255})) << "the grid's first row lands at the bottom";
  EXPECT_EQ(flipped->pixelAt(0, 1), kRed);

  const auto corrected = CGContext::bitmap(CGSizeMake(2, 2), 1, true);
  // Flipping y and then shifting by the height maps the image's first row to bitmap row 0, so red
  // returns to the top-left.
  corrected->scaleCTM(1, -1);
  corrected->translateCTM(0, -2);
  corrected->drawImage(CGRectMake(0, 0, 2, 2), quad());
  EXPECT_EQ(corrected->makeImage()->CGImage()->pixelAt(0, 0), kRed);
}

TEST(CGContextTest, DrawingStretchesWithNearestSampling) {
  ImageSettingsScope settings;
  const auto image = UIImage::imageWithCGImage(quad());
  const auto context = CGContext::bitmap(CGSizeMake(4, 4), 1, true);
  // drawImageUpright needs no flip. Each source pixel fills a 2 x 2 block, so pixel (x, y) matches
  // the source pixel (x / 2, y / 2).
  context->drawImageUpright(CGRectMake(0, 0, 4, 4), *image);
  const CGImageRef grid = context->makeImage()->CGImage();
  EXPECT_TRUE(pixelsMatch(*grid, [&](std::size_t x, std::size_t y) { return quad()->pixelAt(x / 2, y / 2); }));
}

TEST(CGContextTest, RecordsDrawRectOperationsWithTheirState) {
  // A recording context has no pixels. It keeps each stroke and fill as an operation together with
  // the state in force when that call was made.
  const auto context = CGContext::recording(CGRectMake(0, 0, 320, 10));
  EXPECT_FALSE(context->hasPixels());
  const CGFloat dash[] = {3, 1};
  CGContextSetLineCap(context, kCGLineCapRound);
  CGContextSetLineWidth(context, 0.5);
  CGContextSetLineDash(context, 0, dash, 2);
  CGContextSetStrokeColorWithColor(context, UIColor::lightGrayColor());
  CGContextMoveToPoint(context, 0, 10);
  CGContextAddLineToPoint(context, 320, 10);
  CGContextStrokePath(context);
  CGContextStrokePath(context);  // nothing left to stroke
  CGContextSetFillColorWithColor(context, UIColor::whiteColor());
  CGContextMoveToPoint(context, 0, 0);
  CGContextAddLineToPoint(context, 10, 0);
  CGContextAddLineToPoint(context, 5, 5);
  CGContextClosePath(context);
  CGContextFillPath(context);
  CGContextFillRect(context, CGRectMake(1, 2, 3, 4));

  const auto& ops = context->operations();
  // There are three operations, not four, because the first stroke uses up the path.
  ASSERT_EQ(ops.size(), 3u);
  EXPECT_EQ(ops[0].kind, GraphicsOp::Kind::StrokePath);
  EXPECT_EQ(ops[0].state.lineCap, kCGLineCapRound);
  EXPECT_EQ(ops[0].state.lineWidth, 0.5);
  EXPECT_EQ(ops[0].state.dashLengths, (std::vector<CGFloat>{3, 1}));
  EXPECT_EQ(ops[0].state.strokeColor, UIColor::lightGrayColor());
  ASSERT_EQ(ops[0].path.size(), 1u);
  EXPECT_EQ(ops[0].path[0].points, (std::vector<CGPoint>{{0, 10}, {320, 10}}));
  EXPECT_FALSE(ops[0].path[0].closed);
  EXPECT_EQ(ops[1].kind, GraphicsOp::Kind::FillPath);
  EXPECT_TRUE(ops[1].path[0].closed);
  EXPECT_EQ(ops[1].path[0].points.size(), 3u);
  EXPECT_EQ(ops[1].state.fillColor, UIColor::whiteColor());
  EXPECT_EQ(ops[2].kind, GraphicsOp::Kind::FillRect);
  EXPECT_EQ(ops[2].rect, CGRectMake(1, 2, 3, 4));
  // makeImage gives null because there are no pixels to make an image from.
  EXPECT_EQ(context->makeImage(), nullptr);
}

TEST(CGContextTest, UnusableSizesGiveAContextWithoutPixels) {
  Settings small = Settings::defaults();
  // With a limit of 10,000 pixels, 100 x 100 just fits and 101 x 100 is refused.
  small.maxImagePixels = 10'000;
  ImageSettingsScope settings(small);
  // Zero, negative, NaN and over-limit sizes each fall back to a context without pixels that still
  // accepts drawing calls.
  for (const CGSize size : {CGSizeMake(0, 10), CGSizeMake(-5, 10), CGSizeMake(NAN, 1), CGSizeMake(101, 100)}) {
    const auto context = CGContext::bitmap(size, 1, false);
    context->fillRect(CGRectMake(0, 0, 10, 10));  // must not crash
    EXPECT_FALSE(context->hasPixels());
    EXPECT_EQ(context->makeImage(), nullptr);
  }
  EXPECT_TRUE(CGContext::bitmap(CGSizeMake(100, 100), 1, false)->hasPixels());
  // A fraction of a pixel still takes a whole one.
  EXPECT_EQ(CGContext::bitmap(CGSizeMake(33.3, 1), 1, false)->pixelWidth(), 34u);
  EXPECT_EQ(CGContext::bitmap(CGSizeMake(100.0 / 3 * 3, 1), 1, false)->pixelWidth(), 100u);
}

}  // namespace
