/*
 * Builds the byte fixtures the image tests decode. patternPixel defines a deterministic pixel
 * pattern, patternPixels packs it, and the packed pixels go straight to libwebp, TurboJPEG or
 * libpng; expectedStored gives the premultiplied values the image layer should hold for that same
 * pattern. webpDeclaring and pngDeclaring instead assemble container headers by hand from the big-
 * and little-endian writers, the CRC-32 and the chunk helper, declaring sizes with no matching
 * pixel data. Every encoder failure throws std::runtime_error rather than returning empty bytes.
 */
#include "tests/platform/image/ImageFixtures.h"

#include <array>
#include <cstring>
#include <stdexcept>

#include <png.h>
#include <turbojpeg.h>
#include <webp/encode.h>

namespace ImageFixtures {

namespace {

// Writes v most significant byte first, the order PNG uses for lengths and CRCs: 0x01020304 gives
// 01 02 03 04.
void appendBE32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Writes the least significant byte first, the order RIFF and VP8L fields use: 0x01020304 gives 04
// 03 02 01.
void appendLE32(Bytes& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t n) {
  // Bitwise CRC-32 with the reflected polynomial PNG uses; 0u - (crc & 1u) is all ones when the
  // low bit is set and zero otherwise, so the polynomial is XORed in only then.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void appendChunk(Bytes& out, const char* type, const Bytes& payload) {
  // A PNG chunk is the payload length alone, then type and payload, then a CRC over type and
  // payload but not the length; an empty IEND therefore takes 12 bytes.
  appendBE32(out, static_cast<std::uint32_t>(payload.size()));
  Bytes body(type, type + 4);
  body.insert(body.end(), payload.begin(), payload.end());
  out.insert(out.end(), body.begin(), body.end());
  appendBE32(out, crc32(body.data(), body.size()));
}

Bytes fromWebP(std::uint8_t* out, std::size_t size) {
  // libwebp encoders return size 0 on failure; on success the library's buffer is copied and then
  // released with WebPFree.
  if (!out || size == 0) throw std::runtime_error("WebP fixture encoding failed");
  Bytes bytes(out, out + size);
  WebPFree(out);
  return bytes;
}

}  // namespace

RGBA8 patternPixel(std::size_t x, std::size_t y, bool alpha) {
  // Each channel is a different mix of x and y taken mod 256; pixel (1, 2) with alpha is r 59, g
  // 113, b 100, a 174.
  return {static_cast<std::uint8_t>((x * 37 + y * 11) & 0xFF), static_cast<std::uint8_t>((y * 53 + 7) & 0xFF),
          static_cast<std::uint8_t>((x * y * 5 + 90) & 0xFF),
          alpha ? static_cast<std::uint8_t>((x * 29 + y * 71 + 3) & 0xFF) : std::uint8_t{255}};
}

RGBA8 expectedStored(std::size_t x, std::size_t y, bool alpha) {
  RGBA8 p = patternPixel(x, y, alpha);
  if (!alpha) return p;
  // Premultiplies with rounding, computing (c * a + 127) / 255, so channel 200 at alpha 128 is
  // stored as 100.
  const auto mul = [&](std::uint8_t c) { return static_cast<std::uint8_t>((c * p.a + 127) / 255); };
  return {mul(p.r), mul(p.g), mul(p.b), p.a};
}

Bytes patternPixels(std::size_t width, std::size_t height, bool alpha) {
  Bytes out;
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      const RGBA8 p = patternPixel(x, y, alpha);
      // Rows run top to bottom at 3 bytes per pixel, or 4 with alpha, with no padding; the
      // encoders get a stride of width * 3 or width * 4 to match.
      out.insert(out.end(), {p.r, p.g, p.b});
      if (alpha) out.push_back(p.a);
    }
  }
  return out;
}

Bytes webpLossless(std::size_t width, std::size_t height, bool alpha) {
  const Bytes pixels = patternPixels(width, height, alpha);
  std::uint8_t* out = nullptr;
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  const std::size_t size = alpha ? WebPEncodeLosslessRGBA(pixels.data(), w, h, w * 4, &out)
                                 : WebPEncodeLosslessRGB(pixels.data(), w, h, w * 3, &out);
  return fromWebP(out, size);
}

Bytes webpLossy(std::size_t width, std::size_t height, bool alpha, float quality) {
  const Bytes pixels = patternPixels(width, height, alpha);
  std::uint8_t* out = nullptr;
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  const std::size_t size = alpha ? WebPEncodeRGBA(pixels.data(), w, h, w * 4, quality, &out)
                                 : WebPEncodeRGB(pixels.data(), w, h, w * 3, quality, &out);
  return fromWebP(out, size);
}

Bytes jpeg(std::size_t width, std::size_t height, int quality) {
  const Bytes pixels = patternPixels(width, height, false);
  // TurboJPEG allocates the output buffer itself; it is freed with tjFree, and the handle is
  // destroyed on both the failure path and the success path.
  tjhandle handle = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  // TJSAMP_444 keeps colour at full resolution, with no chroma subsampling.
  if (tjCompress2(handle, pixels.data(), w, w * 3, h, TJPF_RGB, &out, &size, TJSAMP_444, quality, 0) != 0) {
    tjDestroy(handle);
    throw std::runtime_error("JPEG fixture encoding failed");
  }
  Bytes bytes(out, out + size);
  tjFree(out);
  tjDestroy(handle);
  return bytes;
}

Bytes png(std::size_t width, std::size_t height, bool alpha) {
  const Bytes pixels = patternPixels(width, height, alpha);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // The first call, with a null buffer, only reports the size needed; the second writes into a
  // buffer of that size, and the size it reports back trims the vector.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) {
    throw std::runtime_error("PNG fixture encoding failed");
  }
  Bytes out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) {
    throw std::runtime_error("PNG fixture encoding failed");
  }
  out.resize(size);
  return out;
}

Bytes noisePixelsRGB(std::size_t width, std::size_t height, std::uint32_t seed) {
  Bytes out(width * height * 3);
  // Xorshift with shifts 13, 17 and 5; a seed of 0 becomes 1 because a zero state would stay zero
  // and give all-zero bytes.
  std::uint32_t state = seed ? seed : 1;
  for (auto& byte : out) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Only the low byte of each state goes into the output.
    byte = static_cast<std::uint8_t>(state);
  }
  return out;
}

Bytes webpDeclaring(int width, int height) {
  // VP8L: signature 0x2f, then 14 bits width-1, 14 bits height-1, alpha bit, 3 version bits.
  const std::uint32_t bits = static_cast<std::uint32_t>(width - 1) | (static_cast<std::uint32_t>(height - 1) << 14);
  Bytes vp8l = {0x2f};
  appendLE32(vp8l, bits);
  // Seven zero bytes follow the header, giving a 12-byte VP8L payload.
  vp8l.insert(vp8l.end(), {0, 0, 0, 0, 0, 0, 0});
  Bytes out = {'R', 'I', 'F', 'F'};
  // The RIFF size counts everything after itself: the WEBP tag, the 8-byte chunk header and the
  // 12-byte payload, 24 in all, for a 32-byte file.
  appendLE32(out, static_cast<std::uint32_t>(4 + 8 + vp8l.size()));
  out.insert(out.end(), {'W', 'E', 'B', 'P', 'V', 'P', '8', 'L'});
  appendLE32(out, static_cast<std::uint32_t>(vp8l.size()));
  out.insert(out.end(), vp8l.begin(), vp8l.end());
  return out;
}

// Chunks go in the order IHDR, IDAT, IEND; the declared size is written as given, so any 32-bit
// width or height can be declared.
Bytes pngDeclaring(std::uint32_t width, std::uint32_t height) {
  Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  Bytes ihdr;
  appendBE32(ihdr, width);
  appendBE32(ihdr, height);
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, no filter, no interlace
  appendChunk(out, "IHDR", ihdr);
  appendChunk(out, "IDAT", {0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
  appendChunk(out, "IEND", {});
  return out;
}

}  // namespace ImageFixtures
