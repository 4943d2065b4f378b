/*
 * Converts between straight and premultiplied 8-bit RGBA, and between RGB and RGBA, rounding each
 * channel to the nearest value.
 */
#include "platform/image/PixelConversion.h"

#include <algorithm>
#include <cstring>

namespace {
// Rounds c x a / 255. For example, c 200 and a 128 give (25600 + 127) / 255 = 100.
inline std::uint8_t mul255(unsigned c, unsigned a) { return static_cast<std::uint8_t>((c * a + 127) / 255); }
}  // namespace

namespace PixelConversion {

void premultiplyRGBA(std::uint8_t* rgba, std::size_t n) {
  // The i + 3 < n test skips a trailing partial pixel; alpha 255 would leave the colour unchanged.
  for (std::size_t i = 0; i + 3 < n; i += 4) {
    const unsigned a = rgba[i + 3];
    if (a == 255) continue;
    rgba[i] = mul255(rgba[i], a);
    rgba[i + 1] = mul255(rgba[i + 1], a);
    rgba[i + 2] = mul255(rgba[i + 2], a);
  }
}

Bytes unpremultipliedCopy(const CGImage& image) {
  const std::size_t w = image.width();
  Bytes out(w * image.height() * 4);
  for (std::size_t y = 0; y < image.height(); ++y) {
    const std::uint8_t* src = image.row(y);
    std::uint8_t* dst = out.data() + y * w * 4;
    for (std::size_t x = 0; x < w; ++x, src += 4, dst += 4) {
      const unsigned a = src[3];
      dst[3] = src[3];
      for (int c = 0; c < 3; ++c) {
        // Zero alpha gives black instead of dividing by zero, and the min clamps colours above
        // their alpha. For example, colour 100 with alpha 128 gives (25500 + 64) / 128 = 199.
        dst[c] = a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (src[c] * 255u + a / 2) / a));
      }
    }
  }
  return out;
}

Bytes premultipliedRGBACopy(const CGImage& image) {
  const std::size_t w = image.width();
  Bytes out(w * image.height() * 4);
  for (std::size_t y = 0; y < image.height(); ++y) {
    const std::uint8_t* src = image.row(y);
    std::uint8_t* dst = out.data() + y * w * 4;
    // Rows with alpha are copied whole as premultiplied RGBA, and opaque rows gain alpha 255.
    // Output rows are packed at w x 4 bytes whatever the source stride.
    if (image.hasAlpha()) {
      std::memcpy(dst, src, w * 4);
      continue;
    }
    for (std::size_t x = 0; x < w; ++x, src += 3, dst += 4) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
      dst[3] = 255;
    }
  }
  return out;
}

// Alpha is dropped without being divided back out, so translucent colours come out as if drawn
// over black.
Bytes rgbFromPremultiplied(const std::uint8_t* rgba, std::size_t pixelCount) {
  Bytes out(pixelCount * 3);
  for (std::size_t i = 0; i < pixelCount; ++i) {
    out[i * 3] = rgba[i * 4];
    out[i * 3 + 1] = rgba[i * 4 + 1];
    out[i * 3 + 2] = rgba[i * 4 + 2];
  }
  return out;
}

}  // namespace PixelConversion
