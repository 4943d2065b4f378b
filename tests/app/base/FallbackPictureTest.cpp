// The checked-in fallback picture is the generated one.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/image/PNGCodec.h"
#include "platform/image/UIImage.h"
#include "tests/app/base/FallbackPicture.h"

namespace {

TEST(FallbackPictureTest, ResourceIsTheGeneratedPicture) {
  const CGImageRef expected = FallbackPicture::pixels();
  ASSERT_TRUE(expected);
  // Only when the variable is set and its first character is '1' is the generated picture encoded
  // as PNG and written over 180.png in the bundle's resource folder. The check below then reads
  // that new file, so this run passes and leaves behind the file to check in.
  if (const char* write = std::getenv("ZAVO_WRITE_FALLBACK_PICTURE"); write != nullptr && *write == '1') {
    NSError error;
    const Bytes png = PNGCodec::encode(*expected, &error);
    ASSERT_FALSE(png.empty()) << error.description();
    ASSERT_TRUE(NSFileManager::defaultManager()->writeData_toFile_atomically(
        png, NSBundle::mainBundle()->resourcePath() + "/180.png", true, &error))
        << error.description();
  }
  const auto image = UIImage::imageNamed("180");
  ASSERT_TRUE(image && image->CGImage()) << "resources/180.png is missing";
  const CGImage& grid = *image->CGImage();
  // Sizes are checked before pixels, so a picture of another size fails here rather than inside
  // the pixel loop.
  ASSERT_EQ(grid.width(), FallbackPicture::kSide);
  ASSERT_EQ(grid.height(), FallbackPicture::kSide);
  for (std::size_t y = 0; y < grid.height(); ++y) {
    for (std::size_t x = 0; x < grid.width(); ++x) {
      // ASSERT stops at the first differing pixel and names its coordinates.
      ASSERT_EQ(grid.pixelAt(x, y), expected->pixelAt(x, y)) << "at (" << x << ", " << y << ")";
    }
  }
}

}  // namespace
