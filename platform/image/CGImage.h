#pragma once
// A decoded pixel grid: 8 bits per component, either RGBA with the alpha
// premultiplied and last (bytes R G B A) or RGB without alpha (bytes R G B).
// Rows run top to bottom; a row may be padded (bytesPerRow). The pixels live
// in a data provider, so a grid made from decoder output needs no copy.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/foundation/Geometry.h"
#include "platform/image/CGDataProvider.h"

enum class CGPixelFormat { RGBA8Premultiplied, RGB8 };

// Bitmap layout flags as the platform spells them (only the layouts above exist).
using CGBitmapInfo = std::uint32_t;
inline constexpr CGBitmapInfo kCGImageAlphaNone = 0;
inline constexpr CGBitmapInfo kCGImageAlphaPremultipliedLast = 1;
inline constexpr CGBitmapInfo kCGBitmapAlphaInfoMask = 0x1F;
inline constexpr CGBitmapInfo kCGBitmapByteOrderDefault = 0;
inline constexpr CGBitmapInfo kCGBitmapByteOrder32Big = 4u << 12;
inline constexpr CGBitmapInfo kCGBitmapByteOrderMask = 0x7000;

struct RGBA8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const RGBA8&) const = default;
};

class CGImage {
 public:
  // nullptr when a size is zero, the row length is too short, or the provider
  // holds fewer bytes than the grid needs.
  static std::shared_ptr<CGImage> create(std::size_t width, std::size_t height, CGPixelFormat format,
                                         std::size_t bytesPerRow, std::shared_ptr<CGDataProvider> provider);
  // A tightly packed grid that owns `pixels`.
  static std::shared_ptr<CGImage> createWithPixels(std::size_t width, std::size_t height, CGPixelFormat format,
                                                   Bytes pixels);

  std::size_t width() const { return width_; }
  std::size_t height() const { return height_; }
  CGPixelFormat format() const { return format_; }
  bool hasAlpha() const { return format_ == CGPixelFormat::RGBA8Premultiplied; }
  std::size_t bytesPerPixel() const { return hasAlpha() ? 4 : 3; }
  std::size_t bitsPerPixel() const { return bytesPerPixel() * 8; }
  std::size_t bitsPerComponent() const { return 8; }
  std::size_t bytesPerRow() const { return bytesPerRow_; }
  // What the grid costs in memory (the image cache counts this).
  std::size_t byteCount() const { return bytesPerRow_ * height_; }
  const std::uint8_t* bytes() const { return provider_->data(); }
  const std::uint8_t* row(std::size_t y) const { return bytes() + y * bytesPerRow_; }
  const std::shared_ptr<CGDataProvider>& dataProvider() const { return provider_; }

  // The stored (premultiplied) components of one pixel; alpha 255 without alpha.
  RGBA8 pixelAt(std::size_t x, std::size_t y) const;

  // A copy of the pixels inside `rect` (pixel units, clipped to the grid, its
  // edges rounded outwards to whole pixels); nullptr when nothing is left.
  std::shared_ptr<CGImage> copyInRect(CGRect rect) const;

 private:
  struct Private {};

 public:
  CGImage(Private, std::size_t width, std::size_t height, CGPixelFormat format, std::size_t bytesPerRow,
          std::shared_ptr<CGDataProvider> provider);

 private:
  std::size_t width_;
  std::size_t height_;
  CGPixelFormat format_;
  std::size_t bytesPerRow_;
  std::shared_ptr<CGDataProvider> provider_;
};

using CGImageRef = std::shared_ptr<CGImage>;

// The platform's bitmap constructor: 8 bits per component; 32 bits per pixel
// with kCGImageAlphaPremultipliedLast (byte order default or 32Big), or 24 bits
// per pixel with kCGImageAlphaNone. Any other layout gives nullptr.
CGImageRef CGImageCreate(std::size_t width, std::size_t height, std::size_t bitsPerComponent,
                         std::size_t bitsPerPixel, std::size_t bytesPerRow, CGBitmapInfo bitmapInfo,
                         CGDataProviderRef provider);
CGImageRef CGImageCreateWithImageInRect(const CGImageRef& image, CGRect rect);
inline std::size_t CGImageGetWidth(const CGImageRef& image) { return image ? image->width() : 0; }
inline std::size_t CGImageGetHeight(const CGImageRef& image) { return image ? image->height() : 0; }
