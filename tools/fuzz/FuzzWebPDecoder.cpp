// libFuzzer target: the image layer's WebP decoder and the raw buffer form
// the app's own WebP path uses.

#include <cstdlib>

#include "platform/image/WebPCodec.h"
#include "tools/fuzz/FuzzLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  NSError error;
  if (const CGImageRef grid = WebPCodec::decode(data, size, kFuzzMaxPixels, &error)) touchEveryPixel(*grid);
  WebPCodec::Buffer buffer;
  if (WebPCodec::decodeToBuffer(data, size, WebPCodec::ColorMode::RGB, false, kFuzzMaxPixels, &buffer) ==
      WebPCodec::Status::Ok) {
    std::free(buffer.pixels);
  }
  return 0;
}
