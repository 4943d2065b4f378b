// The standard operation and the reply envelope, told on the user profile
// call against the loopback server: which callbacks run, with what, how
// often, which toast shows, and the network activity indicator.

#include <gtest/gtest.h>

#include <atomic>

#include "app/base/server/PublicMethod.h"
#include "app/base/storage/EncryptedPreferences.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/ui/UIApplication.h"
#include "tests/app/base/AppTestSupport.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Patience.h"

namespace {

using Reply = LoopbackServer::Reply;

// Tallies how often each callback ran and keeps the values of the latest call, so a test can tell
// "never called" apart from "called with empty values".
struct Calls {
  int completions = 0;
  std::shared_ptr<UserObject> user;
  int responses = 0;
  bool success = false;
  std::string text;
  // Used to check that a request still held by the server has run neither callback yet.
  int total() const { return completions + responses; }
};

bool indicatorOn() { return UIApplication::sharedApplication().isNetworkActivityIndicatorVisible(); }

class UserProfileOperationTest : public AppTest {
 protected:
  // Each test stores "token-abc" as the access token. The sent request and the log test both look
  // for that exact string.
  void SetUp() override {
    AppTest::SetUp();
    server.installSettings();
    window = showKeyWindow();
    EncryptedPreferences::setEncryptedValue_forKey("token-abc", "access_token");
  }

  // The Calls object is shared with both lambdas, so it stays alive when the callbacks run after
  // ask() has returned. The default id "7" matches the user_id in kProfile.
  std::shared_ptr<Calls> ask(const std::string& userId = "7") {
    auto calls = std::make_shared<Calls>();
    PublicMethod::getUserInfoWithUserID_CompetionBlock_responseBlock(
        userId,
        [calls](std::shared_ptr<UserObject> user) {
          ++calls->completions;
          calls->user = std::move(user);
        },
        [calls](bool success, const std::string& text) {
          ++calls->responses;
          calls->success = success;
          calls->text = text;
        });
    return calls;
  }

  // Asks, waits for the ResponseBlock (or the toast of a silent failure), then
  // lets anything else queued run.
  std::shared_ptr<Calls> askAndWait() {
    auto calls = ask();
    // The wait is on the ResponseBlock only, because every envelope case expects exactly one
    // response, failures included. The CompetionBlock runs only when a profile could be read.
    EXPECT_TRUE(RunLoopTesting::waitUntil([&] { return calls->responses > 0; }, kPatienceSeconds));
    settle();
    return calls;
  }

  LoopbackServer server;
  std::shared_ptr<UIWindow> window;
};

// A minimal profile whose user_id "7" is what the successful cases expect to find on the parsed
// user.
const Value kProfile = {{"user_id", "7"}, {"user_name", "小明"}, {"user_avatar", "/a/7.jpg"}};

// Success needs two things: a status that reads as 1 (number or text) and a data object. On
// success the text comes from info. On a refusal it comes from error_info, or else the fixed
// "用户信息加载失败". A toast appears only when the reply cannot be read at all. For example, "status 0"
// gives no completion, success false, text "用户不存在" and no toast.
TEST_F(UserProfileOperationTest, EnvelopeDecidesWhichCallbacksRun) {
  const std::string kToast = "网络连接失败!";
  const struct {
    const char* name;
    Reply reply;
    int completions;
    std::optional<std::string> userId;
    bool success;
    std::string text;
    std::optional<std::string> toast;
  } cases[] = {
      {"status 1 as number", Reply::json({{"status", 1}, {"info", "好"}, {"data", kProfile}}), 1, "7", true, "好", {}},
      {"status 1 as text", Reply::json({{"status", "1"}, {"info", "好"}, {"data", kProfile}}), 1, "7", true, "好", {}},
      {"status 0", Reply::json({{"status", 0}, {"error_info", "用户不存在"}, {"data", kProfile}}), 0, {}, false,
       "用户不存在", {}},
      // No status says neither yes nor no: the reply cannot be read.
      {"status missing", Reply::json({{"error_info", "请先登录"}, {"data", kProfile}}), 0, {}, false, "", kToast},
      {"status null", Reply::json({{"status", nullptr}, {"data", kProfile}}), 0, {}, false, "", kToast},
      {"status abc", Reply::json({{"status", "abc"}, {"error_info", "坏"}}), 0, {}, false, "坏", {}},
      {"refusal without error_info: our text", Reply::json({{"status", 2}}), 0, {}, false, "用户信息加载失败", {}},
      // A read without its record failed.
      {"data missing", Reply::json({{"status", 1}, {"info", "空"}}), 0, {}, false, "", kToast},
      {"data not an object", Reply::json({{"status", 1}, {"info", "空"}, {"data", "oops"}}), 0, {}, false, "", kToast},
      {"wrong member kinds (an info that is no text is no text to show)",
       Reply::json({{"status", 1}, {"info", 5}, {"data", {{"user_id", 42}, {"user_name", nullptr}, {"user_data", {1}}}}}),
       1, "42", true, "", {}},
      {"reply is an array", Reply::json(Value::array({1, 2})), 0, {}, false, "", kToast},
      {"reply is a bare value", Reply::json(Value(5)), 0, {}, false, "", kToast},
      {"text/html", Reply::json({{"status", 1}, {"data", kProfile}}).withContentType("text/html; charset=utf-8"), 1,
       "7", true, "", {}},
      {"text/plain", Reply::json({{"status", 1}, {"data", kProfile}}).withContentType("text/plain"), 0, {}, false, "",
       kToast},
      {"HTTP 500", Reply::status(500), 0, {}, false, "", kToast},
      {"dropped connection", Reply::dropped(), 0, {}, false, "", kToast},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a freshly shown key window, and toastTexts reads that window, so one case's
    // toast does not carry into the next case's check.
    window = showKeyWindow();
    server.reply("SjUserCenter", "user_profile", c.reply);
    const auto calls = askAndWait();
    EXPECT_EQ(calls->completions, c.completions);
    EXPECT_EQ(calls->responses, 1);
    EXPECT_EQ(calls->success, c.success);
    EXPECT_EQ(calls->text, c.text);
    // The user is only checked where a completion is expected. In "wrong member kinds", the
    // numeric user_id 42 must come out as the text "42".
    if (c.userId) {
      ASSERT_TRUE(calls->user);
      EXPECT_EQ(calls->user->user_id, c.userId);
    }
    EXPECT_EQ(toastTexts(window), c.toast ? std::vector<std::string>{*c.toast} : std::vector<std::string>{});
    // After every case, successful or failed, the activity indicator must be off again.
    EXPECT_FALSE(indicatorOn());
  }
}

TEST_F(UserProfileOperationTest, ParsesTheProfileAndSendsTheStoredToken) {
  server.reply("SjUserCenter", "user_profile",
               Value{{"status", 1},
                     {"data",
                      {{"user_id", "7"},
                       {"user_name", "小明"},
                       {"descr", "街拍"},
                       {"is_follow", "1"},
                       {"user_data", {{"photo_count", 12}, {"followed_count", "3"}}}}}});
  const auto calls = askAndWait();
  ASSERT_TRUE(calls->user);
  EXPECT_EQ(calls->user->userName, "小明");
  EXPECT_EQ(calls->user->descr, "街拍");
  // The text "1" for is_follow becomes true. isFollowed stays false because the reply has no
  // member for it.
  EXPECT_TRUE(calls->user->isFollow);
  EXPECT_FALSE(calls->user->isFollowed);
  // The numeric photo_count 12 arrives as the text "12", just as the text "3" does.
  EXPECT_EQ(calls->user->userdata->photo_count, "12");
  EXPECT_EQ(calls->user->userdata->followed_count, "3");

  const auto sent = server.requests("SjUserCenter", "user_profile");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  EXPECT_EQ(sent[0].field("access_token"), "token-abc");
  EXPECT_EQ(sent[0].field("user_id"), "7");
}

TEST_F(UserProfileOperationTest, TheTokenNeverReachesTheLog) {
  // Capturing is switched on before the call and off once the lines are taken. The token appears
  // both in the request and in the reply's data, so both paths are checked.
  Log::setCapturing(true);
  server.reply("SjUserCenter", "user_profile",
               Value{{"status", 1}, {"data", {{"user_id", "7"}, {"access_token", "token-abc"}}}});
  askAndWait();
  const auto lines = Log::takeCaptured();
  Log::setCapturing(false);
  bool loggedTheCall = false;
  for (const auto& line : lines) {
    EXPECT_EQ(line.find("token-abc"), std::string::npos) << line;
    // Requiring the call's own line means an empty log cannot pass the test.
    loggedTheCall = loggedTheCall || line.find("SjUserCenter/user_profile") != std::string::npos;
  }
  EXPECT_TRUE(loggedTheCall);
}

// Each request is held under its own release name, so the answers can be let through one at a time
// in a chosen order.
TEST_F(UserProfileOperationTest, IndicatorIsOneSwitchNotACounter) {
  server.replyWhen("SjUserCenter", "user_profile", "user_id", "7",
                   Reply::json({{"status", 1}, {"data", kProfile}}).heldUntil("first"));
  server.replyWhen("SjUserCenter", "user_profile", "user_id", "8",
                   Reply::json({{"status", 1}, {"data", kProfile}}).heldUntil("second"));

  const auto first = ask("7");
  EXPECT_TRUE(indicatorOn());
  const auto second = ask("8");
  // This waits until both requests have reached the server. Only then is the second request really
  // outstanding when the first is released.
  ASSERT_TRUE(server.waitForRequests("SjUserCenter", "user_profile", 2));
  EXPECT_TRUE(indicatorOn());

  server.release("first");
  ASSERT_TRUE(RunLoopTesting::waitUntil([&] { return first->responses > 0; }, kPatienceSeconds));
  // The second request must still be unanswered at this point. Otherwise the indicator check below
  // would not show that one answer switches it off.
  EXPECT_EQ(second->total(), 0);
  EXPECT_FALSE(indicatorOn()) << "the first answer switches it off while the second request still runs";

  server.release("second");
  ASSERT_TRUE(RunLoopTesting::waitUntil([&] { return second->responses > 0; }, kPatienceSeconds));
  EXPECT_FALSE(indicatorOn());
}

TEST_F(UserProfileOperationTest, PostsFromABackgroundQueueAndAnswersOnMain) {
  server.reply("SjUserCenter", "user_profile", Value{{"status", 1}, {"data", kProfile}});
  // Atomics are used because nothing shown here fixes the thread the callbacks run on. onMain
  // counts only the calls made on the main thread.
  auto onMain = std::make_shared<std::atomic<int>>(0);
  auto answered = std::make_shared<std::atomic<int>>(0);
  DispatchQueue::serial("fetchGroup")->async([onMain, answered] {
    PublicMethod::getUserInfoWithUserID_CompetionBlock_responseBlock(
        "7", [onMain](std::shared_ptr<UserObject>) { *onMain += isMainThread() ? 1 : 0; },
        [onMain, answered](bool, const std::string&) {
          *onMain += isMainThread() ? 1 : 0;
          ++*answered;
        });
  });
  ASSERT_TRUE(RunLoopTesting::waitUntil([&] { return answered->load() > 0; }, kPatienceSeconds));
  // settle() lets any extra delivery run before counting. A duplicate response would then make
  // answered 2.
  settle();
  // The expected 2 is one completion plus one response, each counted only when it ran on the main
  // thread.
  EXPECT_EQ(onMain->load(), 2);
  EXPECT_EQ(answered->load(), 1);
}

}  // namespace
