// Decoding every supported format and the ways bytes go wrong, through
// UIImage::imageWithData (the path every caller uses).

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

#include "platform/image/ImageError.h"
#include "platform/image/ImageFormat.h"
#include "platform/image/WebPCodec.h"
#include "platform/image/UIImage.h"
#include "tests/platform/image/ImageFixtures.h"
#include "tests/platform/image/ImageTestSupport.h"

namespace {

using namespace ImageFixtures;

// One input and its outcome. A nonzero errorCode marks a case that must fail, and the size, format
// and tolerance fields then go unused.
struct CodecCase {
  const char* name;
  std::function<Bytes()> bytes;
  // Success: size, format and how close the pixels must be (-1: not compared).
  std::size_t width = 0, height = 0;
  std::optional<CGPixelFormat> format;
  // The largest per-channel difference allowed against the expected pixels; -1 skips the pixel
  // comparison altogether.
  int tolerance = 0;
  // Passed to expectedStored to choose the expected pattern, with alpha or without.
  bool alphaPattern = false;
  // Failure: the error code.
  long errorCode = 0;
};

// Keeps the first half of the bytes, rounded down; 15 bytes keep 7.
Bytes truncatedHalf(const Bytes& b) { return Bytes(b.begin(), b.begin() + static_cast<long>(b.size() / 2)); }

TEST(CodecTest, DecodesEachFormatOrFailsWithAClearError) {
  ImageSettingsScope settings;
  // JPEG pixels may differ by up to 12 per channel, and lossy WebP pixels are not compared at all.
  // Pictures with alpha decode to premultiplied RGBA8 and opaque ones to RGB8.
  const CodecCase cases[] = {
      // libwebp premultiplies with a fixed-point product: off by one at most.
      {"WebP lossless with alpha", [] { return webpLossless(13, 7, true); }, 13, 7, CGPixelFormat::RGBA8Premultiplied,
       1, true},
      {"WebP lossless without alpha", [] { return webpLossless(13, 7, false); }, 13, 7, CGPixelFormat::RGB8, 0},
      {"WebP lossy without alpha", [] { return webpLossy(32, 16, false, 100); }, 32, 16, CGPixelFormat::RGB8, -1},
      {"WebP lossy with alpha", [] { return webpLossy(32, 16, true, 100); }, 32, 16,
       CGPixelFormat::RGBA8Premultiplied, -1, true},
      {"JPEG", [] { return jpeg(24, 16, 100); }, 24, 16, CGPixelFormat::RGB8, 12},
      {"PNG with alpha", [] { return png(9, 5, true); }, 9, 5, CGPixelFormat::RGBA8Premultiplied, 0, true},
      {"PNG without alpha", [] { return png(9, 5, false); }, 9, 5, CGPixelFormat::RGB8, 0},
      {"truncated WebP", [] { return truncatedHalf(webpLossless(13, 7, true)); }, 0, 0, {}, 0, false,
       ImageErrorCorrupt},
      {"truncated JPEG", [] { return truncatedHalf(jpeg(24, 16)); }, 0, 0, {}, 0, false, ImageErrorCorrupt},
      {"truncated PNG", [] { return truncatedHalf(png(9, 5, false)); }, 0, 0, {}, 0, false, ImageErrorCorrupt},
      {"not a picture", [] { return Bytes{'<', 'h', 't', 'm', 'l', '>', 'n', 'o', 't', ' ', 'f', 'o', 'u', 'n', 'd'}; },
       0, 0, {}, 0, false, ImageErrorNotAPicture},
      {"no bytes", [] { return Bytes{}; }, 0, 0, {}, 0, false, ImageErrorNotAPicture},
      {"WebP declaring 16383 x 16383", [] { return webpDeclaring(16383, 16383); }, 0, 0, {}, 0, false,
       ImageErrorTooLarge},
      {"PNG declaring 60000 x 60000", [] { return pngDeclaring(60000, 60000); }, 0, 0, {}, 0, false,
       ImageErrorTooLarge},
      // A signature alone is not enough: JPEG bytes behind a WebP check fail cleanly.
      {"RIFF header without WebP data", [] { return Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'E', 'B', 'P'}; }, 0,
       0, {}, 0, false, ImageErrorCorrupt},
  };
  for (const CodecCase& c : cases) {
    SCOPED_TRACE(c.name);
    NSError error;
    const auto image = UIImage::imageWithData(c.bytes(), &error);
    if (c.errorCode != 0) {
      EXPECT_EQ(image, nullptr);
      EXPECT_EQ(error.domain, ImageErrorDomain);
      EXPECT_EQ(error.code, c.errorCode) << error.localizedDescription;
      EXPECT_FALSE(error.localizedDescription.empty());
      continue;
    }
    ASSERT_NE(image, nullptr) << error.localizedDescription;
    const CGImageRef grid = image->CGImage();
    EXPECT_EQ(grid->width(), c.width);
    EXPECT_EQ(grid->height(), c.height);
    EXPECT_EQ(grid->format(), *c.format);
    // Each picture decoded here has scale 1, so its point size equals its pixel size, and its
    // orientation is up.
    EXPECT_EQ(image->size(), CGSizeMake(double(c.width), double(c.height)));
    EXPECT_EQ(image->scale(), 1.0);
    EXPECT_EQ(image->imageOrientation(), UIImageOrientationUp);
    if (c.tolerance >= 0) {
      EXPECT_TRUE(pixelsMatch(
          *grid, [&](std::size_t x, std::size_t y) { return expectedStored(x, y, c.alphaPattern); }, c.tolerance));
    }
  }
}

TEST(CodecTest, PixelLimitComesFromTheSettings) {
  Settings small = Settings::defaults();
  // 10 x 10 is exactly 100 pixels, while 11 x 10 is 110, over the limit in each of the three
  // formats.
  small.maxImagePixels = 100;
  ImageSettingsScope settings(small);
  const Bytes fits = png(10, 10, false);
  const Bytes over = png(11, 10, false);
  EXPECT_NE(UIImage::imageWithData(fits), nullptr);
  for (const Bytes& bytes : {over, webpLossless(11, 10, true), jpeg(11, 10)}) {
    NSError error;
    EXPECT_EQ(UIImage::imageWithData(bytes, &error), nullptr);
    EXPECT_EQ(error.code, ImageErrorTooLarge);
  }
}

TEST(CodecTest, FormatIsToldBySignatureOnly) {
  const struct {
    Bytes bytes;
    ImageFormat format;
  } cases[] = {
      {jpeg(4, 4), ImageFormat::JPEG},
      {png(4, 4, true), ImageFormat::PNG},
      {webpLossless(4, 4, false), ImageFormat::WebP},
      {Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, ImageFormat::Unknown},
      {Bytes{0xFF, 0xD8}, ImageFormat::Unknown},
      {Bytes{}, ImageFormat::Unknown},
  };
  // Only the leading bytes decide the format. RIFF with a WAVE tag, two bytes alone, and empty
  // bytes all come back Unknown.
  for (const auto& c : cases) {
    EXPECT_EQ(ImageFormats::sniff(c.bytes.data(), c.bytes.size()), c.format)
        << ImageFormats::name(c.format) << " expected";
  }
}

TEST(CodecTest, WebPDecoderRefusesJPEGBytes) {
  ImageSettingsScope settings;
  const Bytes bytes = jpeg(8, 8);
  NSError error;
  // The WebP decoder checks the bytes itself, so JPEG bytes fail as corrupt rather than being
  // misread.
  EXPECT_EQ(WebPCodec::decode(bytes.data(), bytes.size(), 1'000'000, &error), nullptr);
  EXPECT_EQ(error.code, ImageErrorCorrupt);
  WebPCodec::Buffer buffer;
  EXPECT_NE(WebPCodec::decodeToBuffer(bytes.data(), bytes.size(), WebPCodec::ColorMode::RGB, false, 1'000'000, &buffer),
            WebPCodec::Status::Ok);
  // On failure the buffer's pixels stay null, so the caller has nothing to free.
  EXPECT_EQ(buffer.pixels, nullptr);
}

TEST(CodecTest, WebPBufferFormIsZeroCopyAndFreedByItsOwner) {
  ImageSettingsScope settings;
  const Bytes bytes = webpLossless(5, 3, true);
  WebPCodec::Features features;
  ASSERT_EQ(WebPCodec::getFeatures(bytes.data(), bytes.size(), &features), WebPCodec::Status::Ok);
  EXPECT_TRUE(features.hasAlpha);
  WebPCodec::Buffer buffer;
  ASSERT_EQ(WebPCodec::decodeToBuffer(bytes.data(), bytes.size(), WebPCodec::ColorMode::rgbA, true, 1'000'000, &buffer),
            WebPCodec::Status::Ok);
  // The buffer holds four bytes per pixel: 5 x 4 gives 20 bytes a row, and 3 rows give 60 bytes in
  // all.
  EXPECT_EQ(buffer.width, 5);
  EXPECT_EQ(buffer.stride, 20u);
  EXPECT_EQ(buffer.size, 60u);

  // What the app's own WebP path does: wrap the buffer, free it on release.
  int releases = 0;
  const std::uint8_t* pixels = buffer.pixels;
  {
    // The image uses the buffer's bytes in place, and the release callback frees them once, when
    // the image and provider go out of scope.
    auto provider = CGDataProviderCreateWithData(nullptr, buffer.pixels, buffer.size,
                                                 [&releases](void*, const void* data, std::size_t) {
                                                   ++releases;
                                                   std::free(const_cast<void*>(data));
                                                 });
    // 8 bits per component, 32 per pixel, 20 bytes a row, with premultiplied alpha last in
    // big-endian order: the RGBA layout the buffer holds.
    const CGImageRef grid = CGImageCreate(5, 3, 8, 32, 20, kCGImageAlphaPremultipliedLast | kCGBitmapByteOrder32Big,
                                          provider);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->bytes(), pixels);
    const auto image = UIImage::imageWithCGImage(grid);
    EXPECT_TRUE(pixelsMatch(*image->CGImage(), [](std::size_t x, std::size_t y) { return expectedStored(x, y, true); },
                            1));
    EXPECT_EQ(releases, 0);
  }
  EXPECT_EQ(releases, 1);

  WebPCodec::Buffer tooLarge;
  // A limit of 14 pixels refuses 5 x 3 = 15.
  EXPECT_EQ(WebPCodec::decodeToBuffer(bytes.data(), bytes.size(), WebPCodec::ColorMode::RGB, false, 14, &tooLarge),
            WebPCodec::Status::TooLarge);
}

TEST(CodecTest, BitmapLayoutsOtherThanTheTwoSupportedAreRefused) {
  // The same 64 bytes back every case, so only the layout arguments decide the outcome.
  auto provider = CGDataProvider::createWithBytes(Bytes(64));
  EXPECT_NE(CGImageCreate(4, 4, 8, 32, 16, kCGImageAlphaPremultipliedLast, provider), nullptr);
  EXPECT_NE(CGImageCreate(4, 4, 8, 24, 12, kCGImageAlphaNone, provider), nullptr);
  // Only 8-bit components with premultiplied RGBA or alpha-less RGB are accepted. A 12-byte row is
  // shorter than 4 pixels x 4 bytes, and 5 x 4 pixels at 20 bytes a row need 80 bytes, more than
  // the 64 given.
  EXPECT_EQ(CGImageCreate(4, 4, 16, 64, 32, kCGImageAlphaPremultipliedLast, provider), nullptr);
  EXPECT_EQ(CGImageCreate(4, 4, 8, 32, 16, 3 /* straight alpha */, provider), nullptr);
  EXPECT_EQ(CGImageCreate(4, 4, 8, 32, 12, kCGImageAlphaPremultipliedLast, provider), nullptr) << "row too short";
  EXPECT_EQ(CGImageCreate(5, 4, 8, 32, 20, kCGImageAlphaPremultipliedLast, provider), nullptr) << "too few bytes";
}

}  // namespace
