// Replays a small deterministic corpus through the decoders the fuzz targets
// drive: every truncation and a set of bit flips of each fixture. Damaged
// bytes must give a consistent picture or a clean error, never a crash.

#include <gtest/gtest.h>

#include <functional>

#include "platform/image/ImageError.h"
#include "platform/image/JPEGCodec.h"
#include "platform/image/PNGCodec.h"
#include "platform/image/WebPCodec.h"
#include "tests/platform/image/ImageFixtures.h"

namespace {

using namespace ImageFixtures;
using Decoder = std::function<CGImageRef(const Bytes&, NSError*)>;

// Pixel budget handed to every decoder and checked again in consistent: a grid whose width times
// height exceeds 1 << 20, that is 1,048,576 pixels, counts as inconsistent.
constexpr long long kLimit = 1 << 20;

// One corpus entry pairs the encoded bytes with the decoder for their format, so both tests below
// drive every format the same way.
struct Fixture {
  const char* name;
  Bytes bytes;
  Decoder decode;
};

std::vector<Fixture> corpus() {
  // Each lambda forwards a byte vector to one codec with the same kLimit and passes the error
  // pointer through untouched.
  const Decoder webp = [](const Bytes& b, NSError* e) { return WebPCodec::decode(b.data(), b.size(), kLimit, e); };
  const Decoder jpegDecoder = [](const Bytes& b, NSError* e) { return JPEGCodec::decode(b.data(), b.size(), kLimit, e); };
  const Decoder pngDecoder = [](const Bytes& b, NSError* e) { return PNGCodec::decode(b.data(), b.size(), kLimit, e); };
  return {
      {"WebP lossless with alpha", webpLossless(8, 6, true), webp},
      {"WebP lossy", webpLossy(16, 8, false, 80), webp},
      {"WebP lossy with alpha", webpLossy(16, 8, true, 80), webp},
      {"JPEG", jpeg(16, 8, 90), jpegDecoder},
      {"PNG with alpha", png(8, 6, true), pngDecoder},
      {"PNG without alpha", png(7, 5, false), pngDecoder},
  };
}

// A picture's grid must be whole and readable; an error must be one of ours.
::testing::AssertionResult consistent(const CGImageRef& grid, const NSError& error) {
  // A non-null grid is judged on its shape; a null grid is judged on the error the decoder filled
  // in.
  if (grid) {
    // Any of these fails: a zero side, a pixel count over kLimit, rows shorter than width times
    // bytes per pixel, or a backing buffer smaller than byteCount.
    if (grid->width() == 0 || grid->height() == 0 ||
        static_cast<long long>(grid->width() * grid->height()) > kLimit ||
        grid->bytesPerRow() < grid->width() * grid->bytesPerPixel() ||
        grid->dataProvider()->size() < grid->byteCount()) {
      return ::testing::AssertionFailure() << "inconsistent grid " << grid->width() << " x " << grid->height();
    }
    unsigned sum = 0;
    // Reads every pixel byte of every row, so a grid whose rows reach past its buffer is touched
    // here; the sum itself is thrown away.
    for (std::size_t y = 0; y < grid->height(); ++y) {
      for (std::size_t x = 0; x < grid->width() * grid->bytesPerPixel(); ++x) sum += grid->row(y)[x];
    }
    (void)sum;
    return ::testing::AssertionSuccess();
  }
  // Only ImageErrorDomain with a description and one of the corrupt, too-large or not-a-picture
  // codes passes; any other domain or code fails the check.
  if (error.domain != ImageErrorDomain || error.localizedDescription.empty() ||
      (error.code != ImageErrorCorrupt && error.code != ImageErrorTooLarge && error.code != ImageErrorNotAPicture)) {
    return ::testing::AssertionFailure() << "unclear error: " << error.description();
  }
  return ::testing::AssertionSuccess();
}

TEST(CorpusReplayTest, EveryTruncationFailsCleanly) {
  for (const Fixture& fixture : corpus()) {
    SCOPED_TRACE(fixture.name);
    NSError whole;
    // The uncut bytes must decode first, or the failures expected below would say nothing about
    // truncation.
    ASSERT_NE(fixture.decode(fixture.bytes, &whole), nullptr) << whole.localizedDescription;
    // Covers every strict prefix, from empty input up to one byte short.
    for (std::size_t length = 0; length < fixture.bytes.size(); ++length) {
      const Bytes cut(fixture.bytes.begin(), fixture.bytes.begin() + static_cast<long>(length));
      NSError error;
      const CGImageRef grid = fixture.decode(cut, &error);
      EXPECT_TRUE(consistent(grid, error)) << "cut to " << length;
      // Without its pixel data a picture must not come back as if whole.
      if (length + 16 < fixture.bytes.size()) {
        EXPECT_EQ(grid, nullptr) << "cut to " << length;
      }
    }
  }
}

TEST(CorpusReplayTest, BitFlipsGiveAPictureOrAnError) {
  for (const Fixture& fixture : corpus()) {
    SCOPED_TRACE(fixture.name);
    const std::size_t n = fixture.bytes.size();
    std::vector<std::pair<std::size_t, int>> flips;
    // The first 48 bytes, or all of them when the fixture is shorter, get each of their 8 bits
    // flipped in turn.
    for (std::size_t i = 0; i < std::min<std::size_t>(n, 48); ++i) {
      for (int bit = 0; bit < 8; ++bit) flips.emplace_back(i, bit);  // every header bit
    }
    // Past byte 48, bytes are sampled at a stride of n / 97, at least 1, and each flips bit i * 7
    // % 8; with n = 500 the stride is 5, byte 48 flips bit 0 and byte 53 flips bit 3.
    for (std::size_t i = 48; i < n; i += std::max<std::size_t>(1, n / 97)) flips.emplace_back(i, int(i * 7 % 8));
    for (const auto& [index, bit] : flips) {
      Bytes mutated = fixture.bytes;
      // Each flip starts from a fresh copy, so exactly one bit differs from the fixture.
      mutated[index] ^= static_cast<std::uint8_t>(1u << bit);
      NSError error;
      const CGImageRef grid = fixture.decode(mutated, &error);
      EXPECT_TRUE(consistent(grid, error)) << "bit " << bit << " of byte " << index;
    }
  }
}

}  // namespace
