// Against the built sample server, by finger: 小明 publishes a work of two
// photos from the camera tab while the server holds every photo, logs out in
// the settings, and Luna signs in. Luna is shown nothing of the work (no row,
// no toast, no upload broadcast, nothing on any screen she opens) and can
// publish herself; meanwhile the photos are let go, and either the work
// finishes for 小明 by itself, with 小明's session, or (its replies lost) it
// waits for him. 小明 signs in again: the work is in his feed once, or on top
// of his square with "重发", which publishes it once. Or 小明 signs in again
// while the photos are still held: his square shows its feed with the work on
// top, "发送中...", until it is published or fails with "重发".

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/account/LoginViewController.h"
#include "app/account/TypeTextField.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/frame/SettingTableViewController.h"
#include "app/frame/ZavoTabBarController.h"
#include "app/frame/views/GreenColorButton.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/messages/ZavoNotificationCenter.h"
#include "app/people/PersonalCenterViewController.h"
#include "app/publishing/PendingWork.h"
#include "app/publishing/PublishViewController.h"
#include "app/publishing/UploadNotifications.h"
#include "app/publishing/UploadRequests.h"
#include "app/publishing/picker/ELCAlbumPickerController.h"
#include "app/publishing/picker/ELCAssetCollectionPicker.h"
#include "app/publishing/picker/ELCImagePickerController.h"
#include "app/works/BaseSquareViewController.h"
#include "app/works/SquareTMViewController.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/image/UIImage.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/services/ALAssetsLibrary.h"
#include "platform/ui/Finger.h"
#include "platform/ui/PhotoLibraryFolder.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITableView.h"
#include "tests/app/account/AccountTestSupport.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/support/Patience.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace PendingWorkOwnerSampleTests {

namespace {

constexpr const char* kText = "#人像# 下线也要发出去";
constexpr const char* kLunasText = "#街拍# Luna 的新作品";

std::size_t occurrences(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++count;
  return count;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct LogOutCase {
  const char* name;
  // The photos' replies are lost once the server lets them go.
  bool repliesLost;
};

const LogOutCase kCases[] = {
    {"FinishesForTheSenderWhileAnotherAccountIsSignedIn", false},
    {"WaitsForTheSenderWhenItFailsMeanwhile", true},
};

void PrintTo(const LogOutCase& c, std::ostream* out) { *out << c.name; }

// 小明, Luna and their photo library, against the sample server, by finger.
class OwnerJourney : public AccountTest {
 protected:
  void SetUp() override {
    AccountTest::SetUp();
    std::string problem;
    ASSERT_TRUE(sampleServer.start(&problem)) << problem;
    sampleServer.serveApp(dataRoot_->path());
    ALAssetsLibrary::resetForTesting();
    ALAssetsLibrary::setAuthorizationStatus(ALAuthorizationStatusAuthorized);
    const std::string roll = dataRoot_->path() + "/Media/Photos/Camera Roll";
    std::filesystem::create_directories(roll);
    for (int i = 0; i < 3; ++i) {
      const Bytes pixels(64 * 48 * 3, static_cast<std::uint8_t>(60 + 80 * i));
      const Bytes jpeg = UIImageJPEGRepresentation(UIImage::imageWithPixels(64, 48, CGPixelFormat::RGB8, pixels), 0.9);
      std::ofstream(roll + "/IMG_000" + std::to_string(i + 1) + ".jpg", std::ios::binary)
          .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    }
    PhotoLibraryFolder::setPath(dataRoot_->path() + "/Media/Photos");
  }
  void TearDown() override {
    sampleServer.control("/sample/hold-uploads", "hold=0");
    ZavoNotificationCenter::stopPostNotification();
    HTTPRequestManager::shutdownNetworking();
    AccountTest::TearDown();
    PhotoLibraryFolder::setPath("");
    PhotoLibraryFolder::forgetScans();
    ALAssetsLibrary::resetForTesting();
  }

  // Waits (real time) for every reply but those of the photos the server holds.
  void settle() const {
    RunLoopTesting::runUntilIdle();
    EXPECT_TRUE(RunLoopTesting::waitUntil([this] { return HTTPRequestManager::postsInFlight() == held_; },
                                          kPatienceSeconds))
        << HTTPRequestManager::postsInFlight() << " requests still unanswered";
    RunLoopTesting::runUntilIdle();
  }
  void tap(const std::shared_ptr<UIView>& view) {
    ASSERT_TRUE(Finger::tap(view)) << Finger::lastError();
    settle();
  }
  void logIn(const std::string& account, const std::string& password) {
    const auto login = LoginViewController::init();
    open(login);
    ASSERT_TRUE(UserInput::typeInto(login->account(), account));
    ASSERT_TRUE(UserInput::typeInto(login->password(), password));
    tap(login->loginButton());
    tabs = topAs<ZavoTabBarController>();
    ASSERT_TRUE(tabs) << testing::PrintToString(toasts());
    RunLoopTesting::advance(1);
    settle();
  }
  void logOut() {
    letToastsGo();
    ASSERT_TRUE(Finger::tap(tabs->tabBar()->buttonAtIndex(ZavoTabBarController::MeTab))) << Finger::lastError();
    settle();
    const auto centre = std::dynamic_pointer_cast<PersonalCenterViewController>(tabs->selectedViewController());
    ASSERT_TRUE(centre);
    tap(centre->settingButton());
    ASSERT_TRUE(topAs<SettingTableViewController>());
    ASSERT_TRUE(Finger::tap("退出当前账号")) << Finger::lastError();
    settle();
    RunLoopTesting::advance(1);
    ASSERT_FALSE(SignedInAccount::isSignedIn());
    tabs.reset();
  }
  // The camera tab, the photo picker's first `photos` photos, the text, "发送".
  void publish(std::size_t photos, const std::string& text) {
    letToastsGo();
    ASSERT_TRUE(Finger::tap(tabs->tabBar()->buttonAtIndex(ZavoTabBarController::CameraTab))) << Finger::lastError();
    RunLoopTesting::advance(1);
    settle();
    const auto wrapper = std::dynamic_pointer_cast<UINavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(wrapper) << "the compose screen is up " << testing::PrintToString(toasts());
    const auto compose = std::dynamic_pointer_cast<PublishViewController>(wrapper->topViewController());
    ASSERT_TRUE(compose);
    ASSERT_TRUE(compose->imageCollectionView()->tapItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(0, 0)));
    RunLoopTesting::advance(1);
    const auto picker = std::dynamic_pointer_cast<ELCImagePickerController>(compose->presentedViewController());
    ASSERT_TRUE(picker);
    RunLoopTesting::runUntilIdle();
    ASSERT_TRUE(picker->albumPicker()->tableView()->tapRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
    RunLoopTesting::advance(1);
    const auto grid = std::dynamic_pointer_cast<ELCAssetCollectionPicker>(picker->topViewController());
    ASSERT_TRUE(grid);
    for (std::size_t item = 0; item < photos; ++item) {
      ASSERT_TRUE(grid->collectionView()->tapItemAtIndexPath(
          NSIndexPath::indexPathForItem_inSection(static_cast<NSInteger>(item), 0)));
      RunLoopTesting::runUntilIdle();
    }
    ASSERT_TRUE(Finger::tap("下一步(" + std::to_string(photos) + ")")) << Finger::lastError();
    RunLoopTesting::advance(1);
    ASSERT_TRUE(UserInput::typeInto(compose->textView(), text));
    ASSERT_TRUE(Finger::tap("发送")) << Finger::lastError();
    RunLoopTesting::runUntilIdle();
    ASSERT_FALSE(navigation->presentedViewController()) << "the compose screen closed\n" << shown();
  }
  // Ticks the manual clock while the app waits on real replies, until `done`.
  bool tickUntil(const std::function<bool()>& done) {
    for (int round = 0; round < 30 && !done(); ++round) {
      RunLoopTesting::advance(UploadRequests::kTickInterval);
      settle();
      RunLoopTesting::runUntilIdle();
    }
    return done();
  }
  // Real time, until the server's log says it holds `count` photos.
  bool serverHolds(std::size_t count) const {
    return RunLoopTesting::waitUntil(
        [&] { return occurrences(readFile(sampleServer.logPath()), "holding uploadImg") >= count; }, kPatienceSeconds);
  }
  // The works of user 1 with the text, as the server holds them.
  std::size_t worksOfXiaoMingWith(const std::string& text) const {
    const auto session = sampleServer.signIn("13800000001", "sample1");
    if (!session) return 0;
    const Value feed = sampleServer.post("SjIndex", "index",
                                         {{"access_token", session->token}, {"flagStyle", "5"}, {"other_uid", "1"},
                                          {"page", "1"}, {"limit", "50"}});
    std::size_t works = 0;
    for (const auto& entry : feed.value("data", Value::object()).value("feedList", Value::array())) {
      if (entry.value("group_descr", "") == text) ++works;
    }
    return works;
  }
  // What the window shows now, every screen on it.
  std::string shown() const { return ScreenDump::describe(window); }

  SampleServerProcess sampleServer;
  std::shared_ptr<ZavoTabBarController> tabs;
  // The photo requests the server holds now.
  std::size_t held_ = 0;
};

class PendingWorkOwnerSampleTest : public OwnerJourney, public ::testing::WithParamInterface<LogOutCase> {};

TEST_P(PendingWorkOwnerSampleTest, AnotherAccountSeesNothingOfTheWorkAndItIsPublishedOnceForItsSender) {
  const LogOutCase& c = GetParam();
  logIn("13800000001", "sample1");
  ASSERT_TRUE(sampleServer.control("/sample/hold-uploads", "hold=1"));
  publish(2, kText);
  ASSERT_TRUE(serverHolds(2)) << readFile(sampleServer.logPath());
  held_ = 2;
  ASSERT_NE(shown().find("发送中..."), std::string::npos) << "小明 sees his work going\n" << shown();

  logOut();
  const auto broadcasts = [this] {
    std::size_t count = 0;
    for (const char* name : {ZavoUploadDidStartNotification, ZavoUploadDidProgressingNotification,
                             ZavoUploadDidFinishNotification, ZavoUploadDidFailNotification,
                             ZavoPendingWorkDidChangeNotification}) {
      count += posted(name).size();
    }
    return count;
  };
  const std::size_t broadcastsBefore = broadcasts();

  logIn("13800000004", "sample4");
  const auto expectNothingOfTheWork = [&](const std::string& when) {
    SCOPED_TRACE(when);
    const std::string screen = shown();
    for (const char* trace : {kText, "发送中...", "发送失败!", "发送成功!", "重发"}) {
      EXPECT_EQ(screen.find(trace), std::string::npos) << trace << "\n" << screen;
    }
    EXPECT_TRUE(toasts().empty()) << testing::PrintToString(toasts());
    EXPECT_EQ(broadcasts(), broadcastsBefore) << "no upload broadcast reaches Luna's screens";
  };
  expectNothingOfTheWork("Luna's square");

  if (c.repliesLost) {
    ASSERT_TRUE(sampleServer.control("/sample/drop-replies", "acts=uploadImg"));
  }
  ASSERT_TRUE(sampleServer.control("/sample/hold-uploads", "hold=0"));
  held_ = 0;
  if (c.repliesLost) {
    ASSERT_TRUE(RunLoopTesting::waitUntil(
        [] { return NSFileManager::defaultManager()->fileExistsAtPath(PendingWork::parkedFolderOf("1")); },
        kPatienceSeconds))
        << "the failed work waits for its sender";
    ASSERT_TRUE(sampleServer.control("/sample/drop-replies", "acts="));
  } else {
    ASSERT_TRUE(tickUntil([this] { return worksOfXiaoMingWith(kText) == 1; }))
        << "the work is published for 小明 while Luna is signed in";
  }
  expectNothingOfTheWork("once the photos were let go");

  // Luna publishes a work of her own meanwhile, unhindered.
  const std::size_t before = broadcasts();
  publish(1, kLunasText);
  ASSERT_TRUE(tickUntil([this] { return shown().find("发送成功!") != std::string::npos; })) << shown();
  EXPECT_GE(broadcasts(), before + 2) << "Luna hears of her own work";
  letToastsGo();
  settle();
  logOut();

  logIn("13800000001", "sample1");
  if (c.repliesLost) {
    const std::string screen = shown();
    ASSERT_NE(screen.find("发送失败!"), std::string::npos) << "the work is on top of 小明's square\n" << screen;
    ASSERT_NE(screen.find(kText), std::string::npos) << screen;
    ASSERT_TRUE(Finger::tap("重发")) << Finger::lastError();
    RunLoopTesting::runUntilIdle();
    ASSERT_TRUE(tickUntil([this] { return shown().find("发送成功!") != std::string::npos; })) << shown();
  } else {
    EXPECT_EQ(shown().find("发送失败!"), std::string::npos) << shown();
    EXPECT_EQ(shown().find("重发"), std::string::npos) << shown();
  }
  EXPECT_EQ(worksOfXiaoMingWith(kText), 1u) << "published once, as 小明's";
  EXPECT_EQ(occurrences(readFile(sampleServer.logPath()), "SjSecUserCenter/submitPost"), 2u)
      << "one submit for each work";
  EXPECT_FALSE(NSFileManager::defaultManager()->fileExistsAtPath(PendingWork::workFilePath()));
  EXPECT_FALSE(NSFileManager::defaultManager()->fileExistsAtPath(PendingWork::parkedFolder() + "/u1"));
}

INSTANTIATE_TEST_SUITE_P(LogOut, PendingWorkOwnerSampleTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LogOutCase>& info) { return std::string(info.param.name); });

// 小明 signs in again while the server still holds his photos: his square
// loads its feed as always, with his work on top, "发送中...", and the row
// follows the upload from there: published, or failed with "重发", which
// publishes it once.
struct ReturnCase {
  const char* name;
  // The photos' replies are lost once the server lets them go.
  bool repliesLost;
};

const ReturnCase kReturns[] = {
    {"PublishedWhileHisSquareShowsIt", false},
    {"FailsAndRetryPublishesItOnce", true},
};

void PrintTo(const ReturnCase& c, std::ostream* out) { *out << c.name; }

class OwnerBackWhileHeldTest : public OwnerJourney, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(OwnerBackWhileHeldTest, HisSquareShowsItsFeedWithTheWorkGoing) {
  const ReturnCase& c = GetParam();
  logIn("13800000001", "sample1");
  ASSERT_TRUE(sampleServer.control("/sample/hold-uploads", "hold=1"));
  publish(3, kText);
  ASSERT_TRUE(serverHolds(3)) << readFile(sampleServer.logPath());
  held_ = 3;
  ASSERT_NE(shown().find("发送中..."), std::string::npos) << shown();
  logOut();
  logIn("13800000004", "sample4");
  EXPECT_EQ(shown().find(kText), std::string::npos) << "Luna sees nothing of it\n" << shown();
  logOut();

  const std::size_t feedsBefore = occurrences(readFile(sampleServer.logPath()), "SjIndex/index");
  logIn("13800000001", "sample1");
  EXPECT_GT(occurrences(readFile(sampleServer.logPath()), "SjIndex/index"), feedsBefore)
      << "his square asks for its feed";
  const auto square = std::dynamic_pointer_cast<SquareTMViewController>(tabs->selectedViewController());
  ASSERT_TRUE(square);
  const auto hot = std::dynamic_pointer_cast<BaseSquareViewController>(square->selectedViewController());
  ASSERT_TRUE(hot);
  ASSERT_GT(hot->groupListArray().size(), 1u) << "the feed is shown\n" << shown();
  const auto top = SquareListItems::work(hot->groupListArray().front());
  ASSERT_TRUE(top && top->isFake) << "his work on top";
  std::string screen = shown();
  EXPECT_NE(screen.find("发送中..."), std::string::npos) << screen;
  EXPECT_NE(screen.find(kText), std::string::npos) << screen;
  EXPECT_EQ(screen.find("重发"), std::string::npos) << screen;

  if (c.repliesLost) {
    ASSERT_TRUE(sampleServer.control("/sample/drop-replies", "acts=uploadImg"));
  }
  ASSERT_TRUE(sampleServer.control("/sample/hold-uploads", "hold=0"));
  held_ = 0;
  if (c.repliesLost) {
    ASSERT_TRUE(tickUntil([this] { return shown().find("发送失败!") != std::string::npos; })) << shown();
    ASSERT_TRUE(sampleServer.control("/sample/drop-replies", "acts="));
    EXPECT_NE(shown().find("重发"), std::string::npos) << shown();
    EXPECT_EQ(worksOfXiaoMingWith(kText), 0u);
    letToastsGo();
    settle();
    ASSERT_TRUE(Finger::tap("重发")) << Finger::lastError();
    RunLoopTesting::runUntilIdle();
  }
  ASSERT_TRUE(tickUntil([this] { return shown().find("发送成功!") != std::string::npos; })) << shown();
  screen = shown();
  EXPECT_EQ(screen.find("重发"), std::string::npos) << screen;
  EXPECT_EQ(worksOfXiaoMingWith(kText), 1u) << "published once, as 小明's";
  EXPECT_EQ(occurrences(readFile(sampleServer.logPath()), "SjSecUserCenter/submitPost"), 1u);
  EXPECT_FALSE(NSFileManager::defaultManager()->fileExistsAtPath(PendingWork::workFilePath()));
}

INSTANTIATE_TEST_SUITE_P(SignedInAgain, OwnerBackWhileHeldTest, ::testing::ValuesIn(kReturns),
                         [](const ::testing::TestParamInfo<ReturnCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace PendingWorkOwnerSampleTests
