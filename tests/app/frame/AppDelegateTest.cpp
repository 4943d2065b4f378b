// Start-up and the application delegate's answers: the launch cases, the
// outside services as registered, callback URLs, push tokens and opened
// pushes, the new-version alert, the tab rule, the number normaliser, exit.

#include <gtest/gtest.h>

#include "app/account/LoginViewController.h"
#include "app/account/TypeTextField.h"
#include "app/base/model/HuoDongObject.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/storage/CoreDataManager.h"
#include "app/base/storage/EncryptedPreferences.h"
#include "app/frame/AppDelegate.h"
#include "app/frame/ProloguePageViewController.h"
#include "app/frame/ZavoTabBarController.h"
#include "app/frame/views/GreenColorButton.h"
#include "app/messages/ZavoNotificationCenter.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/services/ServiceCalls.h"
#include "platform/services/UMFeedback.h"
#include "platform/services/UMessage.h"
#include "platform/services/WXApi.h"
#include "platform/services/WeiboSDK.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ModalAlert.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UISegmentedControl.h"
#include "platform/ui/UITabBar.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/frame/FrameTestSupport.h"

namespace {

using Reply = LoopbackServer::Reply;

// This payload has an alert and the style "newFans". The tab tests show this style opening the Me
// tab, and the launch test expects it handed to the feedback service.
const Value kPushPayload = {{"aps", {{"alert", "新粉丝"}}}, {"style", "newFans"}};

class AppDelegateTest : public FrameTest {
 protected:
  // The store is cleaned up so launch sets it up itself. The settings give fixed service keys,
  // which the registration test reads back from ServiceCalls, and the store page the update alert
  // opens.
  void SetUp() override {
    FrameTest::SetUp();
    // The delegate sets the store up itself.
    CoreDataManager::cleanUp();
    // The settings are taken as a copy, changed, and written back with Settings::set.
    Settings s = Settings::shared();
    s.umengAppKey = "0123456789abcdef01234567";
    s.wechatAppId = "wx0123456789abcdef";
    s.weiboAppKey = "1234567890";
    s.weiboCallbackPrefix = "wb123456789012";
    s.crashReportAppId = "123456789";
    s.storePageURL = "https://apps.example/zavo";
    Settings::set(s);
    scriptServer();
  }
  // Default replies: the unread poll reports no new notices, and the activities list returns one
  // page of two items. This is re-run after each server.reset(), so later rounds get the same
  // replies.
  void scriptServer() {
    server.replyByDefault("SjUserCenter", "get_new_notify", Reply::json({{"status", 1}, {"data", {{"new_notify", "0"}}}}));
    server.replyByDefault(
        "SjActivity", "index",
        Reply::json({{"status", 1},
                     {"data",
                      {{"total_page", 1},
                       {"total_count", 2},
                       {"act_list", Value::array({{{"activity_id", "1"}, {"title", "城市夜色"}},
                                                  {{"activity_id", "2"}, {"title", "春日人像"}}})}}}}));
  }
  // Each call makes a fresh delegate and installs it before launching, so a test can launch again
  // in a loop. nullptr options mean no launch dictionary.
  void launch(const Value& options = nullptr) {
    app = AppDelegate::init();
    UIApplication::sharedApplication().setDelegate(app);
    UIApplication::sharedApplication().launchWithOptions(options);
  }
  std::vector<std::shared_ptr<UIViewController>> stack() const { return app->navigationController()->viewControllers(); }
  // Gives the arguments of the last recorded call of that operation, or a null Value when there
  // was none.
  static Value lastArguments(const std::string& service, const std::string& operation) {
    Value found;
    for (const auto& call : ServiceCalls::of(service)) {
      if (call.operation == operation) found = call.arguments;
    }
    return found;
  }
  std::shared_ptr<AppDelegate> app;
};

TEST_F(AppDelegateTest, LaunchShowsTheIntroPagesOrPushesTheTabBar) {
  // Without a token only the intro page is stacked and nothing is requested. With a token the tab
  // bar is pushed above it, the poll starts, and one activities page is fetched and broadcast. The
  // third case adds a push to the launch options, which makes isLaunchOptionEmpty() false.
  const struct {
    const char* name;
    bool token;
    Value options;
    bool launchedFromPush;
  } cases[] = {
      {"no token", false, nullptr, false},
      {"token", true, Value::object(), false},
      {"token, launched from a push", true, {{UIApplicationLaunchOptionsRemoteNotificationKey, kPushPayload}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.token) signIn();
    // The count is taken before launch because an earlier round may already have posted.
    const std::size_t broadcastsBefore = posted(GetHuoDongInfoNotification).size();
    launch(c.options);
    const auto nav = app->navigationController();
    ASSERT_TRUE(nav);
    EXPECT_EQ(app->window()->rootViewController(), nav);
    EXPECT_TRUE(app->window()->isKeyWindow());
    EXPECT_EQ(app->isLaunchOptionEmpty(), !c.launchedFromPush);
    ASSERT_FALSE(stack().empty());
    // The intro page stays at the bottom of the stack in every case, signed in or not.
    EXPECT_TRUE(std::dynamic_pointer_cast<ProloguePageViewController>(stack().front()));
    EXPECT_EQ(app->tabBarController()->tabBar()->bounds(), CGRectMake(0, 0, 320, 50));
    // The launch options reach UMessage as given, including the empty object of the second case.
    EXPECT_EQ(lastArguments("UMessage", "startWithAppkey").value("launchOptions", Value()), c.options);
    EXPECT_EQ(lastArguments("UMFeedback", "didReceiveRemoteNotification").value("userInfo", Value()),
              c.launchedFromPush ? kPushPayload : Value(nullptr))
        << "the launch's push payload, or nothing, goes to the feedback service";
    if (c.token) {
      ASSERT_EQ(stack().size(), 2u);
      EXPECT_EQ(stack()[1], app->tabBarController());
      EXPECT_EQ(nav->shownViewController(), app->tabBarController()) << "pushed without animation";
      EXPECT_EQ(app->tabBarController()->selectedIndex(), ZavoTabBarController::SquareTab);
      EXPECT_TRUE(ZavoNotificationCenter::sharedCenter()) << "the unread poll runs";
      // The poll and the activities fetch go to the loopback server, so both must be answered
      // before the requests are counted.
      waitForReplies();
      EXPECT_EQ(server.requests("SjUserCenter", "get_new_notify").size(), 1u);
      const auto activityRequests = server.requests("SjActivity", "index");
      ASSERT_EQ(activityRequests.size(), 1u);
      // The request carries the stored token, page 1, limit 15 and flag 1.
      EXPECT_EQ(activityRequests[0].form(),
                Value({{"access_token", "token-abc"}, {"page", "1"}, {"limit", "15"}, {"flag", "1"}}))
          << "the size the activities' list asks its next pages at";
      const auto notes = posted(GetHuoDongInfoNotification);
      ASSERT_EQ(notes.size(), broadcastsBefore + 1);
      // The notification's sender is the parsed list, in reply order. Its userInfo carries only
      // the total_page the server sent.
      const auto list = std::static_pointer_cast<HuoDongList>(notes.back().sender);
      ASSERT_TRUE(list);
      ASSERT_EQ(list->size(), 2u);
      EXPECT_EQ(list->at(1)->activity_id, "2");
      EXPECT_EQ(notes.back().userInfo, Value({{"total_page", 1}})) << "the pages the server said, handed on";
    } else {
      EXPECT_EQ(stack().size(), 1u);
      EXPECT_FALSE(ZavoNotificationCenter::sharedCenter());
      waitForReplies();
      EXPECT_TRUE(server.requests().empty()) << "no poll, no activities";
      EXPECT_EQ(posted(GetHuoDongInfoNotification).size(), broadcastsBefore);
    }
    // Terminating must stop the poll. After that, the server script, the stored token, the
    // application and the recorded calls are reset, so the next round starts with nothing left
    // from this one.
    UIApplication::sharedApplication().terminate();
    EXPECT_FALSE(ZavoNotificationCenter::sharedCenter()) << "exit stops the poll";
    waitForReplies();
    server.reset();
    scriptServer();
    EncryptedPreferences::removeEncryptedValueForKey("access_token");
    UIApplication::sharedApplication().resetForTesting();
    ServiceCalls::clear();
  }
}

// With both requests answered with status 0, the activities fetch is still made once, but nothing
// is broadcast.
TEST_F(AppDelegateTest, AFailedActivityFetchBroadcastsNothing) {
  server.reset();
  server.replyByDefault("SjActivity", "index", Reply::json({{"status", 0}, {"error_info", "不行"}}));
  server.replyByDefault("SjUserCenter", "get_new_notify", Reply::json({{"status", 0}}));
  signIn();
  launch();
  waitForReplies();
  EXPECT_EQ(server.requests("SjActivity", "index").size(), 1u);
  EXPECT_TRUE(posted(GetHuoDongInfoNotification).empty());
}

TEST_F(AppDelegateTest, RegistersWithEveryOutsideServiceFromTheSettings) {
  launch();
  RunLoopTesting::runUntilIdle();
  // The recorded calls are filtered to these names and then compared in order. This pins both
  // which registrations happen and their order, including the launch's push going to UMFeedback.
  const std::vector<std::string> expected = {
      "MobClick.setCrashReportEnabled", "MobClick.setLogEnabled",   "MobClick.setAppVersion",
      "MobClick.startWithAppkey",       "UMFeedback.setAppkey",     "UMFeedback.setFeedbackViewController",
      "UMessage.startWithAppkey",       "UMessage.registerForRemoteNotifications",
      "UMessage.setAutoAlert",          "UMessage.setBadgeClear",   "UMFeedback.didReceiveRemoteNotification",
      "WXApi.registerApp",              "WeiboSDK.enableDebugMode", "WeiboSDK.registerApp",
      "CrashReporter.installWithAppId", "CrashReporter.enableLog",
  };
  std::vector<std::string> names;
  // Only names in the expected list are kept, so other calls, such as page-view logging, do not
  // break the comparison.
  for (const auto& name : ServiceCalls::names()) {
    if (std::find(expected.begin(), expected.end(), name) != expected.end()) names.push_back(name);
  }
  EXPECT_EQ(names, expected);
  EXPECT_EQ(lastArguments("MobClick", "startWithAppkey").value("appKey", ""), "0123456789abcdef01234567");
  EXPECT_EQ(lastArguments("UMessage", "startWithAppkey").value("appKey", ""), "0123456789abcdef01234567");
  EXPECT_EQ(lastArguments("WXApi", "registerApp").value("appid", ""), "wx0123456789abcdef");
  EXPECT_EQ(lastArguments("WeiboSDK", "registerApp").value("appKey", ""), "1234567890");
  EXPECT_EQ(lastArguments("CrashReporter", "installWithAppId").value("appId", ""), "123456789");
  EXPECT_FALSE(UMessage::autoAlert());
  EXPECT_FALSE(UMFeedback::sharedInstance()->shouldPush());
  // Remote notifications are registered once the settings callback asks for them, so the
  // user-notification settings below are set by that path.
  EXPECT_TRUE(UIApplication::sharedApplication().isRegisteredForRemoteNotifications())
      << "the settings callback asks for remote notifications";
  const auto settings = UIApplication::sharedApplication().currentUserNotificationSettings();
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->types, 7u);
  ASSERT_EQ(settings->categories.size(), 1u);
  // One category with two actions in the default context: accept opens in the foreground, and
  // reject runs in the background with both trailing flags set.
  const auto actions = settings->categories[0].actionsForContext(UIUserNotificationActionContext::Default);
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(settings->categories[0].identifier, "category1");
  EXPECT_EQ(actions[0], (UIUserNotificationAction{"action1_identifier", "Accept",
                                                  UIUserNotificationActivationMode::Foreground, false, false}));
  EXPECT_EQ(actions[1], (UIUserNotificationAction{"action2_identifier", "Reject",
                                                  UIUserNotificationActivationMode::Background, true, true}));
  // Launch also sets the global tint of segmented controls and the HUD background.
  EXPECT_EQ(UISegmentedControl::appearance().tintColor(), UIColor::rgb255(153, 199, 51));
  EXPECT_EQ(ProgressHUD::hudBackgroundColor(), UIColor::colorWithWhite_alpha(0, 0.7));
}

TEST_F(AppDelegateTest, BeforeSystemEightPushAsksForTheTypesOnly) {
  // The version is lowered only around launch and restored before the checks, so the choice is
  // made at launch time. The older path registers plain types and leaves no settings object.
  UIDevice::currentDevice().setSystemVersion("7.1");
  launch();
  UIDevice::currentDevice().setSystemVersion("8.0");
  EXPECT_EQ(UIApplication::sharedApplication().enabledRemoteNotificationTypes(), 7u);
  EXPECT_FALSE(UIApplication::sharedApplication().currentUserNotificationSettings());
}

TEST_F(AppDelegateTest, CallbackURLsGoToWeiboOrWeChatByPrefix) {
  const struct {
    const char* url;
    const char* handler;
  } cases[] = {
      {"wb123456789012://response?id=1", "WeiboSDK"},
      {"wx0123456789abcdef://oauth?code=42", "WXApi"},
      {"wb999999999999://response?id=1", nullptr},
      {"https://zavo.example/work/5", nullptr},
  };
  launch();
  // Each URL is delivered once with both clients accepting and once with both refusing. The
  // delegate returns the matching client's answer for its scheme, and YES for a URL that no prefix
  // matches.
  for (const bool handled : {true, false}) {
    WeiboSDK::setHandlesOpenURL(handled);
    WXApi::setHandlesOpenURL(handled);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.url) + (handled ? " handled" : " refused"));
      ServiceCalls::clear();
      const bool answer = UIApplication::sharedApplication().deliverOpenURL(c.url, "com.other.app");
      EXPECT_EQ(answer, c.handler ? handled : true) << "answers what the client answers, else YES";
      const auto weibo = ServiceCalls::of("WeiboSDK").size();
      const auto wechat = ServiceCalls::of("WXApi").size();
      // The matching client gets exactly one call and the other client gets none. An unknown "wb"
      // scheme or a web link reaches neither.
      EXPECT_EQ(weibo, c.handler && std::string(c.handler) == "WeiboSDK" ? 1u : 0u);
      EXPECT_EQ(wechat, c.handler && std::string(c.handler) == "WXApi" ? 1u : 0u);
    }
  }
}

TEST_F(AppDelegateTest, ADeviceTokenIsTheSameOnlyWhenItMatchesTheStoredOne) {
  // The first token is saved with isSameToken false. The same bytes after a relaunch give true,
  // and different bytes give false again. Each time the bytes are stored, handed to UMessage, and
  // an alias is added.
  const Bytes first = {0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f};
  const Bytes second = {0xff, 0x00, 0x01};
  const struct {
    const char* name;
    Bytes token;
    bool relaunch;
    bool same;
  } cases[] = {
      {"first token ever", first, false, false},
      {"the same token on the next launch", first, true, true},
      {"a new token", second, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the application and the defaults object are reset. The token stored under device_Token
    // must outlive this, or the second case could not find it the same.
    if (c.relaunch) {
      UIApplication::sharedApplication().resetForTesting();
      NSUserDefaults::resetStandardUserDefaults();
    }
    launch();
    // Captured log lines are searched for the token's hex text, which must appear in none of them.
    Log::setCapturing(true);
    UIApplication::sharedApplication().deliverDeviceToken(c.token);
    for (const auto& line : Log::takeCaptured()) {
      EXPECT_EQ(line.find(AppDelegate::tokenText(bytesValue(c.token))), std::string::npos) << "token logged: " << line;
    }
    Log::setCapturing(false);
    const auto defaults = NSUserDefaults::standardUserDefaults();
    EXPECT_EQ(defaults->dataForKey("device_Token"), c.token);
    const auto same = defaults->objectForKey("isSameToken");
    ASSERT_TRUE(same);
    EXPECT_EQ(boolValue(*same), c.same);
    EXPECT_EQ(UMessage::deviceToken(), c.token);
    EXPECT_EQ(lastArguments("UMessage", "addAlias"), Value({{"alias", UMFeedback::uuid()}, {"type", "UMFeedback"}}));
  }
  // Each byte becomes two lower-case hex digits: 0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f give
  // "0a1b2c3d4e5f".
  EXPECT_EQ(AppDelegate::tokenText(bytesValue(first)), "0a1b2c3d4e5f");
}

TEST_F(AppDelegateTest, AnOpenedPushChoosesTheMeOrMessagesTab) {
  // From the background or inactive, "newFans" selects Me, and any other or missing style selects
  // Messages. While active, the tab stays on Square, the one launch chose.
  const struct {
    const char* name;
    UIApplicationState state;
    Value payload;
    std::size_t tab;
  } cases[] = {
      {"new fan, opened from the background", UIApplicationState::Background, kPushPayload, ZavoTabBarController::MeTab},
      {"comment, opened while inactive", UIApplicationState::Inactive, {{"style", "comment"}},
       ZavoTabBarController::MessagesTab},
      {"no style", UIApplicationState::Inactive, {{"aps", Value::object()}}, ZavoTabBarController::MessagesTab},
      {"while active nothing moves", UIApplicationState::Active, kPushPayload, ZavoTabBarController::SquareTab},
  };
  signIn();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round relaunches with the push in the options, so the tab starts from the launch
    // choice.
    launch({{UIApplicationLaunchOptionsRemoteNotificationKey, kPushPayload}});
    RunLoopTesting::runUntilIdle();
    UIApplication::sharedApplication().setApplicationState(c.state);
    ServiceCalls::clear();
    // The result records that the completion is called, whatever tab is chosen.
    std::optional<UIBackgroundFetchResult> result;
    UIApplication::sharedApplication().deliverRemoteNotification_fetchCompletionHandler(
        c.payload, [&](UIBackgroundFetchResult r) { result = r; });
    EXPECT_EQ(app->tabBarController()->selectedIndex(), c.tab);
    // The tab that comes up may log its page view; the push itself goes to
    // the two push services only.
    std::vector<std::string> pushCalls;
    // Names starting with "MobClick." are dropped; rfind from position 0 works as a starts-with
    // test.
    for (const auto& name : ServiceCalls::names())
      if (name.rfind("MobClick.", 0) != 0) pushCalls.push_back(name);
    EXPECT_EQ(pushCalls, (std::vector<std::string>{"UMessage.didReceiveRemoteNotification",
                                                   "UMFeedback.didReceiveRemoteNotification"}));
    EXPECT_TRUE(result) << "the platform's completion is called";
    UIApplication::sharedApplication().terminate();
    UIApplication::sharedApplication().resetForTesting();
  }
}

TEST_F(AppDelegateTest, APushAfterAnInAppSignInSelectsTheTabOnScreen) {
  // The sign-in reply lets the login screen push its own tab bar, a different object from the one
  // launch built. A later push must select a tab on that visible bar and leave it on top.
  server.reply("SjUser", "authorize",
               Reply::json({{"status", 1},
                            {"data", {{"access_token", "token-abc"}, {"user_id", "1"}, {"user_name", "小明"},
                                      {"user_avatar", "/a/1.jpg"}}}}));
  launch();
  RunLoopTesting::runUntilIdle();
  const auto nav = app->navigationController();
  const auto login = LoginViewController::init();
  nav->pushViewController_animated(login, false);
  RunLoopTesting::runUntilIdle();
  ASSERT_TRUE(UserInput::typeInto(login->account(), "13800000001"));
  ASSERT_TRUE(UserInput::typeInto(login->password(), "sample1"));
  ASSERT_TRUE(Finger::tap(login->loginButton())) << Finger::lastError();
  waitForReplies();
  RunLoopTesting::runUntilIdle();
  const auto shown = std::dynamic_pointer_cast<ZavoTabBarController>(nav->topViewController());
  ASSERT_TRUE(shown) << "the sign-in pushed its tab bar";
  ASSERT_NE(shown, app->tabBarController()) << "the launch tab bar is not the one on screen";
  EXPECT_EQ(app->visibleTabBarController(), shown);

  UIApplication::sharedApplication().setApplicationState(UIApplicationState::Background);
  // A null completion handler is accepted.
  UIApplication::sharedApplication().deliverRemoteNotification_fetchCompletionHandler(kPushPayload, nullptr);
  EXPECT_EQ(shown->selectedIndex(), ZavoTabBarController::MeTab);
  EXPECT_EQ(nav->topViewController(), shown);
  UIApplication::sharedApplication().deliverRemoteNotification_fetchCompletionHandler({{"style", "comment"}}, nullptr);
  EXPECT_EQ(shown->selectedIndex(), ZavoTabBarController::MessagesTab);
  // The in-app sign-in started the unread poll, so it is stopped before exit.
  ZavoNotificationCenter::stopPostNotification();
  UIApplication::sharedApplication().terminate();
  UIApplication::sharedApplication().resetForTesting();
}

TEST_F(AppDelegateTest, TheNewVersionAlertOpensTheStoreOrSkipsTheVersion) {
  launch();
  const auto defaults = NSUserDefaults::standardUserDefaults();
  // The server reports 2.1.0 as the latest version. Each check() runs the update check and waits
  // for its reply before the alert is looked at.
  server.replyByDefault("About", "get_lastest_version", Reply::json({{"status", 1}, {"data", {{"version", "2.1.0"}}}}));
  const auto check = [this] {
    PublicMethod::checkNewVersion();
    waitForReplies();
  };
  // "确定" on the alert the check shows: the store page.
  check();
  ASSERT_TRUE(ModalAlert::topAlert()) << "the update alert shows";
  ASSERT_TRUE(Finger::tapAlertButton("确定")) << Finger::lastError();
  EXPECT_EQ(UIApplication::sharedApplication().openedURLs(), std::vector<std::string>{"https://apps.example/zavo"});
  // Opening the store records no skip, so the next check asks again.
  EXPECT_FALSE(defaults->objectForKey("skipVersion"));

  // "忽略该版本": the version is skipped, and the next check stays quiet.
  check();
  ASSERT_TRUE(ModalAlert::topAlert()) << "asked again: the version was not skipped";
  ASSERT_TRUE(Finger::tapAlertButton("忽略该版本")) << Finger::lastError();
  // The skip is stored as the version together with "1", and no second URL was opened.
  EXPECT_EQ(defaults->objectForKey("skipVersion"), Value({{"version", "2.1.0"}, {"skip", "1"}}));
  EXPECT_EQ(UIApplication::sharedApplication().openedURLs().size(), 1u);
  check();
  // With 2.1.0 recorded as skipped, the same reply brings up no alert.
  EXPECT_FALSE(ModalAlert::topAlert()) << "the skipped version asks nothing";
}

TEST_F(AppDelegateTest, TheTabRuleRefusesOnlyADeepSelectedStack) {
  // A tab is refused only when it is the selected one and is a navigation stack deeper than its
  // root. Once another tab is selected, the deep stack can be chosen again, and a selected
  // one-level stack is allowed.
  auto tabs = std::make_shared<UITabBarController>();
  auto deep = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
  deep->pushViewController_animated(std::make_shared<UIViewController>(), false);
  auto shallow = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
  auto plain = std::make_shared<UIViewController>();
  tabs->setViewControllers({deep, shallow, plain});
  auto delegate = AppDelegate::init();
  tabs->setSelectedIndex(0);
  EXPECT_FALSE(delegate->tabBarController_shouldSelectViewController(*tabs, deep));
  EXPECT_TRUE(delegate->tabBarController_shouldSelectViewController(*tabs, shallow));
  EXPECT_TRUE(delegate->tabBarController_shouldSelectViewController(*tabs, plain));
  tabs->setSelectedIndex(1);
  EXPECT_TRUE(delegate->tabBarController_shouldSelectViewController(*tabs, deep));
  EXPECT_TRUE(delegate->tabBarController_shouldSelectViewController(*tabs, shallow));
}

TEST_F(AppDelegateTest, PhoneNumbersAreNormalisedToElevenCharacters) {
  // Spaces and dashes go, and the result must be eleven characters. With a leading plus the last
  // eleven are kept, so "+86-10-8888 8888" becomes "+861088888888" and then "61088888888". Without
  // the plus, thirteen digits fail. Letters pass unchecked.
  const struct {
    const char* number;
    std::optional<std::string> result;
  } cases[] = {
      {"138 0000 0001", "13800000001"}, {"138-0000-0001", "13800000001"}, {"+86 138 0000 0001", "13800000001"},
      {"+8613800000001", "13800000001"}, {"8613800000001", std::nullopt}, {"1380000000", std::nullopt},
      {"", std::nullopt},               {"abcdefghijk", "abcdefghijk"},   {"+86-10-8888 8888", "61088888888"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(AppDelegate::preprocessNumber(c.number), c.result);
  }
}

}  // namespace
