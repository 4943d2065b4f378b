/*
 * Holds an RGB image as three bytes a pixel, row by row from the top left. Every drawing method
 * writes through set(), which drops points outside the grid, so shapes and digits may hang over
 * the edges. scaled() and squareThumbnail() build new canvases from this one. The encoders and
 * decodeJPEG pass the same byte layout to libwebp and libjpeg-turbo.
 */
#include "tools/sample-server/Canvas.h"

#include <turbojpeg.h>
#include <webp/encode.h>

#include <algorithm>
#include <string>

namespace {

// Rows of the digits 0-9, five bits a row, the highest bit on the left.
constexpr std::uint8_t kDigits[10][7] = {
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
};

// A shift of 16 picks red from 0xRRGGBB, 8 picks green and 0 picks blue.
std::uint8_t channel(std::uint32_t colour, int shift) { return static_cast<std::uint8_t>((colour >> shift) & 0xFF); }

}  // namespace

// Starts all black. The buffer holds exactly width * height * 3 bytes, which every index below
// relies on.
Canvas::Canvas(int w, int h) : width(w), height(h), rgb(static_cast<std::size_t>(w) * h * 3, 0) {}

void Canvas::set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  // Points off the grid are ignored rather than clamped.
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const auto at = (static_cast<std::size_t>(y) * width + x) * 3;
  rgb[at] = r;
  rgb[at + 1] = g;
  rgb[at + 2] = b;
}

void Canvas::fillGradient(std::uint32_t top, std::uint32_t bottom) {
  for (int y = 0; y < height; ++y) {
    // t runs from 0 on the top row to 1 on the bottom row, and a single-row canvas takes the top
    // colour. With height 3, the middle row mixes 0 and 255 into 127, because 127.5 is truncated.
    const double t = height > 1 ? static_cast<double>(y) / (height - 1) : 0;
    const auto mix = [&](int shift) {
      return static_cast<std::uint8_t>(channel(top, shift) * (1 - t) + channel(bottom, shift) * t);
    };
    const auto r = mix(16), g = mix(8), b = mix(0);
    for (int x = 0; x < width; ++x) set(x, y, r, g, b);
  }
}

void Canvas::fillCircle(int cx, int cy, int radius, std::uint32_t colour) {
  for (int y = cy - radius; y <= cy + radius; ++y) {
    for (int x = cx - radius; x <= cx + radius; ++x) {
      // The boundary is inclusive, so a radius of 0 still sets the centre pixel.
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius) {
        set(x, y, channel(colour, 16), channel(colour, 8), channel(colour, 0));
      }
    }
  }
}

void Canvas::drawNumber(int number, int cx, int cy, int dot, std::uint32_t colour) {
  // Negative numbers are drawn as 0.
  const std::string digits = std::to_string(std::max(number, 0));
  // Each glyph is five dots wide plus one dot of gap.
  const int glyphWidth = 6 * dot;
  // Centring example: 42 with dot 2 gives glyphWidth 12, so left = cx - 12 and top = cy - 7.
  const int left = cx - static_cast<int>(digits.size()) * glyphWidth / 2;
  const int top = cy - 7 * dot / 2;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const auto& rows = kDigits[digits[i] - '0'];
    for (int row = 0; row < 7; ++row) {
      for (int column = 0; column < 5; ++column) {
        // Bit 0x10 is the leftmost of the five columns.
        if (!(rows[row] & (0x10 >> column))) continue;
        for (int dy = 0; dy < dot; ++dy) {
          for (int dx = 0; dx < dot; ++dx) {
            set(left + static_cast<int>(i) * glyphWidth + column * dot + dx, top + row * dot + dy,
                channel(colour, 16), channel(colour, 8), channel(colour, 0));
          }
        }
      }
    }
  }
}

Canvas Canvas::scaled(int w, int h) const {
  Canvas out(w, h);
  for (int y = 0; y < h; ++y) {
    // The source row is y * height / h. Shrinking 100 rows to 50 maps y = 10 to row 20, and the
    // min keeps the index inside the source.
    const int sy = std::min(height - 1, y * height / h);
    for (int x = 0; x < w; ++x) {
      const int sx = std::min(width - 1, x * width / w);
      const auto from = (static_cast<std::size_t>(sy) * width + sx) * 3;
      out.set(x, y, rgb[from], rgb[from + 1], rgb[from + 2]);
    }
  }
  return out;
}

Canvas Canvas::squareThumbnail(int side) const {
  // Crops the largest centred square. For 400x300, edge is 300 and x0 is 50, so 50 columns are
  // dropped on each side.
  const int edge = std::min(width, height);
  Canvas square(edge, edge);
  const int x0 = (width - edge) / 2;
  const int y0 = (height - edge) / 2;
  for (int y = 0; y < edge; ++y) {
    // Copies one whole cropped row at a time from the source buffer.
    std::copy_n(rgb.begin() + ((static_cast<std::ptrdiff_t>(y0 + y) * width + x0) * 3), edge * 3,
                square.rgb.begin() + static_cast<std::ptrdiff_t>(y) * edge * 3);
  }
  return square.scaled(side, side);
}

Bytes Canvas::encodeWebP(float quality) const {
  std::uint8_t* output = nullptr;
  // The stride is width * 3 because rows are packed with no padding.
  const size_t size = WebPEncodeRGB(rgb.data(), width, height, width * 3, quality, &output);
  Bytes bytes(output, output + size);
  WebPFree(output);
  return bytes;
}

Bytes Canvas::encodeJPEG(int quality) const {
  tjhandle handle = tjInitCompress();
  // An empty result means the encoder could not be set up.
  if (!handle) return {};
  unsigned char* output = nullptr;
  unsigned long size = 0;
  // A pitch of 0 tells libjpeg-turbo that rows are packed. Chroma is subsampled 4:2:0 at the given
  // quality.
  const int failed = tjCompress2(handle, rgb.data(), width, 0, height, TJPF_RGB, &output, &size, TJSAMP_420, quality,
                                 TJFLAG_ACCURATEDCT);
  Bytes bytes;
  // On failure the returned bytes stay empty, but the output buffer and handle are still released.
  if (!failed) bytes.assign(output, output + size);
  tjFree(output);
  tjDestroy(handle);
  return bytes;
}

std::optional<Canvas> Canvas::decodeJPEG(const Bytes& jpeg) {
  tjhandle handle = tjInitDecompress();
  if (!handle) return std::nullopt;
  int w = 0, h = 0, subsampling = 0, colourspace = 0;
  std::optional<Canvas> canvas;
  // Uploads are phone photos; refuse anything absurdly large.
  if (tjDecompressHeader3(handle, jpeg.data(), jpeg.size(), &w, &h, &subsampling, &colourspace) == 0 && w > 0 &&
      h > 0 && static_cast<long long>(w) * h <= 50'000'000) {
    canvas.emplace(w, h);
    // If the full decode fails, the canvas allocated above is dropped and the caller gets nullopt.
    if (tjDecompress2(handle, jpeg.data(), jpeg.size(), canvas->rgb.data(), w, 0, h, TJPF_RGB, 0) != 0) {
      canvas.reset();
    }
  }
  tjDestroy(handle);
  return canvas;
}
