/*
 * Decodes WebP bytes into a bitmap image: features first, then pixels, then an image wrapping the
 * decoder's buffer.
 */
#include "app/base/util/WebPZAVO.h"

#include <cstdlib>

#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/image/CGDataProvider.h"
#include "platform/image/CGImage.h"
#include "platform/image/UIImage.h"
#include "platform/image/WebPCodec.h"

namespace WebPZAVO {

std::shared_ptr<UIImage> zavo_imageWithWebPData(const Bytes& data) {
  WebPCodec::Features features;
  // Reading the features first tells whether the picture has alpha, which picks the pixel layout
  // for decoding and for the bitmap.
  if (WebPCodec::getFeatures(data.data(), data.size(), &features) != WebPCodec::Status::Ok) return nullptr;
  const auto mode = features.hasAlpha ? WebPCodec::ColorMode::rgbA : WebPCodec::ColorMode::RGB;
  WebPCodec::Buffer buffer;
  const auto status =
      WebPCodec::decodeToBuffer(data.data(), data.size(), mode, true, Settings::shared().maxImagePixels, &buffer);
  if (status != WebPCodec::Status::Ok) {
    // Only the numeric status is logged before answering null.
    LOG_DEBUG("WebP decoding failed with status {}", static_cast<int>(status));
    return nullptr;
  }
  // From here the provider owns the buffer, also when the bitmap cannot be made.
  const auto provider = CGDataProviderCreateWithData(
      nullptr, buffer.pixels, buffer.size, [](void*, const void* pixels, std::size_t) {
        // The release callback frees the decoder's pixels once the provider is let go, so the
        // buffer is freed exactly there.
        std::free(const_cast<void*>(pixels));
      });
  const std::size_t width = static_cast<std::size_t>(buffer.width);
  const std::size_t height = static_cast<std::size_t>(buffer.height);
  const CGImageRef bitmap =
      features.hasAlpha
          ? CGImageCreate(width, height, 8, 32, buffer.stride, kCGImageAlphaPremultipliedLast | kCGBitmapByteOrder32Big,
                          provider)
          : CGImageCreate(width, height, 8, 24, buffer.stride, kCGImageAlphaNone, provider);
  // A bitmap that cannot be made gives null.
  return bitmap ? UIImage::imageWithCGImage(bitmap) : nullptr;
}

}  // namespace WebPZAVO
