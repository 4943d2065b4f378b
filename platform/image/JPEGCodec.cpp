/*
 * Wraps TurboJPEG in both directions. decode checks the header and the pixel limit before
 * allocating an RGB8 buffer. encode compresses the grid's rows and copies the library's output
 * buffer into Bytes. A scoped handle destroys the TurboJPEG instance on every return path.
 */
#include "platform/image/JPEGCodec.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <string>

#include <turbojpeg.h>

#include "platform/image/ImageError.h"

namespace {
// Lets unique_ptr release the TurboJPEG handle through tjDestroy.
struct HandleCloser {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;
}  // namespace

CGImageRef JPEGCodec::decode(const std::uint8_t* data, std::size_t size, long long maxPixels, NSError* error) {
  if (!data || size == 0) {
    setImageError(error, ImageErrorCorrupt, "JPEG data empty");
    return nullptr;
  }
  const Handle handle(tjInitDecompress());
  if (!handle) {
    setImageError(error, ImageErrorCorrupt, "JPEG decoder unavailable");
    return nullptr;
  }
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(handle.get(), data, static_cast<unsigned long>(size), &width, &height, &subsampling,
                          &colorspace) != 0 ||
      width <= 0 || height <= 0) {
    setImageError(error, ImageErrorCorrupt, std::string("JPEG header unreadable: ") + tjGetErrorStr2(handle.get()));
    return nullptr;
  }
  // The product is taken in long long so large declared sizes cannot overflow int. For example,
  // 10000 x 10000 is 100000000 pixels, refused before a 300000000-byte buffer is taken.
  if (static_cast<long long>(width) * height > maxPixels) {
    setImageError(error, ImageErrorTooLarge,
                  "JPEG declares " + std::to_string(width) + " x " + std::to_string(height) +
                      " pixels, more than the limit of " + std::to_string(maxPixels));
    return nullptr;
  }
  Bytes pixels;
  try {
    // Three bytes per pixel with packed rows, matching the pitch of width x 3 passed below.
    pixels.resize(static_cast<std::size_t>(width) * height * 3);
  } catch (const std::bad_alloc&) {
    setImageError(error, ImageErrorTooLarge, "no memory for the JPEG's pixels");
    return nullptr;
  }
  // TJFLAG_LIMITSCANS also fails progressive files that declare too many scans.
  if (tjDecompress2(handle.get(), data, static_cast<unsigned long>(size), pixels.data(), width, width * 3, height,
                    TJPF_RGB, TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0) {
    setImageError(error, ImageErrorCorrupt, std::string("JPEG data damaged: ") + tjGetErrorStr2(handle.get()));
    return nullptr;
  }
  return CGImage::createWithPixels(width, height, CGPixelFormat::RGB8, std::move(pixels));
}

int JPEGCodec::codecQuality(double quality) {
  if (std::isnan(quality)) quality = 1.0;
  quality = std::fmin(1.0, std::fmax(0.0, quality));
  // For example, 0.5 gives 50, 2.0 clamps to 100, and 0.004 rounds to 0 and is raised to 1.
  return std::max(1, static_cast<int>(std::lround(quality * 100)));
}

Bytes JPEGCodec::encode(const CGImage& image, double quality, NSError* error) {
  const Handle handle(tjInitCompress());
  if (!handle) {
    setImageError(error, ImageErrorEncodeFailed, "JPEG encoder unavailable");
    return {};
  }
  unsigned char* out = nullptr;
  unsigned long length = 0;
  // With alpha, the fourth byte of each pixel is skipped; the colour bytes are already
  // premultiplied.
  const int format = image.hasAlpha() ? TJPF_RGBX : TJPF_RGB;
  const int status = tjCompress2(handle.get(), image.bytes(), static_cast<int>(image.width()),
                                 static_cast<int>(image.bytesPerRow()), static_cast<int>(image.height()), format, &out,
                                 &length, TJSAMP_420, codecQuality(quality), 0);
  if (status != 0 || !out) {
    setImageError(error, ImageErrorEncodeFailed, std::string("JPEG encoding failed: ") + tjGetErrorStr2(handle.get()));
    // The library may have allocated an output buffer even when it fails, so that buffer is
    // released here too.
    tjFree(out);
    return {};
  }
  Bytes bytes(out, out + length);
  tjFree(out);
  return bytes;
}
