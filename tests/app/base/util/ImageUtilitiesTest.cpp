// Decoding, scaling, cropping, turning upright and encoding pictures the app
// did not get through the image cache. Pixels carry their own coordinates, so
// a check reads which source pixel landed where.

#include <gtest/gtest.h>

#include <webp/encode.h>

#include <functional>
#include <memory>
#include <string>

#include "app/base/util/Compress.h"
#include "app/base/util/PureColorImage.h"
#include "app/base/util/Rotation.h"
#include "app/base/util/ScaleImage.h"
#include "app/base/util/Utility.h"
#include "app/base/util/WebPZAVO.h"
#include "platform/foundation/Settings.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/image/UIGraphics.h"
#include "platform/image/UIImage.h"

namespace {

// Source coordinates recovered from a result pixel. Defaulted equality and the stream operator
// below let EXPECT_EQ compare two points and print them on failure.
struct Point {
  std::size_t x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Point& p) { return out << "(" << p.x << ", " << p.y << ")"; }

// An RGB grid whose pixel (x, y) encodes x and y (up to 4095).
std::shared_ptr<UIImage> coordinateImage(std::size_t width, std::size_t height, CGFloat scale = 1,
                                         int orientation = 0) {
  Bytes pixels;
  pixels.reserve(width * height * 3);
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      pixels.push_back(static_cast<std::uint8_t>(x & 0xFF));
      // Green holds the high four bits of x in its low nibble and the high four bits of y in its
      // high nibble, so each coordinate gets 12 bits. For example, pixel (300, 5) is stored as red
      // 44, green 1, blue 5.
      pixels.push_back(static_cast<std::uint8_t>((x >> 8) | ((y >> 8) << 4)));
      pixels.push_back(static_cast<std::uint8_t>(y & 0xFF));
    }
  }
  return UIImage::imageWithPixels(width, height, CGPixelFormat::RGB8, std::move(pixels), scale, orientation);
}

// The source coordinates a result pixel came from.
Point sourceOf(const std::shared_ptr<UIImage>& image, std::size_t x, std::size_t y) {
  const RGBA8 p = image->CGImage()->pixelAt(x, y);
  // Reverses coordinateImage's packing: red 44, green 1, blue 5 gives x = 44 + 256 = 300 and y =
  // 5.
  return {static_cast<std::size_t>(p.r + 256 * (p.g & 0xF)), static_cast<std::size_t>(p.b + 256 * (p.g >> 4))};
}

// Size of the backing pixel grid, ignoring the image's scale, so it reads pixels rather than
// points.
CGSize pixelSize(const std::shared_ptr<UIImage>& image) {
  return CGSizeMake(static_cast<CGFloat>(image->CGImage()->width()), static_cast<CGFloat>(image->CGImage()->height()));
}

// sizeType 0 keeps the top or left part, 1 the centre and 2 the bottom or right; any other value,
// such as 7, acts like 2. Type 3 fits the whole picture without cropping. For "bottom or right", a
// factor of 1.5 maps the 200 result columns onto source columns 100 to 399.
TEST(ImageUtilitiesTest, ScalingToASizeTypeCropsTheRightPart) {
  const struct {
    const char* name;
    std::size_t width, height;
    CGSize target;
    long sizeType;
    CGSize result;
    // Source pixels at the result's top-left and bottom-right corners.
    Point topLeft, bottomRight;
  } cases[] = {
      // Scaled 267 x 200, offsets (34, 0): source rectangle (51, 0, 300, 300).
      {"centre", 400, 300, {200, 200}, 1, {200, 200}, {51, 0}, {350, 299}},
      {"top or left", 400, 300, {200, 200}, 0, {200, 200}, {0, 0}, {299, 299}},
      {"bottom or right", 400, 300, {200, 200}, 2, {200, 200}, {100, 0}, {399, 299}},
      {"unknown type keeps the bottom or right", 400, 300, {200, 200}, 7, {200, 200}, {100, 0}, {399, 299}},
      // Two source pixels to one, sampled at the centre of each result pixel.
      {"fit keeps the whole picture", 400, 300, {200, 200}, 3, {200, 150}, {1, 1}, {399, 299}},
      // Scaled 200 x 267, offsets (0, 34): source rows from 50.9, cut at whole pixels.
      {"centre of a portrait", 300, 400, {200, 200}, 1, {200, 200}, {0, 50}, {299, 350}},
      {"fit of a portrait", 300, 400, {900, 200}, 3, {150, 200}, {1, 1}, {299, 399}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto source = coordinateImage(c.width, c.height);
    const auto result = Compress::imageToScaleSize_withSizeType(source, c.target, c.sizeType);
    ASSERT_TRUE(result && result->CGImage());
    // Each result is checked to be at scale 1, so its pixel size is also its point size.
    EXPECT_EQ(result->scale(), 1);
    EXPECT_EQ(pixelSize(result), c.result);
    EXPECT_EQ(sourceOf(result, 0, 0), c.topLeft);
    // The last column and row index the bottom-right corner pixel.
    const auto last = pixelSize(result);
    EXPECT_EQ(sourceOf(result, static_cast<std::size_t>(last.width) - 1, static_cast<std::size_t>(last.height) - 1),
              c.bottomRight);
  }
}

TEST(ImageUtilitiesTest, PicturesAlreadySmallEnoughAreAnsweredThemselves) {
  const auto small = coordinateImage(100, 100);
  // EXPECT_EQ on shared_ptrs compares identity, so these checks pass only when the very same
  // source object is returned, not a copy.
  EXPECT_EQ(Compress::imageToScaleSize_withSizeType(small, {200, 200}, 1), small);
  EXPECT_EQ(Compress::scaleToSize(small, {100, 120}), small);
  // A 2x picture of 150 x 150 points has 300 x 300 pixels: it is scaled.
  const auto retina = coordinateImage(300, 300, 2);
  EXPECT_EQ(pixelSize(Compress::imageToScaleSize_withSizeType(retina, {200, 200}, 3)), CGSizeMake(200, 200));
}

TEST(ImageUtilitiesTest, FittingAndRatioScaling) {
  const auto source = coordinateImage(400, 300);
  // Fitting 400 x 300 into 200 x 200 keeps the 4:3 ratio: a factor of 0.5 gives 200 x 150. The
  // last result pixel maps back to the source's last pixel, (399, 299).
  const auto fitted = Compress::scaleToSize(source, {200, 200});
  EXPECT_EQ(pixelSize(fitted), CGSizeMake(200, 150));
  EXPECT_EQ(sourceOf(fitted, 199, 149), (Point{399, 299}));
  EXPECT_EQ(pixelSize(ScaleImage::scaleImage_withRatio(source, 0.5f)), CGSizeMake(200, 150));
  // Stretching ignores the ratio: 400 x 300 into 40 x 10 is a factor of 10 across and 30 down.
  // Result pixel (39, 9) reads source (395, 285), the centre of its 10 x 30 block (390 + 5, 270 +
  // 15).
  const auto stretched = ScaleImage::scaleImage_toSize(source, {40, 10});
  EXPECT_EQ(pixelSize(stretched), CGSizeMake(40, 10));
  EXPECT_EQ(sourceOf(stretched, 39, 9), (Point{395, 285}));
}

// Directions follow the UIImageOrientation order. Directions 2, 3, 6 and 7 swap width and height,
// and the out-of-range values 8 and -1 leave the grid untouched.
TEST(ImageUtilitiesTest, TurningUprightForEveryOrientation) {
  constexpr std::size_t w = 3, h = 2;
  // Where the upright pixel (u, v) comes from in the stored w x h grid.
  using Mapping = std::function<Point(std::size_t u, std::size_t v)>;
  const struct {
    int direction;
    CGSize size;
    Mapping from;
  } cases[] = {
      {0, {w, h}, [](auto u, auto v) { return Point{u, v}; }},
      {1, {w, h}, [](auto u, auto v) { return Point{w - 1 - u, h - 1 - v}; }},
      {2, {h, w}, [](auto u, auto v) { return Point{w - 1 - v, u}; }},
      {3, {h, w}, [](auto u, auto v) { return Point{v, h - 1 - u}; }},
      {4, {w, h}, [](auto u, auto v) { return Point{w - 1 - u, v}; }},
      {5, {w, h}, [](auto u, auto v) { return Point{u, h - 1 - v}; }},
      {6, {h, w}, [](auto u, auto v) { return Point{v, u}; }},
      {7, {h, w}, [](auto u, auto v) { return Point{w - 1 - v, h - 1 - u}; }},
      // Damaged metadata is drawn as it is stored.
      {8, {w, h}, [](auto u, auto v) { return Point{u, v}; }},
      {-1, {w, h}, [](auto u, auto v) { return Point{u, v}; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "direction " << c.direction);
    // The source is built upright, and the direction is passed separately to
    // imageRotatedByDirection.
    const auto result = Rotation::imageRotatedByDirection(coordinateImage(w, h), c.direction);
    ASSERT_TRUE(result && result->CGImage());
    ASSERT_EQ(pixelSize(result), c.size);
    EXPECT_EQ(result->imageOrientation(), UIImageOrientationUp);
    for (std::size_t v = 0; v < static_cast<std::size_t>(c.size.height); ++v) {
      for (std::size_t u = 0; u < static_cast<std::size_t>(c.size.width); ++u) {
        // Every pixel of the 3 x 2 grid is compared, so a wrong transpose or mirror anywhere shows
        // up.
        EXPECT_EQ(sourceOf(result, u, v), c.from(u, v)) << "at (" << u << ", " << v << ")";
      }
    }
  }
  // A second non-square grid: direction 3 turns 4 x 3 into 3 x 4.
  EXPECT_EQ(pixelSize(Rotation::imageRotatedByDirection(coordinateImage(4, 3), 3)), CGSizeMake(3, 4));
}

// Stored 4 x 2 pixels at scale 2 are 2 x 1 points; orientation Right shows them as 1 x 2. Decoding
// draws them upright at scale 1, so the size stays 1 x 2. A null image gives null.
TEST(ImageUtilitiesTest, ForceDecodingDrawsUprightAtScaleOne) {
  const auto turned = coordinateImage(4, 2, 2, UIImageOrientationRight);
  const auto decoded = Utility::decode(turned);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->scale(), 1);
  EXPECT_EQ(decoded->imageOrientation(), UIImageOrientationUp);
  EXPECT_EQ(decoded->size(), CGSizeMake(1, 2));
  EXPECT_EQ(Utility::decode(nullptr), nullptr);
}

TEST(ImageUtilitiesTest, JPEGEncodingFollowsTheQuality) {
  Bytes noise;
  std::uint32_t seed = 7;
  for (int i = 0; i < 64 * 64 * 3; ++i) {
    // A linear congruential generator with a fixed seed gives the same noise on every run. Noise
    // compresses poorly, so the two qualities clearly differ in size.
    seed = seed * 1103515245u + 12345u;
    noise.push_back(static_cast<std::uint8_t>(seed >> 16));
  }
  const auto picture = UIImage::imageWithPixels(64, 64, CGPixelFormat::RGB8, noise);
  const Bytes low = Compress::imageJPEGRepresentationWithCompressionQuality(picture, 0.2);
  const Bytes high = Compress::imageJPEGRepresentationWithCompressionQuality(picture, 0.9);
  for (const Bytes* jpeg : {&low, &high}) {
    ASSERT_GT(jpeg->size(), 2u);
    // 0xFF followed by 0xD8 is the JPEG start-of-image marker.
    EXPECT_EQ((*jpeg)[0], 0xFF);
    EXPECT_EQ((*jpeg)[1], 0xD8);
    const auto back = UIImage::imageWithData(*jpeg);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), CGSizeMake(64, 64));
  }
  EXPECT_LT(low.size(), high.size());
  // Deterministic: what is encoded twice at one quality is the same.
  EXPECT_EQ(high, Compress::imageJPEGRepresentationWithCompressionQuality(picture, 0.9));
}

// Straight RGBA of pixel (x, y); alpha varies only when asked for.
std::array<std::uint8_t, 4> webpPixel(std::size_t x, std::size_t y, bool alpha) {
  // For example, pixel (2, 1) with alpha is r 90, g 80, b 200, a 160.
  return {static_cast<std::uint8_t>(40 * x + 10), static_cast<std::uint8_t>(60 * y + 20), 200,
          alpha ? static_cast<std::uint8_t>(50 + 40 * x + 30 * y) : std::uint8_t{255}};
}

Bytes webpOf(std::size_t width, std::size_t height, bool alpha) {
  Bytes rgba;
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      const auto p = webpPixel(x, y, alpha);
      rgba.insert(rgba.end(), p.begin(), p.end());
    }
  }
  std::uint8_t* out = nullptr;
  // Lossless encoding keeps the straight colours exact. libwebp allocates the output buffer, which
  // is copied and then released with WebPFree.
  const std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), static_cast<int>(width), static_cast<int>(height),
                                                  static_cast<int>(width * 4), &out);
  Bytes bytes(out, out + size);
  WebPFree(out);
  return bytes;
}

TEST(ImageUtilitiesTest, WebPDecodesWithAndWithoutAlpha) {
  for (const bool alpha : {true, false}) {
    SCOPED_TRACE(alpha ? "with alpha" : "without alpha");
    const auto image = WebPZAVO::zavo_imageWithWebPData(webpOf(5, 4, alpha));
    ASSERT_TRUE(image && image->CGImage());
    const CGImage& grid = *image->CGImage();
    EXPECT_EQ(grid.width(), 5u);
    EXPECT_EQ(grid.height(), 4u);
    // Without alpha the decoder gives 3-byte pixels, 15 bytes to each 5-pixel row; with alpha it
    // gives 4-byte pixels, 20 bytes to a row.
    EXPECT_EQ(grid.bitsPerPixel(), alpha ? 32u : 24u);
    EXPECT_EQ(grid.bytesPerRow(), alpha ? 20u : 15u);
    EXPECT_EQ(image->scale(), 1);
    for (std::size_t y = 0; y < 4; ++y) {
      for (std::size_t x = 0; x < 5; ++x) {
        const auto p = webpPixel(x, y, alpha);
        // Colour premultiplied by alpha.
        const auto mul = [&](int c) { return (c * p[3] + 127) / 255; };
        const RGBA8 got = grid.pixelAt(x, y);
        EXPECT_NEAR(got.r, mul(p[0]), 1);
        EXPECT_NEAR(got.g, mul(p[1]), 1);
        EXPECT_NEAR(got.b, mul(p[2]), 1);
        EXPECT_EQ(got.a, p[3]);
      }
    }
  }
}

TEST(ImageUtilitiesTest, OnlyWebPWithinThePixelLimitDecodes) {
  const Bytes webp = webpOf(5, 4, false);
  // fastImageWithData decodes only WebP. A JPEG that imageWithData can read still gives null, as
  // do empty data and the first 20 bytes of the WebP.
  const auto fast = Utility::fastImageWithData(webp);
  ASSERT_TRUE(fast);
  EXPECT_EQ(fast->size(), CGSizeMake(5, 4));

  const Bytes jpeg = UIImageJPEGRepresentation(coordinateImage(8, 8), 0.9);
  EXPECT_TRUE(UIImage::imageWithData(jpeg));
  EXPECT_EQ(Utility::fastImageWithData(jpeg), nullptr);
  EXPECT_EQ(Utility::fastImageWithData(Bytes{}), nullptr);
  EXPECT_EQ(Utility::fastImageWithData(Bytes(webp.begin(), webp.begin() + 20)), nullptr);

  const Settings saved = Settings::shared();
  Settings small = saved;
  // The 5 x 4 picture has 20 pixels, one more than the limit of 19, so decoding gives null. The
  // EXPECT before the restore does not abort the test, so the saved settings always go back.
  small.maxImagePixels = 19;
  Settings::set(small);
  EXPECT_EQ(WebPZAVO::zavo_imageWithWebPData(webp), nullptr);
  Settings::set(saved);
}

TEST(ImageUtilitiesTest, OneColourPictureAtTheScreenScale) {
  // At screen scale 2, the 10 x 5 point image has 20 x 10 pixels, so (0, 0) and (19, 9) are its
  // opposite corners. It carries an alpha channel even though the colour is opaque.
  UIGraphicsSetMainScreenScale(2);
  const UIColor green = UIColor::rgb255(153, 199, 51);
  const auto image = PureColorImage::getImageWithPureColor_size(green, {10, 5});
  ASSERT_TRUE(image && image->CGImage());
  EXPECT_EQ(image->scale(), 2);
  EXPECT_EQ(image->size(), CGSizeMake(10, 5));
  EXPECT_TRUE(image->CGImage()->hasAlpha());
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{19, 9}}) {
    EXPECT_EQ(image->CGImage()->pixelAt(x, y), (RGBA8{153, 199, 51, 255}));
  }
}

}  // namespace
