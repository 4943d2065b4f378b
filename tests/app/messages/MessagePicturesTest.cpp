// The pictures of the message centre's three notice rows are among the
// resources: flat icons drawn here (our own artwork): a ring with a dot for
// mentions, a speech bubble for comments, a heart for likes. Running the app
// tests with ZAVO_WRITE_MESSAGE_PICTURES=1 writes them into resources/ as PNG
// files.

#include <gtest/gtest.h>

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

// Named, so that its helpers never meet a batch neighbour's of the same name.
namespace MessagePicturesTests {

namespace {

constexpr std::size_t kSide = 30;
constexpr double kCentre = 15;

using Inside = std::function<bool(double x, double y)>;

// A green shape on a clear ground, premultiplied, sampled at pixel centres.
CGImageRef icon(const Inside& inside) {
  Bytes rgba;
  rgba.reserve(kSide * kSide * 4);
  for (std::size_t y = 0; y < kSide; ++y) {
    for (std::size_t x = 0; x < kSide; ++x) {
      if (inside(static_cast<double>(x) + 0.5, static_cast<double>(y) + 0.5)) {
        rgba.insert(rgba.end(), {153, 199, 51, 255});
      } else {
        rgba.insert(rgba.end(), {0, 0, 0, 0});
      }
    }
  }
  return CGImage::createWithPixels(kSide, kSide, CGPixelFormat::RGBA8Premultiplied, std::move(rgba));
}

double distance(double x, double y, double cx, double cy) { return std::hypot(x - cx, y - cy); }

struct Picture {
  std::string name;
  CGImageRef pixels;
};

std::vector<Picture> pictures() {
  const auto mention = icon([](double x, double y) {
    const double d = distance(x, y, kCentre, kCentre);
    const bool ring = d <= 13 && d >= 10.5 && !(x > 20 && y > 15 && y < 21);
    return ring || distance(x, y, kCentre, kCentre) <= 5;
  });
  const auto comment = icon([](double x, double y) {
    const bool bubble = x >= 3 && x < 27 && y >= 5 && y < 21;
    const bool tail = x >= 8 && x < 14 && y >= 21 && y < 27 && (x - 8) < (27 - y);
    const bool line = x >= 7 && x < 23 && ((y >= 10 && y < 11.5) || (y >= 14.5 && y < 16));
    return (bubble || tail) && !line;
  });
  const auto like = icon([](double x, double y) {
    const bool lobes = distance(x, y, 10, 11) <= 6 || distance(x, y, 20, 11) <= 6;
    const bool point = y >= 11 && y < 26 && std::abs(x - kCentre) <= (26 - y) * 0.85;
    return lobes || point;
  });
  return {{"message_at", mention}, {"message_comment", comment}, {"message_like", like}};
}

TEST(MessagePicturesTest, TheNoticeRowPicturesAreResources) {
  const char* flag = std::getenv("ZAVO_WRITE_MESSAGE_PICTURES");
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

}  // namespace MessagePicturesTests
