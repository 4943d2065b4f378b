// libFuzzer target: the image layer's JPEG decoder.

#include "platform/image/JPEGCodec.h"
#include "tools/fuzz/FuzzLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  NSError error;
  if (const CGImageRef grid = JPEGCodec::decode(data, size, kFuzzMaxPixels, &error)) touchEveryPixel(*grid);
  return 0;
}
