// The pictures the share-sheet entries and the contact picker name, drawn in
// code (flat shapes, our own artwork). Running the app tests with
// ZAVO_WRITE_SHEET_PICTURES=1 writes them into resources/ as PNG files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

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
constexpr RGBA kWhite{255, 255, 255, 255};

// Colour of the pixel whose centre is at (x, y), in units of the picture's side.
using Painter = std::function<RGBA(double x, double y)>;

CGImageRef paint(std::size_t width, std::size_t height, const Painter& painter) {
  Bytes rgba;
  rgba.reserve(width * height * 4);
  for (std::size_t row = 0; row < height; ++row) {
    for (std::size_t column = 0; column < width; ++column) {
      const RGBA c = painter((static_cast<double>(column) + 0.5) / static_cast<double>(width),
                             (static_cast<double>(row) + 0.5) / static_cast<double>(height));
      const auto premultiply = [&c](std::uint8_t v) { return static_cast<std::uint8_t>(v * c.a / 255); };
      rgba.insert(rgba.end(), {premultiply(c.r), premultiply(c.g), premultiply(c.b), c.a});
    }
  }
  return CGImage::createWithPixels(width, height, CGPixelFormat::RGBA8Premultiplied, std::move(rgba));
}

double distance(double x, double y, double cx, double cy) { return std::hypot(x - cx, y - cy); }

// A disc of `color` with a white glyph where `glyph` says so.
Painter badge(RGBA color, std::function<bool(double, double)> glyph) {
  return [color, glyph = std::move(glyph)](double x, double y) {
    if (distance(x, y, 0.5, 0.5) > 0.48) return kClear;
    return glyph(x, y) ? kWhite : color;
  };
}

bool near(double a, double b, double width) { return std::abs(a - b) < width; }

struct Picture {
  std::string name;
  std::size_t width, height;
  Painter painter;
};

std::vector<Picture> pictures() {
  const RGBA red{229, 57, 53, 255}, grey{150, 150, 150, 255}, green{153, 199, 51, 255}, blue{30, 136, 229, 255},
      wechat{46, 176, 74, 255}, weibo{230, 22, 45, 255}, orange{245, 166, 35, 255};
  return {
      // An exclamation mark.
      {"jubao", 60, 60, badge(red, [](double x, double y) {
         return near(x, 0.5, 0.05) && ((y > 0.25 && y < 0.6) || (y > 0.68 && y < 0.76));
       })},
      // An arrow to the left.
      {"back", 60, 60, badge(grey, [](double x, double y) {
         return (near(y, 0.5, 0.04) && x > 0.3 && x < 0.72) || (x > 0.28 && x < 0.5 && near(y - 0.5, 0, 0.5 - x + 0.02) &&
                                                                 std::abs(std::abs(y - 0.5) - (x - 0.28)) < 0.05);
       })},
      // Two links of a chain.
      {"link", 60, 60, badge(blue, [](double x, double y) {
         return near(distance(x, y, 0.4, 0.58), 0.13, 0.035) || near(distance(x, y, 0.6, 0.42), 0.13, 0.035);
       })},
      // A bin.
      {"delete", 60, 60, badge(orange, [](double x, double y) {
         return (near(y, 0.3, 0.03) && x > 0.28 && x < 0.72) ||
                (y > 0.34 && y < 0.74 && x > 0.35 && x < 0.65 && !(near(x, 0.45, 0.025) || near(x, 0.55, 0.025)));
       })},
      // Two speech bubbles.
      {"weixin@2x", 120, 120, badge(wechat, [](double x, double y) {
         return distance(x, y, 0.42, 0.44) < 0.17 || distance(x, y, 0.6, 0.58) < 0.14;
       })},
      // A ring of petals.
      {"pyq", 60, 60, badge(green, [](double x, double y) {
         const double r = distance(x, y, 0.5, 0.5);
         const double angle = std::atan2(y - 0.5, x - 0.5);
         return r < 0.3 && r > 0.1 && std::fmod(angle + 4 * M_PI, M_PI / 3) < M_PI / 6;
       })},
      // An eye.
      {"sdk_weibo_logo", 60, 60, badge(weibo, [](double x, double y) {
         return distance(x, y, 0.5, 0.55) < 0.22 && distance(x, y, 0.5, 0.55) > 0.1;
       })},
      // The picker's check marks: an empty ring, a blue tick, a grey disc.
      {"CellNotSelected", 22, 22, [grey](double x, double y) {
         return near(distance(x, y, 0.5, 0.5), 0.42, 0.05) ? grey : kClear;
       }},
      {"CellBlueSelected", 22, 22, badge(blue, [](double x, double y) {
         return (x > 0.25 && x < 0.45 && near(y - 0.5, x - 0.3, 0.07)) || (x >= 0.42 && x < 0.75 && near(y - 0.7, -(x - 0.42) * 1.1, 0.07));
       })},
      {"CellGraySelected", 22, 22, badge(grey, [](double, double) { return false; })},
      // A magnifier.
      {"SearchIcon", 20, 20, [grey](double x, double y) {
         const bool ring = near(distance(x, y, 0.42, 0.42), 0.26, 0.07);
         const bool handle = x > 0.6 && y > 0.6 && x < 0.9 && y < 0.9 && near(x, y, 0.09);
         return ring || handle ? grey : kClear;
       }},
      // The strip's background, stretched between 5-point caps: light with a top rule.
      {"MultiSelectedPanelBkg", 11, 11, [](double, double y) {
         return y < 0.1 ? RGBA{210, 210, 214, 255} : RGBA{248, 248, 250, 255};
       }},
      // The confirm button's background, stretched between 8-point caps.
      {"MultiSelectedPanelConfirmBtnbKG", 17, 17, [green](double x, double y) {
         const double dx = std::max({0.0, 0.2 - x, x - 0.8});
         const double dy = std::max({0.0, 0.2 - y, y - 0.8});
         return std::hypot(dx, dy) < 0.2 ? green : kClear;
       }},
  };
}

TEST(SheetPicturesTest, EveryPictureTheEntriesAndThePickerNameIsAResource) {
  const char* flag = std::getenv("ZAVO_WRITE_SHEET_PICTURES");
  const bool write = flag != nullptr && *flag == '1';
  for (const auto& picture : pictures()) {
    SCOPED_TRACE(picture.name);
    const CGImageRef pixels = paint(picture.width, picture.height, picture.painter);
    ASSERT_TRUE(pixels);
    if (write) {
      NSError error;
      const Bytes png = PNGCodec::encode(*pixels, &error);
      ASSERT_FALSE(png.empty()) << error.description();
      ASSERT_TRUE(NSFileManager::defaultManager()->writeData_toFile_atomically(
          png, NSBundle::mainBundle()->resourcePath() + "/" + picture.name + ".png", true, &error))
          << error.description();
    }
    const auto image = UIImage::imageNamed(picture.name);
    ASSERT_TRUE(image) << "resources/" << picture.name << ".png is missing";
    const double scale = picture.name.ends_with("@2x") ? 2 : 1;
    EXPECT_EQ(image->size(), CGSizeMake(picture.width / scale, picture.height / scale));
  }
}

}  // namespace
