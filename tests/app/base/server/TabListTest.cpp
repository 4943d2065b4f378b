// The tab list: five fresh screens in the tab bar's order, each with its tab
// item (title, image, selected image by resource name).

#include <gtest/gtest.h>

#include <fstream>

#include "app/activities/ActivityTimelineViewController.h"
#include "app/base/server/PublicMethod.h"
#include "app/messages/MessageViewController.h"
#include "app/people/PersonalCenterViewController.h"
#include "app/works/SquareTMViewController.h"
#include "platform/foundation/NSBundle.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/image/ResourceImages.h"
#include "platform/ui/UIImagePickerController.h"
#include "platform/ui/UITabBarItem.h"
#include "tests/app/base/AppTestSupport.h"

namespace {

class TabListTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The bundle is set only after AppTest::SetUp and cleared before AppTest::TearDown, so no
    // later test resolves image names against this fixture's folder once it is removed.
    ResourceImages::setBundle(NSBundle::bundleWithPath(resources_.path()));
  }
  void TearDown() override {
    ResourceImages::setBundle(nullptr);
    AppTest::TearDown();
  }
  // Writes a 2 x 2 RGB PNG called "<name>.png" into the resource folder, which makes an image by
  // that name findable. The 12 bytes are 2 * 2 pixels * 3 components, and their value does not
  // matter.
  void addImage(const std::string& name) {
    const auto image = UIImage::imageWithPixels(2, 2, CGPixelFormat::RGB8, Bytes(12, 0x80));
    const Bytes png = UIImagePNGRepresentation(image);
    std::ofstream(resources_.path() + "/" + name + ".png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }

  // Temporary folder standing in for the app's resources; it starts empty, so each test decides
  // which tab images exist.
  TempFolder resources_;
};

template <class Screen>
bool is(const std::shared_ptr<UIViewController>& screen) {
  // True when the pointed-to screen is a Screen or derives from one; a null pointer gives false.
  return std::dynamic_pointer_cast<Screen>(screen) != nullptr;
}

TEST_F(TabListTest, FiveScreensInOrderWithTheirTabItems) {
  // Row i describes the tab at index i, so the table's order is the tab bar's order. The centre
  // row has no image names, which marks the placeholder.
  const struct {
    const char* title;
    const char* image;
    const char* selectedImage;
  } tabs[] = {
      {"广场", "square", "squaregreen"},
      {"活动", "activity", "activityGreen"},
      {"", nullptr, nullptr},
      {"消息", "message", "messagegreen"},
      {"我的", "my", "mygreen"},
  };
  for (const auto& tab : tabs) {
    // No files are written for the placeholder, so its item must get its images without looking
    // anything up.
    if (tab.image == nullptr) continue;
    addImage(tab.image);
    addImage(tab.selectedImage);
  }
  // Called only after the PNGs exist, so every named tab should find both of its images.
  const auto screens = PublicMethod::getTabBarArray();
  ASSERT_EQ(screens.size(), 5u);
  EXPECT_TRUE(is<SquareTMViewController>(screens[0]));
  EXPECT_TRUE(is<ActivityTimelineViewController>(screens[1]));
  EXPECT_TRUE(is<UIImagePickerController>(screens[2]));
  EXPECT_TRUE(is<MessageViewController>(screens[3]));
  EXPECT_TRUE(is<PersonalCenterViewController>(screens[4]));
  for (std::size_t i = 0; i < screens.size(); ++i) {
    SCOPED_TRACE(i);
    const auto item = screens[i]->tabBarItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->title(), tabs[i].title);
    ASSERT_TRUE(item->image());
    ASSERT_TRUE(item->selectedImage());
    if (tabs[i].image != nullptr) {
      EXPECT_EQ(item->image()->name(), tabs[i].image);
      EXPECT_EQ(item->selectedImage()->name(), tabs[i].selectedImage);
    } else {
      // The centre placeholder: no title, empty images.
      EXPECT_EQ(item->image()->size(), CGSizeZero);
      EXPECT_EQ(item->selectedImage()->size(), CGSizeZero);
      // An empty image still exists as an object but has zero size and no bitmap behind it.
      EXPECT_FALSE(item->image()->CGImage());
    }
  }
}

// No PNGs are written in this test, so every image lookup by name finds nothing.
TEST_F(TabListTest, EveryCallMakesFreshScreensAndMissingImagesAreNoFault) {
  const auto first = PublicMethod::getTabBarArray();
  const auto second = PublicMethod::getTabBarArray();
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    // Different pointers for both the screen and its item show that each call builds new objects
    // instead of handing back shared ones.
    EXPECT_NE(first[i], second[i]);
    EXPECT_NE(first[i]->tabBarItem(), second[i]->tabBarItem());
  }
  EXPECT_EQ(first[0]->tabBarItem()->title(), "广场");
  // With no file, the item keeps its title but has a null image, and building the list still
  // succeeds.
  EXPECT_FALSE(first[0]->tabBarItem()->image()) << "no image file yet";
}

}  // namespace
