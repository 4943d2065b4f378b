/*
 * Drives the app through its screens as a finger would, against a sample server process started
 * for each test. SetUp starts the server, authorizes the photo library and writes three flat JPEGs
 * into a camera roll under the data folder. TearDown releases held uploads and submits before
 * networking shuts down. Most steps tap a control and then call settle, which drains the run loop
 * and waits until the posts in flight equal held_. logIn sets tabs, which the tab-based helpers
 * then use, and relaunch rebuilds the coordinator and the tab bar on the same data folder.
 */
#include "tests/app/publishing/PublishJourneyTestSupport.h"

#include <filesystem>
#include <fstream>

#include "app/account/LoginViewController.h"
#include "app/account/TypeTextField.h"
#include "app/activities/ActivityTimelineViewController.h"
#include "app/activities/DetailViewController.h"
#include "app/activities/LatestActivityViewController.h"
#include "app/activities/ZZGallerySliderCell.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/frame/SettingTableViewController.h"
#include "app/frame/ZavoTabBarController.h"
#include "app/frame/views/GreenColorButton.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/messages/ZavoNotificationCenter.h"
#include "app/people/PersonalCenterViewController.h"
#include "app/publishing/PendingWork.h"
#include "app/publishing/PublishViewController.h"
#include "app/publishing/UploadRequests.h"
#include "app/publishing/picker/ELCAlbumPickerController.h"
#include "app/publishing/picker/ELCAssetCollectionPicker.h"
#include "app/publishing/picker/ELCImagePickerController.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/image/UIImage.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/services/ALAssetsLibrary.h"
#include "platform/ui/Finger.h"
#include "platform/ui/PhotoLibraryFolder.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITableView.h"
#include "tests/app/activities/ActivitiesTestSupport.h"
#include "tests/app/base/UserInput.h"
#include "tests/support/Patience.h"

void PublishJourney::SetUp() {
  AccountTest::SetUp();
  std::string problem;
  // The server has to be up before serveApp points it at this test's data folder and before any
  // screen sends a request.
  ASSERT_TRUE(sampleServer.start(&problem, serverArguments())) << problem;
  sampleServer.serveApp(dataRoot_->path());
  // The library is reset first so no status or assets from an earlier test remain, then authorized
  // so the picker lists albums instead of asking.
  ALAssetsLibrary::resetForTesting();
  ALAssetsLibrary::setAuthorizationStatus(ALAuthorizationStatusAuthorized);
  const std::string roll = dataRoot_->path() + "/Media/Photos/Camera Roll";
  std::filesystem::create_directories(roll);
  for (int i = 0; i < 3; ++i) {
    // Each photo is one flat 64×48 grey: i = 0, 1, 2 gives levels 60, 140 and 220, so the three
    // files differ.
    const Bytes pixels(64 * 48 * 3, static_cast<std::uint8_t>(60 + 80 * i));
    const Bytes jpeg = UIImageJPEGRepresentation(UIImage::imageWithPixels(64, 48, CGPixelFormat::RGB8, pixels), 0.9);
    // The names come out as IMG_0001.jpg to IMG_0003.jpg.
    std::ofstream(roll + "/IMG_000" + std::to_string(i + 1) + ".jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
  }
  // The folder is set only after the files exist, so the library finds a filled roll.
  PhotoLibraryFolder::setPath(dataRoot_->path() + "/Media/Photos");
}

void PublishJourney::TearDown() {
  // Holds are lifted before networking shuts down, so the server answers any request it still
  // keeps.
  sampleServer.control("/sample/hold-uploads", "hold=0");
  sampleServer.control("/sample/hold-submits", "hold=0");
  ZavoNotificationCenter::stopPostNotification();
  HTTPRequestManager::shutdownNetworking();
  AccountTest::TearDown();
  // Clearing the path and its scans keeps the next test from seeing this test's camera roll.
  PhotoLibraryFolder::setPath("");
  PhotoLibraryFolder::forgetScans();
  ALAssetsLibrary::resetForTesting();
}

void PublishJourney::settle() const {
  // The first drain lets the tap issue its requests. The wait is in real time because replies come
  // from another process, and the second drain runs what those replies scheduled.
  RunLoopTesting::runUntilIdle();
  // held_ counts the posts the server is told to keep open: with held_ = 2, settle returns once
  // exactly two posts remain unanswered.
  EXPECT_TRUE(RunLoopTesting::waitUntil([this] { return HTTPRequestManager::postsInFlight() == held_; },
                                        kPatienceSeconds))
      << HTTPRequestManager::postsInFlight() << " requests still unanswered";
  RunLoopTesting::runUntilIdle();
}

void PublishJourney::tap(const std::shared_ptr<UIView>& view) {
  ASSERT_TRUE(Finger::tap(view)) << Finger::lastError();
  settle();
}

void PublishJourney::logIn(const std::string& account, const std::string& password) {
  const auto login = openLogin(account, password);
  ASSERT_TRUE(login);
  tap(login->loginButton());
  // The tab bar is on top only if the sign-in was accepted; otherwise the toasts shown say why.
  tabs = topAs<ZavoTabBarController>();
  ASSERT_TRUE(tabs) << testing::PrintToString(toasts());
  // One second on the manual clock lets timers set at sign-in fire, and settle then waits for what
  // they send.
  RunLoopTesting::advance(1);
  settle();
}

void PublishJourney::logOut() {
  letToastsGo();
  ASSERT_TRUE(Finger::tap(tabs->tabBar()->buttonAtIndex(ZavoTabBarController::MeTab))) << Finger::lastError();
  settle();
  // The cast fails, and the test stops, if the selected tab is not the personal centre.
  const auto centre = std::dynamic_pointer_cast<PersonalCenterViewController>(tabs->selectedViewController());
  ASSERT_TRUE(centre);
  tap(centre->settingButton());
  ASSERT_TRUE(topAs<SettingTableViewController>());
  ASSERT_TRUE(Finger::tap("退出当前账号")) << Finger::lastError();
  settle();
  RunLoopTesting::advance(1);
  // After the sign-out, tabs is cleared, so later steps need a new logIn.
  ASSERT_FALSE(SignedInAccount::isSignedIn());
  tabs.reset();
}

std::shared_ptr<PublishViewController> PublishJourney::openCompose(bool intoActivity) {
  letToastsGo();
  const std::size_t tab = intoActivity ? ZavoTabBarController::ActivitiesTab : ZavoTabBarController::CameraTab;
  EXPECT_TRUE(Finger::tap(tabs->tabBar()->buttonAtIndex(tab))) << Finger::lastError();
  RunLoopTesting::advance(1);
  settle();
  if (intoActivity) {
    EXPECT_TRUE(Finger::tap("上传作品")) << Finger::lastError() << "\n" << shown();
    RunLoopTesting::advance(1);
    settle();
  }
  // The compose screen is expected to be presented by navigation inside a navigation controller;
  // nullptr comes back otherwise, so callers must check it.
  const auto wrapper = std::dynamic_pointer_cast<UINavigationController>(navigation->presentedViewController());
  EXPECT_TRUE(wrapper) << "the compose screen is up " << testing::PrintToString(toasts());
  return wrapper ? std::dynamic_pointer_cast<PublishViewController>(wrapper->topViewController()) : nullptr;
}

void PublishJourney::fillAndSend(const std::shared_ptr<PublishViewController>& compose, std::size_t photos,
                                 const std::string& text) {
  ASSERT_TRUE(compose);
  // Item 0 of section 0 is the cell that presents the picker.
  ASSERT_TRUE(compose->imageCollectionView()->tapItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(0, 0)));
  RunLoopTesting::advance(1);
  const auto picker = std::dynamic_pointer_cast<ELCImagePickerController>(compose->presentedViewController());
  ASSERT_TRUE(picker);
  // Draining the run loop lets the album list load before its first row is tapped.
  RunLoopTesting::runUntilIdle();
  ASSERT_TRUE(picker->albumPicker()->tableView()->tapRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
  RunLoopTesting::advance(1);
  const auto grid = std::dynamic_pointer_cast<ELCAssetCollectionPicker>(picker->topViewController());
  ASSERT_TRUE(grid);
  // Items are tapped in order: photos = 2 taps items 0 and 1, and the next button then reads
  // "下一步(2)".
  for (std::size_t item = 0; item < photos; ++item) {
    ASSERT_TRUE(grid->collectionView()->tapItemAtIndexPath(
        NSIndexPath::indexPathForItem_inSection(static_cast<NSInteger>(item), 0)));
    RunLoopTesting::runUntilIdle();
  }
  ASSERT_TRUE(Finger::tap("下一步(" + std::to_string(photos) + ")")) << Finger::lastError();
  RunLoopTesting::advance(1);
  ASSERT_TRUE(UserInput::typeInto(compose->textView(), text));
  ASSERT_TRUE(Finger::tap("发送")) << Finger::lastError();
  // Only a drain, not settle: callers decide whether to wait for the upload replies or to check
  // them while the server holds them.
  RunLoopTesting::runUntilIdle();
}

void PublishJourney::publish(std::size_t photos, const std::string& text, bool intoActivity) {
  const auto compose = openCompose(intoActivity);
  ASSERT_TRUE(compose);
  fillAndSend(compose, photos, text);
  ASSERT_FALSE(navigation->presentedViewController()) << "the compose screen closed\n" << shown();
}

void PublishJourney::showSquare() {
  letToastsGo();
  ASSERT_TRUE(Finger::tap(tabs->tabBar()->buttonAtIndex(ZavoTabBarController::SquareTab))) << Finger::lastError();
  settle();
}

std::shared_ptr<LatestActivityViewController> PublishJourney::showActivities() {
  letToastsGo();
  EXPECT_TRUE(Finger::tap(tabs->tabBar()->buttonAtIndex(ZavoTabBarController::ActivitiesTab))) << Finger::lastError();
  RunLoopTesting::advance(1);
  settle();
  // nullptr when the selected tab is not the timeline.
  const auto timeline = std::dynamic_pointer_cast<ActivityTimelineViewController>(tabs->selectedViewController());
  return timeline ? timeline->latestVC() : nullptr;
}

void PublishJourney::tapTile(const std::shared_ptr<ZZGallerySliderCell>& tile) {
  const auto name = tile->nameTitle();
  // The point is the name label's centre converted to window coordinates, so the finger lands on
  // the name.
  const CGPoint point = name->convertPoint_toView(
      CGPointMake(CGRectGetMidX(name->bounds()), CGRectGetMidY(name->bounds())), nullptr);
  ASSERT_TRUE(Finger::tap(point, tile->window())) << Finger::lastError();
  settle();
}

std::shared_ptr<DetailViewController> PublishJourney::openActivityPage() {
  const auto tile = firstActivityTile(showActivities());
  EXPECT_TRUE(tile && tile->nameTitle()->text() == "山野晨光") << shown();
  if (!tile) return nullptr;
  tapTile(tile);
  return std::dynamic_pointer_cast<DetailViewController>(navigation->topViewController());
}

bool PublishJourney::tickUntil(const std::function<bool()>& done) {
  // At most 30 rounds, each one upload tick on the manual clock followed by settle: if done never
  // holds, 30 ticks pass and false is returned.
  for (int round = 0; round < 30 && !done(); ++round) {
    RunLoopTesting::advance(UploadRequests::kTickInterval);
    settle();
    RunLoopTesting::runUntilIdle();
  }
  // Checked again after the loop, so a condition met in the last round still counts.
  return done();
}

bool PublishJourney::serverHolds(std::size_t count) const {
  // Each held photo writes one such log line, so count = 3 means three photos held.
  return RunLoopTesting::waitUntil(
      [this, count] { return sampleServer.timesLogged("holding uploadImg") >= count; }, kPatienceSeconds);
}

std::size_t PublishJourney::worksOfXiaoMingWith(const std::string& text) const {
  // A separate session of its own, independent of the app's; a failed sign-in counts as zero
  // works.
  const auto session = sampleServer.signIn("13800000001", "sample1");
  if (!session) return 0;
  // Only the first page of at most 50 entries of user 1's feed is read, so works beyond it are not
  // counted.
  const Value feed = sampleServer.post("SjIndex", "index",
                                       {{"access_token", session->token}, {"flagStyle", "5"}, {"other_uid", "1"},
                                        {"page", "1"}, {"limit", "50"}});
  std::size_t works = 0;
  // A missing data or feedList is treated as empty.
  for (const auto& entry : feed.value("data", Value::object()).value("feedList", Value::array())) {
    if (entry.value("group_descr", "") == text) ++works;
  }
  return works;
}

void PublishJourney::relaunch() {
  letToastsGo();
  settle();
  // The old screens are dropped before the coordinator and defaults are reset.
  navigation->popToRootViewControllerAnimated(false);
  tabs.reset();
  ZavoNotificationCenter::stopPostNotification();
  RunLoopTesting::runUntilIdle();
  // What the process kept is its data folder.
  PendingWork::resetForTesting();
  NSUserDefaults::resetStandardUserDefaults();
  // The app makes the coordinator at launch, then shows the tab bar of the
  // account still signed in.
  PendingWork::shared();
  tabs = ZavoTabBarController::init();
  open(tabs);
  RunLoopTesting::advance(1);
  settle();
}

// Intended for failure messages, listing every screen on the window.
std::string PublishJourney::shown() const { return ScreenDump::describe(window); }
