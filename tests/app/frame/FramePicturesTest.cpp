// The pictures the frame and account screens name are among the resources,
// at the sizes the layouts rely on (the name's picture sets the heading's
// size; covers fill the screen).

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/image/PNGCodec.h"
#include "platform/image/UIImage.h"
#include "tests/app/frame/FramePictures.h"

namespace {

TEST(FramePicturesTest, EveryNamedPictureIsAResourceOfItsSize) {
  const bool write = [] {
    const char* flag = std::getenv("ZAVO_WRITE_FRAME_PICTURES");
    return flag != nullptr && *flag == '1';
  }();
  for (const auto& picture : FramePictures::all()) {
    SCOPED_TRACE(picture.name);
    ASSERT_TRUE(picture.pixels);
    if (write) {
      NSError error;
      const Bytes png = PNGCodec::encode(*picture.pixels, &error);
      ASSERT_FALSE(png.empty()) << error.description();
      const std::string file = picture.name.ends_with(".png") ? picture.name : picture.name + ".png";
      ASSERT_TRUE(NSFileManager::defaultManager()->writeData_toFile_atomically(
          png, NSBundle::mainBundle()->resourcePath() + "/" + file, true, &error))
          << error.description();
    }
    const auto image = UIImage::imageNamed(picture.name);
    ASSERT_TRUE(image) << "resources/" << picture.name << " is missing";
    EXPECT_EQ(image->size().width, static_cast<double>(picture.pixels->width()));
    EXPECT_EQ(image->size().height, static_cast<double>(picture.pixels->height()));
  }
}

}  // namespace
