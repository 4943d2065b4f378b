// The pictures of the users page, find friends and the interest page are
// among the resources: flat icons drawn here (our own artwork): people with a
// magnifier for find friends, a magnifier for the search button, a phone,
// and the interest toggle's plus (green) and tick (blue). Running the app
// tests with ZAVO_WRITE_PEOPLE_PICTURES=1 writes them into resources/ as PNG
// files.

#include <gtest/gtest.h>

#include <cmath>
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

constexpr std::size_t kSide = 30;

using Inside = std::function<bool(double x, double y)>;

struct Colour {
  unsigned char r, g, b;
};

constexpr Colour kGreen{153, 199, 51};
constexpr Colour kBlue{64, 150, 220};
constexpr Colour kGrey{140, 140, 140};

// A shape on a clear ground, premultiplied, sampled at pixel centres.
CGImageRef icon(Colour colour, const Inside& inside) {
  Bytes rgba;
  rgba.reserve(kSide * kSide * 4);
  for (std::size_t y = 0; y < kSide; ++y) {
    for (std::size_t x = 0; x < kSide; ++x) {
      if (inside(static_cast<double>(x) + 0.5, static_cast<double>(y) + 0.5)) {
        rgba.insert(rgba.end(), {colour.r, colour.g, colour.b, 255});
      } else {
        rgba.insert(rgba.end(), {0, 0, 0, 0});
      }
    }
  }
  return CGImage::createWithPixels(kSide, kSide, CGPixelFormat::RGBA8Premultiplied, std::move(rgba));
}

double distance(double x, double y, double cx, double cy) { return std::hypot(x - cx, y - cy); }

bool ring(double x, double y, double cx, double cy, double outer, double inner) {
  const double d = distance(x, y, cx, cy);
  return d <= outer && d >= inner;
}

// A magnifier: a ring and a handle towards the lower right.
bool magnifier(double x, double y, double cx, double cy, double r) {
  const bool handle = x > cx + r * 0.6 && y > cy + r * 0.6 && x < cx + r * 1.9 && y < cy + r * 1.9 &&
                      std::abs((x - cx) - (y - cy)) < 2.2;
  return ring(x, y, cx, cy, r, r - 2.5) || handle;
}

struct Picture {
  std::string name;
  CGImageRef pixels;
};

std::vector<Picture> pictures() {
  const auto findFriends = icon(kGreen, [](double x, double y) {
    const bool head = distance(x, y, 11, 9) <= 5;
    const bool body = y >= 16 && y < 27 && distance(x, y, 11, 27) <= 10;
    return head || body || magnifier(x, y, 22, 17, 5);
  });
  const auto search = icon(kGrey, [](double x, double y) { return magnifier(x, y, 12, 12, 9); });
  const auto phone = icon(kGreen, [](double x, double y) {
    const bool caseOutline = x >= 8 && x < 22 && y >= 2 && y < 28;
    const bool screen = x >= 10 && x < 20 && y >= 5 && y < 22;
    const bool button = distance(x, y, 15, 25) <= 1.5;
    return caseOutline && (!screen) && !button;
  });
  const auto plus = icon(kGreen, [](double x, double y) {
    const bool bar = (std::abs(x - 15) <= 2 && y >= 6 && y < 24) || (std::abs(y - 15) <= 2 && x >= 6 && x < 24);
    return ring(x, y, 15, 15, 14, 12) || bar;
  });
  const auto tick = icon(kBlue, [](double x, double y) {
    const bool shortStroke = x >= 8 && x < 14 && std::abs((y - 15) - (x - 8)) < 2.2;
    const bool longStroke = x >= 12 && x < 23 && std::abs((y - 21) + (x - 14)) < 2.2;
    return ring(x, y, 15, 15, 14, 12) || shortStroke || longStroke;
  });
  return {{"findFriends", findFriends}, {"sc", search}, {"phone", phone}, {"greenAdd", plus}, {"blueAdded", tick}};
}

TEST(PeoplePicturesTest, ThePeopleScreensPicturesAreResources) {
  const char* flag = std::getenv("ZAVO_WRITE_PEOPLE_PICTURES");
  const bool write = flag != nullptr && *flag == '1';
  for (const auto& picture : pictures()) {
    SCOPED_TRACE(picture.name);
    if (write) {
      NSError error;
      const Bytes png = PNGCodec::encode(*picture.pixels, &error);
      ASSERT_FALSE(png.empty()) << error.description();
      ASSERT_TRUE(NSFileManager::defaultManager()->writeData_toFile_atomically(
          png, NSBundle::mainBundle()->resourcePath() + "/" + picture.name + ".png", true, &error))
          << error.description();
    }
    const auto image = UIImage::imageNamed(picture.name);
    ASSERT_TRUE(image) << "resources/" << picture.name << ".png is missing";
    EXPECT_EQ(image->size(), CGSizeMake(kSide, kSide));
  }
}

}  // namespace
