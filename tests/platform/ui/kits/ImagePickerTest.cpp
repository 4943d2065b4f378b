// The image picker: sources, the photos it offers, a pick driven to the
// delegate once (edited and original image, reference address), cancel, and
// the platform's own dismissal for a delegate that does not answer.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../UITestSupport.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UIImagePickerController.h"

namespace fs = std::filesystem;

namespace {

// Records each pick and each cancel, and dismisses the picker itself as a delegate is expected to.
// The last test shows what happens when no delegate is left.
struct PickLog : UIImagePickerControllerDelegate {
  std::vector<UIImagePickerMediaInfo> picks;
  int cancels = 0;
  void imagePickerController_didFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                           const UIImagePickerMediaInfo& info) override {
    picks.push_back(info);
    picker.dismissViewControllerAnimated_completion(true);
  }
  void imagePickerControllerDidCancel(UIImagePickerController& picker) override {
    ++cancels;
    picker.dismissViewControllerAnimated_completion(true);
  }
};

// Writes a PNG of the given size that uses 3 bytes per pixel, with every byte set to 0x40. The
// folder is created first, so any path can be used.
void writePNG(const fs::path& path, std::size_t width, std::size_t height) {
  fs::create_directories(path.parent_path());
  const Bytes png = UIImagePNGRepresentation(
      UIImage::imageWithPixels(width, height, CGPixelFormat::RGB8, Bytes(width * height * 3, 0x40)));
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<long>(png.size()));
}

class ImagePickerTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    // The process id keeps folders apart between concurrent runs, and remove_all clears anything
    // left from an earlier run.
    folder = fs::temp_directory_path() / ("zavo-picker-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    // Two PNGs go in the camera roll (40x20 and 10x30) and one in another folder, next to two
    // files that are not images. The tests expect the two non-image files never to be offered.
    writePNG(folder / "Camera Roll" / "IMG_0001.png", 40, 20);
    writePNG(folder / "Camera Roll" / "IMG_0002.png", 10, 30);
    writePNG(folder / "Travel" / "beach.png", 8, 8);
    std::ofstream(folder / "Travel" / "clip.mp4") << "not a movie";
    std::ofstream(folder / "Travel" / "shared.icloud") << "";
    // Points the photo library at this folder before any picker scans it.
    PhotoLibraryFolder::setPath(folder.string());
    root = std::make_shared<UIViewController>();
    window = showWindow(root);
    delegate = std::make_shared<PickLog>();
  }
  void TearDown() override {
    // Undoes SetUp: the library path, the remembered scans and the picker's settings, including
    // the camera availability that some tests switch on.
    PhotoLibraryFolder::setPath("");
    PhotoLibraryFolder::forgetScans();
    UIImagePickerController::resetForTesting();
    fs::remove_all(folder);
    UITest::TearDown();
  }

  // Configures a picker and presents it from the root. The pump finishes the transition so that
  // the picker's cells can be tapped.
  std::shared_ptr<UIImagePickerController> present(UIImagePickerControllerSourceType source, bool editing) {
    auto picker = UIImagePickerController::init();
    picker->setSourceType(source);
    picker->setAllowsEditing(editing);
    picker->setDelegate(delegate);
    root->presentViewController_animated_completion(picker, true);
    pump();
    return picker;
  }

  fs::path folder;
  std::shared_ptr<UIViewController> root;
  std::shared_ptr<UIWindow> window;
  std::shared_ptr<PickLog> delegate;
};

TEST_F(ImagePickerTest, TheCameraIsAbsentUnlessTheDeviceHasOne) {
  using S = UIImagePickerControllerSourceType;
  EXPECT_TRUE(UIImagePickerController::isSourceTypeAvailable(S::PhotoLibrary));
  EXPECT_TRUE(UIImagePickerController::isSourceTypeAvailable(S::SavedPhotosAlbum));
  // With no camera, the source is unavailable and offers no media types.
  EXPECT_FALSE(UIImagePickerController::isSourceTypeAvailable(S::Camera));
  EXPECT_TRUE(UIImagePickerController::availableMediaTypesForSourceType(S::Camera).empty());
  // Stays switched on until resetForTesting in TearDown.
  UIImagePickerController::setSourceTypeAvailable(S::Camera, true);
  EXPECT_TRUE(UIImagePickerController::isSourceTypeAvailable(S::Camera));
}

// The library lists every PNG with the camera roll first, the saved album lists only the camera
// roll, and the camera lists none. The .mp4 and .icloud files never appear.
TEST_F(ImagePickerTest, OffersPhotosWithAPictureCameraRollFirst) {
  using S = UIImagePickerControllerSourceType;
  const struct {
    S source;
    std::vector<std::string> names;
  } cases[] = {
      {S::PhotoLibrary, {"IMG_0001.png", "IMG_0002.png", "beach.png"}},
      {S::SavedPhotosAlbum, {"IMG_0001.png", "IMG_0002.png"}},
      {S::Camera, {}},
  };
  for (const auto& c : cases) {
    auto picker = UIImagePickerController::init();
    picker->setSourceType(c.source);
    std::vector<std::string> names;
    for (const auto& p : picker->photos()) names.push_back(p.fileName);
    EXPECT_EQ(c.names, names) << static_cast<int>(c.source);
  }
}

TEST_F(ImagePickerTest, APickWithEditingHandsTheCentredSquareAndTheOriginalOnce) {
  auto picker = present(UIImagePickerControllerSourceType::PhotoLibrary, true);
  // On failure, the finger's error and a dump of the window show what was on screen.
  ASSERT_TRUE(Finger::tap("IMG_0001.png")) << Finger::lastError() << ScreenDump::describe(window);
  pump();
  ASSERT_EQ(1u, delegate->picks.size());
  const auto& info = delegate->picks[0];
  EXPECT_EQ("public.image", info.mediaType);
  // Original 40x20. The edited image is the centred square with side min(40,20)=20, at
  // x=(40-20)/2=10, so the crop is (10,0,20,20).
  EXPECT_EQ(40u, CGImageGetWidth(info.originalImage->CGImage()));
  ASSERT_TRUE(info.editedImage);
  EXPECT_EQ(CGSizeMake(20, 20), info.editedImage->size());
  EXPECT_EQ(CGRectMake(10, 0, 20, 20), *info.cropRect);
  // find returning 0 means the URL starts with the prefix.
  EXPECT_EQ(0u, info.referenceURL.find("assets-library://asset/asset.PNG?id=")) << info.referenceURL;
  EXPECT_EQ(nullptr, root->presentedViewController());
  // The delegate has dismissed the picker, so its cell is gone: the tap fails and no second pick
  // is recorded.
  EXPECT_FALSE(Finger::tap("IMG_0001.png"));
  EXPECT_EQ(1u, delegate->picks.size());
}

TEST_F(ImagePickerTest, AChosenCropAndNoEditing) {
  auto picker = present(UIImagePickerControllerSourceType::PhotoLibrary, true);
  // An explicit crop of the 10x30 image; the edited image takes the crop's 10x10 size.
  ASSERT_TRUE(picker->pickPhotoNamed("IMG_0002.png", CGRectMake(0, 5, 10, 10)));
  // A second picker, presented after the delegate has dismissed the first, with editing off.
  picker = present(UIImagePickerControllerSourceType::PhotoLibrary, false);
  // Index 2 is beach.png, the third of three photos, so index 3 is out of range and fails.
  ASSERT_TRUE(picker->pickPhotoAtIndex(2));
  EXPECT_FALSE(picker->pickPhotoAtIndex(3));
  ASSERT_EQ(2u, delegate->picks.size());
  EXPECT_EQ(CGRectMake(0, 5, 10, 10), *delegate->picks[0].cropRect);
  EXPECT_EQ(CGSizeMake(10, 10), delegate->picks[0].editedImage->size());
  // Without editing, there is neither an edited image nor a crop rect.
  EXPECT_EQ(nullptr, delegate->picks[1].editedImage);
  EXPECT_FALSE(delegate->picks[1].cropRect.has_value());
}

TEST_F(ImagePickerTest, CancelAndTheCameraShutter) {
  UIImagePickerController::setSourceTypeAvailable(UIImagePickerControllerSourceType::Camera, true);
  present(UIImagePickerControllerSourceType::Camera, true);
  ASSERT_TRUE(Finger::tap("拍照"));
  pump();
  ASSERT_EQ(1u, delegate->picks.size());
  // A shot from the camera has no library entry, so its reference URL is empty, and its edited
  // image is 480x480.
  EXPECT_EQ("", delegate->picks[0].referenceURL);
  EXPECT_EQ(CGSizeMake(480, 480), delegate->picks[0].editedImage->size());

  present(UIImagePickerControllerSourceType::PhotoLibrary, false);
  // Cancelling calls the delegate's cancel callback, which dismisses the picker.
  ASSERT_TRUE(Finger::tap("取消")) << ScreenDump::describe(window);
  pump();
  EXPECT_EQ(1, delegate->cancels);
  EXPECT_EQ(nullptr, root->presentedViewController());
}

TEST_F(ImagePickerTest, WithoutADelegateThePickerDismissesItself) {
  auto picker = present(UIImagePickerControllerSourceType::PhotoLibrary, false);
  // Drops the fixture's pointer to the delegate; the test then expects the pick to close the
  // picker with no callback to answer it.
  delegate.reset();
  ASSERT_TRUE(picker->pickPhotoAtIndex(0));
  pump();
  EXPECT_EQ(nullptr, root->presentedViewController());
}

}  // namespace
