// Sign-in: the screen from its layout file, the checks before a login, the
// length caps, the request as sent, what a reply stores and shows, one login
// at a time, and logs without secrets.

#include <unistd.h>

#include <gtest/gtest.h>

#include "app/account/FindPasswordViewController.h"
#include "app/account/LoginViewController.h"
#include "app/account/SignUpViewController.h"
#include "app/account/TypeTextField.h"
#include "app/base/storage/EncryptedPreferences.h"
#include "app/base/storage/Path.h"
#include "app/frame/ZavoTabBarController.h"
#include "app/frame/views/GreenColorButton.h"
#include "app/messages/ZavoNotificationCenter.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/frame/FrameTestSupport.h"

namespace {

using Reply = LoopbackServer::Reply;

// The four keys a sign-in stores, in the order the success test expects to find them among the
// stored defaults; the failure test checks that none of them is stored.
const char* const kSignedInKeys[] = {"access_token", "user_id", "user_name", "user_avatar"};

// Wraps a data member in an accepted reply with status 1, so tests vary only what data holds.
Reply signedIn(const Value& data) { return Reply::json({{"status", 1}, {"info", "登录成功"}, {"data", data}}); }

// user_id is the number 9 here, and the success test expects it stored as the text "9".
const Value kAccount = {{"access_token", "tok-9"}, {"user_id", 9}, {"user_name", "阿青"}, {"user_avatar", "/a/9.jpg"}};

class LoginViewControllerTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    openLoginScreen();
    ASSERT_TRUE(screen->account() && screen->password() && screen->loginButton()) << "outlets from the layout file";
  }
  // A new login screen on a navigation stack in a new key window.
  void openLoginScreen() {
    window = showKeyWindow();
    // A placeholder controller sits at the bottom of the stack, so the login screen is at index 1
    // and a pushed tab bar at index 2, which later checks of index 1 and of a stack of 3 rely on.
    root = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
    window->setRootViewController(root);
    screen = LoginViewController::init();
    root->pushViewController_animated(screen, false);
    RunLoopTesting::runUntilIdle();
  }
  // Both fields tapped and typed into.
  void fill(const std::string& account, const std::string& password) {
    ASSERT_TRUE(UserInput::typeInto(screen->account(), account));
    ASSERT_TRUE(UserInput::typeInto(screen->password(), password));
  }
  void tapLogin() { ASSERT_TRUE(Finger::tap(screen->loginButton())); }
  // Returns an empty optional when the key is absent, which lets tests tell a removed key from a
  // key stored as empty text.
  static std::optional<std::string> stored(const char* key) { return EncryptedPreferences::decryptedValueForKey(key); }
  // Counts the sign-in requests the server has received so far in the test.
  std::size_t logins() const { return server.requests("SjUser", "authorize").size(); }

  std::shared_ptr<UIWindow> window;
  std::shared_ptr<UINavigationController> root;
  std::shared_ptr<LoginViewController> screen;
};

TEST_F(LoginViewControllerTest, ComesFromItsLayoutFileWithIconsTagsAndTitles) {
  const auto account = screen->account();
  const auto password = screen->password();
  EXPECT_EQ(screen->title(), "登录");
  EXPECT_EQ(account->tag(), 0);
  EXPECT_EQ(password->tag(), 1);
  EXPECT_EQ(account->delegate(), screen);
  EXPECT_EQ(password->delegate(), screen);
  EXPECT_EQ(account->leftViewImage()->name(), "profile");
  EXPECT_EQ(password->leftViewImage()->name(), "lock");
  EXPECT_EQ(screen->loginButton()->titleForState(UIControlStateNormal), "登录");
  EXPECT_EQ(screen->loginButton()->titleForState(UIControlStateDisabled), "登录中");
  // The radius comes from loading the layout file, not from code in the test.
  EXPECT_EQ(screen->loginButton()->layer()->cornerRadius(), 2.5) << "woken by its file";

  // Drawn: a 55-point left view with the 15-point icon in its middle, and a grey frame.
  const auto left = account->leftView();
  ASSERT_TRUE(left);
  EXPECT_EQ(account->leftViewMode(), UITextFieldViewMode::Always);
  // The left view is 55 points wide and as tall as the field; the icon's center x of 27.5 is half
  // that width, and its y is half the field's height.
  EXPECT_EQ(left->frame().size, CGSizeMake(55, account->bounds().size.height));
  ASSERT_EQ(left->subviews().size(), 1u);
  EXPECT_EQ(left->subviews()[0]->frame().size, CGSizeMake(15, 15));
  EXPECT_EQ(left->subviews()[0]->center(), CGPointMake(27.5, account->bounds().size.height / 2));
  EXPECT_EQ(account->layer()->borderWidth(), 1.0);
  EXPECT_EQ(account->layer()->borderColor(), UIColor::colorWithRed_green_blue_alpha(0.8, 0.8, 0.8, 1));

  // With no icon image, redrawing swaps in a 20-point inset with no subviews.
  account->setLeftViewImage(nullptr);
  account->display();
  EXPECT_EQ(account->leftView()->frame().size.width, 20) << "no icon: a plain 20-point inset";
  EXPECT_TRUE(account->leftView()->subviews().empty());
}

TEST_F(LoginViewControllerTest, EmptyFieldsStopTheLoginBeforeItIsSent) {
  const struct {
    const char* account;
    const char* password;
    std::vector<std::string> toasts;
  } cases[] = {
      {"", "", {}},
      {"", "secret", {"请输入账号"}},
      {"13800000001", "", {"请输入密码"}},
      {" ", "", {"请输入密码"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.account) + "/" + c.password);
    fill(c.account, c.password);
    tapLogin();
    waitForReplies();
    EXPECT_EQ(toastTexts(window), c.toasts);
    EXPECT_TRUE(screen->loginButton()->isEnabled());
    // The clock moves on 2 seconds between cases; each case expects only its own toasts.
    RunLoopTesting::advance(2);
  }
  // None of the four cases reached the server.
  EXPECT_EQ(logins(), 0u);
}

TEST_F(LoginViewControllerTest, FieldsAreCappedAtThirtyAndSixteenUnits) {
  const std::string thirtyOne(31, 'a');
  // The account is capped at 30 units and the password at 16, applied to the whole would-be text:
  // "abc" plus a 16-character paste is 19, cut to "abc0123456789abc". A Chinese character counts
  // as one unit, so "中" plus 30 "z" keeps "中" and 29 "z".
  const struct {
    const char* name;
    bool account;
    std::string before;
    std::function<void(UITextField&)> edit;
    std::string after;
  } cases[] = {
      {"account pasted past 30", true, "", [&](UITextField& f) { f.paste(thirtyOne); }, std::string(30, 'a')},
      {"account typed up to 30", true, std::string(29, 'b'), [](UITextField& f) { f.type("c"); },
       std::string(29, 'b') + "c"},
      {"a 17th password character", false, std::string(16, 'p'), [](UITextField& f) { f.type("x"); },
       std::string(16, 'p')},
      {"a paste past 16 keeps the first 16 of the whole", false, "abc", [](UITextField& f) { f.paste("0123456789abcdef"); },
       "abc0123456789abc"},
      {"Chinese counts one unit each", true, "", [](UITextField& f) { f.paste(std::string(31, 'z').replace(0, 1, "中")); },
       "中" + std::string(29, 'z')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto field = c.account ? screen->account() : screen->password();
    // Sets the starting text before each edit.
    ASSERT_TRUE(UserInput::typeInto(field, c.before));
    c.edit(*field);
    EXPECT_EQ(field->text(), c.after);
  }
}

TEST_F(LoginViewControllerTest, ASuccessStoresTheFourKeysInOrderAndPushesTheTabBar) {
  server.reply("SjUser", "authorize", signedIn(kAccount));
  // Default replies for the requests that follow the sign-in: the notification check, and the
  // square tab's first page.
  server.replyByDefault("SjUserCenter", "get_new_notify", Reply::json({{"status", 1}, {"data", {{"new_notify", "0"}}}}));
  // The square tab under the tab bar loads its first page.
  server.replyByDefault("SjIndex", "index",
                        Reply::json({{"status", 1}, {"data", {{"feedList", Value::array()}, {"total_page", 1}}}}));
  fill("13800000002", "sample2");
  tapLogin();
  // Checked before the reply is processed: the button is disabled and shows its busy title.
  EXPECT_FALSE(screen->loginButton()->isEnabled());
  EXPECT_EQ(screen->loginButton()->currentTitle(), "登录中");
  waitForReplies();

  ASSERT_EQ(logins(), 1u);
  // rewrite is "0", and no mobile_token goes along when no device token is stored.
  EXPECT_EQ(server.requests("SjUser", "authorize")[0].form(),
            Value({{"user", "13800000002"}, {"password", "sample2"}, {"rewrite", "0"}}))
      << "no device token stored: no mobile_token";
  EXPECT_EQ(stored("access_token"), "tok-9");
  EXPECT_EQ(stored("user_id"), "9");
  EXPECT_EQ(stored("user_name"), "阿青");
  EXPECT_EQ(stored("user_avatar"), "/a/9.jpg");
  // The defaults hold the keys enciphered, so each name is enciphered to find it. The names found,
  // in the order the dictionary lists them, must equal kSignedInKeys.
  std::vector<std::string> order;
  const Value all = NSUserDefaults::standardUserDefaults()->dictionaryRepresentation();
  for (const auto& [key, value] : all.items()) {
    for (const char* name : kSignedInKeys) {
      if (key == EncryptedPreferences::encipheredText(name)) order.push_back(name);
    }
  }
  EXPECT_EQ(order, std::vector<std::string>(std::begin(kSignedInKeys), std::end(kSignedInKeys)));

  // The tab bar is pushed over the login screen, a notification center now exists, and exactly one
  // notification check was sent.
  EXPECT_TRUE(std::dynamic_pointer_cast<ZavoTabBarController>(root->topViewController()));
  EXPECT_EQ(root->viewControllers()[1], screen) << "the login stays below the tab bar";
  EXPECT_TRUE(ZavoNotificationCenter::sharedCenter());
  EXPECT_EQ(server.requests("SjUserCenter", "get_new_notify").size(), 1u);
  // After the reply the button works again and no toast is shown.
  EXPECT_TRUE(screen->loginButton()->isEnabled());
  EXPECT_TRUE(toastTexts(window).empty());
}

TEST_F(LoginViewControllerTest, AStoredDeviceTokenGoesAlongAsHexDigits) {
  // The stored token's six bytes go as two lowercase hex digits each, 12 characters in all. With a
  // token stored, rewrite is "1", where the success test without one sent "0".
  NSUserDefaults::standardUserDefaults()->setObject_forKey(bytesValue({0xde, 0xad, 0xbe, 0xef, 0x01, 0x02}),
                                                          "device_Token");
  // A status 0 reply, since only the request is checked.
  server.reply("SjUser", "authorize", Reply::json({{"status", 0}}));
  fill("小明", "sample1");
  tapLogin();
  waitForReplies();
  ASSERT_EQ(logins(), 1u);
  EXPECT_EQ(server.requests("SjUser", "authorize")[0].form(),
            Value({{"user", "小明"}, {"password", "sample1"}, {"mobile_token", "deadbeef0102"}, {"rewrite", "1"}}));
}

// A reply accepted without what signs someone in is a failed one, not a
// wrong password (every shape of it: AccountStepsIncompleteReplyTest).
TEST_F(LoginViewControllerTest, ARefusalOrAReplyWithoutATokenStoresNothing) {
  // A status 0 reply, as a number or as text, shows kRefusedToast, unless error_id is 116, as a
  // number or text, with a readable error_info, which is then shown as is. "(null)" and error_id
  // 115 fall back to kRefusedToast. A status 1 reply lacking a nonzero user_id or a non-empty
  // access_token, or with data as a string, shows kOfflineToast, as do HTTP and parsing failures.
  const struct {
    const char* name;
    Reply reply;
    const char* toast;
  } cases[] = {
      {"wrong password", Reply::json({{"status", 0}, {"error_info", "密码不对"}}), LoginViewController::kRefusedToast},
      {"status as text", Reply::json({{"status", "0"}, {"error_info", "x"}}), LoginViewController::kRefusedToast},
      {"sign-in held after too many wrong passwords",
       Reply::json({{"status", 0}, {"error_info", "密码错误次数过多，请15分钟后再试"}, {"error_id", 116}}),
       "密码错误次数过多，请15分钟后再试"},
      {"held, its number as text", Reply::json({{"status", 0}, {"error_info", "请稍后再试"}, {"error_id", "116"}}),
       "请稍后再试"},
      {"held without a text to show", Reply::json({{"status", 0}, {"error_info", "(null)"}, {"error_id", 116}}),
       LoginViewController::kRefusedToast},
      {"another refusal's number", Reply::json({{"status", 0}, {"error_info", "验证码错误"}, {"error_id", 115}}),
       LoginViewController::kRefusedToast},
      {"status 1 with user_id 0", signedIn({{"access_token", "tok-0"}, {"user_id", 0}, {"user_name", "阿青"}}),
       LoginViewController::kOfflineToast},
      {"status 1 without access_token", signedIn({{"user_id", "9"}, {"user_name", "阿青"}}),
       LoginViewController::kOfflineToast},
      {"status 1 with a null token", signedIn({{"access_token", nullptr}, {"user_id", "9"}}),
       LoginViewController::kOfflineToast},
      {"status 1 with an empty token", signedIn({{"access_token", ""}, {"user_id", "9"}}),
       LoginViewController::kOfflineToast},
      {"status 1 without user_id", signedIn({{"access_token", "tok-9"}, {"user_name", "阿青"}}),
       LoginViewController::kOfflineToast},
      {"status 1 without data", Reply::json({{"status", 1}, {"data", "ok"}}), LoginViewController::kOfflineToast},
      {"server error", Reply::status(500), LoginViewController::kOfflineToast},
      {"not JSON", Reply::text("<html>oops</html>", "text/html"), LoginViewController::kOfflineToast},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.reply("SjUser", "authorize", c.reply);
    fill("13800000001", "sample1");
    tapLogin();
    waitForReplies();
    EXPECT_EQ(toastTexts(window), std::vector<std::string>{c.toast});
    EXPECT_TRUE(screen->loginButton()->isEnabled());
    EXPECT_EQ(screen->loginButton()->currentTitle(), "登录");
    // Nothing is stored, the screen stays on top, no notification center is made, and the network
    // activity indicator is not left on.
    for (const char* key : kSignedInKeys) EXPECT_FALSE(stored(key)) << key;
    EXPECT_EQ(root->topViewController(), screen);
    EXPECT_FALSE(ZavoNotificationCenter::sharedCenter());
    EXPECT_FALSE(UIApplication::sharedApplication().isNetworkActivityIndicatorVisible());
    // Moves the clock 2 seconds so each case sees only its own toast.
    RunLoopTesting::advance(2);
  }
}

TEST_F(LoginViewControllerTest, MembersTheReplyLacksAreRemovedNotStoredAsNull) {
  // Values left by an earlier user, which the reply must overwrite or remove.
  EncryptedPreferences::setEncryptedValue_forKey("/old/avatar.jpg", "user_avatar");
  EncryptedPreferences::setEncryptedValue_forKey("老用户", "user_name");
  server.reply("SjUser", "authorize", signedIn({{"access_token", "tok-2"}, {"user_id", "2"}, {"user_name", nullptr}}));
  fill("13800000002", "sample2");
  tapLogin();
  waitForReplies();
  EXPECT_EQ(stored("access_token"), "tok-2");
  // A null user_name stores empty text, while the absent user_avatar removes the old value instead
  // of keeping it.
  EXPECT_EQ(stored("user_name"), "") << "a null member stores the empty text";
  EXPECT_FALSE(stored("user_avatar")) << "the previous user's avatar does not stay";
}

TEST_F(LoginViewControllerTest, TheReturnKeyLogsInAndOnlyOneLoginRunsAtATime) {
  // The reply is held so a second return and a tap can be tried while the first request is open.
  server.reply("SjUser", "authorize", signedIn(kAccount).heldUntil("reply"));
  fill("13800000002", "sample2");
  // Return in the password field submits like the button, and isLoggingIn() turns true at once.
  ASSERT_TRUE(screen->password()->type("\n"));
  EXPECT_FALSE(screen->loginButton()->isEnabled());
  EXPECT_TRUE(screen->isLoggingIn());
  ASSERT_TRUE(server.waitForRequests("SjUser", "authorize", 1));

  ASSERT_TRUE(screen->password()->type("\n"));
  // A finger on 登录 meanwhile asks nothing more.
  Finger::tap(screen->loginButton());
  RunLoopTesting::runUntilIdle();
  server.release("reply");
  waitForReplies();
  // One request and one tab bar; the placeholder, the login screen and the tab bar make three.
  EXPECT_EQ(logins(), 1u);
  EXPECT_EQ(root->viewControllers().size(), 3u) << "one tab bar pushed";
}

TEST_F(LoginViewControllerTest, AppearingDeletesTheCachedAvatar) {
  const std::string avatar = Path::imageDirectory() + "/savedAvatar.jpg";
  const auto files = NSFileManager::defaultManager();
  // A cached avatar file in the image directory, which the screen deletes when it appears again.
  ASSERT_TRUE(files->writeData_toFile_atomically(Bytes{1, 2, 3}, avatar, true));
  root->pushViewController_animated(FindPasswordViewController::init(), false);
  // The file survives while another screen covers the login; popping back makes the login appear
  // and deletes it.
  EXPECT_TRUE(files->fileExistsAtPath(avatar));
  root->popViewControllerAnimated(false);
  EXPECT_FALSE(files->fileExistsAtPath(avatar));
}

TEST_F(LoginViewControllerTest, LeadsToSignUpAndToFindingThePassword) {
  // Taps by visible title: the sign-up and find-password links each push their screen.
  ASSERT_TRUE(Finger::tap("注册新账号"));
  RunLoopTesting::runUntilIdle();
  EXPECT_TRUE(std::dynamic_pointer_cast<SignUpViewController>(root->topViewController()));
  root->popViewControllerAnimated(false);
  ASSERT_TRUE(Finger::tap("忘记密码?"));
  RunLoopTesting::runUntilIdle();
  EXPECT_TRUE(std::dynamic_pointer_cast<FindPasswordViewController>(root->topViewController()));
  root->popViewControllerAnimated(false);

  // A two-button alert answered by the screen: its second button finds the
  // password, the first leaves the screen as it is.
  const auto ask = [this] {
    // The screen is the alert's delegate, so the alert's answers go to the screen.
    UIAlertView::initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles("", "忘记密码?", screen, "取消",
                                                                                   {"找回密码"})
        ->show();
    RunLoopTesting::runUntilIdle();
  };
  ask();
  // lastError tells which title could not be tapped.
  ASSERT_TRUE(Finger::tap("取消")) << Finger::lastError();
  RunLoopTesting::runUntilIdle();
  EXPECT_EQ(root->topViewController(), screen);
  ask();
  ASSERT_TRUE(Finger::tap("找回密码")) << Finger::lastError();
  RunLoopTesting::runUntilIdle();
  EXPECT_TRUE(std::dynamic_pointer_cast<FindPasswordViewController>(root->topViewController()));
}

TEST_F(LoginViewControllerTest, LogsShowNeitherTheAccountNorThePasswordNorTheToken) {
  // What reaches the log file, not only the captured lines.
  const std::string logFile = NSTemporaryDirectory() + "/sign-in-" + std::to_string(::getpid()) + ".log";
  (void)NSFileManager::defaultManager()->removeItemAtPath(logFile);
  // Logging goes both to the file and to capture; taking the captured lines first discards earlier
  // ones.
  Log::setFile(logFile);
  Log::setCapturing(true);
  Log::takeCaptured();
  // A stored device token whose hex form, "abcdef12", is one of the secrets searched for below.
  NSUserDefaults::standardUserDefaults()->setObject_forKey(bytesValue({0xab, 0xcd, 0xef, 0x12}), "device_Token");
  // Signed in by number, then by name.
  const char* const accounts[] = {"13800000002", "林间拍客"};
  for (const char* account : accounts) {
    server.reply("SjUser", "authorize", signedIn(kAccount));
    fill(account, "pw-very-secret");
    tapLogin();
    waitForReplies();
    // A sign-in puts the tab bar in a window of its own: the next one starts
    // on a new login screen in a new key window.
    openLoginScreen();
  }
  // One sign-in per account.
  ASSERT_EQ(logins(), 2u);
  auto lines = Log::takeCaptured();
  Log::setCapturing(false);
  Log::setFile("");
  const auto written = NSFileManager::defaultManager()->contentsAtPath(logFile);
  ASSERT_TRUE(written) << "the log file was written";
  const std::string file(written->begin(), written->end());
  // The file must mention the sign-in, so an empty or unrelated file cannot pass the secret check.
  EXPECT_NE(file.find("authorize"), std::string::npos) << "the sign-in itself is logged";
  // The whole file joins the captured lines, so one loop searches both.
  lines.push_back(file);
  (void)NSFileManager::defaultManager()->removeItemAtPath(logFile);
  ASSERT_FALSE(lines.empty());
  for (const auto& line : lines) {
    // Searches for both accounts, the password, the token from kAccount and the device token's hex
    // form.
    for (const char* secret : {"13800000002", "林间拍客", "pw-very-secret", "tok-9", "abcdef12"}) {
      EXPECT_EQ(line.find(secret), std::string::npos) << secret << " in " << line;
    }
  }
}

}  // namespace
