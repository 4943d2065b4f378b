#pragma once
// Photo-like pictures for the benchmarks, made in code: smooth gradients
// with a little noise (a seed varies it), and their WebP and JPEG files
// encoded with the codec libraries at the qualities a photo host uses.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include <webp/encode.h>

#include "platform/image/ImageRepresentation.h"
#include "platform/image/UIImage.h"

namespace BenchPictures {

inline Bytes photoPixels(int width, int height, int channels, std::uint32_t seed = 12345) {
  Bytes out(static_cast<std::size_t>(width) * height * channels);
  std::uint32_t state = seed;
  std::size_t i = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      state = state * 1664525u + 1013904223u;
      const int noise = static_cast<int>(state >> 28) - 8;
      out[i++] = static_cast<std::uint8_t>(std::clamp(x * 255 / width + noise, 0, 255));
      out[i++] = static_cast<std::uint8_t>(std::clamp(y * 255 / height + noise, 0, 255));
      out[i++] = static_cast<std::uint8_t>(std::clamp((x + y) * 255 / (width + height) - noise, 0, 255));
      if (channels == 4) out[i++] = static_cast<std::uint8_t>(128 + (x * 127 / width));
    }
  }
  return out;
}

// Lossy WebP at quality 80.
inline Bytes webpPhoto(int width, int height, bool alpha, std::uint32_t seed = 12345) {
  const Bytes pixels = photoPixels(width, height, alpha ? 4 : 3, seed);
  std::uint8_t* out = nullptr;
  const std::size_t size = alpha ? WebPEncodeRGBA(pixels.data(), width, height, width * 4, 80, &out)
                                 : WebPEncodeRGB(pixels.data(), width, height, width * 3, 80, &out);
  if (size == 0) throw std::runtime_error("WebP encoding failed");
  Bytes bytes(out, out + size);
  WebPFree(out);
  return bytes;
}

// JPEG at quality 0.8.
inline Bytes jpegPhoto(int width, int height, std::uint32_t seed = 12345) {
  const auto image = UIImage::imageWithPixels(width, height, CGPixelFormat::RGB8, photoPixels(width, height, 3, seed));
  Bytes bytes = UIImageJPEGRepresentation(image, 0.8);
  if (bytes.empty()) throw std::runtime_error("JPEG encoding failed");
  return bytes;
}

}  // namespace BenchPictures
