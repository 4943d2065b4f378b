// libFuzzer target: the image layer's PNG decoder, and encoding back what it
// decoded.

#include "platform/image/PNGCodec.h"
#include "tools/fuzz/FuzzLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  NSError error;
  if (const CGImageRef grid = PNGCodec::decode(data, size, kFuzzMaxPixels, &error)) {
    touchEveryPixel(*grid);
    (void)PNGCodec::encode(*grid, &error);
  }
  return 0;
}
