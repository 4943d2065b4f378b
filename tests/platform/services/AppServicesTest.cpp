// Push, analytics, feedback and crash reporting: what each records, in order,
// and the answers the app's delegate and callbacks get.

#include "ServiceTestSupport.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/UIViewController.h"

namespace {

// Checks the push, analytics, feedback and crash-reporting services on top of the shared
// ServiceTest fixture, which resets every service and the call record around each test. Each test
// calls a service's static methods, lets the manual run loop drain where answers are queued, and
// then compares ServiceCalls, the ordered record of service calls, with the state the service or
// the shared UIApplication shows afterwards. The push test also installs an app delegate to see
// which settings reach the application and whether registering from inside that callback works.
class AppServicesTest : public ServiceTest {};

// Keeps every settings object the application hands its delegate and answers each one by asking
// the application for remote notifications; the push test expects the application to be registered
// afterwards.
struct AppDelegateLog : UIApplicationDelegate {
  std::vector<UIUserNotificationSettings> settings;
  void application_didRegisterUserNotificationSettings(UIApplication& app,
                                                       const UIUserNotificationSettings& s) override {
    settings.push_back(s);
    app.registerForRemoteNotifications();
  }
};

// Builds one category whose accept action opens in the foreground and whose reject action runs in
// the background with both trailing flags set, which the record shows as destructive. Two calls
// give settings that compare equal, which is how the delegate's copy is checked against it.
UIUserNotificationSettings acceptRejectSettings() {
  UIUserNotificationCategory category;
  category.identifier = "category1";
  category.setActions_forContext(
      {{"action1_identifier", "Accept", UIUserNotificationActivationMode::Foreground, false, false},
       {"action2_identifier", "Reject", UIUserNotificationActivationMode::Background, true, true}},
      UIUserNotificationActionContext::Default);
  return UIUserNotificationSettings::settingsForTypes_categories(7, {category});
}

TEST_F(AppServicesTest, PushRegistrationReachesTheApplicationAndIsRecorded) {
  auto delegate = std::make_shared<AppDelegateLog>();
  auto& app = UIApplication::sharedApplication();
  app.setDelegate(delegate);
  // The badge starts at 5 so that setBadgeClear(true) can be seen bringing it down to 0.
  app.setApplicationIconBadgeNumber(5);

  UMessage::startWithAppkey_launchOptions("0123456789abcdef01234567", nullptr);
  UMessage::registerForRemoteNotifications(acceptRejectSettings());
  UMessage::setAutoAlert(false);
  UMessage::setBadgeClear(true);
  UMessage::registerDeviceToken(Bytes{0xde, 0xad, 0xbe, 0xef});
  // Drains the run loop so any queued delegate callback, and the registration it makes, has run
  // before the checks.
  RunLoopTesting::runUntilIdle();

  EXPECT_EQ((std::vector<std::string>{"UMessage.startWithAppkey", "UMessage.registerForRemoteNotifications",
                                      "UMessage.setAutoAlert", "UMessage.setBadgeClear",
                                      "UMessage.registerDeviceToken"}),
            ServiceCalls::names());
  // Entry 1 is registerForRemoteNotifications; its categories argument keeps actions per context,
  // so the reject action is index 1 under the default context.
  const Value categories = ServiceCalls::all()[1].arguments["categories"];
  EXPECT_EQ("category1", categories[0]["identifier"]);
  EXPECT_EQ("Reject", categories[0]["actions"]["default"][1]["title"]);
  EXPECT_EQ(true, categories[0]["actions"]["default"][1]["destructive"]);
  // The token is not kept in the record.
  EXPECT_EQ((Value{{"bytes", 4}}), ServiceCalls::all()[4].arguments);
  ASSERT_EQ(1u, delegate->settings.size());
  EXPECT_EQ(acceptRejectSettings(), delegate->settings[0]);
  EXPECT_TRUE(app.isRegisteredForRemoteNotifications());
  EXPECT_EQ(0, app.applicationIconBadgeNumber());
  EXPECT_FALSE(UMessage::autoAlert());
}

// Registering by types alone passes the same value straight to the application and records it as
// the only call.
TEST_F(AppServicesTest, PushBeforeSystem8RegistersTypes) {
  UMessage::registerForRemoteNotificationTypes(7);
  EXPECT_EQ(7u, UIApplication::sharedApplication().enabledRemoteNotificationTypes());
  EXPECT_EQ((Value{{"types", 7}}), ServiceCalls::all()[0].arguments);
}

TEST_F(AppServicesTest, AliasAnswersOnALaterMainTurnAsSet) {
  std::vector<std::string> answers;
  const auto ask = [&] {
    UMessage::addAlias_type_response(UMFeedback::uuid(), UMFeedback::messageType(),
                                     [&](const Value& result, const NSError* error) {
                                       EXPECT_TRUE(isMainThread());
                                       answers.push_back(error ? "error " + error->localizedDescription
                                                               : "ok " + result["type"].get<std::string>());
                                     });
  };
  ask();
  // The alias answer is never given inside the call; it arrives on the main thread once the run
  // loop turns.
  EXPECT_TRUE(answers.empty());
  RunLoopTesting::runUntilIdle();
  // The error is set only after the first answer is out, so only the second request fails, and its
  // answer carries the error's description.
  UMessage::setAliasError(NSError{"UMessageErrorDomain", 1, "alias refused"});
  ask();
  RunLoopTesting::runUntilIdle();
  EXPECT_EQ((std::vector<std::string>{"ok UMFeedback", "error alias refused"}), answers);
  // The first request's record carries the UMFeedback device id as the alias.
  EXPECT_EQ(UMFeedback::uuid(), ServiceCalls::of(UMessage::kService)[0].arguments["alias"]);
}

// Page events are kept exactly as called: the first page is never ended and is begun twice, yet
// all four events stay in call order.
TEST_F(AppServicesTest, AnalyticsKeepsPageEventsInOrderWithoutBalancing) {
  MobClick::setCrashReportEnabled(false);
  MobClick::setLogEnabled(false);
  MobClick::setAppVersion("2.1.0");
  MobClick::startWithAppkey_reportPolicy_channelId("0123456789abcdef01234567", BATCH, std::nullopt);
  MobClick::beginLogPageView("发布页面");
  MobClick::beginLogPageView("热门图片");
  MobClick::endLogPageView("热门图片");
  MobClick::beginLogPageView("发布页面");

  EXPECT_EQ((std::vector<PageEvent>{{true, "发布页面"}, {true, "热门图片"}, {false, "热门图片"}, {true, "发布页面"}}),
            MobClick::pageEvents());
  // The three setters are recorded before the start call, so start is entry 3 and the version
  // setter entry 2; BATCH is recorded as 1 and a missing channel as null.
  const auto calls = ServiceCalls::of(MobClick::kService);
  EXPECT_EQ((Value{{"appKey", "0123456789abcdef01234567"}, {"reportPolicy", 1}, {"channelId", nullptr}}),
            calls[3].arguments);
  EXPECT_EQ("2.1.0", calls[2].arguments["version"]);
  EXPECT_TRUE(MobClick::isStarted());
}

// The device id is kept under the data root, so pointing the root into the test folder and then
// resetting UMFeedback acts as a new run of the app that must read back the same id; the saved
// settings are put back at the end.
TEST_F(AppServicesTest, FeedbackDeviceIdIsKeptAcrossRunsOfOneDataRoot) {
  Settings settings = Settings::shared();
  const Settings saved = settings;
  settings.dataRoot = (folder / "root").string();
  Settings::set(settings);
  const std::string first = UMFeedback::uuid();
  UMFeedback::resetForTesting();  // a new run
  EXPECT_EQ(first, UMFeedback::uuid());
  EXPECT_EQ(36u, first.size());
  Settings::set(saved);
}

TEST_F(AppServicesTest, FeedbackAndCrashReporterRecordTheirSetUp) {
  UMFeedback::setAppkey("0123456789abcdef01234567");
  UMFeedback::sharedInstance()->setFeedbackViewController_shouldPush(nullptr, false);
  UMFeedback::didReceiveRemoteNotification(nullptr);
  auto screen = UMFeedback::feedbackModalViewController();
  CrashReporter::sharedReporter()->installWithAppId("123456789");
  CrashReporter::sharedReporter()->enableLog(false);

  EXPECT_EQ((std::vector<std::string>{"UMFeedback.setAppkey", "UMFeedback.setFeedbackViewController",
                                      "UMFeedback.didReceiveRemoteNotification",
                                      "UMFeedback.feedbackModalViewController", "CrashReporter.installWithAppId",
                                      "CrashReporter.enableLog"}),
            ServiceCalls::names());
  EXPECT_FALSE(UMFeedback::sharedInstance()->shouldPush());
  EXPECT_EQ(nullptr, UMFeedback::sharedInstance()->feedbackViewController());
  ASSERT_NE(nullptr, screen);
  // The comma operator calls view() first so the screen is loaded before its title is read.
  EXPECT_EQ("用户反馈", (screen->view(), screen->title()));
  EXPECT_TRUE(CrashReporter::sharedReporter()->isInstalled());
  EXPECT_EQ("123456789", CrashReporter::sharedReporter()->appId());
}

}  // namespace
