// The photo picker as the compose screen uses it: the album list (camera roll
// first, counts of photos only, loading and failure states, cancel), and the
// photos it hands back (selection or album order, the info records, photos
// it cannot return, no delegate, its own limit check).

#include <gtest/gtest.h>

#include "app/publishing/picker/ELCAsset.h"
#include "app/publishing/picker/ELCConsole.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/services/ALAssetsLibrary.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ModalAlert.h"
#include "platform/ui/PhotoLibraryFolder.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImagePickerController.h"
#include "platform/ui/UITableViewCell.h"
#include "tests/app/publishing/picker/PickerTestSupport.h"

namespace {

// The reference URL is the first entry of the asset's URLs value.
std::string urlOf(const std::shared_ptr<ELCAsset>& record) {
  const Value urls = record->asset()->valueForProperty(ALAssetPropertyURLs);
  return urls.begin().value().get<std::string>();
}

std::vector<std::string> urlsOf(const std::vector<PickedPhotoInfo>& infos) {
  std::vector<std::string> urls;
  for (const auto& info : infos) urls.push_back(info.referenceURL);
  return urls;
}

// Where the stored picture's red corner mark lies in an image: "TL", "TR",
// "BL" or "BR" by the centre of its red pixels.
std::string markCorner(const std::shared_ptr<UIImage>& image) {
  const auto pixels = image->CGImage();
  double sx = 0, sy = 0;
  int n = 0;
  for (std::size_t y = 0; y < pixels->height(); ++y) {
    for (std::size_t x = 0; x < pixels->width(); ++x) {
      const auto p = pixels->pixelAt(x, y);
      // Strongly red pixels count as the mark. Their mean position is compared with the image's
      // midlines.
      if (p.r > 160 && p.g < 90 && p.b < 90) {
        sx += static_cast<double>(x);
        sy += static_cast<double>(y);
        ++n;
      }
    }
  }
  // Without any red pixel no corner is named, so two images without a mark still compare equal.
  if (n == 0) return "none";
  const bool left = sx / n < static_cast<double>(pixels->width()) / 2;
  const bool top = sy / n < static_cast<double>(pixels->height()) / 2;
  return std::string(top ? "T" : "B") + (left ? "L" : "R");
}

class ELCImagePickerControllerTest : public PickerTest {};

TEST_F(ELCImagePickerControllerTest, MadeAsEveryPickerOfTheSystemIs) {
  // A freshly made picker allows 4 photos, returns images at original size, and offers only still
  // images.
  const auto made = ELCImagePickerController::initImagePicker();
  EXPECT_EQ(made->maximumImagesCount(), 4);
  EXPECT_TRUE(made->returnsImage());
  EXPECT_TRUE(made->returnsOriginalImage());
  EXPECT_EQ(made->mediaTypes(), std::vector<std::string>{kUTTypeImage});
  ASSERT_TRUE(made->albumPicker());
  EXPECT_EQ(made->albumPicker()->parent(), made);
  made->setOnOrder(true);
  // The order flag lives in the shared console, so a second picker reads it too. It is reset
  // afterwards so later tests start from false.
  EXPECT_TRUE(ELCConsole::mainConsole()->onOrder()) << "kept by the shared order list";
  EXPECT_TRUE(ELCImagePickerController::initImagePicker()->onOrder());
  made->setOnOrder(false);
  // Upside-down portrait is refused, while landscape is allowed.
  EXPECT_FALSE(made->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationMaskPortraitUpsideDown));
  EXPECT_TRUE(made->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationMaskLandscapeLeft));
}

TEST_F(ELCImagePickerControllerTest, ListsTheCameraRollFirstWithPhotoCountsAndPosters) {
  picker = ELCImagePickerController::initImagePicker();
  picker->setImagePickerDelegate(host);
  host->presentViewController_animated_completion(picker, true);
  ASSERT_TRUE(picker->albumPicker()->isViewLoaded());
  // The list view is loaded at presentation, before any album has been read.
  EXPECT_EQ(picker->albumPicker()->title(), "加载中...") << "until the first album arrives";
  settle();

  EXPECT_EQ(picker->albumPicker()->title(), "选择相册");
  // Delivered as Travel, Videos, then the camera roll; videos are not counted.
  EXPECT_EQ(albumRows(), (std::vector<std::string>{"Camera Roll (10)", "Travel (2)", "Videos (0)"}));
  const auto table = picker->albumPicker()->tableView();
  const auto first = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0));
  ASSERT_TRUE(first && first->imageView()->image());
  // Album posters are 78×78, shown in rows 95 points tall with a disclosure arrow.
  EXPECT_EQ(first->imageView()->image()->size(), CGSizeMake(78, 78));
  EXPECT_EQ(first->accessoryType(), UITableViewCellAccessoryType::DisclosureIndicator);
  EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(1, 0)).size.height, 95);
  EXPECT_EQ(table->contentInset().top, 64) << "the first row below the navigation bar";
}

TEST_F(ELCImagePickerControllerTest, AVideoOnlyAlbumOpensAnEmptyGrid) {
  presentPicker();
  ASSERT_TRUE(openAlbum("Videos"));
  EXPECT_TRUE(grid->elcAssets().empty());
  EXPECT_EQ(grid->collectionView()->numberOfItemsInSection(0), 0);
  EXPECT_EQ(grid->title(), "选择图片");
}

TEST_F(ELCImagePickerControllerTest, ALibraryWithoutAlbumsShowsItsEmptyListNotTheLoadingTitle) {
  // A missing folder and an empty folder must both end loading with a complete, empty list and no
  // alert.
  const struct {
    const char* name;
    bool made;
  } cases[] = {{"missing", false}, {"empty", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = *photos / c.name;
    if (c.made) {
      ASSERT_TRUE(NSFileManager::defaultManager()->createDirectoryAtPath_withIntermediateDirectories(folder, true));
    }
    PhotoLibraryFolder::setPath(folder);
    // The cancel count is reset each pass so each case checks for exactly one cancel.
    host->cancels = 0;
    presentPicker();
    EXPECT_TRUE(albumRows().empty());
    EXPECT_EQ(picker->albumPicker()->title(), "选择相册") << "the list is complete, and empty";
    EXPECT_TRUE(titlesOfAlerts().empty());
    ASSERT_TRUE(Finger::tap("取消")) << Finger::lastError();
    EXPECT_EQ(host->cancels, 1);
    // The picker is dismissed and settled so the next case presents a fresh one.
    host->dismissViewControllerAnimated_completion(false);
    settle();
  }
}

TEST_F(ELCImagePickerControllerTest, RefusedAccessShowsOneAlertAndLeavesAWorkingCancel) {
  // Access is refused either by declining the prompt or by a restricted status. Each refusal
  // produces its own single alert.
  const struct {
    const char* name;
    std::function<void()> refuse;
    std::string alert;
  } cases[] = {
      {"denied", [] { ALAssetsLibrary::setGrantsAccessWhenAsked(false); },
       "无法访问相册|此应用没有访问你的照片或视频的权限，你可以在“设置-隐私”中开启。"},
      {"restricted", [] { ALAssetsLibrary::setAuthorizationStatus(ALAuthorizationStatusRestricted); },
       "错误|Album Error: Global denied access - Access to media is restricted on this device."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The library is reset so the first case's refusal does not carry into the second.
    ALAssetsLibrary::resetForTesting();
    c.refuse();
    host->cancels = 0;
    presentPicker();
    EXPECT_EQ(titlesOfAlerts(), std::vector<std::string>{c.alert});
    ASSERT_TRUE(ModalAlert::topAlert());
    EXPECT_EQ(ModalAlert::topAlert()->buttonTitles(), std::vector<std::string>{"好的"});
    // After a refusal the title is empty, neither the loading title nor the list title.
    EXPECT_EQ(picker->albumPicker()->title(), "");
    EXPECT_TRUE(albumRows().empty());
    ASSERT_TRUE(Finger::tapAlertButton("好的"));
    settle();
    // Cancel must still be in the right bar slot after the alert, so the user is not stuck.
    const auto cancel = picker->albumPicker()->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->systemItem(), UIBarButtonSystemItem::Cancel);
    ASSERT_TRUE(Finger::tap("取消")) << Finger::lastError();
    EXPECT_EQ(host->cancels, 1);
    EXPECT_TRUE(host->results.empty());
    host->dismissViewControllerAnimated_completion(false);
    settle();
  }
}

TEST_F(ELCImagePickerControllerTest, ReturnsThePhotosInSelectionOrderOrInAlbumOrder) {
  // With the order flag on, the taps 2, 0, 1 come back in that order. With it off, they come back
  // as 0, 1, 2 by album position.
  for (const bool onOrder : {true, false}) {
    SCOPED_TRACE(onOrder ? "selection order" : "album order");
    host->results.clear();
    presentPicker(9, false, onOrder);
    ASSERT_TRUE(openAlbum("Camera Roll"));
    const auto& records = grid->elcAssets();
    ASSERT_EQ(records.size(), 10u);
    for (const int item : {2, 0, 1}) tapPhoto(item);
    ASSERT_TRUE(Finger::tap(grid->nextButton())) << Finger::lastError();
    ASSERT_EQ(host->results.size(), 1u);
    const auto expected = onOrder ? std::vector<std::string>{urlOf(records[2]), urlOf(records[0]), urlOf(records[1])}
                                  : std::vector<std::string>{urlOf(records[0]), urlOf(records[1]), urlOf(records[2])};
    EXPECT_EQ(urlsOf(host->results[0]), expected);
    host->dismissViewControllerAnimated_completion(false);
    settle();
  }
}

TEST_F(ELCImagePickerControllerTest, InfoRecordsCarryTypeAddressLocationAndAnUprightImage) {
  for (const bool original : {false, true}) {
    SCOPED_TRACE(original ? "full resolution" : "full screen");
    host->results.clear();
    // The limit of 10 lets all ten photos be selected without an alert.
    presentPicker(10, original);
    ASSERT_TRUE(openAlbum("Camera Roll"));
    // The eight orientations, the photo with a location, the one kept elsewhere.
    for (int item = 0; item < 10; ++item) tapPhoto(item);
    ASSERT_TRUE(Finger::tap(grid->nextButton())) << Finger::lastError();
    ASSERT_EQ(host->results.size(), 1u);
    const auto& infos = host->results[0];
    ASSERT_EQ(infos.size(), 9u) << "the photo without a representation is left out";
    // The nine returned infos line up with grid items 0 to 8, since only item 9 is dropped.
    for (int item = 0; item < 9; ++item) {
      SCOPED_TRACE(item);
      const auto& info = infos[static_cast<std::size_t>(item)];
      const auto& asset = grid->elcAssets()[static_cast<std::size_t>(item)]->asset();
      EXPECT_EQ(info.mediaType, ALAssetTypePhoto);
      EXPECT_EQ(info.referenceURL, urlOf(grid->elcAssets()[static_cast<std::size_t>(item)]));
      // Only item 8 carries a location.
      EXPECT_EQ(info.location.has_value(), item == 8);
      ASSERT_TRUE(info.originalImage);
      // Each returned image is normalised to the up orientation at scale 1.
      EXPECT_EQ(info.originalImage->imageOrientation(), 0);
      EXPECT_EQ(info.originalImage->scale(), 1.0);
      if (item < 8) {
        // Turned the way the camera was held: the left and right forms stand up.
        const bool turned = item == 2 || item == 3 || item == 6 || item == 7;
        EXPECT_EQ(info.originalImage->size(), turned ? CGSizeMake(32, 48) : CGSizeMake(48, 32));
        // The returned pixels must put the red mark in the same corner as the library's own
        // full-screen rendering of the asset.
        const auto upright = UIImage::imageWithCGImage(asset->defaultRepresentation()->fullScreenImage());
        EXPECT_EQ(markCorner(info.originalImage), markCorner(upright));
      }
    }
    // Item 8's location is checked down to its latitude value.
    EXPECT_EQ((*infos[8].location)["latitude"], 31.2304);
    host->dismissViewControllerAnimated_completion(false);
    settle();
  }
}

TEST_F(ELCImagePickerControllerTest, NextWithNothingSelectedDeliversAnEmptyList) {
  presentPicker();
  ASSERT_TRUE(openAlbum("Travel"));
  // Next with no selection still calls the delegate once, with an empty list.
  ASSERT_TRUE(Finger::tap(grid->nextButton())) << Finger::lastError();
  ASSERT_EQ(host->results.size(), 1u);
  EXPECT_TRUE(host->results[0].empty());
}

TEST_F(ELCImagePickerControllerTest, WithoutADelegateTheNextButtonLeadsBackToTheAlbumList) {
  presentPicker();
  ASSERT_TRUE(openAlbum("Travel"));
  tapPhoto(0);
  // With the delegate cleared, Next goes back to the album list and delivers nothing.
  picker->setImagePickerDelegate(nullptr);
  ASSERT_TRUE(Finger::tap(grid->nextButton())) << Finger::lastError();
  settle();
  EXPECT_EQ(picker->topViewController(), picker->albumPicker());
  EXPECT_TRUE(host->results.empty());
}

TEST_F(ELCImagePickerControllerTest, OwnLimitCheckAllowsBelowTheMaximumAndAlertsAtIt) {
  presentPicker(9);
  ASSERT_TRUE(openAlbum("Travel"));
  auto& record = *grid->elcAssets()[0];
  // A previous count of 8 is below the limit of 9, so selection is allowed silently.
  EXPECT_TRUE(picker->shouldSelectAsset_previousCount(record, 8));
  EXPECT_TRUE(titlesOfAlerts().empty());
  // At a count of 9 selection is refused and an alert with its own text appears. Deselecting at
  // that count is still allowed.
  EXPECT_FALSE(picker->shouldSelectAsset_previousCount(record, 9));
  EXPECT_EQ(titlesOfAlerts(), std::vector<std::string>{"最多只能选9张照片！|一次最多只能发送9张照片。"});
  EXPECT_EQ(ModalAlert::topAlert()->buttonTitles(), std::vector<std::string>{"好的"});
  EXPECT_TRUE(picker->shouldDeselectAsset_previousCount(record, 9));
}

TEST_F(ELCImagePickerControllerTest, TheOriginalImageNoticeSwitchesWhatIsReturnedWhileThePickerShows) {
  presentPicker(9, false);
  // The notice's payload "1" turns original-size return on, and "0" turns it off.
  NSNotificationCenter::defaultCenter().postNotificationName(ELCAssetCollectionPickerIsSelectOriginalImageDidChange,
                                                             "1");
  EXPECT_TRUE(picker->returnsOriginalImage());
  NSNotificationCenter::defaultCenter().postNotificationName(ELCAssetCollectionPickerIsSelectOriginalImageDidChange,
                                                             "0");
  EXPECT_FALSE(picker->returnsOriginalImage());
  host->dismissViewControllerAnimated_completion(false);
  settle();
  // After dismissal the notice has no effect, which shows the observer was removed when the picker
  // went away.
  NSNotificationCenter::defaultCenter().postNotificationName(ELCAssetCollectionPickerIsSelectOriginalImageDidChange,
                                                             "1");
  EXPECT_FALSE(picker->returnsOriginalImage()) << "no longer listening once it has gone";
}

}  // namespace
