// The pictures the sign-up screens name beyond the frame's: the agreement
// tick and its empty ring, the phone field's icon and the camera shown
// where the avatar goes. Drawn here (flat shapes, our own artwork); running
// the app tests with ZAVO_WRITE_ACCOUNT_PICTURES=1 writes them into
// resources/ as PNG files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/image/CGImage.h"
#include "platform/image/PNGCodec.h"
#include "platform/image/UIImage.h"

namespace {

struct RGBA {
  std::uint8_t r, g, b, a;
};

constexpr RGBA kClear{0, 0, 0, 0};
constexpr RGBA kGreen{153, 199, 51, 255};
constexpr RGBA kGrey{170, 170, 170, 255};
constexpr RGBA kWhite{255, 255, 255, 255};

using Shader = std::function<RGBA(double x, double y)>;

// Samples the shader at each pixel's centre, row by row from the top, and stores the colour
// premultiplied by its alpha with integer division, so a transparent pixel always stores all
// zeros. For example, white at alpha 128 stores 255*128/255 = 128 in each channel.
CGImageRef draw(std::size_t side, const Shader& shade) {
  Bytes rgba;
  rgba.reserve(side * side * 4);
  for (std::size_t y = 0; y < side; ++y) {
    for (std::size_t x = 0; x < side; ++x) {
      const RGBA c = shade(static_cast<double>(x) + 0.5, static_cast<double>(y) + 0.5);
      // The product is computed in int, so 255*255 does not wrap before the division.
      const auto pre = [&](std::uint8_t v) { return static_cast<std::uint8_t>(v * c.a / 255); };
      rgba.insert(rgba.end(), {pre(c.r), pre(c.g), pre(c.b), c.a});
    }
  }
  return CGImage::createWithPixels(side, side, CGPixelFormat::RGBA8Premultiplied, std::move(rgba));
}

double distance(double x, double y, double cx, double cy) { return std::hypot(x - cx, y - cy); }

// Distance from (x, y) to the segment (ax, ay)-(bx, by).
double toSegment(double x, double y, double ax, double ay, double bx, double by) {
  const double dx = bx - ax;
  const double dy = by - ay;
  const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return distance(x, y, ax + t * dx, ay + t * dy);
}

struct Picture {
  const char* name;
  CGImageRef pixels;
};

// A green disc of radius 10 with a white check made of two strokes, each 1.3 from its centre line,
// which meet at (9.5, 15).
CGImageRef tick() {
  return draw(22, [](double x, double y) {
    if (distance(x, y, 11, 11) > 10) return kClear;
    const bool mark = toSegment(x, y, 6, 11.5, 9.5, 15) < 1.3 || toSegment(x, y, 9.5, 15, 16, 7.5) < 1.3;
    return mark ? kWhite : kGreen;
  });
}

// Only a grey ring 1.4 wide, between radii 8.6 and 10, is drawn; the rest stays clear.
CGImageRef untick() {
  return draw(22, [](double x, double y) {
    const double d = distance(x, y, 11, 11);
    return d <= 10 && d >= 8.6 ? kGrey : kClear;
  });
}

// A grey 12 by 24 outline around a clear 8 by 15 screen, with a clear round key of radius 1.5 cut
// out at (15, 24).
CGImageRef phone() {
  return draw(30, [](double x, double y) {
    const bool body = x >= 9 && x < 21 && y >= 3 && y < 27 && !(x >= 11 && x < 19 && y >= 6 && y < 21);
    const bool key = distance(x, y, 15, 24) < 1.5;
    return body && !key ? kGrey : kClear;
  });
}

// The lens is tested before the body, so its grey centre and white ring lie over the grey body.
CGImageRef camera() {
  return draw(80, [](double x, double y) {
    const bool body = x >= 18 && x < 62 && y >= 28 && y < 58;
    const bool top = x >= 32 && x < 48 && y >= 22 && y < 28;
    const double fromLens = distance(x, y, 40, 43);
    if (fromLens < 6.5) return kGrey;
    if (fromLens < 10) return kWhite;
    return body || top ? kGrey : kClear;
  });
}

std::vector<Picture> pictures() {
  // These names are the ones loaded below; the phone icon is stored as "voicemail".
  return {{"tick", tick()}, {"untick", untick()}, {"voicemail", phone()}, {"camera", camera()}};
}

TEST(AccountPicturesTest, EveryNamedPictureIsAResourceOfItsSize) {
  const char* flag = std::getenv("ZAVO_WRITE_ACCOUNT_PICTURES");
  // Any value whose first character is '1' turns on writing.
  const bool write = flag != nullptr && *flag == '1';
  for (const auto& picture : pictures()) {
    SCOPED_TRACE(picture.name);
    ASSERT_TRUE(picture.pixels);
    if (write) {
      NSError error;
      // The PNG is written into the bundle's resource path before imageNamed reads it, so the
      // checks below see the picture just drawn.
      const Bytes png = PNGCodec::encode(*picture.pixels, &error);
      ASSERT_FALSE(png.empty()) << error.description();
      ASSERT_TRUE(NSFileManager::defaultManager()->writeData_toFile_atomically(
          png, NSBundle::mainBundle()->resourcePath() + "/" + picture.name + ".png", true, &error))
          << error.description();
    }
    const auto image = UIImage::imageNamed(picture.name);
    ASSERT_TRUE(image) << "resources/" << picture.name << ".png is missing";
    // The resource must match the drawn pixel size, for example 22 by 22 for the tick.
    EXPECT_EQ(image->size().width, static_cast<double>(picture.pixels->width()));
    EXPECT_EQ(image->size().height, static_cast<double>(picture.pixels->height()));
  }
}

}  // namespace
