#pragma once
// WebP decoding on libwebp's advanced interface. A picture with alpha decodes
// to premultiplied RGBA8, one without to RGB8. Code above the platform layer
// reaches libwebp only through this class: the raw form hands out the
// decoder's buffer for a zero-copy image (see decodeToBuffer).

#include <cstddef>
#include <cstdint>

#include "platform/foundation/Error.h"
#include "platform/image/CGImage.h"

class WebPCodec {
 public:
  struct Features {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    bool hasAnimation = false;
  };
  // Output colour modes, with libwebp's numbers.
  enum class ColorMode { RGB = 0, rgbA = 7 };
  // libwebp's status codes, plus TooLarge for a picture over the pixel limit.
  enum class Status {
    Ok = 0,
    OutOfMemory = 1,
    InvalidParam = 2,
    BitstreamError = 3,
    UnsupportedFeature = 4,
    Suspended = 5,
    UserAbort = 6,
    NotEnoughData = 7,
    TooLarge = 100,
  };
  // A decoded buffer allocated with the C library's malloc: its owner frees
  // `pixels` with std::free (for instance from a CGDataProvider's release block).
  struct Buffer {
    std::uint8_t* pixels = nullptr;
    std::size_t size = 0;
    std::size_t stride = 0;
    int width = 0;
    int height = 0;
  };

  [[nodiscard]] static Status getFeatures(const std::uint8_t* data, std::size_t size, Features* features);
  // Decodes the whole picture, without cropping or scaling; `useThreads` asks
  // for libwebp's multi-threaded decoding. Refuses a picture declaring more
  // than `maxPixels` before any pixel memory is taken.
  [[nodiscard]] static Status decodeToBuffer(const std::uint8_t* data, std::size_t size, ColorMode mode,
                                             bool useThreads, long long maxPixels, Buffer* out);
  // The image layer's own decoder: mode from the features (rgbA with alpha,
  // else RGB), straight into the grid's memory. Single-threaded: libwebp's
  // extra thread costs more than it saves on feed-sized pictures, and loads
  // already decode side by side off the main loop.
  [[nodiscard]] static CGImageRef decode(const std::uint8_t* data, std::size_t size, long long maxPixels,
                                         NSError* error);
};
