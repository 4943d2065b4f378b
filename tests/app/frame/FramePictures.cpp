/*
 * Draws every named frame picture in code rather than loading it. Each picture function hands
 * draw() a shader lambda that is asked for a straight-alpha colour at each pixel centre, row by
 * row; draw() premultiplies that colour and wraps the bytes in a CGImage. The shapes are built
 * from the inCircle and inBox hit tests, and the first test that matches in a lambda decides the
 * colour. all() pairs each resource name with a freshly drawn image; the grey and green tab icons
 * come from the same shape function.
 */
#include "tests/app/frame/FramePictures.h"

#include <cmath>
#include <cstdint>
#include <functional>

namespace FramePictures {
namespace {

// Straight (not premultiplied) alpha; draw() does the premultiplying.
struct RGBA {
  std::uint8_t r, g, b, a;
};

// Fully transparent; premultiplying leaves all four bytes at zero.
constexpr RGBA kClear{0, 0, 0, 0};
constexpr RGBA kGrey{146, 146, 146, 255};
constexpr RGBA kGreen{153, 199, 51, 255};
constexpr RGBA kWhite{255, 255, 255, 255};
constexpr RGBA kDark{60, 60, 60, 255};

using Shader = std::function<RGBA(double x, double y)>;

// Premultiplied RGBA, sampled at pixel centres.
CGImageRef draw(std::size_t width, std::size_t height, const Shader& shade) {
  Bytes rgba;
  // Four bytes per pixel, so a 25 x 25 icon is 2500 bytes.
  rgba.reserve(width * height * 4);
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      // Sampling at +0.5 tests pixel (0, 0) at (0.5, 0.5); with half-open boxes, a box from 3 to
      // 11 covers pixels 3 through 10, eight pixels.
      const RGBA c = shade(static_cast<double>(x) + 0.5, static_cast<double>(y) + 0.5);
      // v * c.a is computed in int, at most 255 * 255, so it cannot overflow; grey 146 at alpha
      // 255 stays 146, and any channel at alpha 0 becomes 0.
      const auto pre = [&](std::uint8_t v) { return static_cast<std::uint8_t>(v * c.a / 255); };
      // Byte order r, g, b, a, as RGBA8Premultiplied expects.
      rgba.insert(rgba.end(), {pre(c.r), pre(c.g), pre(c.b), c.a});
    }
  }
  return CGImage::createWithPixels(width, height, CGPixelFormat::RGBA8Premultiplied, std::move(rgba));
}

// Inclusive edge: a centre exactly r away counts as inside.
bool inCircle(double x, double y, double cx, double cy, double r) { return std::hypot(x - cx, y - cy) <= r; }
bool inBox(double x, double y, double x0, double y0, double x1, double y1) {
  // Half-open on the right and bottom, so boxes that touch never overlap.
  return x >= x0 && x < x1 && y >= y0 && y < y1;
}

// 25 x 25 tab icons: one shape per tab, grey or green.
CGImageRef squareIcon(RGBA c) {
  return draw(25, 25, [c](double x, double y) {
    // Four 8 x 8 cells in a 2 x 2 grid, with a 3-pixel gap between 11 and 14.
    const bool cell = inBox(x, y, 3, 3, 11, 11) || inBox(x, y, 14, 3, 22, 11) || inBox(x, y, 3, 14, 11, 22) ||
                      inBox(x, y, 14, 14, 22, 22);
    return cell ? c : kClear;
  });
}
CGImageRef activityIcon(RGBA c) {
  return draw(25, 25, [c](double x, double y) {
    // A pole 2 pixels wide with the flag hanging from it to the right.
    const bool flag = inBox(x, y, 5, 3, 7, 23) || inBox(x, y, 7, 4, 20, 13);
    return flag ? c : kClear;
  });
}
CGImageRef messageIcon(RGBA c) {
  return draw(25, 25, [c](double x, double y) {
    // The tail narrows downward: at y 17.5 it reaches x < 9.5, at y 20.5 only x < 6.5.
    const bool bubble = inBox(x, y, 3, 5, 22, 17) || (inBox(x, y, 6, 17, 10, 21) && x - 6 < 21 - y);
    // The two lines are cut out of the bubble as transparent slots.
    const bool line = inBox(x, y, 6, 9, 19, 10) || inBox(x, y, 6, 12, 16, 13);
    return bubble && !line ? c : kClear;
  });
}
CGImageRef myIcon(RGBA c) {
  return draw(25, 25, [c](double x, double y) {
    const bool head = inCircle(x, y, 12.5, 8, 4.5);
    // The lower circle is clipped to y 15 up to 23, giving shoulders below the head.
    const bool body = y >= 15 && y < 23 && inCircle(x, y, 12.5, 23, 9);
    return head || body ? c : kClear;
  });
}

CGImageRef cameraRing() {
  return draw(54, 54, [](double x, double y) {
    // Outside radius 27 is clear; the outer 1.5 pixels form a light grey rim around the white
    // disc.
    if (!inCircle(x, y, 27, 27, 27)) return kClear;
    return inCircle(x, y, 27, 27, 25.5) ? kWhite : RGBA{220, 220, 224, 255};
  });
}

CGImageRef cameraIcon() {
  return draw(49, 49, [](double x, double y) {
    // A green disc of radius 22; only the body and the top are drawn white on it.
    if (!inCircle(x, y, 24.5, 24.5, 22)) return kClear;
    const bool lens = inCircle(x, y, 24.5, 26, 8) && !inCircle(x, y, 24.5, 26, 5);
    // Excluding both the ring and the inner hole leaves the whole radius-8 disc around (24.5, 26)
    // green inside the white body.
    const bool body = inBox(x, y, 12, 17, 37, 35) && !lens && !inCircle(x, y, 24.5, 26, 5);
    const bool top = inBox(x, y, 19, 13, 30, 17);
    return body || top ? kWhite : kGreen;
  });
}

// 320 x 568 covers: a vertical wash from one colour to another with a sun.
CGImageRef cover(RGBA from, RGBA to, double sunX, double sunY) {
  return draw(320, 568, [=](double x, double y) {
    // The sun is tested first, so it covers the hills and the wash.
    if (inCircle(x, y, sunX, sunY, 40)) return RGBA{250, 236, 180, 255};
    // A dark band from y 420 whose height is 60 + 40 sin(x / 50), so between 20 and 100 pixels.
    if (y > 420 && y - 420 < 60 + 40 * std::sin(x / 50)) return RGBA{40, 48, 56, 255};
    const double t = y / 568;
    // (b - a) can be negative, so the mix works in both directions; for red from 84 to 250 at y
    // 284, t is 0.5 and the result is 84 + 83 = 167.
    const auto mix = [t](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(a + (b - a) * t); };
    return RGBA{mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), 255};
  });
}

CGImageRef logo() {
  return draw(68, 68, [](double x, double y) {
    if (!inCircle(x, y, 34, 34, 34)) return kClear;
    // The diagonal's test reduces to |48 - x - (y - 20)| < 4, a band 8 wide along x + y = 68; at y
    // 34 it is centred on x 34.
    const bool z = inBox(x, y, 20, 20, 48, 26) || inBox(x, y, 20, 42, 48, 48) ||
                   (inBox(x, y, 20, 26, 48, 42) && std::abs((48 - x) - (y - 20) * 28.0 / 28) < 4);
    return z ? kWhite : kGreen;
  });
}

// The product name as a picture: four white letter blocks, 120 x 32.
CGImageRef nameText() {
  return draw(120, 32, [](double x, double y) {
    for (int letter = 0; letter < 4; ++letter) {
      // Letters start at x 6, 34, 62 and 90, each 22 wide, so the last ends at 112; the inner box
      // cut from each leaves a hollow block.
      const double left = 6 + letter * 28;
      if (inBox(x, y, left, 4, left + 22, 28) && !inBox(x, y, left + 5, 9, left + 17, 23)) return kWhite;
    }
    return kClear;
  });
}

CGImageRef arrowDown() {
  return draw(10, 10, [](double x, double y) {
    // A downward triangle whose half-width is (8 - y) * 0.75: 4.125 at y 2.5, 0.375 at y 7.5.
    return y >= 2 && y <= 8 && std::abs(x - 5) <= (8 - y) * 0.75 ? kDark : kClear;
  });
}

CGImageRef profileIcon() {
  return draw(15, 15, [](double x, double y) {
    // A head of radius 3, with shoulders from y 9 taken from a circle centred below the picture.
    return inCircle(x, y, 7.5, 5, 3) || (y >= 9 && inCircle(x, y, 7.5, 15, 6.5)) ? kGrey : kClear;
  });
}

CGImageRef lockIcon() {
  return draw(15, 15, [](double x, double y) {
    // Only the upper half of the ring (y < 7) forms the shackle, sitting on the box below it.
    const bool shackle = inCircle(x, y, 7.5, 6, 4.5) && !inCircle(x, y, 7.5, 6, 3) && y < 7;
    const bool body = inBox(x, y, 2, 7, 13, 15);
    return shackle || body ? kGrey : kClear;
  });
}

}  // namespace

// Each name is what UIImage::imageNamed looks up; every call draws new images.
std::vector<Picture> all() {
  return {
      {"square", squareIcon(kGrey)},
      {"squaregreen", squareIcon(kGreen)},
      {"activity", activityIcon(kGrey)},
      {"activityGreen", activityIcon(kGreen)},
      {"message", messageIcon(kGrey)},
      {"messagegreen", messageIcon(kGreen)},
      {"my", myIcon(kGrey)},
      {"mygreen", myIcon(kGreen)},
      {"cameralayer", cameraRing()},
      {"zavo", cameraIcon()},
      {"cover1", cover({84, 140, 196, 255}, {250, 190, 140, 255}, 230, 160)},
      {"cover22", cover({40, 60, 110, 255}, {200, 120, 160, 255}, 90, 210)},
      {"cover33", cover({70, 150, 110, 255}, {230, 230, 170, 255}, 250, 120)},
      {"cover4", cover({30, 30, 60, 255}, {120, 80, 140, 255}, 160, 260)},
      {"logo.png", logo()},
      {"ZavoText", nameText()},
      {"arrowdown", arrowDown()},
      {"profile", profileIcon()},
      {"lock", lockIcon()},
  };
}

}  // namespace FramePictures
