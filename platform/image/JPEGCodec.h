#pragma once
// JPEG decoding and encoding on libjpeg-turbo's TurboJPEG interface. Decoding
// gives RGB8 and stops at the first warning, so a cut-short file is an error
// rather than a grey-filled picture.

#include <cstddef>
#include <cstdint>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "platform/image/CGImage.h"

class JPEGCodec {
 public:
  // Refuses, before taking pixel memory, a header declaring more than `maxPixels`.
  [[nodiscard]] static CGImageRef decode(const std::uint8_t* data, std::size_t size, long long maxPixels,
                                         NSError* error);
  // Quality 0-1 maps to the codec's 1-100 (rounded; NaN reads as 1). Alpha is
  // dropped (premultiplied colour, i.e. as drawn over black); 4:2:0 chroma.
  // Deterministic. Empty on failure.
  [[nodiscard]] static Bytes encode(const CGImage& image, double quality, NSError* error);
  // The codec quality used for `quality` (what a direct TurboJPEG call must pass to match).
  static int codecQuality(double quality);
};
