// Sign-in and the unread poll against the built sample server: its sample
// accounts, its refusal of a wrong password and its hold after too many,
// device tokens, and counters that move only with what other users do. The
// server's clock moves only when a test moves it.

#include <gtest/gtest.h>

#include <httplib.h>

#include "app/account/LoginViewController.h"
#include "app/account/TypeTextField.h"
#include "app/base/storage/EncryptedPreferences.h"
#include "app/frame/ZavoTabBarController.h"
#include "app/frame/views/GreenColorButton.h"
#include "app/messages/ZavoNotificationCenter.h"
#include "platform/foundation/Log.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UINavigationController.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/app/frame/FrameTestSupport.h"
#include "tests/support/PatientClient.h"

namespace {

class SampleSignInTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    std::string problem;
    ASSERT_TRUE(sampleServer.start(&problem, {"--manual-clock"})) << problem;
    Settings settings = sampleServer.settings();
    Settings::set(settings);
    window = showKeyWindow();
    root = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
    window->setRootViewController(root);
    screen = LoginViewController::init();
    root->pushViewController_animated(screen, false);
    RunLoopTesting::runUntilIdle();
  }
  void TearDown() override {
    HTTPRequestManager::shutdownNetworking();
    FrameTest::TearDown();
  }
  void logIn(const std::string& account, const std::string& password) {
    ASSERT_TRUE(UserInput::typeInto(screen->account(), account));
    ASSERT_TRUE(UserInput::typeInto(screen->password(), password));
    ASSERT_TRUE(Finger::tap(screen->loginButton()));
    waitForReplies();
  }

  SampleServerProcess sampleServer;
  std::shared_ptr<UIWindow> window;
  std::shared_ptr<UINavigationController> root;
  std::shared_ptr<LoginViewController> screen;
};

TEST_F(SampleSignInTest, AWrongPasswordIsRefusedAndASampleAccountSignsIn) {
  logIn("13800000003", "sample1");
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{LoginViewController::kRefusedToast});
  EXPECT_FALSE(EncryptedPreferences::decryptedValueForKey("access_token"));
  RunLoopTesting::advance(2);

  logIn("林间拍客", "sample3");
  EXPECT_EQ(EncryptedPreferences::decryptedValueForKey("user_id"), "3");
  EXPECT_EQ(EncryptedPreferences::decryptedValueForKey("user_name"), "林间拍客");
  EXPECT_TRUE(EncryptedPreferences::decryptedValueForKey("access_token"));
  EXPECT_TRUE(std::dynamic_pointer_cast<ZavoTabBarController>(root->topViewController()));
}

// Five wrong passwords in a row hold the account's sign-in: the screen says
// so and for how long (not that the right password is wrong), and the right
// password signs in once the server's clock has passed the hold.
TEST_F(SampleSignInTest, TooManyWrongPasswordsHoldTheSignInAndTheScreenSaysForHowLong) {
  const auto toastAfter = [&](const std::string& account, const std::string& password) {
    logIn(account, password);
    const auto toasts = toastTexts(window);
    RunLoopTesting::advance(2);
    return toasts;
  };
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(toastAfter("13800000004", "guess" + std::to_string(i)),
              std::vector<std::string>{LoginViewController::kRefusedToast})
        << i;
  }
  const std::vector<std::string> held = {"密码错误次数过多，请15分钟后再试"};
  EXPECT_EQ(toastAfter("Luna_摄影", "guess5"), held) << "the fifth, by name";
  EXPECT_EQ(toastAfter("13800000004", "sample4"), held) << "the right password while held";
  EXPECT_FALSE(EncryptedPreferences::decryptedValueForKey("access_token"));
  EXPECT_EQ(root->topViewController(), screen);
  EXPECT_TRUE(screen->loginButton()->isEnabled());

  ASSERT_TRUE(sampleServer.advanceClock(15 * 60));
  logIn("13800000004", "sample4");
  EXPECT_EQ(EncryptedPreferences::decryptedValueForKey("user_id"), "4");
  EXPECT_TRUE(std::dynamic_pointer_cast<ZavoTabBarController>(root->topViewController()));
}

// The counters count what others do: still with nothing new, one up for
// another user's comment, and the comments' count gone once they are read.
TEST_F(SampleSignInTest, TheCountersMoveOnlyWithAnotherUsersDoingAndClearWhenRead) {
  logIn("13800000001", "sample1");
  ASSERT_EQ(posted(NEW_NOTIFICATION).size(), 1u);
  const auto poll = [&] {
    RunLoopTesting::advance(ZavoNotificationCenter::kPollInterval);
    waitForReplies();
    return posted(NEW_NOTIFICATION).back().object;
  };
  const auto number = [](const Value& counters, const char* key) { return std::stol(counters.value(key, "-1")); };
  const Value first = posted(NEW_NOTIFICATION).front().object;
  for (const char* key : {"new_notify", "new_followed", "new_comment", "new_at", "new_digg", "new_message"}) {
    EXPECT_TRUE(first.contains(key)) << key;
  }
  EXPECT_EQ(poll(), first) << "nothing happened, nothing moves";

  // 阿青 (user 2, in her own session) comments on 小明's first work.
  const auto her = sampleServer.signIn("13800000002", "sample2");
  const auto his = sampleServer.signIn("13800000001", "sample1");
  ASSERT_TRUE(her && his);
  httplib::Client other = patientClient(sampleServer.settings().imageHost);
  const auto sent = other.Post("/index.php?app=zavo&mod=SjSqu&act=add_comment",
                               httplib::Params{{"access_token", her->token}, {"source_id", "1"},
                                               {"content", "好久不见"}, {"to_uid", "0"}});
  ASSERT_TRUE(sent && sent->body.find("评论成功") != std::string::npos);
  const Value commented = poll();
  EXPECT_EQ(number(commented, "new_comment"), number(first, "new_comment") + 1);
  EXPECT_EQ(number(commented, "new_notify"), number(first, "new_notify") + 1);
  EXPECT_EQ(number(commented, "new_digg"), number(first, "new_digg"));

  // 小明 reads the comments on his works.
  const auto read = other.Post("/index.php?app=zavo&mod=SjUserCenter&act=comment_me_list",
                               httplib::Params{{"access_token", his->token}, {"page", "1"}, {"limit", "10"}});
  ASSERT_TRUE(read && read->status == 200);
  const Value after = poll();
  EXPECT_EQ(number(after, "new_comment"), 0);
  EXPECT_EQ(number(after, "new_notify"), number(commented, "new_notify") - number(commented, "new_comment"));
}

TEST_F(SampleSignInTest, ADeviceTokenIsTakenOnlyFromASignedInDevice) {
  const auto resend = [&](const Value& token) {
    auto timer = NSTimer::timerWithTimeInterval_repeats_block(1, false, [](NSTimer&) {}, token);
    screen->delayMethod(*timer);
    waitForReplies();
  };
  Log::setCapturing(true);
  Log::takeCaptured();
  resend("0a1b2c3d");
  logIn("13800000002", "sample2");
  resend("0a1b2c3d");
  resend(nullptr);
  std::vector<std::string> answers;
  for (const auto& line : Log::takeCaptured()) {
    if (line.find("SjUser/reDeviceTokens status") != std::string::npos) answers.push_back(line.substr(line.find("status")));
  }
  Log::setCapturing(false);
  ASSERT_EQ(answers.size(), 2u) << "no request without a token to send";
  EXPECT_NE(answers[0].find("status \"0\""), std::string::npos) << answers[0];
  EXPECT_NE(answers[1].find("status \"1\""), std::string::npos) << answers[1];
}

}  // namespace
