/*
 * Checks a grid's width, height and row stride against its provider's byte count before a CGImage
 * is made, so reads through row() stay within the provider's bytes. Tightly packed grids and
 * cropped copies pass through the same create check. CGImageCreate maps the platform's layout
 * flags onto the two formats or refuses them.
 */
#include "platform/image/CGImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

std::shared_ptr<CGImage> CGImage::create(std::size_t width, std::size_t height, CGPixelFormat format,
                                         std::size_t bytesPerRow, std::shared_ptr<CGDataProvider> provider) {
  if (width == 0 || height == 0 || !provider || !provider->data()) return nullptr;
  const std::size_t bpp = format == CGPixelFormat::RGBA8Premultiplied ? 4 : 3;
  // The width x bpp product must not overflow, and the stride must hold one row. Since width is at
  // least 1 and bpp at least 3, bytesPerRow is never 0 in the next division.
  if (width > SIZE_MAX / bpp || bytesPerRow < width * bpp) return nullptr;
  // The last row starts at bytesPerRow x (height - 1) and needs only width x bpp more, so trailing
  // padding is not required. Example: width 10 RGBA, stride 48, height 3 needs 96 + 40 = 136
  // bytes.
  if (height - 1 > (SIZE_MAX - width * bpp) / bytesPerRow) return nullptr;
  if (provider->size() < bytesPerRow * (height - 1) + width * bpp) return nullptr;
  return std::make_shared<CGImage>(Private{}, width, height, format, bytesPerRow, std::move(provider));
}

std::shared_ptr<CGImage> CGImage::createWithPixels(std::size_t width, std::size_t height, CGPixelFormat format,
                                                   Bytes pixels) {
  const std::size_t bpp = format == CGPixelFormat::RGBA8Premultiplied ? 4 : 3;
  return create(width, height, format, width * bpp, CGDataProvider::createWithBytes(std::move(pixels)));
}

CGImage::CGImage(Private, std::size_t width, std::size_t height, CGPixelFormat format, std::size_t bytesPerRow,
                 std::shared_ptr<CGDataProvider> provider)
    : width_(width), height_(height), format_(format), bytesPerRow_(bytesPerRow), provider_(std::move(provider)) {}

RGBA8 CGImage::pixelAt(std::size_t x, std::size_t y) const {
  // Out-of-range reads give all zeros, which is transparent black.
  if (x >= width_ || y >= height_) return {};
  const std::uint8_t* p = row(y) + x * bytesPerPixel();
  return {p[0], p[1], p[2], hasAlpha() ? p[3] : std::uint8_t{255}};
}

std::shared_ptr<CGImage> CGImage::copyInRect(CGRect rect) const {
  // Edges are rounded outwards, then clipped to the grid. Example: rect (0.5, 1.2, 2, 2) gives x 0
  // to 3 and y 1 to 4, a 3 x 3 copy. The negated comparisons also reject NaN edges.
  const double x0 = std::max(0.0, std::floor(CGRectGetMinX(rect)));
  const double y0 = std::max(0.0, std::floor(CGRectGetMinY(rect)));
  const double x1 = std::min(static_cast<double>(width_), std::ceil(CGRectGetMaxX(rect)));
  const double y1 = std::min(static_cast<double>(height_), std::ceil(CGRectGetMaxY(rect)));
  if (!(x1 > x0) || !(y1 > y0)) return nullptr;
  const auto left = static_cast<std::size_t>(x0);
  const auto top = static_cast<std::size_t>(y0);
  const auto w = static_cast<std::size_t>(x1) - left;
  const auto h = static_cast<std::size_t>(y1) - top;
  const std::size_t bpp = bytesPerPixel();
  Bytes pixels(w * h * bpp);
  for (std::size_t y = 0; y < h; ++y) {
    // The copy is tightly packed even when the source rows are padded.
    std::memcpy(pixels.data() + y * w * bpp, row(top + y) + left * bpp, w * bpp);
  }
  return createWithPixels(w, h, format_, std::move(pixels));
}

CGImageRef CGImageCreate(std::size_t width, std::size_t height, std::size_t bitsPerComponent,
                         std::size_t bitsPerPixel, std::size_t bytesPerRow, CGBitmapInfo bitmapInfo,
                         CGDataProviderRef provider) {
  if (bitsPerComponent != 8) return nullptr;
  const CGBitmapInfo alpha = bitmapInfo & kCGBitmapAlphaInfoMask;
  const CGBitmapInfo order = bitmapInfo & kCGBitmapByteOrderMask;
  // Both accepted byte orders give the R G B A byte sequence that RGBA8Premultiplied reads.
  if (bitsPerPixel == 32 && alpha == kCGImageAlphaPremultipliedLast &&
      (order == kCGBitmapByteOrderDefault || order == kCGBitmapByteOrder32Big)) {
    return CGImage::create(width, height, CGPixelFormat::RGBA8Premultiplied, bytesPerRow, std::move(provider));
  }
  // 24-bit RGB is accepted only with the default byte order.
  if (bitsPerPixel == 24 && alpha == kCGImageAlphaNone && order == kCGBitmapByteOrderDefault) {
    return CGImage::create(width, height, CGPixelFormat::RGB8, bytesPerRow, std::move(provider));
  }
  return nullptr;
}

CGImageRef CGImageCreateWithImageInRect(const CGImageRef& image, CGRect rect) {
  return image ? image->copyInRect(rect) : nullptr;
}
