// The openers that fetch a record and push its screen, and the version check
// with its update alert, against the loopback server.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/activities/DetailViewController.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/storage/EncryptedPreferences.h"
#include "app/people/PersonalProfileTableViewController.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UINavigationController.h"
#include "tests/app/base/AppTestSupport.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Patience.h"

namespace {

using Reply = LoopbackServer::Reply;

class TestAppDelegate : public UIApplicationDelegate, public UIAlertViewDelegate {
 public:
  std::shared_ptr<UIWindow> window() const override { return window_; }
  std::shared_ptr<UIWindow> window_;
};

bool indicatorOn() { return UIApplication::sharedApplication().isNetworkActivityIndicatorVisible(); }

class OpenersTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    server.installSettings();
    savedLevel = Log::level();
    if (!Log::enabled(Log::Level::Info)) Log::setLevel(Log::Level::Info);
    Log::setCapturing(true);
    Log::takeCaptured();
    delegate = std::make_shared<TestAppDelegate>();
    delegate->window_ = showKeyWindow();
    navigation = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
    delegate->window_->setRootViewController(navigation);
    UIApplication::sharedApplication().setDelegate(delegate);
    EncryptedPreferences::setEncryptedValue_forKey("token-abc", "access_token");
    EncryptedPreferences::setEncryptedValue_forKey("42", "user_id");
  }
  void TearDown() override {
    ModalAlert::dismissAllForTesting();
    Log::setCapturing(false);
    Log::setLevel(savedLevel);
    AppTest::TearDown();
  }

  // Waits for the opener's log line about its reply; the screen work is done by then.
  void waitForOutcome(const std::string& text) {
    const bool seen = RunLoopTesting::waitUntil(
        [&] {
          for (auto& line : Log::takeCaptured()) lines.push_back(std::move(line));
          for (const auto& line : lines) {
            if (line.find(text) != std::string::npos) return true;
          }
          return false;
        },
        kPatienceSeconds);
    EXPECT_TRUE(seen) << "no log line with " << text;
    lines.clear();
    settle();
  }

  // Back to the root screen, no toasts, nothing scripted or recorded.
  void reset() {
    navigation->popToRootViewControllerAnimated(false);
    const auto boxes = delegate->window_->subviews();
    for (const auto& box : boxes) {
      if (box != navigation->view()) box->removeFromSuperview();
    }
    server.reset();
    // A pushed activity page loads its works and the viewer's profile (a
    // person with nothing but an id: without one a profile is no answer).
    server.replyByDefault("SjActivity", "actWorks",
                          Reply::json({{"status", 1}, {"data", {{"feedList", Value::array()}}}}));
    server.replyByDefault("SjUserCenter", "user_profile", Reply::json({{"status", 1}, {"data", {{"user_id", "99"}}}}));
  }

  std::vector<std::shared_ptr<UIViewController>> pushed() const {
    const auto& stack = navigation->viewControllers();
    return {stack.begin() + 1, stack.end()};
  }

  LoopbackServer server;
  std::shared_ptr<TestAppDelegate> delegate;
  std::shared_ptr<UINavigationController> navigation;
  std::vector<std::string> lines;
  Log::Level savedLevel = Log::Level::Info;
};

const Value kActivity = {{"activity_id", "1"}, {"title", "城市夜色"}, {"user_id", "2"}, {"details", "上海"}};

Value activityWith(const char* key, Value value) {
  Value activity = kActivity;
  if (value.is_null()) {
    activity.erase(key);
  } else {
    activity[key] = std::move(value);
  }
  return activity;
}

TEST_F(OpenersTest, ActivityDetailIsPushedOnceForASuccessOnly) {
  const struct {
    const char* name;
    Reply reply;
    bool pushes;
    std::vector<std::string> toasts;
  } cases[] = {
      {"success", Reply::json({{"status", 1}, {"data", kActivity}}), true, {}},
      {"refusal", Reply::json({{"status", 0}, {"error_info", "活动不存在"}, {"data", kActivity}}), false,
       {"活动不存在"}},
      {"refusal without a text", Reply::json({{"status", 0}}), false, {PublicMethod::kActivityNotOpened}},
      {"data not a dictionary", Reply::json({{"status", 1}, {"data", Value::array({kActivity})}}), false,
       {PublicMethod::kActivityNotOpened}},
      // A reply that holds no activity, or another than the one tapped,
      // opens no page that would show one and act on the other.
      {"an activity without an id", Reply::json({{"status", 1}, {"data", activityWith("activity_id", nullptr)}}),
       false, {PublicMethod::kActivityNotOpened}},
      {"another activity", Reply::json({{"status", 1}, {"data", activityWith("activity_id", "99")}}), false,
       {PublicMethod::kActivityNotOpened}},
      {"data without an activity", Reply::json({{"status", 1}, {"data", {{"total_page", 1}}}}), false,
       {PublicMethod::kActivityNotOpened}},
      {"transport failure", Reply::status(500), false, {"网络连接失败!"}},
      // A reply that reads as no answer at all fails as a lost connection.
      {"no answer ({})", Reply::text("{}", "text/html; charset=utf-8"), false, {"网络连接失败!"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    const auto window = delegate->window_;
    // The page opens with the activity just read: it does not read it again.
    server.reply("SjActivity", "actInfo", c.reply);

    PublicMethod::pushToActivityDetailWithActID("1");
    EXPECT_TRUE(indicatorOn());
    waitForOutcome("activity 1 ");
    // A pushed page asks for its activity, its works and the viewer's
    // profile: every answer is in and handled before the case is judged, so
    // none is left to meet the next case's script or screen.
    waitForReplies();

    EXPECT_FALSE(indicatorOn());
    const auto requests = server.requests("SjActivity", "actInfo");
    // The opener's request only: the page it pushed takes the activity it read.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].form(), (Value{{"access_token", "token-abc"}, {"actId", "1"}}));
    EXPECT_EQ(toastTexts(window), c.toasts);
    const auto screens = pushed();
    ASSERT_EQ(screens.size(), c.pushes ? 1u : 0u);
    if (!c.pushes) continue;
    const auto detail = std::dynamic_pointer_cast<DetailViewController>(screens[0]);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->title(), "活动详情");
    EXPECT_EQ(detail->activityID(), "1");
    ASSERT_TRUE(detail->huodong());
    EXPECT_EQ(detail->huodong()->activity_id, "1");
    EXPECT_EQ(detail->huodong()->title, "城市夜色");
  }
}

// A banner or notice without an activity id (read as "(null)" or empty)
// asks the server for nothing.
TEST_F(OpenersTest, AnActivityWithoutAnIdIsNotAskedFor) {
  for (const char* id : {"", "(null)"}) {
    SCOPED_TRACE(id);
    reset();
    PublicMethod::pushToActivityDetailWithActID(id);
    waitForReplies();
    EXPECT_TRUE(server.requests("SjActivity", "actInfo").empty());
    EXPECT_TRUE(pushed().empty());
  }
}

TEST_F(OpenersTest, ProfileByNameIsPushedWithTheRepliedUserId) {
  const struct {
    const char* name;
    bool custom;
    Reply reply;
    std::optional<std::string> userId;
    std::vector<std::string> toasts;
    // The reader's own id came back for a name spelled otherwise: their own page.
    bool own = false;
  } cases[] = {
      {"someone else", true, Reply::json({{"status", 1}, {"data", {{"user_id", "7"}, {"user_name", "阿青"}}}}), "7",
       {}},
      {"oneself, id as a number", false, Reply::json({{"status", 1}, {"data", {{"user_id", 42}}}}), "42", {}},
      {"oneself by a name that reads as one's own", true,
       Reply::json({{"status", 1}, {"data", {{"user_id", "42"}, {"user_name", "阿青"}}}}), "42", {}, true},
      {"unknown name", true, Reply::json({{"status", 1}, {"data", {{"user_name", "阿青"}}}}), std::nullopt,
       {PublicMethod::kProfileNotOpened}},
      {"null id", true, Reply::json({{"status", 1}, {"data", {{"user_id", nullptr}}}}), std::nullopt,
       {PublicMethod::kProfileNotOpened}},
      {"refusal", true, Reply::json({{"status", 0}, {"error_info", "用户不存在"}}), std::nullopt, {"用户不存在"}},
      {"transport failure", true, Reply::dropped(), std::nullopt, {"网络连接失败!"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    // Only the look-up by name gets the case's reply: profile pages opened
    // here load at once (by id) and get a person with nothing but an id,
    // held back until the indicator has been read (the page's own loads
    // switch it off).
    const std::string pageLoads = std::string("page loads, ") + c.name;
    server.replyWhen("SjUserCenter", "user_profile", "user_name", "阿青", c.reply);
    server.replyByDefault("SjUserCenter", "user_profile",
                          LoopbackServer::Reply::json({{"status", 1}, {"data", {{"user_id", "99"}}}}).heldUntil(pageLoads));
    server.replyByDefault("SjIndex", "index",
                          LoopbackServer::Reply::json(
                              {{"status", 1}, {"data", {{"feedList", Value::array()}, {"total_page", 1}}}})
                              .heldUntil(pageLoads));
    // The indicator is not touched: it stays as it was.
    UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(true);

    PublicMethod::pushToPersonalProfileTableViewControllerWithCustom_userName(c.custom, "阿青");
    waitForOutcome("profile of 阿青 ");
    EXPECT_TRUE(indicatorOn());
    // The pushed page's loads end before the next case begins.
    server.release(pageLoads);
    waitForReplies();
    std::vector<LoopbackServer::Request> requests;
    for (const auto& request : server.requests("SjUserCenter", "user_profile"))
      if (request.hasField("user_name")) requests.push_back(request);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].form(), (Value{{"access_token", "token-abc"}, {"user_name", "阿青"}}));
    EXPECT_EQ(toastTexts(delegate->window_), c.toasts);
    const auto screens = pushed();
    ASSERT_EQ(screens.size(), c.userId ? 1u : 0u);
    if (!c.userId) continue;
    const auto profile = std::dynamic_pointer_cast<PersonalProfileTableViewController>(screens[0]);
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->userID(), *c.userId);
    EXPECT_EQ(profile->isCustom(), c.custom && !c.own);
  }
}

class VersionCheckTest : public OpenersTest {
 protected:
  static std::string ourVersion() {
    return NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleShortVersionString")->get<std::string>();
  }
  static std::shared_ptr<NSUserDefaults> defaults() { return NSUserDefaults::standardUserDefaults(); }

  std::shared_ptr<UIAlertView> checkAgainst(const Value& version) {
    server.reply("About", "get_lastest_version", Value{{"status", 1}, {"data", {{"version", version}}}});
    PublicMethod::checkNewVersion();
    waitForOutcome("version check:");
    return std::dynamic_pointer_cast<UIAlertView>(ModalAlert::topAlert());
  }
};

TEST_F(VersionCheckTest, AlertShowsForAnyOtherVersionUnlessSkipped) {
  const std::string ours = ourVersion();
  const struct {
    const char* name;
    Value version;
    std::optional<Value> skip;
    std::string latest;
    bool alert;
  } cases[] = {
      {"the same version", ours, std::nullopt, ours, false},
      {"a newer version", "99.0.0", std::nullopt, "99.0.0", true},
      {"an older one prompts too", "0.0.1", std::nullopt, "0.0.1", true},
      {"a number", 99, std::nullopt, "99", true},
      {"the skipped version", "99.0.0", Value{{"version", "99.0.0"}, {"skip", "1"}}, "99.0.0", false},
      {"skipped, then a newer one", "99.1.0", Value{{"version", "99.0.0"}, {"skip", "1"}}, "99.1.0", true},
      {"skip not set", "99.0.0", Value{{"version", "99.0.0"}, {"skip", "0"}}, "99.0.0", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ModalAlert::dismissAllForTesting();
    defaults()->removeObjectForKey("skipVersion");
    if (c.skip) defaults()->setObject_forKey(*c.skip, "skipVersion");

    const auto alert = checkAgainst(c.version);
    EXPECT_EQ(defaults()->stringForKey("latestVersion"), c.latest);
    EXPECT_FALSE(indicatorOn());
    if (!c.alert) {
      EXPECT_EQ(alert, nullptr);
      continue;
    }
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->tag(), 1000);
    EXPECT_EQ(alert->title(), "发现新版本!");
    EXPECT_EQ(alert->message(), "您当前的Zavo版本为:" + ours + "，最新版本为:" + c.latest + "，是否更新最新版本？");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"忽略该版本", "确定"}));
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->delegate(), std::static_pointer_cast<UIAlertViewDelegate>(delegate));
  }
}

TEST_F(VersionCheckTest, OneCheckAtATimeAndFailuresStaySilent) {
  server.reply("About", "get_lastest_version",
               Reply::json({{"status", 1}, {"data", {{"version", "99.0.0"}}}}).heldUntil("version"));
  PublicMethod::checkNewVersion();
  ASSERT_TRUE(server.waitForRequests("About", "get_lastest_version", 1));
  PublicMethod::checkNewVersion();
  EXPECT_TRUE(indicatorOn());
  server.release("version");
  waitForOutcome("version check:");
  EXPECT_EQ(server.requests("About", "get_lastest_version").size(), 1u);
  ModalAlert::dismissAllForTesting();

  const struct {
    const char* name;
    Reply reply;
  } failures[] = {
      {"transport failure", Reply::status(500)},
      {"refusal", Reply::json({{"status", 0}, {"error_info", "维护中"}})},
      {"no version", Reply::json({{"status", 1}, {"data", {{"version", nullptr}}}})},
  };
  for (const auto& c : failures) {
    SCOPED_TRACE(c.name);
    server.reply("About", "get_lastest_version", c.reply);
    PublicMethod::checkNewVersion();
    waitForOutcome("version check:");
    EXPECT_EQ(ModalAlert::topAlert(), nullptr);
    EXPECT_EQ(toastTexts(delegate->window_), std::vector<std::string>{});
    EXPECT_EQ(defaults()->stringForKey("latestVersion"), "99.0.0");
    EXPECT_FALSE(indicatorOn());
  }
  // The finished checks let the next one go out.
  EXPECT_EQ(server.requests("About", "get_lastest_version").size(), 4u);
}

}  // namespace
