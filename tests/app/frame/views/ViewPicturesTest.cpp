// The pictures the shared views name, drawn in code (our own artwork): the
// emoji keyboard's delete key. Running the app tests with
// ZAVO_WRITE_VIEW_PICTURES=1 writes them into resources/ as PNG files.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/frame/views/EmojiCollectionViewCellWithBackButton.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/image/CGImage.h"
#include "platform/image/PNGCodec.h"
#include "platform/image/UIImage.h"

namespace {

// 35 x 35: a grey key shape pointing left with a white cross, on clear.
CGImageRef deleteKey() {
  constexpr std::size_t side = 35;
  Bytes rgba;
  rgba.reserve(side * side * 4);
  for (std::size_t row = 0; row < side; ++row) {
    for (std::size_t column = 0; column < side; ++column) {
      const double x = static_cast<double>(column) + 0.5;
      const double y = static_cast<double>(row) + 0.5;
      const bool body = x >= 13 && x < 30 && y >= 10 && y < 25;
      const bool point = x >= 5 && x < 13 && std::abs(y - 17.5) < (x - 5);
      const double u = x - 21.5;
      const double v = y - 17.5;
      const bool cross = std::abs(u) < 4.5 && std::abs(v) < 4.5 && (std::abs(u - v) < 1.2 || std::abs(u + v) < 1.2);
      std::uint8_t value = 0;
      std::uint8_t alpha = 0;
      if (body || point) {
        value = cross ? 255 : 146;
        alpha = 255;
      }
      rgba.insert(rgba.end(), {value, value, value, alpha});
    }
  }
  return CGImage::createWithPixels(side, side, CGPixelFormat::RGBA8Premultiplied, std::move(rgba));
}

TEST(ViewPicturesTest, TheDeleteKeyPictureIsAResourceOfItsSize) {
  const CGImageRef pixels = deleteKey();
  ASSERT_TRUE(pixels);
  const std::string name = EmojiCollectionViewCellWithBackButton::kImageName;
  const char* flag = std::getenv("ZAVO_WRITE_VIEW_PICTURES");
  if (flag != nullptr && *flag == '1') {
    NSError error;
    const Bytes png = PNGCodec::encode(*pixels, &error);
    ASSERT_FALSE(png.empty()) << error.description();
    ASSERT_TRUE(NSFileManager::defaultManager()->writeData_toFile_atomically(
        png, NSBundle::mainBundle()->resourcePath() + "/" + name + ".png", true, &error))
        << error.description();
  }
  const auto image = UIImage::imageNamed(name);
  ASSERT_TRUE(image) << "resources/" << name << ".png is missing";
  EXPECT_EQ(image->size(), CGSizeMake(35, 35));
}

}  // namespace
