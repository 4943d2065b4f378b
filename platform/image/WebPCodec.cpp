/*
 * Wraps libwebp's advanced decoding. getFeatures reads the header, and decodeToBuffer checks the
 * pixel limit and decodes into a malloc'd buffer that it hands to the caller. decode picks the
 * colour mode from the alpha flag and turns that buffer into a grid whose data provider frees it.
 * libwebp codes map straight onto Status, and decode converts failures into image errors with a
 * readable description.
 */
#include "platform/image/WebPCodec.h"

#include <cstdlib>
#include <string>

#include <webp/decode.h>

#include "platform/image/ImageError.h"

namespace {

// A plain cast: Status values 0 to 7 share libwebp's VP8StatusCode numbers.
WebPCodec::Status statusOf(VP8StatusCode code) { return static_cast<WebPCodec::Status>(code); }

// Widening before multiplying keeps large headers exact: 50000×50000 becomes 2,500,000,000 rather
// than overflowing int.
bool tooLarge(int width, int height, long long maxPixels) {
  return static_cast<long long>(width) * height > maxPixels;
}

// Decodes into caller memory of `stride` x height bytes.
WebPCodec::Status decodeInto(const std::uint8_t* data, std::size_t size, WEBP_CSP_MODE mode, bool useThreads,
                             std::uint8_t* pixels, std::size_t stride, std::size_t length) {
  WebPDecoderConfig config;
  // Initialisation fails on a library version mismatch, which is reported as InvalidParam.
  if (!WebPInitDecoderConfig(&config)) return WebPCodec::Status::InvalidParam;
  config.options.use_threads = useThreads ? 1 : 0;
  config.output.colorspace = mode;
  // With external memory set, libwebp writes into `pixels` at the given stride instead of
  // allocating its own output.
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = pixels;
  config.output.u.RGBA.stride = static_cast<int>(stride);
  config.output.u.RGBA.size = length;
  const VP8StatusCode status = WebPDecode(data, size, &config);
  // For external memory this releases only libwebp's own allocations; `pixels` stays with the
  // caller.
  WebPFreeDecBuffer(&config.output);
  return statusOf(status);
}

std::string describe(WebPCodec::Status status) {
  switch (status) {
    case WebPCodec::Status::Ok: return "ok";
    case WebPCodec::Status::OutOfMemory: return "out of memory";
    case WebPCodec::Status::InvalidParam: return "invalid parameter";
    case WebPCodec::Status::BitstreamError: return "bitstream error";
    case WebPCodec::Status::UnsupportedFeature: return "unsupported feature";
    case WebPCodec::Status::Suspended: return "suspended";
    case WebPCodec::Status::UserAbort: return "aborted";
    case WebPCodec::Status::NotEnoughData: return "not enough data";
    case WebPCodec::Status::TooLarge: return "too many pixels";
  }
  return "unknown status";
}

}  // namespace

WebPCodec::Status WebPCodec::getFeatures(const std::uint8_t* data, std::size_t size, Features* features) {
  // Null arguments are refused before libwebp is called.
  if (!data || !features) return Status::InvalidParam;
  WebPBitstreamFeatures raw;
  const VP8StatusCode status = WebPGetFeatures(data, size, &raw);
  if (status != VP8_STATUS_OK) return statusOf(status);
  features->width = raw.width;
  features->height = raw.height;
  features->hasAlpha = raw.has_alpha != 0;
  features->hasAnimation = raw.has_animation != 0;
  return Status::Ok;
}

WebPCodec::Status WebPCodec::decodeToBuffer(const std::uint8_t* data, std::size_t size, ColorMode mode,
                                            bool useThreads, long long maxPixels, Buffer* out) {
  if (!out) return Status::InvalidParam;
  Features features;
  if (const Status status = getFeatures(data, size, &features); status != Status::Ok) return status;
  if (tooLarge(features.width, features.height, maxPixels)) return Status::TooLarge;
  // For example, width 100 with rgbA gives a stride of 400, and height 50 then gives 20,000 bytes.
  const std::size_t bpp = mode == ColorMode::rgbA ? 4 : 3;
  const std::size_t stride = static_cast<std::size_t>(features.width) * bpp;
  const std::size_t length = stride * static_cast<std::size_t>(features.height);
  // Allocated with malloc so that the std::free in the provider's release block matches it.
  auto* pixels = static_cast<std::uint8_t*>(std::malloc(length));
  if (!pixels) return Status::OutOfMemory;
  const Status status = decodeInto(data, size, mode == ColorMode::rgbA ? MODE_rgbA : MODE_RGB, useThreads, pixels,
                                   stride, length);
  // On failure the buffer is freed here, and `out` is left untouched.
  if (status != Status::Ok) {
    std::free(pixels);
    return status;
  }
  *out = Buffer{pixels, length, stride, features.width, features.height};
  return Status::Ok;
}

CGImageRef WebPCodec::decode(const std::uint8_t* data, std::size_t size, long long maxPixels, NSError* error) {
  Features features;
  if (const Status status = getFeatures(data, size, &features); status != Status::Ok) {
    setImageError(error, ImageErrorCorrupt, "WebP header unreadable: " + describe(status));
    return nullptr;
  }
  if (tooLarge(features.width, features.height, maxPixels)) {
    setImageError(error, ImageErrorTooLarge,
                  "WebP declares " + std::to_string(features.width) + " x " + std::to_string(features.height) +
                      " pixels, more than the limit of " + std::to_string(maxPixels));
    return nullptr;
  }
  // Straight into malloc'd memory that the grid frees: no copy, no zero fill.
  const ColorMode mode = features.hasAlpha ? ColorMode::rgbA : ColorMode::RGB;
  Buffer buffer;
  // decodeToBuffer reads the header and checks the limit again, then decodes on one thread.
  const Status status = decodeToBuffer(data, size, mode, false, maxPixels, &buffer);
  if (status != Status::Ok) {
    // Running out of memory is reported as too large; every other failure is reported as corrupt.
    setImageError(error, status == Status::OutOfMemory ? ImageErrorTooLarge : ImageErrorCorrupt,
                  "WebP data damaged: " + describe(status));
    return nullptr;
  }
  // The provider takes the buffer without copying it, and its release block frees the memory when
  // the grid lets go.
  auto provider = CGDataProvider::createWithData(nullptr, buffer.pixels, buffer.size,
                                                 [](void*, const void* pixels, std::size_t) {
                                                   std::free(const_cast<void*>(pixels));
                                                 });
  return CGImage::create(buffer.width, buffer.height,
                         features.hasAlpha ? CGPixelFormat::RGBA8Premultiplied : CGPixelFormat::RGB8, buffer.stride,
                         std::move(provider));
}
