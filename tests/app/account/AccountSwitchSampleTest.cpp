// Against the built sample server: one user signs in and uses the app (the
// personal centre, the follow list, find friends, a like), logs out in the
// settings, and another user signs in, or a new number signs up. Nothing of
// the first user shows anywhere afterwards: no screen, file, key or list.
// The first user goes by finger: typing into the login screen, the tabs, the
// centre's follow count and settings button, "退出当前账号", the square's
// search and the users page's find-friends button, the bar's back button.

#include <gtest/gtest.h>

#include <fstream>

#include "app/account/LoginViewController.h"
#include "app/account/ProfileViewController.h"
#include "app/account/SignUpViewController.h"
#include "app/account/TypeTextField.h"
#include "app/account/VerifyCodeViewController.h"
#include "app/base/server/ReplyEnvelope.h"
#include "app/base/server/ServerCall.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/frame/SettingTableViewController.h"
#include "app/frame/ZavoTabBarController.h"
#include "app/frame/views/GreenColorButton.h"
#include "app/messages/ZavoNotificationCenter.h"
#include "app/people/FindFriendsViewController.h"
#include "app/people/FollowOrFansViewController.h"
#include "app/people/PersonalCenterViewController.h"
#include "app/people/PersonalProfileHeaderView.h"
#include "app/people/ZavoFanViewController.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/services/ABAddressBook.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/account/AccountTestSupport.h"
#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/support/Patience.h"

namespace {

// What the first user's session may leave: their name, the names of the
// people they follow (阿青, 林间拍客) and of the friend their contacts found.
const char* const kFirstUsersTraces[] = {"小明", "阿青", "林间拍客"};

class AccountSwitchSampleTest : public SampleServerAccountTest {
 protected:
  void SetUp() override {
    SampleServerAccountTest::SetUp();
    std::string problem;
    ASSERT_TRUE(sampleServer.start(&problem)) << problem;
    sampleServer.serveApp(dataRoot_->path());
    // The first user's address book holds 阿青's number.
    const std::string contacts = dataRoot_->path() + "/contacts.json";
    std::ofstream(contacts) << Value::array({{{"name", "青"}, {"phones", {"13800000002"}}}}).dump();
    ABAddressBook::setContactsFile(contacts);
    ABAddressBook::setAuthorizationStatus(kABAuthorizationStatusAuthorized);
  }
  // Types the account and the password into the login screen and taps the
  // login button; the tab bar is on top once this returns.
  void logIn(const std::string& account, const std::string& password) {
    const auto login = openLogin(account, password);
    ASSERT_TRUE(login);
    tap(login->loginButton());
    tabs = topAs<ZavoTabBarController>();
    ASSERT_TRUE(tabs) << testing::PrintToString(toasts());
  }
  // A finger on the navigation bar's back button.
  void back() {
    const auto button = navigation->navigationBar()->backButton();
    ASSERT_TRUE(button);
    tap(button);
  }
  // The personal centre, as a finger on the last tab shows it.
  std::shared_ptr<PersonalCenterViewController> showTheCentre() {
    EXPECT_TRUE(Finger::tap(tabs->tabBar()->buttonAtIndex(ZavoTabBarController::MeTab))) << Finger::lastError();
    waitForReplies();
    RunLoopTesting::waitUntil([this] { return HTTPRequestManager::postsInFlight() == 0; }, kPatienceSeconds);
    waitForReplies();
    EXPECT_EQ(top(), tabs);
    return std::dynamic_pointer_cast<PersonalCenterViewController>(tabs->selectedViewController());
  }
  // The first user's session: every place that keeps something of the account.
  void useTheAppAsTheFirstUser() {
    logIn("13800000001", "sample1");
    ASSERT_EQ(SignedInAccount::userName(), "小明");
    const auto centre = showTheCentre();
    ASSERT_TRUE(centre && centre->header());
    tap(centre->header()->followView());
    const auto follows = topAs<FollowOrFansViewController>();
    ASSERT_TRUE(follows);
    EXPECT_EQ(follows->fansFollowList().size(), 2u) << "小明 follows 阿青 and 林间拍客";
    back();
    ASSERT_EQ(top(), tabs);
    // Find friends: the square's search button, then the users page's own button.
    ASSERT_TRUE(Finger::tap(tabs->tabBar()->buttonAtIndex(ZavoTabBarController::SquareTab))) << Finger::lastError();
    waitForReplies();
    const auto search = tabs->navigationItem()->leftBarButtonItem();
    ASSERT_TRUE(search);
    tap(search->view());
    const auto users = topAs<ZavoFanViewController>();
    ASSERT_TRUE(users);
    const auto findFriends = users->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(findFriends);
    tap(findFriends->view());
    ASSERT_TRUE(topAs<FindFriendsViewController>());
    waitForReplies();
    ASSERT_TRUE(FindFriendsViewController::friendsList());
    EXPECT_FALSE(FindFriendsViewController::friendsList()->empty()) << "阿青 is found by her number";
    for (int screen = 0; screen < 2; ++screen) {
      back();
    }
    ASSERT_EQ(top(), tabs);
    auto liked = std::make_shared<bool>(false);
    ServerCall::post(
        "SjSqu", "add_digg", {{"access_token", SignedInAccount::token()}, {"feed_id", "502"}}, IndicatorUse::Untouched,
        [liked](const ReplyEnvelope& envelope) { *liked = envelope.succeeded(); }, [](const NSError&) {});
    waitForReplies();
    EXPECT_TRUE(*liked);
    NSUserDefaults::standardUserDefaults()->setObject_forKey(Value::array({"阿青", "林间拍客"}), "followList");
    std::vector<std::string> kept;
    for (const std::string& path : SignedInAccount::accountFiles()) {
      if (NSFileManager::defaultManager()->fileExistsAtPath(path)) kept.push_back(path);
    }
    EXPECT_FALSE(kept.empty()) << "the session kept files of the account";
  }
  // A finger on the centre's settings button, then on "退出当前账号": the
  // intro pages are all that is left on the stack.
  void logOutInTheSettings() {
    letToastsGo();
    const auto centre = showTheCentre();
    ASSERT_TRUE(centre);
    tap(centre->settingButton());
    ASSERT_TRUE(topAs<SettingTableViewController>());
    ASSERT_TRUE(Finger::tap("退出当前账号")) << Finger::lastError();
    waitForReplies();
    RunLoopTesting::advance(1);
    ASSERT_FALSE(SignedInAccount::isSignedIn());
    ASSERT_EQ(navigation->viewControllers().size(), 1u);
    tabs.reset();
  }
  // Nothing of the first user in the keys, the files, the lists and the screens
  // of the account signed in now (`userId`, following nobody).
  void expectNothingOfTheFirstUser(const std::string& userId) {
    EXPECT_EQ(SignedInAccount::userId(), userId);
    for (const auto& value : {SignedInAccount::userName(), SignedInAccount::userAvatar()}) {
      EXPECT_NE(value.value_or(""), "小明");
      EXPECT_EQ(value.value_or("").find("/1"), std::string::npos) << *value;
    }
    for (const std::string& path : SignedInAccount::accountFiles()) {
      EXPECT_FALSE(NSFileManager::defaultManager()->fileExistsAtPath(path)) << path;
    }
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults()->objectForKey("followList"));
    const auto friends = FindFriendsViewController::friendsList();
    EXPECT_TRUE(!friends || friends->empty()) << "the first user's friends list went with them";

    const auto follows = FollowOrFansViewController::initWithCustom_isFans_userID(false, false, userId);
    open(follows);
    const std::string beforeReply = ScreenDump::describe(window);
    waitForReplies();
    EXPECT_TRUE(follows->fansFollowList().empty()) << "the new account follows nobody";
    const auto centre = PersonalCenterViewController::init();
    open(centre);
    waitForReplies();
    const std::string screens = beforeReply + ScreenDump::describe(window);
    for (const char* trace : kFirstUsersTraces) EXPECT_EQ(screens.find(trace), std::string::npos) << trace << screens;
  }

  std::shared_ptr<ZavoTabBarController> tabs;
};

TEST_F(AccountSwitchSampleTest, AnotherUserSignedInAfterLogOutSeesNothingOfTheFirst) {
  useTheAppAsTheFirstUser();
  logOutInTheSettings();
  logIn("13800000004", "sample4");
  EXPECT_EQ(SignedInAccount::userName(), "Luna_摄影");
  expectNothingOfTheFirstUser("4");
}

TEST_F(AccountSwitchSampleTest, ANewNumberSignedUpAfterLogOutSeesNothingOfTheFirst) {
  useTheAppAsTheFirstUser();
  logOutInTheSettings();
  ASSERT_NO_FATAL_FAILURE(signUpUntilTheCode("13900005555", "newpass1"));
  const auto code = topAs<VerifyCodeViewController>();
  ASSERT_TRUE(UserInput::typeInto(code->verifyCodeTextField(), codeFor("13900005555")));
  tap(code->confirmButton());
  ASSERT_TRUE(topAs<ProfileViewController>()) << testing::PrintToString(toasts());
  EXPECT_FALSE(SignedInAccount::userAvatar()) << "sign-up stores no avatar, and the first user's is gone";
  const std::string newId = SignedInAccount::userId().value_or("");
  ASSERT_FALSE(newId.empty());
  expectNothingOfTheFirstUser(newId);
}

}  // namespace
