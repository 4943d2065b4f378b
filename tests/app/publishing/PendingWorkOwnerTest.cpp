// A pending work is its sender's: against the loopback server, scripted photo
// by photo, the sender signs out while a photo is held, another account signs
// in (and may publish), then the sender comes back. Everything goes the way
// a person goes: sign-in on the login screen, log-out in the settings, works
// sent from the compose screen and "重发" tapped on the square; only what a
// start finds (the account signed in, files left behind) is set up directly. The other account is
// shown nothing of the work (state, toasts, upload broadcasts); the work's
// requests speak for the sender alone; it is published once, by itself or by
// "重发" once the sender is back. Also: what a start does with a work an
// earlier version left, which names no account; another account sending, or
// the app killed, while the sender's photos are still being stored; a store
// move cut short; a work that cannot be parked.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <set>
#include <thread>

#include "app/account/LoginViewController.h"
#include "app/account/TypeTextField.h"
#include "app/base/storage/DataBaseTool.h"
#include "app/base/storage/Path.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/frame/SettingTableViewController.h"
#include "app/frame/ZavoTabBarController.h"
#include "app/frame/views/GreenColorButton.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/people/PersonalCenterViewController.h"
#include "app/publishing/PendingWork.h"
#include "app/publishing/UploadNotifications.h"
#include "app/publishing/UploadRequests.h"
#include "app/publishing/picker/ELCAlbumPickerController.h"
#include "app/publishing/picker/ELCAssetCollectionPicker.h"
#include "app/publishing/picker/ELCImagePickerController.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/image/UIImage.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/services/ALAssetsLibrary.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ModalAlert.h"
#include "platform/ui/PhotoLibraryFolder.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITableView.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/publishing/ComposeTestSupport.h"
#include "tests/support/Patience.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace PendingWorkOwnerTests {

namespace {

using Reply = LoopbackServer::Reply;

constexpr const char* kModule = "SjSecUserCenter";
constexpr const char* kPhoto = "uploadImg";
// The sender is the fixture's account ("7", token-abc).
constexpr const char* kSender = "7";
constexpr const char* kSendersToken = "token-abc";
constexpr const char* kOther = "8";
constexpr const char* kOthersToken = "token-8";

bool exists(const std::string& path) { return NSFileManager::defaultManager()->fileExistsAtPath(path); }

Reply accepted(std::size_t i, int id) {
  return Reply::json({{"status", 1},
                      {"data", Value::array({{{"old_name", PendingWork::photoPath(i)}, {"attach_id", std::to_string(id)}}})}});
}

// What may happen while the other account is signed in.
enum class Meanwhile {
  // The held photo is accepted: the work finishes for its sender.
  PhotoAccepted,
  // The held photo is refused: the work fails unseen and waits for its sender.
  PhotoRefused,
  // The other account publishes a work of its own while the photo is held.
  OtherAccountPublishes,
  // Nothing; the sender signs in again (a new session) while the photo is held.
  Nothing,
};

struct AccountCase {
  const char* name;
  Meanwhile meanwhile;
  // The sender finds its work waiting for "重发" when it is back.
  bool waitsForTheSender;
};

const AccountCase kCases[] = {
    {"FinishesForTheSenderWhileAnotherAccountIsSignedIn", Meanwhile::PhotoAccepted, false},
    {"FailsUnseenAndWaitsForTheSender", Meanwhile::PhotoRefused, true},
    {"ParkedWhenTheOtherAccountPublishes", Meanwhile::OtherAccountPublishes, true},
    {"StillRunningWhenTheSenderIsBack", Meanwhile::Nothing, false},
};

void PrintTo(const AccountCase& c, std::ostream* out) { *out << c.name; }

class PendingWorkOwnerTest : public ComposeTest {
 protected:
  void SetUp() override {
    ComposeTest::SetUp();
    PendingWork::shared()->setPolicy(
        {[](const std::shared_ptr<UIImage>& image) { return UIImageJPEGRepresentation(image, 1.0); }, 2.0, {}, {}});
    for (const char* name : {ZavoUploadDidStartNotification, ZavoUploadDidProgressingNotification,
                             ZavoUploadDidFinishNotification, ZavoUploadDidFailNotification,
                             ZavoPendingWorkDidChangeNotification}) {
      NSNotificationCenter::defaultCenter().addObserver(listener_, name, [this](const NSNotification& note) {
        const std::lock_guard lock(heardMutex_);
        heard_.push_back(note.name);
      });
    }
  }
  void TearDown() override {
    NSNotificationCenter::defaultCenter().removeObserver(listener_.get());
    ComposeTest::TearDown();
  }

  // The account an earlier run left signed in, as the next start finds it.
  static void startSignedInAs(const std::string& userId, const std::string& token) {
    SignedInAccount::store(Value{{"access_token", token}, {"user_id", userId}, {"user_name", "用户" + userId}},
                           {"access_token", "user_id", "user_name", "user_avatar"});
    RunLoopTesting::runUntilIdle();
  }
  // The start screens' stack, which the tab bar goes on.
  std::shared_ptr<UINavigationController> stack() const {
    return std::dynamic_pointer_cast<UINavigationController>(window->rootViewController());
  }
  // What the tab bar's screens load, answered empty, so nothing fails and toasts.
  void answerTheTabBar() {
    const Value none = {{"feedList", Value::array()}, {"act_list", Value::array()}, {"total_page", 0},
                        {"total_count", 0}};
    for (const auto& [mod, act] : {std::pair{"SjIndex", "index"}, std::pair{"SjActivity", "index"},
                                   std::pair{"SjUserCenter", "message_list"}}) {
      server.replyByDefault(mod, act, Reply::json({{"status", 1}, {"info", ""}, {"data", none}}));
    }
    server.replyByDefault("SjUserCenter", "get_new_notify", Reply::json({{"status", 1}, {"data", Value::object()}}));
  }
  // Waits (real time) for every reply but those the server holds at a gate.
  void settleScreens() {
    RunLoopTesting::runUntilIdle();
    EXPECT_TRUE(RunLoopTesting::waitUntil(
        [this] { return HTTPRequestManager::postsInFlight() == server.heldAtGates(); }, kPatienceSeconds))
        << HTTPRequestManager::postsInFlight() << " requests unanswered, " << server.heldAtGates() << " held";
    RunLoopTesting::runUntilIdle();
  }
  // A start with an account signed in: the tab bar over the start screens,
  // the square in front; the compose screen comes up over it.
  void launch() {
    answerTheTabBar();
    stack()->popToRootViewControllerAnimated(false);
    tabs_ = ZavoTabBarController::init();
    stack()->pushViewController_animated(tabs_, false);
    root = tabs_;
    settleScreens();
  }
  // A sign-in as a person makes it: the login screen, the number and the
  // password typed, "登录" tapped; the server answers the account's session
  // and the tab bar comes up.
  void signInAs(const std::string& userId, const std::string& token) {
    answerTheTabBar();
    server.reply("SjUser", "authorize",
                 Reply::json({{"status", 1},
                              {"data", {{"access_token", token}, {"user_id", userId}, {"user_name", "用户" + userId}}}}));
    const auto login = LoginViewController::init();
    stack()->pushViewController_animated(login, false);
    RunLoopTesting::runUntilIdle();
    ASSERT_TRUE(UserInput::typeInto(login->account(), "1380000000" + userId));
    ASSERT_TRUE(UserInput::typeInto(login->password(), "secret" + userId));
    ASSERT_TRUE(Finger::tap(login->loginButton())) << Finger::lastError();
    ASSERT_TRUE(RunLoopTesting::waitUntil(
        [this] { return std::dynamic_pointer_cast<ZavoTabBarController>(stack()->topViewController()) != nullptr; },
        kPatienceSeconds))
        << "the tab bar came up " << testing::PrintToString(toasts());
    tabs_ = std::dynamic_pointer_cast<ZavoTabBarController>(stack()->topViewController());
    root = tabs_;
    RunLoopTesting::runUntilIdle();
    settleScreens();
    ASSERT_EQ(SignedInAccount::userId().value_or(""), userId);
  }
  // A log-out as a person makes it: 我的, its settings, "退出当前账号".
  void signOut() {
    if (!tabs_) launch();
    letToastsGo();
    ASSERT_TRUE(Finger::tap(tabs_->tabBar()->buttonAtIndex(ZavoTabBarController::MeTab))) << Finger::lastError();
    settleScreens();
    const auto centre = std::dynamic_pointer_cast<PersonalCenterViewController>(tabs_->selectedViewController());
    ASSERT_TRUE(centre);
    ASSERT_TRUE(Finger::tap(centre->settingButton())) << Finger::lastError();
    RunLoopTesting::runUntilIdle();
    ASSERT_TRUE(Finger::tap("退出当前账号")) << Finger::lastError();
    RunLoopTesting::runUntilIdle();
    settleScreens();
    ASSERT_FALSE(SignedInAccount::isSignedIn());
    tabs_.reset();
    root = stack()->topViewController();
  }
  // A toast holds every touch until it has faded (the clock moves only then).
  void letToastsGo() {
    if (!toasts().empty()) RunLoopTesting::advance(Alert::kFadeDuration);
  }
  // "重发" on the work's row, on top of the square.
  void tapRetry() {
    if (!tabs_) launch();
    letToastsGo();
    ASSERT_TRUE(Finger::tap(tabs_->tabBar()->buttonAtIndex(ZavoTabBarController::SquareTab))) << Finger::lastError();
    settleScreens();
    ASSERT_TRUE(Finger::tap("重发")) << Finger::lastError() << "\n" << ScreenDump::describe(window);
    RunLoopTesting::runUntilIdle();
  }

  // "+", `count` photos, the text typed, "发送": the screen closes.
  void composeAndSend(std::size_t count, std::size_t side, const std::string& text) {
    // As present() does, but photos held at a gate may stay out meanwhile.
    compose = PublishViewController::initForPublishSquOrNot_actID(true, std::nullopt);
    root->presentViewController_animated_completion(UINavigationController::initWithRootViewController(compose), true);
    RunLoopTesting::advance(1);
    settleScreens();
    pick(count, side);
    type(text);
    tapSend();
    EXPECT_FALSE(root->presentedViewController()) << "the send was taken: " << testing::PrintToString(toasts());
  }
  void settle() {
    RunLoopTesting::runUntilIdle();
    waitForReplies();
    RunLoopTesting::runUntilIdle();
  }
  void tick() {
    RunLoopTesting::advance(UploadRequests::kTickInterval);
    waitForReplies();
    RunLoopTesting::runUntilIdle();
  }
  // Waits (real time, the clock kept still) until `requests` photos were
  // asked for and `inFlight` are unanswered.
  void waitForPhotos(std::size_t requests, std::size_t inFlight) {
    ASSERT_TRUE(server.waitForRequests(kModule, kPhoto, requests));
    waitForInFlight(inFlight);
  }
  // Waits (real time, the clock kept still) until `inFlight` requests are unanswered.
  static void waitForInFlight(std::size_t inFlight) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPatienceSeconds);
    while (HTTPRequestManager::postsInFlight() != inFlight) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "photo requests still out";
      NSRunLoop::mainRunLoop().runOnce();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    RunLoopTesting::runUntilIdle();
  }
  // The broadcasts heard since the last call, progress left out.
  std::vector<std::string> heard() {
    const std::lock_guard lock(heardMutex_);
    std::vector<std::string> names;
    for (auto& name : std::exchange(heard_, {})) {
      if (name != ZavoUploadDidProgressingNotification) names.push_back(std::move(name));
    }
    return names;
  }
  // Nothing of any pending work for the account signed in now.
  static void expectNothingPending() {
    const auto pending = PendingWork::shared();
    EXPECT_FALSE(pending->snapshot());
    EXPECT_FALSE(pending->work());
    EXPECT_EQ(pending->status(), UploadStatusFinished);
    EXPECT_FALSE(pending->busy());
    EXPECT_FALSE(pending->waitsForRetry());
  }
  // The submits so far with the token and text each went with.
  std::vector<std::pair<std::string, std::string>> submits() const {
    std::vector<std::pair<std::string, std::string>> sent;
    for (const auto& post : server.requests(kModule, "submitPost")) {
      sent.emplace_back(post.field("access_token"), post.field("content"));
    }
    return sent;
  }

 private:
  // The tab bar since the last sign-in or start; none while signed out.
  std::shared_ptr<ZavoTabBarController> tabs_;
  std::shared_ptr<int> listener_ = std::make_shared<int>(0);
  std::mutex heardMutex_;
  std::vector<std::string> heard_;
};

class AccountChangeTest : public PendingWorkOwnerTest, public ::testing::WithParamInterface<AccountCase> {};

TEST_P(AccountChangeTest, OnlyTheSenderSeesTheWorkAndItIsPublishedOnceForTheSender) {
  const AccountCase& c = GetParam();
  server.replyWhen(kModule, kPhoto, UploadRequests::photoFieldName(0, "old_name"), PendingWork::photoPath(0),
                   (c.meanwhile == Meanwhile::PhotoRefused ? Reply::json({{"status", 0}, {"error_info", "图片太大"}})
                                                           : accepted(0, 100))
                       .heldUntil("held"));
  server.replyWhen(kModule, kPhoto, UploadRequests::photoFieldName(1, "old_name"), PendingWork::photoPath(1),
                   accepted(1, 101));
  server.replyByDefault(kModule, "submitPost", Reply::json({{"status", 1}, {"data", {{"group_id", "900"}}}}));
  composeAndSend(2, 8, "#人像# 看海");
  if (HasFatalFailure()) return;
  waitForPhotos(2, 1);
  ASSERT_EQ(PendingWork::shared()->status(), UploadStatusUploading);
  heard();

  signOut();
  expectNothingPending();
  signInAs(kOther, kOthersToken);
  expectNothingPending();
  switch (c.meanwhile) {
    case Meanwhile::PhotoAccepted:
    case Meanwhile::PhotoRefused:
      server.release("held");
      settle();
      tick();
      break;
    case Meanwhile::OtherAccountPublishes: {
      server.replyWhen(kModule, kPhoto, "access_token", kOthersToken, accepted(0, 300));
      EXPECT_FALSE(PendingWork::shared()->waitsForRetry()) << "the compose screen asks nothing of another's work";
      // The other account's send is never refused for the sender's work.
      composeAndSend(1, 16, "#街拍# 别人的作品");
      if (HasFatalFailure()) return;
      // The sender's held photo stays out throughout.
      waitForPhotos(3, 1);
      RunLoopTesting::advance(UploadRequests::kTickInterval);
      // The main loop goes on meanwhile: the works are read before the submit.
      ASSERT_TRUE(RunLoopTesting::waitUntil([this] { return !server.requests(kModule, "submitPost").empty(); },
                                            kPatienceSeconds));
      waitForInFlight(1);
      EXPECT_EQ(submits(), (std::vector<std::pair<std::string, std::string>>{{kOthersToken, "#街拍# 别人的作品"}}));
      EXPECT_EQ(heard(), (std::vector<std::string>{ZavoUploadDidStartNotification, ZavoUploadDidFinishNotification}))
          << "the other account hears of its own work only";
      server.release("held");
      settle();
      break;
    }
    case Meanwhile::Nothing:
      break;
  }
  expectNothingPending();
  EXPECT_TRUE(heard().empty()) << "no broadcast of the sender's work reaches the other account's screens";
  EXPECT_TRUE(toasts().empty()) << testing::PrintToString(toasts());
  for (const auto& [token, text] : submits()) {
    if (text == "#人像# 看海") {
      EXPECT_EQ(token, kSendersToken) << "the sender's work goes with the sender's session";
    }
  }

  signOut();
  const char* kSendersNewToken = "token-abc-2";
  signInAs(kSender, kSendersNewToken);
  if (c.meanwhile == Meanwhile::Nothing) {
    EXPECT_EQ(PendingWork::shared()->status(), UploadStatusUploading) << "the sender sees its work still going";
    server.release("held");
    settle();
    tick();
    EXPECT_EQ(heard(), (std::vector<std::string>{ZavoUploadDidFinishNotification}));
  }
  if (c.waitsForTheSender) {
    const auto pending = PendingWork::shared()->snapshot();
    ASSERT_TRUE(pending) << "the work is back for its sender";
    EXPECT_EQ(pending->work.content, "#人像# 看海");
    EXPECT_EQ(PendingWork::shared()->status(), UploadStatusFailed);
    EXPECT_TRUE(PendingWork::shared()->waitsForRetry());
    server.replyWhen(kModule, kPhoto, UploadRequests::photoFieldName(0, "old_name"), PendingWork::photoPath(0),
                     accepted(0, 200));
    tapRetry();
    settle();
    tick();
  }
  expectNothingPending();
  std::vector<std::string> sendersSubmits;
  for (const auto& [token, text] : submits()) {
    if (text != "#人像# 看海") continue;
    sendersSubmits.push_back(token);
  }
  ASSERT_FALSE(sendersSubmits.empty());
  EXPECT_EQ(sendersSubmits.back(), c.meanwhile == Meanwhile::PhotoAccepted ? kSendersToken : kSendersNewToken);
  EXPECT_EQ(sendersSubmits.size(), 1u) << "published once";
  EXPECT_FALSE(exists(PendingWork::workFilePath()));
  EXPECT_FALSE(exists(PendingWork::parkedFolder() + "/u7"));
}

INSTANTIATE_TEST_SUITE_P(Meanwhile, AccountChangeTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AccountCase>& info) { return std::string(info.param.name); });

// A store of two photos whose upload failed, as a start finds it: `owner`
// recorded (none: an earlier version's record, which has no "stored" either).
void writeAFailedWork(const std::optional<std::string>& owner) {
  DataBaseTool::creatTable();
  for (std::size_t i = 0; i < 2; ++i) {
    const auto jpeg = UIImageJPEGRepresentation(ComposeTest::photo(8, static_cast<std::uint8_t>(50 + 50 * i)), 0.9);
    std::filesystem::create_directories(PendingWork::photoFolder());
    ASSERT_TRUE(AtomicFile::write(PendingWork::photoPath(i),
                                  std::string_view(reinterpret_cast<const char*>(jpeg.data()), jpeg.size())));
    ImageObject row;
    row.img_url = PendingWork::photoPath(i);
    row.content = "#旧# 留下的作品";
    DataBaseTool::insertImage(row);
  }
  Value record = {{"content", "#旧# 留下的作品"}, {"tags", "旧|"}, {"SQU", true}, {"photoCount", 2}};
  if (owner) {
    record["owner"] = *owner;
    record["stored"] = true;
  }
  ASSERT_TRUE(AtomicFile::write(PendingWork::workFilePath(), toJSON(record)));
}

std::optional<std::string> recordedOwner() {
  const auto text = NSFileManager::defaultManager()->stringWithContentsOfFile(PendingWork::workFilePath());
  const auto fields = text ? parseJSON(*text) : std::nullopt;
  if (!fields || !fields->contains("owner") || !(*fields)["owner"].is_string()) return std::nullopt;
  return (*fields)["owner"].get<std::string>();
}

struct StartCase {
  const char* name;
  // The account the found work names; none for an earlier version's.
  std::optional<std::string> recorded;
  // Signed in as the app starts; none: no one.
  std::optional<std::string> signedIn;
  // Whose the work is found to be; none: it is removed.
  std::optional<std::string> owner;
};

const StartCase kStarts[] = {
    {"AnEarlierVersionsWorkIsTheSignedInAccounts", std::nullopt, kSender, kSender},
    {"AnEarlierVersionsWorkWithNoOneSignedInIsRemoved", std::nullopt, std::nullopt, std::nullopt},
    {"AWorkOfAnotherAccountWaitsForIt", kOther, kSender, kOther},
    {"AWorkFoundWithNoOneSignedInWaitsForItsAccount", kSender, std::nullopt, kSender},
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

class FoundAtStartTest : public PendingWorkOwnerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(FoundAtStartTest, TheWorkIsOnlyEverItsAccountsAndSurvivesCacheClearing) {
  const StartCase& c = GetParam();
  writeAFailedWork(c.recorded);
  if (HasFatalFailure()) return;
  server.replyByDefault(kModule, "submitPost", Reply::json({{"status", 1}}));
  if (c.signedIn) {
    startSignedInAs(*c.signedIn, "token-" + *c.signedIn);
  } else {
    SignedInAccount::signOut();
  }
  // The next start.
  PendingWork::resetForTesting();
  Log::setCapturing(true);
  const auto found = PendingWork::shared()->snapshot();
  const auto logged = Log::takeCaptured();
  Log::setCapturing(false);
  if (c.signedIn) launch();
  if (!c.owner) {
    EXPECT_FALSE(found);
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [](const std::string& line) {
      return line.find("names no account") != std::string::npos &&
             line.find(PendingWork::workFilePath()) != std::string::npos;
    })) << "the log names what goes";
    for (const auto& path : {PendingWork::workFilePath(), PendingWork::photoFolder(), PendingWork::databasePath(),
                             PendingWork::parkedFolder()}) {
      EXPECT_FALSE(exists(path)) << path;
    }
    return;
  }
  if (c.owner == c.signedIn) {
    ASSERT_TRUE(found) << "its account finds it at once";
    EXPECT_EQ(recordedOwner(), c.owner) << "the record now says whose it is";
  } else {
    expectNothingPending();
    EXPECT_FALSE(exists(PendingWork::workFilePath())) << "parked away from where the upload reads";
    EXPECT_TRUE(exists(PendingWork::parkedFolderOf(*c.owner)));
    if (c.signedIn) {
      EXPECT_FALSE(PendingWork::shared()->waitsForRetry());
      server.replyWhen(kModule, kPhoto, UploadRequests::photoFieldName(0, "old_name"), PendingWork::photoPath(0),
                       accepted(0, 390));
      // The account signed in publishes freely.
      composeAndSend(1, 8, "#新# 自己的");
      if (HasFatalFailure()) return;
      settle();
      tick();
      EXPECT_EQ(submits(), (std::vector<std::pair<std::string, std::string>>{{"token-" + *c.signedIn, "#新# 自己的"}}));
      EXPECT_TRUE(exists(PendingWork::parkedFolderOf(*c.owner))) << "and the other's work is kept";
    }
    // Cache clearing, by a finger in the settings, keeps the parked work.
    const auto settings = SettingTableViewController::initWithStyle(UITableViewStyle::Grouped);
    root->navigationController()->pushViewController_animated(settings, false);
    RunLoopTesting::advance(1);
    ASSERT_TRUE(Finger::tap("清理缓存")) << Finger::lastError();
    ASSERT_TRUE(RunLoopTesting::waitUntil(
        [] { return ProgressHUD::status().starts_with("清理缓存完成"); }, kPatienceSeconds));
    ASSERT_TRUE(exists(PendingWork::parkedFolderOf(*c.owner))) << "the parked work is no cache";
    root->navigationController()->popViewControllerAnimated(false);
    if (c.signedIn) signOut();
    signInAs(*c.owner, "token-" + *c.owner);
  }
  const auto back = PendingWork::shared()->snapshot();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->work.content, "#旧# 留下的作品");
  EXPECT_EQ(back->work.owner, c.owner);
  EXPECT_TRUE(PendingWork::shared()->waitsForRetry());
  ASSERT_EQ(back->photoPaths.size(), 2u);
  for (const auto& path : back->photoPaths) EXPECT_TRUE(exists(path)) << path;

  for (std::size_t i = 0; i < 2; ++i) {
    server.replyWhen(kModule, kPhoto, UploadRequests::photoFieldName(static_cast<long long>(i), "old_name"),
                     PendingWork::photoPath(i), accepted(i, 400 + static_cast<int>(i)));
  }
  tapRetry();
  settle();
  tick();
  ASSERT_EQ(submits().size(), c.signedIn && c.owner != c.signedIn ? 2u : 1u);
  EXPECT_EQ(submits().back(), std::make_pair("token-" + *c.owner, std::string("#旧# 留下的作品")));
  expectNothingPending();
}

INSTANTIATE_TEST_SUITE_P(Starts, FoundAtStartTest, ::testing::ValuesIn(kStarts),
                         [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST(PendingWorkParkedFolderTest, AnyAccountIdStaysInsideTheParkedFolder) {
  for (const std::string& id : std::vector<std::string>{"12", "../../Library", "a/b", "..", std::string(300, '9'),
                                                         std::string("7\0x", 3)}) {
    const std::string folder = PendingWork::parkedFolderOf(id);
    const std::string name = folder.substr(PendingWork::parkedFolder().size());
    EXPECT_TRUE(folder.starts_with(PendingWork::parkedFolder() + "/")) << id;
    EXPECT_EQ(name.find('/', 1), std::string::npos) << id;
    EXPECT_NE(name, "/..") << id;
    EXPECT_LE(name.size(), 100u) << id;
  }
  EXPECT_NE(PendingWork::parkedFolderOf("1"), PendingWork::parkedFolderOf("2"));
}

// Another account sends while the sender's photos are still being stored,
// photos the photo library cannot make again. The sender composes and sends
// with a finger, its storing held back at a chosen step (before the encoding
// queue took it, or on the encoding thread), logs out; the other account
// signs in and sends at once. Nothing of either work is lost or shown to the
// other account, and each is published once, with its own photos and session.

using Step = PendingWork::StoreStep;

struct StoringCase {
  const char* name;
  // Held before the encoding queue took it; else stopped at `step` on the encoding thread.
  bool beforeTheQueue;
  Step step;
  std::size_t written;
  // The sender signs in again before its photos are stored (and the other
  // account's work, not stored yet either, is parked in turn).
  bool senderBackMeanwhile;
};

const StoringCase kStorings[] = {
    {"BeforeTheEncodingQueueTookIt", true, Step::Begun, 0, false},
    {"WhileEncoding", false, Step::Begun, 0, false},
    {"WithOnePhotoWritten", false, Step::PhotoWritten, 1, false},
    {"WithEveryPhotoWrittenBeforeTheRows", false, Step::RowsBegun, 2, false},
    {"WithTheRowsWrittenBeforeTheRecordIsMarked", false, Step::RowsWritten, 2, false},
    {"StoredBeforeTheMainLoopHeard", false, Step::Completed, 2, false},
    {"SenderBackWhileEncoding", false, Step::Begun, 0, true},
    {"SenderBackWithOnePhotoWritten", false, Step::PhotoWritten, 1, true},
    {"SenderBackBeforeTheRows", false, Step::RowsBegun, 2, true},
};

void PrintTo(const StoringCase& c, std::ostream* out) { *out << c.name; }

// Stops the encoding thread once at a step until the test opens it.
class StepGate {
 public:
  void arm(Step step, std::size_t written) {
    const std::lock_guard lock(mutex_);
    armed_ = true;
    step_ = step;
    written_ = written;
  }
  // On the encoding thread.
  void pass(Step step, std::size_t written) {
    std::unique_lock lock(mutex_);
    if (!armed_ || step != step_ || written != written_) return;
    armed_ = false;
    reached_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_; });
  }
  // Waits (real time) until the encoding thread stands at the gate.
  bool waitUntilReached() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(kPatienceSeconds), [this] { return reached_; });
  }
  void open() {
    const std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool armed_ = false;
  bool reached_ = false;
  bool open_ = false;
  Step step_ = Step::Begun;
  std::size_t written_ = 0;
};

constexpr const char* kSendersText = "#人像# 看海";
constexpr const char* kOthersText = "#街拍# 别人的作品";
constexpr const char* kSendersNewToken = "token-abc-2";
// The sender's photos are 8 pixels wide, the other account's 16.
constexpr std::size_t kSendersSide = 8;
constexpr std::size_t kOthersSide = 16;

// Sends from the compose screen whose storings the test runs itself.
class HeldStoringTest : public PendingWorkOwnerTest {
 protected:
  void SetUp() override {
    PendingWorkOwnerTest::SetUp();
    const auto gate = gate_;
    PendingWork::shared()->setPolicy(
        {[](const std::shared_ptr<UIImage>& image) { return UIImageJPEGRepresentation(image, 1.0); }, 2.0,
         [gate](Step step, std::size_t written) { gate->pass(step, written); },
         [this](std::function<void()> storing) { held_.push_back(std::move(storing)); }});
    server.replyByDefault(kModule, "submitPost", Reply::json({{"status", 1}, {"data", {{"group_id", "900"}}}}));
  }
  void TearDown() override {
    gate_->open();
    if (encoding_.joinable()) encoding_.join();
    PendingWorkOwnerTest::TearDown();
  }

  // Runs the storing held `index`-th on this thread.
  void runHeld(std::size_t index) {
    ASSERT_LT(index, held_.size());
    auto storing = std::move(held_[index]);
    storing();
    RunLoopTesting::runUntilIdle();
  }
  // Each photo of the work the server is asked for with `token` is accepted.
  void acceptPhotos(const std::string& token, std::size_t count, int firstId) {
    for (std::size_t i = 0; i < count; ++i) {
      const std::string field = UploadRequests::photoFieldName(static_cast<long long>(i), "old_name");
      server.replyWhen(kModule, kPhoto,
                       [token, field, i](const LoopbackServer::Request& request) {
                         return request.field("access_token") == token &&
                                request.field(field) == PendingWork::photoPath(i);
                       },
                       accepted(i, firstId + static_cast<int>(i)));
    }
  }
  // The widths of the photos uploaded with `token`.
  std::multiset<std::size_t> photoWidths(const std::string& token) const {
    std::multiset<std::size_t> widths;
    for (const auto& request : server.requests(kModule, kPhoto)) {
      if (request.field("access_token") != token) continue;
      for (long long i = 0; i < 4; ++i) {
        const std::string field = UploadRequests::photoFieldName(i, "file_code");
        if (!request.hasField(field)) continue;
        const auto jpeg = Base64::decode(request.field(field));
        const auto image = jpeg ? UIImage::imageWithData(*jpeg) : nullptr;
        widths.insert(image && image->CGImage() ? image->CGImage()->width() : 0);
      }
    }
    return widths;
  }
  // The account signed in now finds its work waiting for "重发" and publishes it.
  void retryTheWorkBack(const std::string& text, const std::string& token, std::size_t photos, int firstId) {
    const auto back = PendingWork::shared()->snapshot();
    ASSERT_TRUE(back) << "the work is back for its account";
    EXPECT_EQ(back->work.content, text);
    EXPECT_EQ(PendingWork::shared()->status(), UploadStatusFailed);
    EXPECT_TRUE(PendingWork::shared()->waitsForRetry());
    acceptPhotos(token, photos, firstId);
    tapRetry();
    settle();
    tick();
  }

  std::shared_ptr<StepGate> gate_ = std::make_shared<StepGate>();
  // The storings held back, in the order they were asked for (main thread).
  std::vector<std::function<void()>> held_;
  std::thread encoding_;
};

class AnotherAccountSendsWhileStoringTest : public HeldStoringTest,
                                            public ::testing::WithParamInterface<StoringCase> {};

TEST_P(AnotherAccountSendsWhileStoringTest, NeitherWorkIsLostAndEachIsPublishedOnceForItsAccount) {
  const StoringCase& c = GetParam();
  composeAndSend(2, kSendersSide, kSendersText);
  ASSERT_EQ(held_.size(), 1u);
  if (!c.beforeTheQueue) {
    gate_->arm(c.step, c.written);
    encoding_ = std::thread(std::move(held_[0]));
    ASSERT_TRUE(gate_->waitUntilReached());
  }

  signOut();
  signInAs(kOther, kOthersToken);
  expectNothingPending();
  heard();
  composeAndSend(1, kOthersSide, kOthersText);
  ASSERT_EQ(held_.size(), 2u);
  ASSERT_TRUE(PendingWork::shared()->work());
  EXPECT_EQ(PendingWork::shared()->work()->content, kOthersText);
  EXPECT_EQ(PendingWork::shared()->status(), UploadStatusUploading) << "the other account's work is on its way";
  EXPECT_TRUE(exists(PendingWork::parkedFolderOf(kSender))) << "the sender's work is parked at once";

  if (c.senderBackMeanwhile) {
    // The sender is back before its photos are stored: its work comes back
    // while they are, and "重发" waits for them.
    signOut();
    signInAs(kSender, kSendersNewToken);
    const auto back = PendingWork::shared()->snapshot();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->work.content, kSendersText);
    EXPECT_EQ(PendingWork::shared()->status(), UploadStatusFailed);
    EXPECT_TRUE(exists(PendingWork::parkedFolderOf(kOther))) << "the other account's work is parked in turn";
    acceptPhotos(kSendersNewToken, 2, 200);
    tapRetry();
    EXPECT_EQ(PendingWork::shared()->status(), UploadStatusUploading);
    gate_->open();
    encoding_.join();
    settle();
    tick();
    expectNothingPending();
    // The other account's photos are stored into its parked folder now.
    runHeld(1);
    signOut();
    signInAs(kOther, kOthersToken);
    retryTheWorkBack(kOthersText, kOthersToken, 1, 300);
    expectNothingPending();
  } else {
    gate_->open();
    if (encoding_.joinable()) encoding_.join();
    if (c.beforeTheQueue) runHeld(0);
    acceptPhotos(kOthersToken, 1, 300);
    runHeld(1);
    settle();
    tick();
    expectNothingPending();
    EXPECT_EQ(heard(), (std::vector<std::string>{ZavoUploadDidStartNotification, ZavoUploadDidFinishNotification}))
        << "the other account hears of its own work only";
    EXPECT_TRUE(toasts().empty()) << testing::PrintToString(toasts());

    signOut();
    signInAs(kSender, kSendersNewToken);
    const auto back = PendingWork::shared()->snapshot();
    ASSERT_TRUE(back);
    ASSERT_EQ(back->photoPaths.size(), 2u);
    for (const auto& path : back->photoPaths) EXPECT_TRUE(exists(path)) << path;
    EXPECT_TRUE(back->cover) << "its placeholder shows its cover";
    retryTheWorkBack(kSendersText, kSendersNewToken, 2, 200);
  }

  expectNothingPending();
  EXPECT_EQ(submits(), (std::vector<std::pair<std::string, std::string>>{
                           c.senderBackMeanwhile ? std::make_pair(kSendersNewToken, kSendersText)
                                                 : std::make_pair(kOthersToken, kOthersText),
                           c.senderBackMeanwhile ? std::make_pair(kOthersToken, kOthersText)
                                                 : std::make_pair(kSendersNewToken, kSendersText)}))
      << "each work once, with its own account's session";
  EXPECT_EQ(photoWidths(kSendersNewToken), (std::multiset<std::size_t>{kSendersSide, kSendersSide}));
  EXPECT_EQ(photoWidths(kOthersToken), (std::multiset<std::size_t>{kOthersSide}));
  EXPECT_TRUE(photoWidths(kSendersToken).empty()) << "nothing of the sender's work went while it was away";
  EXPECT_FALSE(exists(PendingWork::workFilePath()));
  EXPECT_FALSE(exists(PendingWork::parkedFolder() + "/u7"));
  EXPECT_FALSE(exists(PendingWork::parkedFolder() + "/u8"));
}

INSTANTIATE_TEST_SUITE_P(Storing, AnotherAccountSendsWhileStoringTest, ::testing::ValuesIn(kStorings),
                         [](const ::testing::TestParamInfo<StoringCase>& info) { return std::string(info.param.name); });

// The app ends (a kill) while the sender's work, parked when the other
// account sent, is still being stored into its account's folder, and the
// other account's photos are not stored yet. The next start has the other
// account signed in: it sees its own work only. Each work comes back whole
// (photos made again from the photo library where their storing was cut
// short) and "重发" publishes it once, for its own account.
struct KillCase {
  const char* name;
  // Where the sender's storing stood in its parked folder.
  Step step;
  std::size_t written;
};

const KillCase kKills[] = {
    {"BeforeAnyPhotoWasParked", Step::Begun, 0},
    {"WithOnePhotoParked", Step::PhotoWritten, 1},
    {"WithEveryPhotoParkedBeforeTheMark", Step::RowsWritten, 2},
    {"OnceStoredInTheParkedFolder", Step::Completed, 2},
};

void PrintTo(const KillCase& c, std::ostream* out) { *out << c.name; }

// The sender's library photos are 64 pixels wide, the other account's 96.
constexpr std::size_t kSendersLibrarySide = 64;
constexpr std::size_t kOthersLibrarySide = 96;

class KilledWhileParkedStoringTest : public HeldStoringTest, public ::testing::WithParamInterface<KillCase> {
 protected:
  void SetUp() override {
    HeldStoringTest::SetUp();
    // A second gate, for the moment after the first one.
    const auto first = gate_;
    const auto moment = moment_;
    PendingWork::shared()->setPolicy(
        {[](const std::shared_ptr<UIImage>& image) { return UIImageJPEGRepresentation(image, 1.0); }, 2.0,
         [first, moment](Step step, std::size_t written) {
           first->pass(step, written);
           moment->pass(step, written);
         },
         [this](std::function<void()> storing) { held_.push_back(std::move(storing)); }});
    ALAssetsLibrary::resetForTesting();
    ALAssetsLibrary::setAuthorizationStatus(ALAuthorizationStatusAuthorized);
    const std::string roll = Path::dataDirectory() + "/photo-library/Camera Roll";
    std::filesystem::create_directories(roll);
    const std::size_t sides[] = {kSendersLibrarySide, kSendersLibrarySide, kOthersLibrarySide};
    for (std::size_t i = 0; i < 3; ++i) {
      const auto image = photo(sides[i], static_cast<std::uint8_t>(40 + 60 * i));
      const Bytes jpeg = UIImageJPEGRepresentation(image, 0.9);
      ASSERT_TRUE(AtomicFile::write(roll + "/IMG_000" + std::to_string(i + 1) + ".jpg",
                                    std::string_view(reinterpret_cast<const char*>(jpeg.data()), jpeg.size())));
    }
    PhotoLibraryFolder::setPath(Path::dataDirectory() + "/photo-library");
  }
  void TearDown() override {
    moment_->open();
    HeldStoringTest::TearDown();
    PhotoLibraryFolder::setPath("");
    PhotoLibraryFolder::forgetScans();
    ALAssetsLibrary::resetForTesting();
  }

  // The compose screen, the camera roll's photos `items` picked with the
  // picker, the text typed, "发送": the screen closes.
  void composeFromLibraryAndSend(const std::vector<NSInteger>& items, const std::string& text) {
    present(PublishViewController::initForPublishSquOrNot_actID(true, std::nullopt));
    tapTool("+");
    const auto picker = std::dynamic_pointer_cast<ELCImagePickerController>(compose->presentedViewController());
    ASSERT_TRUE(picker) << "the photo picker is up";
    RunLoopTesting::runUntilIdle();
    ASSERT_TRUE(picker->albumPicker()->tableView()->tapRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
    RunLoopTesting::advance(1);
    const auto grid = std::dynamic_pointer_cast<ELCAssetCollectionPicker>(picker->topViewController());
    ASSERT_TRUE(grid) << "the album's photos show";
    for (const NSInteger item : items) {
      ASSERT_TRUE(grid->collectionView()->tapItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(item, 0)));
      RunLoopTesting::runUntilIdle();
    }
    ASSERT_TRUE(Finger::tap("下一步(" + std::to_string(items.size()) + ")")) << Finger::lastError();
    RunLoopTesting::advance(1);
    ASSERT_EQ(compose->imageArray().size(), items.size());
    type(text);
    tapSend();
    EXPECT_FALSE(root->presentedViewController()) << "the send was taken: " << testing::PrintToString(toasts());
  }
  // The work of the account signed in now, back after the start: once its
  // photos are whole, "重发" publishes it.
  void publishTheWorkBack(const std::string& text, const std::string& token, std::size_t photos, int firstId) {
    RunLoopTesting::runUntilIdle();
    const auto back = PendingWork::shared()->snapshot();
    ASSERT_TRUE(back) << "the work is back for its account";
    EXPECT_EQ(back->work.content, text);
    EXPECT_TRUE(PendingWork::shared()->waitsForRetry());
    acceptPhotos(token, photos, firstId);
    tapRetry();
    settle();
    tick();
    expectNothingPending();
  }

  std::shared_ptr<StepGate> moment_ = std::make_shared<StepGate>();
};

TEST_P(KilledWhileParkedStoringTest, EachWorkComesBackWholeForItsAccountAndIsPublishedOnce) {
  const KillCase& c = GetParam();
  composeFromLibraryAndSend({0, 1}, kSendersText);
  if (HasFatalFailure()) return;
  ASSERT_EQ(held_.size(), 1u);
  gate_->arm(Step::Begun, 0);
  encoding_ = std::thread(std::move(held_[0]));
  ASSERT_TRUE(gate_->waitUntilReached());

  signOut();
  signInAs(kOther, kOthersToken);
  composeFromLibraryAndSend({2}, kOthersText);
  if (HasFatalFailure()) return;
  ASSERT_EQ(held_.size(), 2u) << "the other account's storing is held back";
  ASSERT_TRUE(exists(PendingWork::parkedFolderOf(kSender) + "/postImage.json")) << "the sender's work is parked";
  if (c.step != Step::Begun) {
    // The sender's storing goes on into its parked folder up to the moment.
    moment_->arm(c.step, c.written);
    gate_->open();
    ASSERT_TRUE(moment_->waitUntilReached());
  }

  // The kill: nothing of this run goes on, and the next start reads the data folder.
  PendingWork::resetForTesting();
  NSUserDefaults::resetStandardUserDefaults();
  resetServer();
  server.replyByDefault(kModule, "submitPost", Reply::json({{"status", 1}, {"data", {{"group_id", "900"}}}}));
  PendingWork::shared();
  launch();
  publishTheWorkBack(kOthersText, kOthersToken, 1, 300);
  if (HasFatalFailure()) return;
  EXPECT_EQ(photoWidths(kOthersToken), (std::multiset<std::size_t>{kOthersLibrarySide}))
      << "only the other account's own photo went with its session";

  signOut();
  signInAs(kSender, kSendersNewToken);
  publishTheWorkBack(kSendersText, kSendersNewToken, 2, 200);
  if (HasFatalFailure()) return;
  EXPECT_EQ(submits(), (std::vector<std::pair<std::string, std::string>>{{kOthersToken, kOthersText},
                                                                         {kSendersNewToken, kSendersText}}))
      << "each work once, with its own account's session";
  EXPECT_EQ(photoWidths(kSendersNewToken), (std::multiset<std::size_t>{kSendersLibrarySide, kSendersLibrarySide}));
  EXPECT_FALSE(exists(PendingWork::workFilePath()));
  EXPECT_FALSE(exists(PendingWork::parkedFolder() + "/u7"));
  EXPECT_FALSE(exists(PendingWork::parkedFolder() + "/u8"));
}

INSTANTIATE_TEST_SUITE_P(Kills, KilledWhileParkedStoringTest, ::testing::ValuesIn(kKills),
                         [](const ::testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

// A store whose move was cut short by the end of the process (parking it, or
// bringing it back), as the next start finds it: the photos cannot be made
// again, so only the files left on either side make the work.
struct CutShortMove {
  const char* name;
  // What had reached the sender's parked folder; the rest lies where the upload reads.
  bool databaseParked;
  bool photosParked;
  bool recordParked;
};

const CutShortMove kMoves[] = {
    {"ParkingEndedAfterTheRows", true, false, false},
    {"ParkingEndedBeforeTheRecord", true, true, false},
    {"ComingBackEndedAfterTheRows", false, true, true},
    {"ComingBackEndedBeforeTheRecord", false, false, true},
};

void PrintTo(const CutShortMove& c, std::ostream* out) { *out << c.name; }

class CutShortMoveTest : public PendingWorkOwnerTest, public ::testing::WithParamInterface<CutShortMove> {};

TEST_P(CutShortMoveTest, TheWorkIsWholeAgainAtTheNextStartAndPublishedOnceForItsAccount) {
  const CutShortMove& c = GetParam();
  writeAFailedWork(kSender);
  if (HasFatalFailure()) return;
  const std::string folder = PendingWork::parkedFolderOf(kSender);
  std::filesystem::create_directories(folder);
  const auto moveToFolder = [&folder](const std::string& path) {
    std::filesystem::rename(path, folder + "/" + std::filesystem::path(path).filename().string());
  };
  if (c.databaseParked) moveToFolder(PendingWork::databasePath());
  if (c.photosParked) moveToFolder(PendingWork::photoFolder());
  if (c.recordParked) moveToFolder(PendingWork::workFilePath());

  // The next start, another account signed in.
  startSignedInAs(kOther, kOthersToken);
  PendingWork::resetForTesting();
  Log::setCapturing(true);
  expectNothingPending();
  const auto logged = Log::takeCaptured();
  Log::setCapturing(false);
  EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [&folder](const std::string& line) {
    return line.find("cut short") != std::string::npos && line.find(folder) != std::string::npos;
  })) << "the log names the move put right";
  for (const auto& path : {PendingWork::workFilePath(), PendingWork::photoFolder(), PendingWork::databasePath()}) {
    EXPECT_FALSE(exists(path)) << "nothing of the sender's work where the other account's goes: " << path;
  }

  signOut();
  signInAs(kSender, kSendersToken);
  const auto back = PendingWork::shared()->snapshot();
  ASSERT_TRUE(back) << "the work is back whole for its account";
  EXPECT_EQ(back->work.content, "#旧# 留下的作品");
  EXPECT_TRUE(PendingWork::shared()->waitsForRetry());
  server.replyByDefault(kModule, "submitPost", Reply::json({{"status", 1}}));
  for (std::size_t i = 0; i < 2; ++i) {
    server.replyWhen(kModule, kPhoto, UploadRequests::photoFieldName(static_cast<long long>(i), "old_name"),
                     PendingWork::photoPath(i), accepted(i, 400 + static_cast<int>(i)));
  }
  tapRetry();
  settle();
  tick();
  EXPECT_EQ(submits(), (std::vector<std::pair<std::string, std::string>>{{kSendersToken, "#旧# 留下的作品"}}));
  ASSERT_EQ(server.requests(kModule, "submitPost").size(), 1u);
  EXPECT_EQ(server.requests(kModule, "submitPost")[0].field("attach_ids"), "400,401") << "both photos, each once";
  expectNothingPending();
  EXPECT_FALSE(exists(folder));
}

INSTANTIATE_TEST_SUITE_P(Moves, CutShortMoveTest, ::testing::ValuesIn(kMoves),
                         [](const ::testing::TestParamInfo<CutShortMove>& info) { return std::string(info.param.name); });

// The sender's waiting work cannot be parked when another account sends: it
// stays whole and hidden, and that send is refused with a word, the compose
// screen kept open; nothing of it is lost.
class CannotParkTest : public HeldStoringTest {
 protected:
  // The sender's work, sent with a finger, refused by the server: it waits for "重发".
  void aWorkWaitsForTheSender() {
    server.replyByDefault(kModule, kPhoto, Reply::json({{"status", 0}, {"error_info", "图片太大"}}));
    composeAndSend(2, kSendersSide, kSendersText);
    runHeld(0);
    settle();
    ASSERT_TRUE(PendingWork::shared()->waitsForRetry());
    // The failure's toast fades before the next step.
    RunLoopTesting::advance(Alert::kFadeDuration);
  }
  // The other account taps "发送" and is refused: the screen stays with its text.
  void theOtherAccountsSendIsRefused() {
    present(PublishViewController::initForPublishSquOrNot_actID(true, std::nullopt));
    pick(1, kOthersSide);
    type(kOthersText);
    tapSend();
    EXPECT_TRUE(root->presentedViewController()) << "the compose screen stays";
    EXPECT_EQ(compose->textView()->text(), kOthersText);
    ASSERT_FALSE(toasts().empty());
    EXPECT_EQ(toasts().back(), PendingWork::kCannotMakeRoomToast);
    EXPECT_EQ(held_.size(), 1u) << "nothing of it is stored";
    expectNothingPending();
  }
};

TEST_F(CannotParkTest, WhenItsParkedFolderCannotBeMadeTheOtherAccountSendsOnceItCan) {
  aWorkWaitsForTheSender();
  if (HasFatalFailure()) return;
  // A file where the parked works' folder goes.
  ASSERT_TRUE(AtomicFile::write(PendingWork::parkedFolder(), "not a folder"));
  signOut();
  signInAs(kOther, kOthersToken);
  expectNothingPending();
  theOtherAccountsSendIsRefused();
  EXPECT_TRUE(exists(PendingWork::workFilePath())) << "the sender's work is kept where it was";

  std::filesystem::remove(PendingWork::parkedFolder());
  // The refusal's toast fades before the next step.
  RunLoopTesting::advance(Alert::kFadeDuration);
  tapSend();
  EXPECT_FALSE(root->presentedViewController()) << "sent once there is room";
  acceptPhotos(kOthersToken, 1, 300);
  runHeld(1);
  settle();
  tick();
  expectNothingPending();

  signOut();
  signInAs(kSender, kSendersNewToken);
  retryTheWorkBack(kSendersText, kSendersNewToken, 2, 200);
  EXPECT_EQ(submits(), (std::vector<std::pair<std::string, std::string>>{{kOthersToken, kOthersText},
                                                                         {kSendersNewToken, kSendersText}}));
}

// The sender's failed work of an earlier sign-in, as a come-back that could
// not be done leaves it: parked while the sender is signed in.
void parkAFailedWorkAside(const std::string& aside) {
  writeAFailedWork(kSender);
  std::filesystem::create_directories(aside);
  for (const auto& path : {PendingWork::databasePath(), PendingWork::photoFolder(), PendingWork::workFilePath()}) {
    std::filesystem::rename(path, aside + "/" + std::filesystem::path(path).filename().string());
  }
}

TEST_F(CannotParkTest, AWorkNeverOverwritesTheOneItsAccountHasParked) {
  const std::string aside = Path::dataDirectory() + "/aside";
  parkAFailedWorkAside(aside);
  if (HasFatalFailure()) return;
  aWorkWaitsForTheSender();
  if (HasFatalFailure()) return;
  const std::string folder = PendingWork::parkedFolderOf(kSender);
  std::filesystem::create_directories(PendingWork::parkedFolder());
  std::filesystem::rename(aside, folder);
  signOut();
  signInAs(kOther, kOthersToken);
  expectNothingPending();
  theOtherAccountsSendIsRefused();
  EXPECT_TRUE(exists(folder + "/postImage.json")) << "the parked work is kept";
  EXPECT_TRUE(exists(PendingWork::workFilePath())) << "and so is the newer one";
  root->dismissViewControllerAnimated_completion(false);
  RunLoopTesting::runUntilIdle();

  // The sender publishes one, then the other comes back at its next sign-in.
  signOut();
  signInAs(kSender, kSendersNewToken);
  retryTheWorkBack(kSendersText, kSendersNewToken, 2, 200);
  signOut();
  signInAs(kSender, kSendersNewToken);
  retryTheWorkBack("#旧# 留下的作品", kSendersNewToken, 2, 210);
  EXPECT_EQ(submits(), (std::vector<std::pair<std::string, std::string>>{{kSendersNewToken, kSendersText},
                                                                         {kSendersNewToken, "#旧# 留下的作品"}}));
  EXPECT_FALSE(exists(folder));
}

TEST_F(CannotParkTest, ASendThatBringsBackTheAccountsParkedWorkAsksBeforeReplacingIt) {
  parkAFailedWorkAside(PendingWork::parkedFolderOf(kSender));
  if (HasFatalFailure()) return;
  present(PublishViewController::initForPublishSquOrNot_actID(true, std::nullopt));
  pick(1, kSendersSide);
  type(kSendersText);
  tapSend();
  const auto question = ModalAlert::topAlert();
  ASSERT_TRUE(question) << "the parked work is never replaced unasked";
  EXPECT_EQ(question->title(), PublishViewController::kReplaceQuestionTitle);
  ASSERT_TRUE(Finger::tap(PublishViewController::kKeepFailedWork)) << Finger::lastError();
  RunLoopTesting::runUntilIdle();
  EXPECT_TRUE(root->presentedViewController()) << "the new work stays on screen";
  EXPECT_EQ(compose->textView()->text(), kSendersText);
  EXPECT_TRUE(held_.empty());
  const auto waiting = PendingWork::shared()->snapshot();
  ASSERT_TRUE(waiting);
  EXPECT_EQ(waiting->work.content, "#旧# 留下的作品");
  EXPECT_TRUE(PendingWork::shared()->waitsForRetry());
}

}  // namespace

}  // namespace PendingWorkOwnerTests
