#pragma once
// PNG decoding and encoding on libpng's simplified interface. Any PNG colour
// type and bit depth decodes to RGB8, or to premultiplied RGBA8 when the file
// carries alpha (an alpha channel or a transparency chunk).

#include <cstddef>
#include <cstdint>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "platform/image/CGImage.h"

class PNGCodec {
 public:
  // Refuses, before taking pixel memory, a header declaring more than `maxPixels`.
  [[nodiscard]] static CGImageRef decode(const std::uint8_t* data, std::size_t size, long long maxPixels,
                                         NSError* error);
  // Straight (un-premultiplied) RGBA for grids with alpha, RGB otherwise.
  // Deterministic: the same grid gives the same bytes. Empty on failure.
  [[nodiscard]] static Bytes encode(const CGImage& image, NSError* error);
};
