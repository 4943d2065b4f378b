#pragma once
// A small RGB pixel grid for drawing the sample pictures.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/foundation/Value.h"

struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;

  Canvas(int w, int h);

  void set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b);
  // Top-to-bottom gradient between two colours given as 0xRRGGBB.
  void fillGradient(std::uint32_t top, std::uint32_t bottom);
  void fillCircle(int cx, int cy, int radius, std::uint32_t colour);
  // Decimal digits in a blocky 5x7 font, each dot `dot` pixels wide, centred.
  void drawNumber(int number, int cx, int cy, int dot, std::uint32_t colour);

  // Nearest-pixel scaling.
  Canvas scaled(int w, int h) const;
  // The centred square, scaled to side x side.
  Canvas squareThumbnail(int side) const;

  Bytes encodeWebP(float quality = 80) const;
  Bytes encodeJPEG(int quality = 85) const;
  static std::optional<Canvas> decodeJPEG(const Bytes& jpeg);
};
