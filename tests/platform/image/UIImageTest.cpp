// Named resources, files and the image's own properties.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/NSBundle.h"
#include "platform/image/ResourceImages.h"
#include "platform/image/UIGraphics.h"
#include "platform/image/UIImage.h"
#include "tests/platform/image/ImageFixtures.h"
#include "tests/platform/image/ImageTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Writes the bytes as a binary file, replacing any earlier file of that name.
void writeFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class UIImageNamedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The bundle and a folder beside it, both inside this process's own
    // folder, since other test processes run the same fixture at once.
    root_ = fs::temp_directory_path() / ("image-resources-" + std::to_string(::getpid()));
    folder_ = root_ / "bundle";
    fs::create_directories(folder_);
    // Points the named-resource lookup at the bundle folder for this test; TearDown sets it back
    // to nullptr.
    ResourceImages::setBundle(NSBundle::bundleWithPath(folder_.string()));
    writeFile(folder_ / "logo.png", ImageFixtures::png(10, 6, true));
    // 20 × 12 pixels at 2x is 10 × 6 points, the same size as the plain 10 × 6 file at 1x.
    writeFile(folder_ / "logo@2x.png", ImageFixtures::png(20, 12, true));
    writeFile(folder_ / "bg123.jpg", ImageFixtures::jpeg(8, 4));
    // Only an @2x form of this name exists: 30 × 30 pixels, 15 × 15 points.
    writeFile(folder_ / "weixin@2x.png", ImageFixtures::png(30, 30, false));
    writeFile(folder_ / "180.png", ImageFixtures::png(3, 3, false));
    // Four bytes that decode as no picture.
    writeFile(folder_ / "broken.png", Bytes{'n', 'o', 'p', 'e'});
    fs::create_directories(folder_.parent_path() / "outside");
    // A picture beside the bundle rather than in it, reachable only by a path that climbs out of
    // the bundle.
    writeFile(folder_.parent_path() / "outside" / "secret.png", ImageFixtures::png(2, 2, false));
  }
  void TearDown() override {
    ResourceImages::setBundle(nullptr);
    // The screen scale is put back to 2 for the tests that follow, since the cases change it.
    UIGraphicsSetMainScreenScale(2);
    fs::remove_all(root_);
  }
  fs::path root_;
  fs::path folder_;
  // Constructed with the fixture, before SetUp, and destroyed after TearDown, so the default
  // settings hold through both.
  ImageSettingsScope settings_;
};

TEST_F(UIImageNamedTest, FindsResourcesByNameExtensionAndScale) {
  const struct {
    const char* name;
    double screenScale;
    bool found;
    CGSize size;
    CGFloat scale;
  } cases[] = {
      {"logo", 2, true, {10, 6}, 2},        // the screen's @2x variant first
      {"logo", 1, true, {10, 6}, 1},        // the plain file on a 1x screen
      {"logo.png", 2, true, {10, 6}, 2},    // an extension narrows the file type only
      {"logo@2x", 1, true, {10, 6}, 2},     // an explicit suffix keeps its scale
      {"bg123.jpg", 2, true, {8, 4}, 1},    // JPEG, no @2x variant
      {"bg123", 2, true, {8, 4}, 1},
      {"weixin@2x", 2, true, {15, 15}, 2},
      {"weixin", 3, true, {15, 15}, 2},     // falls back to @2x
      {"180", 2, true, {3, 3}, 1},
      {"180.jpg", 2, false, {}, 0},         // wrong extension
      {"missing", 2, false, {}, 0},
      {"broken", 2, false, {}, 0},          // not a picture
      {"", 2, false, {}, 0},
      {"../outside/secret", 2, false, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.name << " at " << c.screenScale << "x");
    UIGraphicsSetMainScreenScale(c.screenScale);
    const auto image = UIImage::imageNamed(c.name);
    if (!c.found) {
      EXPECT_EQ(image, nullptr);
      continue;
    }
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), c.size);
    EXPECT_EQ(image->scale(), c.scale);
    // The name given back is the one asked for, suffix and extension included.
    EXPECT_EQ(image->name(), c.name);
  }
}

TEST_F(UIImageNamedTest, FilesDecodeByContentNotByExtension) {
  // WebP bytes under a .jpg name.
  writeFile(folder_ / "actually-webp.jpg", ImageFixtures::webpLossless(5, 4, false));
  const auto image = UIImage::imageWithContentsOfFile((folder_ / "actually-webp.jpg").string());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->size(), CGSizeMake(5, 4));
  // An image read from a file has no name.
  EXPECT_TRUE(image->name().empty());
  EXPECT_EQ(UIImage::imageWithContentsOfFile((folder_ / "none.png").string()), nullptr);
  // A path to a folder gives nullptr, just as a missing file does.
  EXPECT_EQ(UIImage::imageWithContentsOfFile(folder_.string()), nullptr);
}

TEST(UIImageTest, SizeIsPixelsOverScale) {
  const auto image = UIImage::imageWithPixels(6, 4, CGPixelFormat::RGB8, Bytes(6 * 4 * 3), 2);
  ASSERT_NE(image, nullptr);
  // 6 × 4 pixels at scale 2 are 3 × 2 points.
  EXPECT_EQ(image->size(), CGSizeMake(3, 2));
  EXPECT_EQ(UIImage::imageWithPixels(6, 4, CGPixelFormat::RGB8, Bytes(6 * 4 * 4)), nullptr) << "wrong byte count";
  // A scale of 0 is taken as 1.
  EXPECT_EQ(UIImage::imageWithPixels(6, 4, CGPixelFormat::RGB8, Bytes(6 * 4 * 3), 0)->scale(), 1.0);
  const auto empty = UIImage::init();
  EXPECT_EQ(empty->size(), CGSizeZero);
  // init gives an image with no grid and zero size.
  EXPECT_EQ(empty->CGImage(), nullptr);
}

TEST(UIImageTest, CapInsetsAreRecordedOnACopy) {
  const auto image = UIImage::imageWithPixels(20, 12, CGPixelFormat::RGB8, Bytes(20 * 12 * 3));
  const auto stretchable = image->stretchableImageWithLeftCapWidth_topCapHeight(5, 8);
  EXPECT_TRUE(stretchable->isResizable());
  // UIEdgeInsetsMake takes top, left, bottom, right: on a 20 × 12 image, caps of 5 and 8 leave 12
  // − 8 − 1 = 3 at the bottom and 20 − 5 − 1 = 14 on the right.
  EXPECT_EQ(stretchable->capInsets(), UIEdgeInsetsMake(8, 5, 3, 14));
  // The copy shares the original's grid, and the original stays not resizable.
  EXPECT_EQ(stretchable->CGImage(), image->CGImage());
  EXPECT_FALSE(image->isResizable());
  const auto resizable = image->resizableImageWithCapInsets(UIEdgeInsetsMake(1, 2, 3, 4));
  EXPECT_EQ(resizable->capInsets(), UIEdgeInsetsMake(1, 2, 3, 4));
}

}  // namespace
