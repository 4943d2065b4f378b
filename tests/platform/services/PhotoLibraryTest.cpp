// The photo library over the sample folder: groups in the platform's shape on
// a background queue, upright full-screen pictures, files it cannot use, and
// the change notice.

#include <atomic>
#include <fstream>
#include <mutex>

#include "ServiceTestSupport.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/image/ImageTransforms.h"
#include "platform/image/UIImage.h"
#include "platform/services/SampleFixtures.h"
#include "platform/ui/UIScreen.h"

namespace {

// Each test writes the sample photo library into its scratch folder, points PhotoLibraryFolder at
// it, and reads it through ALAssetsLibrary, whose group enumeration answers off the main thread
// and ends with an empty call. The enumerate helper collects the groups, drains the run loop and
// then expects to have seen that ending or a failure; assetsOf walks one group's assets and checks
// their indices. Log capture is on in every test so a skipped file's log line can be counted. The
// tests cover group order and counts, upright and screen-fitted pictures, asset properties,
// refused access and the change notice.
struct Seen {
  std::string name;
  int type;
  NSInteger photos;
  NSInteger videos;
  NSInteger all;
};

class PhotoLibraryTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // Capture starts and takeCaptured throws away older lines, so each test sees only its own log
    // output.
    Log::setCapturing(true);
    Log::takeCaptured();
    root = (folder / "Photos").string();
    ASSERT_TRUE(SampleFixtures::writePhotoLibrary(root));
    PhotoLibraryFolder::setPath(root);
  }
  void TearDown() override {
    // Capture is turned off before the shared tear-down resets the services.
    Log::setCapturing(false);
    ServiceTest::TearDown();
  }

  // Enumerates every group and answers the groups handed over, with the
  // final empty call noted as a null entry.
  std::vector<std::shared_ptr<ALAssetsGroup>> enumerate(ALAssetsLibrary& library, bool* offMain = nullptr,
                                                        std::optional<NSError>* failure = nullptr) {
    // The blocks may run off the main thread, so groups is guarded by the mutex and the flags are
    // atomic.
    std::mutex mutex;
    std::vector<std::shared_ptr<ALAssetsGroup>> groups;
    std::atomic<bool> done{false};
    std::atomic<bool> anyOnMain{false};
    library.enumerateGroupsWithTypes_usingBlock_failureBlock(
        ALAssetsGroupAll,
        [&](const std::shared_ptr<ALAssetsGroup>& group, bool*) {
          if (isMainThread()) anyOnMain = true;
          std::lock_guard lock(mutex);
          groups.push_back(group);
          // A null group is the final call; the failure block also sets done.
          if (!group) done = true;
        },
        [&](const NSError& error) {
          if (isMainThread()) anyOnMain = true;
          if (failure) *failure = error;
          done = true;
        });
    // Draining the run loop must let the background work finish; if it does not, done stays false
    // and the check below fails.
    RunLoopTesting::runUntilIdle();
    EXPECT_TRUE(done);
    // offMain is true only if neither block ever ran on the main thread.
    if (offMain) *offMain = !anyOnMain;
    return groups;
  }

  // Collects a group's assets in order; each index must equal the count seen so far, and a final
  // null asset with NSNotFound ends the walk.
  std::vector<std::shared_ptr<ALAsset>> assetsOf(const std::shared_ptr<ALAssetsGroup>& group) {
    std::vector<std::shared_ptr<ALAsset>> assets;
    bool ended = false;
    group->enumerateAssetsUsingBlock([&](const std::shared_ptr<ALAsset>& asset, NSUInteger index, bool*) {
      if (!asset) {
        EXPECT_EQ(NSNotFound, index);
        ended = true;
        return;
      }
      EXPECT_EQ(assets.size(), index);
      assets.push_back(asset);
    });
    EXPECT_TRUE(ended);
    return assets;
  }

  std::string root;
};

TEST_F(PhotoLibraryTest, GroupsComeOffTheMainThreadCameraRollLastThenAnEmptyCall) {
  ALAssetsLibrary library;
  bool offMain = false;
  const auto groups = enumerate(library, &offMain);
  EXPECT_TRUE(offMain);
  // Three groups and the empty call: Travel, Videos, then Camera Roll.
  ASSERT_EQ(4u, groups.size());
  EXPECT_EQ(nullptr, groups.back());

  std::vector<std::string> seen;
  for (std::size_t i = 0; i + 1 < groups.size(); ++i) {
    const auto& g = groups[i];
    std::string line = g->valueForProperty(ALAssetsGroupPropertyName).get<std::string>() + " type " +
                       std::to_string(g->valueForProperty(ALAssetsGroupPropertyType).get<int>());
    // Counting under each filter leaves every group filtered to all assets afterwards.
    for (const auto& filter : {ALAssetsFilter::allPhotos(), ALAssetsFilter::allVideos(), ALAssetsFilter::allAssets()}) {
      g->setAssetsFilter(filter);
      line += " " + std::to_string(g->numberOfAssets());
    }
    seen.push_back(line);
  }
  // Photos, videos, all: the broken file is left out, the picture kept elsewhere counts.
  EXPECT_EQ((std::vector<std::string>{"Travel type 2 2 0 2", "Videos type 2 0 2 2", "Camera Roll type 16 10 0 10"}),
            seen);
  EXPECT_EQ(ALAuthorizationStatusAuthorized, ALAssetsLibrary::authorizationStatus());
}

// Asking only for saved photos hands over Camera Roll alone and then the empty call; a null
// failure block is accepted.
TEST_F(PhotoLibraryTest, OnlyTheAskedTypesAreHandedOver) {
  ALAssetsLibrary library;
  std::vector<std::string> names;
  library.enumerateGroupsWithTypes_usingBlock_failureBlock(
      ALAssetsGroupSavedPhotos,
      [&](const std::shared_ptr<ALAssetsGroup>& g, bool*) {
        names.push_back(g ? g->valueForProperty(ALAssetsGroupPropertyName).get<std::string>() : "(end)");
      },
      nullptr);
  RunLoopTesting::runUntilIdle();
  EXPECT_EQ((std::vector<std::string>{"Camera Roll", "(end)"}), names);
}

TEST_F(PhotoLibraryTest, AnUnreadableFileIsSkippedWithALogLine) {
  ALAssetsLibrary library;
  enumerate(library);
  const auto lines = Log::takeCaptured();
  int mentions = 0;
  for (const auto& line : lines)
    if (line.find("IMG_0011.jpg") != std::string::npos && line.find("unreadable") != std::string::npos) ++mentions;
  // The broken IMG_0011.jpg is logged exactly once on the first scan, with the word unreadable.
  EXPECT_EQ(1, mentions);
  // A second look at an unchanged file does not log again.
  enumerate(library);
  for (const auto& line : Log::takeCaptured()) EXPECT_EQ(std::string::npos, line.find("IMG_0011.jpg")) << line;
}

TEST_F(PhotoLibraryTest, FullScreenPicturesAreUprightForEveryOrientation) {
  ALAssetsLibrary library;
  const auto groups = enumerate(library);
  auto roll = groups[2];
  roll->setAssetsFilter(ALAssetsFilter::allPhotos());
  const auto assets = assetsOf(roll);
  ASSERT_EQ(10u, assets.size());
  // For each oriented sample, the asset's orientation equals its index, the stored image keeps the
  // sample width, and fullScreenImage must equal the stored image turned upright by
  // ImageTransforms, checked on every third pixel each way.
  for (int o = 0; o < SampleFixtures::kOrientedPhotos; ++o) {
    SCOPED_TRACE("orientation " + std::to_string(o));
    const auto& asset = assets[static_cast<std::size_t>(o)];
    EXPECT_EQ(ALAssetTypePhoto, asset->valueForProperty(ALAssetPropertyType));
    auto rep = asset->defaultRepresentation();
    ASSERT_NE(nullptr, rep);
    EXPECT_EQ(o, rep->orientation());
    EXPECT_GT(rep->size(), 0);
    auto stored = rep->fullResolutionImage();
    ASSERT_NE(nullptr, stored);
    EXPECT_EQ(SampleFixtures::kOrientedWidth, stored->width());
    auto expected = ImageTransforms::upright(UIImage::imageWithCGImage_scale_orientation(stored, 1, o))->CGImage();
    auto screen = rep->fullScreenImage();
    ASSERT_NE(nullptr, screen);
    // Orientations 2, 3, 6 and 7 swap width and height, so their screen image is kOrientedHeight
    // wide.
    const bool turned = o == 2 || o == 3 || o == 6 || o == 7;
    EXPECT_EQ(turned ? SampleFixtures::kOrientedHeight : SampleFixtures::kOrientedWidth, screen->width());
    ASSERT_EQ(expected->width(), screen->width());
    ASSERT_EQ(expected->height(), screen->height());
    for (std::size_t y = 0; y < screen->height(); y += 3)
      for (std::size_t x = 0; x < screen->width(); x += 3) ASSERT_EQ(expected->pixelAt(x, y), screen->pixelAt(x, y));
    EXPECT_EQ(PhotoLibraryFolder::kThumbnailPixels, CGImageGetWidth(asset->thumbnail()));
  }
}

TEST_F(PhotoLibraryTest, BigPicturesAreFittedToTheScreen) {
  // A 2000 by 1000 PNG becomes Travel's third asset; its full-screen image is scaled to the screen
  // width in pixels keeping the 2:1 shape, so a 375-point screen at scale 2 gives 750 by 375,
  // while dimensions still report 2000 wide.
  auto picture = UIImage::imageWithPixels(2000, 1000, CGPixelFormat::RGB8, Bytes(2000 * 1000 * 3, 0x55));
  {
    std::ofstream out(root + "/Travel/wide.png", std::ios::binary);
    const Bytes png = UIImagePNGRepresentation(picture);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<long>(png.size()));
  }
  ALAssetsLibrary library;
  const auto travel = enumerate(library)[0];
  const auto assets = assetsOf(travel);
  ASSERT_EQ(3u, assets.size());
  auto screen = assets[2]->defaultRepresentation()->fullScreenImage();
  const double maxWidth = UIScreen::mainScreen().bounds().size.width * UIScreen::mainScreen().scale();
  EXPECT_EQ(static_cast<std::size_t>(maxWidth), screen->width());
  EXPECT_EQ(static_cast<std::size_t>(maxWidth / 2), screen->height());
  EXPECT_EQ(2000, assets[2]->defaultRepresentation()->dimensions().width);
}

TEST_F(PhotoLibraryTest, AssetPropertiesAndAPictureWithoutRepresentation) {
  ALAssetsLibrary library;
  const auto groups = enumerate(library);
  const auto roll = assetsOf(groups[2]);
  // Entry 8 carries a location and a url under the assets-library scheme; entry 9 is a photo kept
  // elsewhere and so has no representation.
  const auto& located = roll[8];  // IMG_0009.png
  EXPECT_EQ((Value{{"latitude", 31.2304}, {"longitude", 121.4737}}), located->valueForProperty(ALAssetPropertyLocation));
  const Value urls = located->valueForProperty(ALAssetPropertyURLs);
  ASSERT_TRUE(urls.is_object());
  const std::string url = urls["public.png"].get<std::string>();
  EXPECT_EQ(0u, url.find("assets-library://asset/asset.PNG?id=")) << url;
  EXPECT_EQ(nullptr, roll[0]->valueForProperty(ALAssetPropertyLocation));

  const auto& elsewhere = roll[9];  // IMG_0010.icloud
  EXPECT_EQ(ALAssetTypePhoto, elsewhere->valueForProperty(ALAssetPropertyType));
  EXPECT_EQ(nullptr, elsewhere->defaultRepresentation());

  // Addresses are stable from one scan to the next and differ between photos.
  PhotoLibraryFolder::forgetScans();
  const auto again = assetsOf(enumerate(library)[2]);
  EXPECT_EQ(urls, again[8]->valueForProperty(ALAssetPropertyURLs));
  EXPECT_NE(roll[0]->valueForProperty(ALAssetPropertyURLs), roll[1]->valueForProperty(ALAssetPropertyURLs));

  const auto videos = assetsOf(groups[1]);
  ASSERT_EQ(2u, videos.size());
  EXPECT_EQ(ALAssetTypeVideo, videos[0]->valueForProperty(ALAssetPropertyType));
  EXPECT_NE(nullptr, groups[1]->posterImage());
}

// Each case starts from a reset library that refuses when asked; with no preset status the user is
// asked and says no, otherwise the preset denied or restricted status picks the error code. The
// failure must come off the main thread, with no groups and a recovery suggestion.
TEST_F(PhotoLibraryTest, DeniedOrRestrictedAccessCallsTheFailureBlock) {
  const struct {
    const char* name;
    std::optional<ALAuthorizationStatus> status;
    long code;
  } cases[] = {
      {"user says no", std::nullopt, ALAssetsLibraryAccessUserDeniedError},
      {"denied before", ALAuthorizationStatusDenied, ALAssetsLibraryAccessUserDeniedError},
      {"restricted", ALAuthorizationStatusRestricted, ALAssetsLibraryAccessGloballyDeniedError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ALAssetsLibrary::resetForTesting();
    ALAssetsLibrary::setGrantsAccessWhenAsked(false);
    if (c.status) ALAssetsLibrary::setAuthorizationStatus(*c.status);
    ALAssetsLibrary library;
    std::optional<NSError> failure;
    bool offMain = false;
    const auto groups = enumerate(library, &offMain, &failure);
    EXPECT_TRUE(groups.empty());
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(offMain);
    EXPECT_EQ(ALAssetsLibraryErrorDomain, failure->domain);
    EXPECT_EQ(c.code, failure->code);
    EXPECT_FALSE(failure->localizedRecoverySuggestion.empty());
  }
  // The last case's restricted status is still in force after the loop, since nothing reset it.
  EXPECT_EQ(ALAuthorizationStatusRestricted, ALAssetsLibrary::authorizationStatus());
}

TEST_F(PhotoLibraryTest, AChangedFolderIsNoticedOnTheNextLook) {
  auto library = std::make_unique<ALAssetsLibrary>();
  NSNotificationCenter::defaultCenter().setRecording(true);
  NSNotificationCenter::defaultCenter().takeRecorded();
  const auto changes = [] {
    int n = 0;
    for (const auto& note : NSNotificationCenter::defaultCenter().takeRecorded())
      if (note.name == ALAssetsLibraryChangedNotification) ++n;
    return n;
  };
  // The library looks at the folder every kChangePollInterval: an unchanged folder gives no
  // notice, a new file gives one notice on the next look and none on the one after.
  RunLoopTesting::advance(ALAssetsLibrary::kChangePollInterval * 2);
  EXPECT_EQ(0, changes());

  // Writes an empty .icloud file into Travel; the stream closes at the end of the statement.
  std::ofstream(root + "/Travel/new.icloud") << "";
  RunLoopTesting::advance(ALAssetsLibrary::kChangePollInterval);
  EXPECT_EQ(1, changes());
  RunLoopTesting::advance(ALAssetsLibrary::kChangePollInterval);
  EXPECT_EQ(0, changes());

  // Nobody looks once the library is gone.
  library.reset();
  std::filesystem::remove(root + "/Travel/new.icloud");
  RunLoopTesting::advance(ALAssetsLibrary::kChangePollInterval * 2);
  EXPECT_EQ(0, changes());
  NSNotificationCenter::defaultCenter().setRecording(false);
}

}  // namespace
