// One account signs in, logs out in the settings, another signs in, all
// through the screens against a scripted server: answers that come back for
// the first account after its log-out reach none of the second account's
// screens or store, and the log-out leaves nothing of the account in the
// object store or the preferences.

#include <gtest/gtest.h>

#include "app/account/BindingPhoneViewController.h"
#include "app/account/LoginViewController.h"
#include "app/account/TypeTextField.h"
#include "app/base/storage/CoreDataManager.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/frame/SettingTableViewController.h"
#include "app/frame/ZavoTabBarController.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/GreenColorButton.h"
#include "app/messages/MessageViewController.h"
#include "app/messages/UITableViewCellWithRedTip.h"
#include "app/messages/ZavoNotificationCenter.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/store/ObjectStore.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarItem.h"
#include "platform/ui/UITableView.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/account/AccountTestSupport.h"
#include "tests/support/Patience.h"

namespace AccountSwitchTests {

namespace {

struct Account {
  const char* number;
  const char* token;
  const char* userId;
  const char* name;
};

const Account kFirst = {"13800000001", "token-first", "1", "小明"};
const Account kSecond = {"13800000004", "token-second", "4", "Luna"};

// What the first account's server says is unread: nothing of it may show later.
const Value kFirstCounters = {{"new_notify", "9"}, {"new_followed", "2"}, {"new_comment", "4"},
                              {"new_at", "2"},     {"new_digg", "1"},     {"new_message", "0"}};
const Value kNothingNew = {{"new_notify", "0"}, {"new_followed", "0"}, {"new_comment", "0"},
                           {"new_at", "0"},     {"new_digg", "0"},     {"new_message", "0"}};

// A feed work as the server sends it, with what the object store keeps: the
// publisher as the viewer sees them (followed or not) and the photos.
Value feedWork(const std::string& groupId, const std::string& uid) {
  const Value person = {{"user_id", uid}, {"user_name", "作者" + uid}, {"is_follow", "1"}, {"is_followed", "0"},
                        {"user_data", {{"photo_count", "3"}}}};
  return {{"feed_id", "f" + groupId},
          {"group_id", groupId},
          {"uid", uid},
          {"app_row_table", "squgrouppic"},
          {"source", {{"id", groupId}, {"dataList", Value::array({{{"img_url", "/w/" + groupId + ".jpg"}}})}}},
          {"userInfo", person},
          {"user_info", person},
          {"group_data", {{"comment_count", "0"}, {"digg_count", "5"}}},
          {"photo_list", Value::array({{{"photo_id", "p" + groupId}, {"photo_url", "/w/" + groupId + ".jpg"},
                                        {"photo_data", {{"digg_count", "5"}}}}})}};
}

class AccountSwitchTest : public AccountTest {
 protected:
  void SetUp() override {
    AccountTest::SetUp();
    // What the tab screens ask for as they load.
    for (const auto& [mod, act] : {std::pair{"SjActivity", "index"}, std::pair{"SjUserCenter", "message_list"},
                                   std::pair{"SjUserCenter", "user_profile"}}) {
      server.replyByDefault(mod, act, ok());
    }
    server.replyByDefault("SjIndex", "index", ok({{"feedList", Value::array()}, {"total_page", 1}}));
  }
  void TearDown() override {
    HTTPRequestManager::shutdownNetworking();
    AccountTest::TearDown();
  }

  // Types the account and the password into the login screen and taps the
  // login button; the tab bar that follows is on top once this returns.
  std::shared_ptr<ZavoTabBarController> signIn(const Account& account) {
    server.reply("SjUser", "authorize",
                 ok({{"access_token", account.token}, {"user_id", account.userId}, {"user_name", account.name}}));
    const auto login = openLogin(account.number, "secret1");
    if (!login) return nullptr;
    EXPECT_TRUE(Finger::tap(login->loginButton())) << Finger::lastError();
    RunLoopTesting::waitUntil([&] { return topAs<ZavoTabBarController>() != nullptr; }, kPatienceSeconds);
    RunLoopTesting::runUntilIdle();
    const auto tabs = topAs<ZavoTabBarController>();
    EXPECT_TRUE(tabs) << "signed in as " << account.name;
    EXPECT_EQ(SignedInAccount::userId(), account.userId);
    return tabs;
  }
  // The settings, pushed as the personal centre pushes them; a finger on the
  // log-out row.
  void logOut() {
    letToastsGo();
    open(SettingTableViewController::initWithStyle(UITableViewStyle::Grouped));
    ASSERT_TRUE(Finger::tap("退出当前账号")) << Finger::lastError();
    RunLoopTesting::runUntilIdle();
    ASSERT_FALSE(SignedInAccount::isSignedIn());
    ASSERT_EQ(navigation->viewControllers().size(), 1u);
  }
  // Answers `account`'s next unread poll with `counters`.
  void answerPoll(const Account& account, const Value& counters) {
    server.replyWhen("SjUserCenter", "get_new_notify", "access_token", account.token,
                     Reply::json({{"status", 1}, {"data", counters}}));
  }
  // The same, held until `gate` is released.
  void holdPoll(const Account& account, const Value& counters, const std::string& gate) {
    server.replyWhen("SjUserCenter", "get_new_notify", "access_token", account.token,
                     Reply::json({{"status", 1}, {"data", counters}}).heldUntil(gate));
  }
  // Lets the held answers go and waits until every request has its answer.
  void release(const std::string& gate) {
    server.release(gate);
    waitForReplies();
  }

  // The badges of the messages and personal-centre tabs.
  static std::pair<std::optional<std::string>, std::optional<std::string>> badges(ZavoTabBarController& tabs) {
    const auto& items = tabs.tabBar()->items();
    return {items[ZavoTabBarController::MessagesTab]->badgeValue(), items[ZavoTabBarController::MeTab]->badgeValue()};
  }
  // A finger on the messages tab; the dots of its three notice rows
  // ("hidden" or the count shown).
  std::vector<std::string> noticeDots(ZavoTabBarController& tabs) {
    letToastsGo();
    EXPECT_TRUE(Finger::tap(tabs.tabBar()->buttonAtIndex(ZavoTabBarController::MessagesTab)));
    RunLoopTesting::runUntilIdle();
    const auto centre = std::dynamic_pointer_cast<MessageViewController>(tabs.selectedViewController());
    if (!centre) return {"no message centre"};
    centre->tableView()->layoutIfNeeded();
    std::vector<std::string> dots;
    for (NSInteger row = 0; row < 3; ++row) {
      const auto cell = std::dynamic_pointer_cast<UITableViewCellWithRedTip>(
          centre->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(row, 0)));
      dots.push_back(!cell ? "no row" : cell->redDot()->isHidden() ? "hidden" : cell->countLabel()->text());
    }
    return dots;
  }
  enum class LateAnswer { WhileSignedOut, AfterTheNextSignIn };
  // The first account's poll is still out when it logs out; its answer comes
  // back while no one is signed in or once the second account is. The second
  // account's own first poll is slow: until it answers, its screens show only
  // what is stored and what was broadcast, and none of it may be the first's.
  void lateUnreadCountForTheFirstAccount(LateAnswer when) {
    holdPoll(kFirst, kFirstCounters, "first");
    ASSERT_TRUE(signIn(kFirst));
    ASSERT_TRUE(server.waitForRequests("SjUserCenter", "get_new_notify", 1));
    logOut();
    if (when == LateAnswer::WhileSignedOut) release("first");

    holdPoll(kSecond, kNothingNew, "second");
    const auto tabs = signIn(kSecond);
    ASSERT_TRUE(tabs);
    ASSERT_TRUE(server.waitForRequests("SjUserCenter", "get_new_notify", 2));
    if (when == LateAnswer::AfterTheNextSignIn) {
      server.release("first");
      // Every answer is in but the second account's held poll.
      RunLoopTesting::waitUntil([] { return HTTPRequestManager::postsInFlight() <= 1; }, kPatienceSeconds);
      RunLoopTesting::runUntilIdle();
    }
    EXPECT_EQ(badges(*tabs), std::make_pair(std::optional<std::string>(), std::optional<std::string>()));
    EXPECT_EQ(noticeDots(*tabs), (std::vector<std::string>{"hidden", "hidden", "hidden"}));
    for (const auto& note : posted(NEW_NOTIFICATION)) EXPECT_NE(note.object, kFirstCounters);

    release("second");
    ASSERT_FALSE(posted(NEW_NOTIFICATION).empty());
    EXPECT_EQ(posted(NEW_NOTIFICATION).back().object, kNothingNew) << "the second account's own counters";
    EXPECT_EQ(CoreDataManager::getNewNotificationEntity()->valueForKey("fresh_notify"), "0");
  }
  // Every record of every entity of the store.
  static std::vector<std::string> storedRecords() {
    std::vector<std::string> found;
    for (const auto& entity : ObjectStore::defaultContext()->model().entities()) {
      for (const auto& record : ObjectStore::findAll(entity.name)) {
        found.push_back(entity.name + " " + record->valueForKey("user_id").value_or(""));
      }
    }
    return found;
  }
};

TEST_F(AccountSwitchTest, AnUnreadCountAnsweredWhileSignedOutNeverReachesTheNextAccount) {
  lateUnreadCountForTheFirstAccount(LateAnswer::WhileSignedOut);
}

TEST_F(AccountSwitchTest, AnUnreadCountAnsweredAfterTheNextSignInNeverReachesIt) {
  lateUnreadCountForTheFirstAccount(LateAnswer::AfterTheNextSignIn);
}

// The square keeps the works it showed (with their publishers as this
// account sees them) and the poll its counters; binding the account's phone
// number is remembered. None of it outlives the log-out, also across a
// relaunch.
TEST_F(AccountSwitchTest, LogOutLeavesNothingOfTheAccountInTheStoreOrThePreferences) {
  server.reply("SjIndex", "index",
               ok({{"feedList", Value::array({feedWork("100", kFirst.userId), feedWork("101", "7")})},
                   {"total_page", 1}}));
  answerPoll(kFirst, kFirstCounters);
  ASSERT_TRUE(signIn(kFirst));
  waitForReplies();
  ASSERT_TRUE(CoreDataManager::getGroupEntityWithGroupID("100"));
  ASSERT_TRUE(CoreDataManager::getUserInfoEntityWithUserId("7"));
  ASSERT_TRUE(CoreDataManager::getNewNotificationEntity());

  // The number already bound, confirmed again: remembered without a request.
  const auto binding = BindingPhoneViewController::init();
  binding->setBindedPhone(std::string(kFirst.number));
  letToastsGo();
  open(binding);
  ASSERT_TRUE(UserInput::typeInto(binding->phoneNumberTextFiled(), kFirst.number));
  ASSERT_TRUE(Finger::tap(binding->confirmButton()));
  ASSERT_TRUE(Finger::tapAlertButton("确定"));
  RunLoopTesting::runUntilIdle();
  ASSERT_EQ(NSUserDefaults::standardUserDefaults()->objectForKey("isBindingPhone"), Value("1"));

  logOut();
  EXPECT_EQ(storedRecords(), std::vector<std::string>{});
  EXPECT_FALSE(NSUserDefaults::standardUserDefaults()->objectForKey("isBindingPhone"));
  CoreDataManager::cleanUp();
  NSUserDefaults::resetStandardUserDefaults();
  ASSERT_TRUE(CoreDataManager::setupCoreDataStack());
  EXPECT_EQ(storedRecords(), std::vector<std::string>{}) << "the deletion was saved";
  EXPECT_FALSE(NSUserDefaults::standardUserDefaults()->objectForKey("isBindingPhone"));
}

}  // namespace

}  // namespace AccountSwitchTests
