// JPEG and PNG encoding of images.

#include <gtest/gtest.h>

#include "platform/image/ImageRepresentation.h"
#include "platform/image/JPEGCodec.h"
#include "platform/image/UIImage.h"
#include "tests/platform/image/ImageFixtures.h"
#include "tests/platform/image/ImageTestSupport.h"

namespace {

using namespace ImageFixtures;

// Lays out each pixel's expectedStored value as three bytes, or four with alpha, row by row from
// the top; with alpha the bytes are taken as premultiplied.
std::shared_ptr<UIImage> patternImage(std::size_t w, std::size_t h, bool alpha, int orientation = 0) {
  Bytes pixels;
  for (std::size_t y = 0; y < h; ++y) {
    for (std::size_t x = 0; x < w; ++x) {
      const RGBA8 p = expectedStored(x, y, alpha);
      pixels.insert(pixels.end(), {p.r, p.g, p.b});
      if (alpha) pixels.push_back(p.a);
    }
  }
  return UIImage::imageWithPixels(w, h, alpha ? CGPixelFormat::RGBA8Premultiplied : CGPixelFormat::RGB8,
                                  std::move(pixels), 1, orientation);
}

TEST(ImageRepresentationTest, PNGRoundTripKeepsEveryPixelIncludingAlpha) {
  ImageSettingsScope settings;
  for (const bool alpha : {true, false}) {
    SCOPED_TRACE(alpha ? "with alpha" : "without alpha");
    const auto image = patternImage(17, 9, alpha);
    const Bytes png = UIImagePNGRepresentation(image);
    ASSERT_FALSE(png.empty());
    EXPECT_EQ(png, UIImagePNGRepresentation(image)) << "encoding must be deterministic";
    const auto back = UIImage::imageWithData(png);
    ASSERT_NE(back, nullptr);
    // The decoded grid has alpha only when the source had it.
    EXPECT_EQ(back->CGImage()->hasAlpha(), alpha);
    EXPECT_TRUE(pixelsMatch(*back->CGImage(), [&](std::size_t x, std::size_t y) { return expectedStored(x, y, alpha); }));
  }
}

TEST(ImageRepresentationTest, JPEGIsDeterministicAndQualityTradesSizeForFidelity) {
  ImageSettingsScope settings;
  const auto noise = UIImage::imageWithPixels(64, 64, CGPixelFormat::RGB8, noisePixelsRGB(64, 64, 7));
  const Bytes low = UIImageJPEGRepresentation(noise, 0.1);
  const Bytes mid = UIImageJPEGRepresentation(noise, 0.5);
  const Bytes high = UIImageJPEGRepresentation(noise, 1.0);
  EXPECT_EQ(high, UIImageJPEGRepresentation(noise, 1.0));
  // On noise each step up in quality costs bytes: the output for 0.1 is smaller than for 0.5,
  // which is smaller than for 1.0.
  EXPECT_LT(low.size(), mid.size());
  EXPECT_LT(mid.size(), high.size());

  // Four flat 16 x 16 blocks come back nearly exact away from their edges
  // (chroma is halved and smoothly upsampled across block edges).
  const auto block = [](std::size_t x, std::size_t y) {
    const RGBA8 colours[4] = {{200, 30, 40, 255}, {20, 180, 60, 255}, {30, 60, 220, 255}, {240, 240, 20, 255}};
    // The 32 × 32 image is four 16 × 16 quadrants: pixel (20, 5) picks (5 / 16) × 2 + 20 / 16 = 1,
    // the green one.
    return colours[(y / 16) * 2 + x / 16];
  };
  Bytes pixels;
  for (std::size_t y = 0; y < 32; ++y) {
    for (std::size_t x = 0; x < 32; ++x) pixels.insert(pixels.end(), {block(x, y).r, block(x, y).g, block(x, y).b});
  }
  const auto image = UIImage::imageWithPixels(32, 32, CGPixelFormat::RGB8, std::move(pixels));
  const auto back = UIImage::imageWithData(UIImageJPEGRepresentation(image, 1.0));
  ASSERT_NE(back, nullptr);
  for (std::size_t y = 0; y < 32; ++y) {
    for (std::size_t x = 0; x < 32; ++x) {
      // Only offsets 2 to 13 inside each block are checked, so the two pixels on either side of
      // every block edge, such as columns 14 to 17, are skipped.
      if (x % 16 < 2 || x % 16 > 13 || y % 16 < 2 || y % 16 > 13) continue;
      const RGBA8 got = back->CGImage()->pixelAt(x, y), want = block(x, y);
      EXPECT_NEAR(got.r, want.r, 4) << x << "," << y;
      EXPECT_NEAR(got.g, want.g, 4) << x << "," << y;
      EXPECT_NEAR(got.b, want.b, 4) << x << "," << y;
    }
  }
}

TEST(ImageRepresentationTest, QualityMapsOntoTheCodecScale) {
  const struct {
    double quality;
    int codec;
  } cases[] = {{1.0, 100}, {0.5, 50}, {0.6, 60}, {0.005, 1}, {0.0, 1}, {-3, 1}, {7, 100}, {std::nan(""), 100}};
  for (const auto& c : cases) EXPECT_EQ(JPEGCodec::codecQuality(c.quality), c.codec) << c.quality;
}

TEST(ImageRepresentationTest, JPEGDropsAlphaAsIfDrawnOverBlack) {
  ImageSettingsScope settings;
  // Half-transparent white, premultiplied: 128,128,128,128.
  const auto image = UIImage::imageWithPixels(8, 8, CGPixelFormat::RGBA8Premultiplied, Bytes(8 * 8 * 4, 128));
  const auto back = UIImage::imageWithData(UIImageJPEGRepresentation(image, 1.0));
  ASSERT_NE(back, nullptr);
  EXPECT_FALSE(back->CGImage()->hasAlpha());
  // Drawn over black, a premultiplied colour keeps its stored value: 128 stays 128 and alpha
  // becomes 255, within 2 for the JPEG error.
  EXPECT_TRUE(pixelsMatch(*back->CGImage(), [](std::size_t, std::size_t) { return RGBA8{128, 128, 128, 255}; }, 2));
}

TEST(ImageRepresentationTest, OrientedImagesAreEncodedUpright) {
  ImageSettingsScope settings;
  // 3 x 2 stored, orientation right: seen as 2 x 3.
  const auto image = patternImage(3, 2, false, UIImageOrientationRight);
  // Round-trips through PNG so the check sees the pixels as they were encoded.
  const auto back = UIImage::imageWithData(UIImagePNGRepresentation(image));
  ASSERT_NE(back, nullptr);
  // Width and height swap: the encoded grid is 2 wide and 3 tall, as the image is seen.
  EXPECT_EQ(back->CGImage()->width(), 2u);
  EXPECT_EQ(back->CGImage()->height(), 3u);
  // Turned clockwise: the stored bottom-left pixel comes to the top left.
  EXPECT_EQ(back->CGImage()->pixelAt(0, 0), expectedStored(0, 1, false));
  // The stored left column, read from bottom to top, becomes the new top row, so stored (0, 0)
  // ends at (1, 0).
  EXPECT_EQ(back->CGImage()->pixelAt(1, 0), expectedStored(0, 0, false));
}

TEST(ImageRepresentationTest, NothingToEncodeGivesNoBytes) {
  // A null image and an image without pixels both give an empty byte vector.
  EXPECT_TRUE(UIImageJPEGRepresentation(nullptr, 1.0).empty());
  EXPECT_TRUE(UIImagePNGRepresentation(UIImage::init()).empty());
}

}  // namespace
