// A work sent from the compose screen outlives the app ending at any moment
// of its storing. A child process of the test (re-run by the test framework)
// plays the app on the test's data folder: it picks three photos from the
// photo library with a finger, types the text, taps "发送" (and "替换" when a
// failed work waited), and ends with _exit, as a kill would, at a chosen step
// of the store, or right after the tap, before the encoding queue has begun. The test then starts afresh on the same folder, as the next
// launch does, and finds the work on top of the square waiting for "重发",
// which publishes it with its own photos. Also: what a launch does with a
// store it cannot use.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/base/storage/DataBaseTool.h"
#include "app/base/storage/Path.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/publishing/PendingWork.h"
#include "app/publishing/PublishViewController.h"
#include "app/publishing/UploadRequests.h"
#include "app/publishing/picker/ELCAlbumPickerController.h"
#include "app/publishing/picker/ELCAssetCollectionPicker.h"
#include "app/publishing/picker/ELCImagePickerController.h"
#include "app/frame/views/BrowserImageView.h"
#include "app/frame/views/UITableViewCellWithAdjustableHeightLabel.h"
#include "app/frame/views/UITableViewCellWithAvatarFollowButton.h"
#include "app/frame/views/ZavoAtLabel.h"
#include "app/works/SquareImageCell.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/image/UIImage.h"
#include "platform/services/ALAssetsLibrary.h"
#include "platform/ui/Finger.h"
#include "platform/ui/PhotoLibraryFolder.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITableView.h"
#include "tests/app/works/SquareFeedTestSupport.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace PendingWorkRelaunchTests {

namespace {

using Step = PendingWork::StoreStep;
using Ids = std::vector<std::string>;

// The parent's data folder, handed to the child through its environment.
constexpr const char* kRootVariable = "ZAVO_TEST_ENDED_APP_ROOT";
// The child ended where it was meant to.
constexpr int kEndedAtTheMoment = 9;
// The grey levels of the library's three photos, and of the photos of a
// failed work left from an earlier run.
constexpr int kGreys[] = {40, 120, 200};
constexpr int kOldGrey = 250;
constexpr const char* kText = "#人像# 看海";

struct EndMoment {
  const char* name;
  Step step;
  std::size_t photosWritten;
  // A failed work of an earlier version waited, and the user chose "替换".
  bool replacesAFailedWork;
  // The store was whole: nothing is made again.
  bool storedWhole;
  // Ended once "发送" (or "替换") has been handled, the storing held back
  // before the encoding queue began: nothing but what the tap itself wrote.
  bool beforeTheEncodingQueue = false;
};

const EndMoment kMoments[] = {
    {"RightAfterSendBeforeTheEncodingQueueStarts", Step::Begun, 0, false, false, true},
    {"BeforeAnyFile", Step::Begun, 0, false, false},
    {"AfterSomePhotos", Step::PhotoWritten, 1, false, false},
    {"BeforeTheRows", Step::RowsBegun, 3, false, false},
    {"AfterTheRowsBeforeTheRecordIsMarked", Step::RowsWritten, 3, false, false},
    {"OnceStoredBeforeTheUploadStarts", Step::Completed, 3, false, true},
    {"ReplacingAFailedWorkRightAfterSend", Step::Begun, 0, true, false, true},
    {"ReplacingAFailedWorkBeforeAnyFile", Step::Begun, 0, true, false},
    {"ReplacingAFailedWorkAfterTheRows", Step::RowsWritten, 3, true, false},
};

void PrintTo(const EndMoment& c, std::ostream* out) { *out << c.name; }

Bytes greyJPEG(int grey) {
  const Bytes pixels(64 * 48 * 3, static_cast<std::uint8_t>(grey));
  return UIImageJPEGRepresentation(UIImage::imageWithPixels(64, 48, CGPixelFormat::RGB8, pixels), 0.9);
}

void writeBytes(const std::string& path, const Bytes& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The grey of a JPEG's middle pixel; -1 when it is no picture.
int greyOf(const Bytes& jpeg) {
  const auto image = UIImage::imageWithData(jpeg);
  if (!image || !image->CGImage()) return -1;
  const auto pixels = image->CGImage();
  return pixels->pixelAt(pixels->width() / 2, pixels->height() / 2).g;
}

// In the child: a step a person takes failed; says which before leaving.
[[noreturn]] void giveUp(int code, const std::string& step) {
  std::fprintf(stderr, "the child could not %s: %s\n", step.c_str(), Finger::lastError().c_str());
  std::_Exit(code);
}

bool near(int grey, int expected) { return std::abs(grey - expected) <= 4; }

bool loggedWith(const std::vector<std::string>& lines, const std::string& words, const std::string& path) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.find(words) != std::string::npos && line.find(path) != std::string::npos;
  });
}

class PendingWorkRelaunchTest : public SquareFeedTest {
 protected:
  void SetUp() override {
    SquareFeedTest::SetUp();
    ALAssetsLibrary::resetForTesting();
    ALAssetsLibrary::setAuthorizationStatus(ALAuthorizationStatusAuthorized);
    PhotoLibraryFolder::setPath(dataRoot_->path() + "/Media/Photos");
    // What the compose screen asks when it opens.
    server.replyByDefault("SjUserCenter", "user_profile",
                          success(Value{{"user_id", kUserId}, {"user_name", kUserName}}));
  }
  void TearDown() override {
    unsetenv(kRootVariable);
    Log::setCapturing(false);
    SquareFeedTest::TearDown();
    PhotoLibraryFolder::setPath("");
    PhotoLibraryFolder::forgetScans();
    ALAssetsLibrary::resetForTesting();
  }

  // Three photos in the camera roll.
  void writeLibrary() const {
    for (std::size_t i = 0; i < 3; ++i) {
      writeBytes(dataRoot_->path() + "/Media/Photos/Camera Roll/IMG_000" + std::to_string(i + 1) + ".jpg",
                 greyJPEG(kGreys[i]));
    }
  }

  // A work of three photos that failed in an earlier run of an earlier
  // version, which wrote the record last.
  static void writeAFailedWork() {
    DataBaseTool::creatTable();
    for (std::size_t i = 0; i < 3; ++i) {
      writeBytes(PendingWork::photoPath(i), greyJPEG(kOldGrey));
      ImageObject row;
      row.img_url = PendingWork::photoPath(i);
      row.image_id = std::to_string(i);
      row.content = "#旧# 旧作品";
      DataBaseTool::insertImage(row);
    }
    const Value record = {{"content", "#旧# 旧作品"}, {"tags", ""}, {"SQU", true}, {"photoCount", 3}};
    ASSERT_TRUE(AtomicFile::write(PendingWork::workFilePath(), toJSON(record)));
  }

  // In the child: plays the app on the parent's data folder until it ends
  // at the moment; returns only when it never came.
  void sendAndEndAt(const EndMoment& moment) {
    const char* inherited = std::getenv(kRootVariable);
    if (!inherited) giveUp(3, "find the data folder");
    const std::string root = inherited;
    std::filesystem::remove_all(dataRoot_->path());
    Settings settings = Settings::shared();
    settings.dataRoot = root;
    Settings::set(settings);
    NSUserDefaults::resetStandardUserDefaults();
    PhotoLibraryFolder::setPath(root + "/Media/Photos");
    PendingWork::resetForTesting();
    PendingWork::Policy policy{
        [](const std::shared_ptr<UIImage>& image) { return UIImageJPEGRepresentation(image, 0.9); }, 2.0,
        [moment](Step step, std::size_t written) {
          if (!moment.beforeTheEncodingQueue && step == moment.step && written == moment.photosWritten) {
            std::_Exit(kEndedAtTheMoment);
          }
        },
        {}};
    if (moment.beforeTheEncodingQueue) {
      // The storing is kept, never run: the process ends before any queue could take it.
      policy.startStoring = [](std::function<void()> storing) { heldStorings().push_back(std::move(storing)); };
    }
    PendingWork::shared()->setPolicy(policy);

    const auto compose = PublishViewController::initForPublishSquOrNot_actID(true, std::nullopt);
    navigation->presentViewController_animated_completion(UINavigationController::initWithRootViewController(compose),
                                                          true);
    RunLoopTesting::advance(1);
    waitForReplies();
    // "+", the camera roll, three photos, "下一步(3)".
    if (!compose->imageCollectionView()->tapItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(0, 0))) {
      giveUp(4, "tap the add cell");
    }
    RunLoopTesting::advance(1);
    const auto picker = std::dynamic_pointer_cast<ELCImagePickerController>(compose->presentedViewController());
    if (!picker) giveUp(5, "open the photo picker");
    RunLoopTesting::runUntilIdle();
    if (!picker->albumPicker()->tableView()->tapRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0))) {
      giveUp(6, "open the album");
    }
    RunLoopTesting::advance(1);
    const auto grid = std::dynamic_pointer_cast<ELCAssetCollectionPicker>(picker->topViewController());
    if (!grid) giveUp(7, "see the album's photos");
    for (NSInteger item = 0; item < 3; ++item) {
      if (!grid->collectionView()->tapItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(item, 0))) {
        giveUp(8, "tap a photo");
      }
      RunLoopTesting::runUntilIdle();
    }
    if (!Finger::tap("下一步(3)")) giveUp(10, "tap 下一步(3)");
    RunLoopTesting::advance(1);
    if (compose->imageArray().size() != 3 || !compose->textView()->type(kText)) giveUp(11, "type the text");
    RunLoopTesting::runUntilIdle();
    if (!Finger::tap("发送")) giveUp(12, "tap 发送");
    RunLoopTesting::runUntilIdle();
    if (moment.replacesAFailedWork) {
      if (!Finger::tap("替换")) giveUp(13, "tap 替换");
      RunLoopTesting::runUntilIdle();
    }
    if (moment.beforeTheEncodingQueue) {
      if (heldStorings().size() != 1) giveUp(14, "hold the storing back");
      if (navigation->presentedViewController()) giveUp(15, "see the compose screen close");
      std::_Exit(kEndedAtTheMoment);
    }
  }

  // The storings held back in the child.
  static std::vector<std::function<void()>>& heldStorings() {
    static std::vector<std::function<void()>> held;
    return held;
  }

  std::shared_ptr<UITableViewCellWithAvatarFollowButton> placeholderRow(const BaseSquareViewController& feed) {
    return std::dynamic_pointer_cast<UITableViewCellWithAvatarFollowButton>(cell(feed, 0, 0));
  }
};

class AppEndedWhileStoringTest : public PendingWorkRelaunchTest, public ::testing::WithParamInterface<EndMoment> {};

TEST_P(AppEndedWhileStoringTest, TheWorkIsOnTopWaitingForRetryAtTheNextLaunchAndRetryPublishesIt) {
  const EndMoment& c = GetParam();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  writeLibrary();
  if (c.replacesAFailedWork) writeAFailedWork();
  // Kept when already set: the child runs this test again, up to the end below.
  setenv(kRootVariable, dataRoot_->path().c_str(), 0);
  EXPECT_EXIT(sendAndEndAt(c), ::testing::ExitedWithCode(kEndedAtTheMoment), "");
  unsetenv(kRootVariable);
  ASSERT_TRUE(NSFileManager::defaultManager()->fileExistsAtPath(PendingWork::workFilePath()))
      << "the work's record was written before the screen closed";

  // The next launch, on the same folder.
  PendingWork::resetForTesting();
  NSUserDefaults::resetStandardUserDefaults();
  Log::setCapturing(true);
  for (std::size_t i = 0; i < 3; ++i) {
    server.replyWhen("SjSecUserCenter", "uploadImg",
                     UploadRequests::photoFieldName(static_cast<long long>(i), "old_name"), PendingWork::photoPath(i),
                     success(Value::array({{{"old_name", PendingWork::photoPath(i)},
                                            {"attach_id", std::to_string(100 + i)}}})));
  }
  server.reply("SjSecUserCenter", "submitPost", success(Value::object()));
  server.reply("SjIndex", "index", success(feedPage(works(1, 2), 1)));
  noOwnWorks();
  const auto feed = showFeed();
  // The photos of a store cut short are made again meanwhile.
  RunLoopTesting::runUntilIdle();
  const auto logged = Log::takeCaptured();
  Log::setCapturing(false);
  EXPECT_EQ(loggedWith(logged, "cut short", PendingWork::workFilePath()), !c.storedWhole)
      << "a store cut short is named in the log";

  ASSERT_EQ(listed(*feed), (Ids{"pending", "1", "2"})) << "the work is on top, and only the new one";
  const auto row = placeholderRow(*feed);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->timeLabel()->text(), "发送失败!");
  ASSERT_FALSE(row->reUploadButton()->isHidden());
  const auto text = std::dynamic_pointer_cast<UITableViewCellWithAdjustableHeightLabel>(cell(*feed, 0, 3));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->contentLabel()->text(), kText);
  const auto cover = std::dynamic_pointer_cast<SquareImageCell>(cell(*feed, 0, 1));
  ASSERT_TRUE(cover && cover->sdImageView());
  EXPECT_TRUE(cover->sdImageView()->image()) << "the row shows the work's cover";

  ASSERT_TRUE(Finger::tap(placeholderRow(*feed)->reUploadButton())) << Finger::lastError();
  RunLoopTesting::runUntilIdle();
  waitForReplies();
  RunLoopTesting::advance(UploadRequests::kTickInterval);
  waitForReplies();
  EXPECT_EQ(placeholderRow(*feed)->timeLabel()->text(), "发送成功!");

  const auto photos = server.requests("SjSecUserCenter", "uploadImg");
  ASSERT_EQ(photos.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::string field = UploadRequests::photoFieldName(static_cast<long long>(i), "file_code");
    const auto sent = std::find_if(photos.begin(), photos.end(), [&](const auto& p) { return p.hasField(field); });
    ASSERT_NE(sent, photos.end());
    const auto jpeg = Base64::decode(sent->field(field));
    ASSERT_TRUE(jpeg);
    EXPECT_TRUE(near(greyOf(*jpeg), kGreys[i])) << "photo " << i << " is the one picked there: grey "
                                                 << greyOf(*jpeg);
    EXPECT_EQ(sent->field("content"), kText);
  }
  const auto submits = server.requests("SjSecUserCenter", "submitPost");
  ASSERT_EQ(submits.size(), 1u);
  EXPECT_EQ(submits[0].field("content"), kText);
  EXPECT_EQ(submits[0].field("attach_ids"), "100,101,102");
  EXPECT_FALSE(NSFileManager::defaultManager()->fileExistsAtPath(PendingWork::workFilePath()));
}

INSTANTIATE_TEST_SUITE_P(Moments, AppEndedWhileStoringTest, ::testing::ValuesIn(kMoments),
                         [](const ::testing::TestParamInfo<EndMoment>& info) { return std::string(info.param.name); });

struct UnusableStore {
  const char* name;
  std::function<void()> write;
  // The path the log must name.
  std::function<std::string()> named;
};

void writeRowsAndPhotos(std::size_t photos) {
  DataBaseTool::creatTable();
  for (std::size_t i = 0; i < photos; ++i) {
    writeBytes(PendingWork::photoPath(i), greyJPEG(kOldGrey));
    ImageObject row;
    row.img_url = PendingWork::photoPath(i);
    row.content = "作品";
    DataBaseTool::insertImage(row);
  }
}

const UnusableStore kUnusable[] = {
    {"PhotosAndRowsWithoutARecord", [] { writeRowsAndPhotos(2); }, [] { return PendingWork::photoFolder(); }},
    {"ARecordThatIsNotJSON",
     [] {
       writeRowsAndPhotos(1);
       ASSERT_TRUE(AtomicFile::write(PendingWork::workFilePath(), "{\"content\": \"作"));
     },
     [] { return PendingWork::workFilePath(); }},
    {"ACutShortStoreWithoutPhotoSources",
     [] {
       writeRowsAndPhotos(1);
       const Value record = {{"content", "作品"}, {"tags", ""}, {"SQU", true}, {"photoCount", 2}, {"stored", false}};
       ASSERT_TRUE(AtomicFile::write(PendingWork::workFilePath(), toJSON(record)));
     },
     [] { return PendingWork::workFilePath(); }},
};

void PrintTo(const UnusableStore& c, std::ostream* out) { *out << c.name; }

class UnusableStoreTest : public PendingWorkRelaunchTest, public ::testing::WithParamInterface<UnusableStore> {};

TEST_P(UnusableStoreTest, IsNamedInTheLogBeforeItGoes) {
  const UnusableStore& c = GetParam();
  c.write();
  PendingWork::resetForTesting();
  Log::setCapturing(true);
  EXPECT_EQ(PendingWork::shared()->status(), UploadStatusFinished);
  const auto logged = Log::takeCaptured();
  EXPECT_TRUE(loggedWith(logged, "pending work", c.named())) << "the log names " << c.named();
  for (const auto& path : {PendingWork::workFilePath(), PendingWork::photoFolder(), PendingWork::databasePath()}) {
    EXPECT_FALSE(NSFileManager::defaultManager()->fileExistsAtPath(path)) << path;
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, UnusableStoreTest, ::testing::ValuesIn(kUnusable),
                         [](const ::testing::TestParamInfo<UnusableStore>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

}  // namespace PendingWorkRelaunchTests
