/*
 * Uses libpng's simplified png_image interface. decode reads the header, checks the pixel limit,
 * lets libpng convert the pixels to 8-bit RGB or RGBA, then premultiplies any alpha. encode writes
 * RGB rows directly, or an un-premultiplied copy for grids with alpha, and measures the output
 * before writing it.
 */
#include "platform/image/PNGCodec.h"

#include <new>
#include <string>

#include <png.h>

#include "platform/image/ImageError.h"
#include "platform/image/PixelConversion.h"

CGImageRef PNGCodec::decode(const std::uint8_t* data, std::size_t size, long long maxPixels, NSError* error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // Only the header is read here. On failure libpng fills image.message, and png_image_free
  // releases the state the read started.
  if (!data || size == 0 || !png_image_begin_read_from_memory(&image, data, size)) {
    setImageError(error, ImageErrorCorrupt, std::string("PNG header unreadable: ") + image.message);
    png_image_free(&image);
    return nullptr;
  }
  const long long pixels = static_cast<long long>(image.width) * image.height;
  if (pixels > maxPixels) {
    setImageError(error, ImageErrorTooLarge,
                  "PNG declares " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                      " pixels, more than the limit of " + std::to_string(maxPixels));
    png_image_free(&image);
    return nullptr;
  }
  const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  // Setting the format before finishing the read makes libpng convert any colour type and bit
  // depth to this 8-bit layout.
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  Bytes out;
  try {
    out.resize(PNG_IMAGE_SIZE(image));
  } catch (const std::bad_alloc&) {
    png_image_free(&image);
    setImageError(error, ImageErrorTooLarge, "no memory for the PNG's pixels");
    return nullptr;
  }
  // A row stride of 0 means rows packed at the width of the chosen format, the layout that
  // PNG_IMAGE_SIZE sized.
  if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) {
    setImageError(error, ImageErrorCorrupt, std::string("PNG data damaged: ") + image.message);
    png_image_free(&image);
    return nullptr;
  }
  // libpng delivers straight alpha, while the stored grid format is premultiplied.
  if (alpha) PixelConversion::premultiplyRGBA(out.data(), out.size());
  return CGImage::createWithPixels(image.width, image.height,
                                   alpha ? CGPixelFormat::RGBA8Premultiplied : CGPixelFormat::RGB8, std::move(out));
}

Bytes PNGCodec::encode(const CGImage& source, NSError* error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(source.width());
  image.height = static_cast<png_uint_32>(source.height());
  image.format = source.hasAlpha() ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;

  Bytes straight;
  const void* pixels = source.bytes();
  auto stride = static_cast<png_int_32>(source.bytesPerRow());
  // PNG stores straight alpha, and the converted copy is packed at width x 4 bytes, so the stride
  // changes with it.
  if (source.hasAlpha()) {
    straight = PixelConversion::unpremultipliedCopy(source);
    pixels = straight.data();
    stride = static_cast<png_int_32>(source.width() * 4);
  }
  png_alloc_size_t length = 0;
  // A first call with no buffer only reports the needed length. The second call writes into a
  // buffer of that size, and the resize trims the buffer to the length actually written.
  if (!png_image_write_to_memory(&image, nullptr, &length, 0, pixels, stride, nullptr)) {
    setImageError(error, ImageErrorEncodeFailed, std::string("PNG encoding failed: ") + image.message);
    return {};
  }
  Bytes out(length);
  if (!png_image_write_to_memory(&image, out.data(), &length, 0, pixels, stride, nullptr)) {
    setImageError(error, ImageErrorEncodeFailed, std::string("PNG encoding failed: ") + image.message);
    return {};
  }
  out.resize(length);
  return out;
}
