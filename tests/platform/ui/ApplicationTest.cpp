// The application: launch, state changes, URLs and remote notifications.

#include "UITestSupport.h"

namespace {

// Delegate records each callback as one short string in `calls`, so a test checks both which
// callbacks came and their order with a single comparison; `answerURL` is what the URL callback
// returns.
struct Delegate : UIApplicationDelegate {
  std::vector<std::string> calls;
  bool answerURL = true;
  bool application_didFinishLaunchingWithOptions(UIApplication& app, const Value& options) override {
    // The launch entry tells a launch whose options hold the remote-notification key from a plain
    // one, and records the state at that moment; the first test expects "inactive", so the
    // delegate hears of the launch before the app becomes active.
    calls.push_back(std::string("launch ") + (findKey(options, UIApplicationLaunchOptionsRemoteNotificationKey)
                                                  ? "from a notification"
                                                  : "plain") +
                    (app.applicationState() == UIApplicationState::Inactive ? " inactive" : " active"));
    return true;
  }
  void applicationDidBecomeActive(UIApplication&) override { calls.push_back("active"); }
  void applicationWillResignActive(UIApplication&) override { calls.push_back("resign"); }
  void applicationDidEnterBackground(UIApplication&) override { calls.push_back("background"); }
  void applicationWillEnterForeground(UIApplication&) override { calls.push_back("foreground"); }
  void applicationWillTerminate(UIApplication&) override { calls.push_back("terminate"); }
  bool application_handleOpenURL(UIApplication&, const std::string& url) override {
    calls.push_back("url " + url);
    return answerURL;
  }
  void application_didRegisterUserNotificationSettings(UIApplication&, const UIUserNotificationSettings& s) override {
    // at(0) throws if the registered settings carry no category; the test registers exactly one,
    // so this records "settings category1".
    calls.push_back("settings " + s.categories.at(0).identifier);
  }
  void application_didRegisterForRemoteNotificationsWithDeviceToken(UIApplication&, const Bytes& token) override {
    calls.push_back("token " + std::to_string(token.size()));
  }
  void application_didFailToRegisterForRemoteNotificationsWithError(UIApplication&, const NSError& e) override {
    calls.push_back("failed " + e.localizedDescription);
  }
  void application_didReceiveRemoteNotification(UIApplication&, const Value& info) override {
    // value("style", "") gives the notification's "style" field, or an empty string when it has
    // none.
    calls.push_back("notification " + info.value("style", ""));
  }
};

class ApplicationTest : public UITest {
 protected:
  // Each test installs a fresh delegate on the shared application, so calls recorded in an earlier
  // test never show up in a later one.
  void SetUp() override {
    UITest::SetUp();
    delegate = std::make_shared<Delegate>();
    app().setDelegate(delegate);
  }
  static UIApplication& app() { return UIApplication::sharedApplication(); }
  std::shared_ptr<Delegate> delegate;
};

// Traced order: launch (inactive), active; enterBackground gives resign then background;
// enterForeground gives foreground then active; terminate comes last.
TEST_F(ApplicationTest, LaunchAndStateChangesReachTheDelegateInOrder) {
  Value options = {{UIApplicationLaunchOptionsRemoteNotificationKey, {{"style", "newFans"}}}};
  EXPECT_TRUE(app().launchWithOptions(options));
  app().enterBackground();
  app().enterForeground();
  app().terminate();
  const std::vector<std::string> expected = {"launch from a notification inactive", "active", "resign", "background",
                                             "foreground", "active", "terminate"};
  EXPECT_EQ(expected, delegate->calls);
  // delegateAs hands back the very shared pointer given to setDelegate.
  EXPECT_EQ(app().delegateAs<Delegate>(), delegate);
}

TEST_F(ApplicationTest, URLsOutAreRecordedAndURLsInReachTheDelegate) {
  EXPECT_TRUE(app().openURL("https://store.example/app/1"));
  // openURL does not go to the delegate; the URL is only recorded in openedURLs.
  EXPECT_EQ(std::vector<std::string>{"https://store.example/app/1"}, app().openedURLs());
  // A delegate with only the short form still hears the long one.
  delegate->answerURL = false;
  // deliverOpenURL returns the delegate's answer, here false from `answerURL`, and the source
  // application is not part of what is recorded.
  EXPECT_FALSE(app().deliverOpenURL("wb123://response", "com.example.weibo"));
  EXPECT_EQ(std::vector<std::string>{"url wb123://response"}, delegate->calls);
}

TEST_F(ApplicationTest, RemoteNotificationRegistrationIsDrivenByTheTest) {
  UIUserNotificationCategory category{"category1", {}};
  category.setActions_forContext({{"action1_identifier", "Accept"}}, UIUserNotificationActionContext::Default);
  app().registerUserNotificationSettings(UIUserNotificationSettings::settingsForTypes_categories(7, {category}));
  // The settings answer is put off to a later turn of the main loop; pump() runs that turn.
  EXPECT_TRUE(delegate->calls.empty()) << "the answer comes on a later turn";
  pump();
  EXPECT_EQ(std::vector<std::string>{"settings category1"}, delegate->calls);
  // The types mask comes back as given: 7.
  EXPECT_EQ(7u, app().currentUserNotificationSettings()->types);

  // A 32-byte token is recorded by its size, "token 32".
  app().deliverDeviceToken(Bytes(32, 0xab));
  // The recorded text is the error's localizedDescription, the third field here.
  app().deliverRegistrationFailure({"push", 3010, "no entitlement"});
  std::optional<UIBackgroundFetchResult> result;
  // The delegate overrides only the short form, so the fetch handler is answered for it with
  // NoData, checked below.
  app().deliverRemoteNotification_fetchCompletionHandler({{"style", "comment"}},
                                                         [&](UIBackgroundFetchResult r) { result = r; });
  const std::vector<std::string> expected = {"settings category1", "token 32", "failed no entitlement",
                                             "notification comment"};
  EXPECT_EQ(expected, delegate->calls);
  EXPECT_EQ(UIBackgroundFetchResult::NoData, result) << "the default answer of a delegate without the long form";
}

}  // namespace
