#pragma once
// Pictures made in code for the image tests: deterministic pixels encoded
// with the codec libraries directly (not through the image layer), plus
// headers that declare huge sizes.

#include <cstddef>
#include <cstdint>

#include "platform/foundation/Value.h"
#include "platform/image/CGImage.h"

namespace ImageFixtures {

// Straight (not premultiplied) RGBA of pixel (x, y) in the test pattern;
// alpha 255 when `alpha` is false, else varying with x and y.
RGBA8 patternPixel(std::size_t x, std::size_t y, bool alpha);
// The pattern as the image layer must hold it: premultiplied RGBA or RGB.
RGBA8 expectedStored(std::size_t x, std::size_t y, bool alpha);
// Packed straight RGBA (or RGB) of the pattern.
Bytes patternPixels(std::size_t width, std::size_t height, bool alpha);

Bytes webpLossless(std::size_t width, std::size_t height, bool alpha);
Bytes webpLossy(std::size_t width, std::size_t height, bool alpha, float quality = 90);
Bytes jpeg(std::size_t width, std::size_t height, int quality = 95);
Bytes png(std::size_t width, std::size_t height, bool alpha);
// A flat grey noise picture: JPEG sizes grow steeply with quality.
Bytes noisePixelsRGB(std::size_t width, std::size_t height, std::uint32_t seed);

// A lossless WebP header declaring width x height, no pixel data behind it.
Bytes webpDeclaring(int width, int height);
// A PNG whose header declares width x height, with a stub data chunk and end.
Bytes pngDeclaring(std::uint32_t width, std::uint32_t height);

}  // namespace ImageFixtures
