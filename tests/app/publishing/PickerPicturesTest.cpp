// The pictures the photo picker and the preview name are among the resources
// at the sizes they are shown. Running the app tests with
// ZAVO_WRITE_PICKER_PICTURES=1 draws them (our own flat artwork) and writes
// them into resources/ as PNG files.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/image/PNGCodec.h"
#include "platform/image/UIImage.h"

namespace {

struct RGBA {
  std::uint8_t r, g, b, a;
};

using Shader = std::function<RGBA(double x, double y)>;

CGImageRef draw(std::size_t width, std::size_t height, const Shader& shade) {
  Bytes rgba;
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      const RGBA c = shade(static_cast<double>(x) + 0.5, static_cast<double>(y) + 0.5);
      const auto pre = [&](std::uint8_t v) { return static_cast<std::uint8_t>(v * c.a / 255); };
      rgba.insert(rgba.end(), {pre(c.r), pre(c.g), pre(c.b), c.a});
    }
  }
  return CGImage::createWithPixels(width, height, CGPixelFormat::RGBA8Premultiplied, std::move(rgba));
}

constexpr RGBA kClear{0, 0, 0, 0};
constexpr RGBA kGreen{142, 194, 31, 255};
constexpr RGBA kWhite{255, 255, 255, 255};
constexpr RGBA kShade{0, 0, 0, 90};

// A round mark: green with a white tick when selected, a white ring over a
// light shade when not.
CGImageRef overlay(bool selected) {
  return draw(25, 25, [selected](double x, double y) {
    const double r = std::hypot(x - 12.5, y - 12.5);
    if (r > 11.5) return kClear;
    if (!selected) return r > 10 ? kWhite : kShade;
    const bool shortStroke = std::abs((y - 13) - (x - 7)) < 1.4 && x >= 7 && x <= 11;
    const bool longStroke = std::abs((y - 17) + (x - 11)) < 1.4 && x >= 11 && x <= 18.5;
    return shortStroke || longStroke ? kWhite : kGreen;
  });
}

// The "确定" button's ground: a green rounded bar.
CGImageRef finishGreen() {
  return draw(61, 32, [](double x, double y) {
    const double dx = std::max({4.0 - x, x - 57.0, 0.0});
    const double dy = std::max({4.0 - y, y - 28.0, 0.0});
    return std::hypot(dx, dy) <= 4 ? kGreen : kClear;
  });
}

struct Picture {
  std::string file;
  std::vector<std::string> names;
  CGImageRef pixels;
};

TEST(PickerPicturesTest, EveryNamedPictureIsAResourceOfItsSize) {
  const Picture pictures[] = {
      {"overlayImageSelected.png", {"overlayImageSelected", "overlayImageSelected.png"}, overlay(true)},
      {"overlayImageUnselected.png", {"overlayImageUnselected"}, overlay(false)},
      {"finishGreen.png", {"finishGreen.png"}, finishGreen()},
  };
  const char* flag = std::getenv("ZAVO_WRITE_PICKER_PICTURES");
  const bool write = flag != nullptr && std::string(flag) == "1";
  for (const auto& picture : pictures) {
    SCOPED_TRACE(picture.file);
    if (write) {
      NSError error;
      const Bytes png = PNGCodec::encode(*picture.pixels, &error);
      ASSERT_FALSE(png.empty()) << error.description();
      ASSERT_TRUE(NSFileManager::defaultManager()->writeData_toFile_atomically(
          png, NSBundle::mainBundle()->resourcePath() + "/" + picture.file, true, &error))
          << error.description();
    }
    for (const auto& name : picture.names) {
      const auto image = UIImage::imageNamed(name);
      ASSERT_TRUE(image) << "resources/" << picture.file << " is missing";
      EXPECT_EQ(image->size(), CGSizeMake(static_cast<double>(picture.pixels->width()),
                                          static_cast<double>(picture.pixels->height())));
    }
  }
}

}  // namespace
