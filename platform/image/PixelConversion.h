#pragma once
// Conversions between the pixel layouts the codecs and the canvas use.

#include <cstddef>
#include <cstdint>

#include "platform/foundation/Value.h"
#include "platform/image/CGImage.h"

namespace PixelConversion {
// Straight RGBA to premultiplied, in place (n bytes, a multiple of 4).
void premultiplyRGBA(std::uint8_t* rgba, std::size_t n);
// A packed straight-alpha RGBA copy of a premultiplied grid.
Bytes unpremultipliedCopy(const CGImage& image);
// A packed premultiplied RGBA copy of any grid (RGB gets alpha 255).
Bytes premultipliedRGBACopy(const CGImage& image);
// A packed RGB copy of a premultiplied RGBA buffer (the colour as drawn over black).
Bytes rgbFromPremultiplied(const std::uint8_t* rgba, std::size_t pixelCount);
}  // namespace PixelConversion
