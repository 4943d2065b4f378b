#pragma once
// The pixel limit while fuzzing: small, so that a header declaring a large
// picture exercises the refusal instead of the allocator.

#include <cstdint>

#include "platform/image/CGImage.h"

inline constexpr long long kFuzzMaxPixels = 1 << 22;

// Reads every byte of a decoded grid so the sanitizer sees any short buffer.
inline unsigned touchEveryPixel(const CGImage& grid) {
  unsigned sum = 0;
  for (std::size_t y = 0; y < grid.height(); ++y) {
    const std::uint8_t* row = grid.row(y);
    for (std::size_t x = 0; x < grid.width() * grid.bytesPerPixel(); ++x) sum += row[x];
  }
  return sum;
}
