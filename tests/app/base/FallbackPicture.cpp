/*
 * Builds the fallback picture's pixels row by row as 8-bit RGB: a 238 grey square with a 204 grey
 * ring from 54 to 126, around a hole from 72 to 108, with each range half-open.
 */
#include "tests/app/base/FallbackPicture.h"

namespace FallbackPicture {

CGImageRef pixels() {
  constexpr std::size_t kFrameFrom = 54, kFrameTo = 126, kHoleFrom = 72, kHoleTo = 108;
  Bytes rgb;
  rgb.reserve(kSide * kSide * 3);
  for (std::size_t y = 0; y < kSide; ++y) {
    for (std::size_t x = 0; x < kSide; ++x) {
      const bool frame = x >= kFrameFrom && x < kFrameTo && y >= kFrameFrom && y < kFrameTo;
      const bool hole = x >= kHoleFrom && x < kHoleTo && y >= kHoleFrom && y < kHoleTo;
      const std::uint8_t grey = frame && !hole ? 204 : 238;
      rgb.insert(rgb.end(), {grey, grey, grey});
    }
  }
  return CGImage::createWithPixels(kSide, kSide, CGPixelFormat::RGB8, std::move(rgb));
}

}  // namespace FallbackPicture
