// The account screens against the built sample server: a new user signs up
// with the sample code and then signs in; a password is reset and the new
// one signs in; a signed-in user binds a phone, which the server then knows.

#include <gtest/gtest.h>

#include "app/account/BindingPhoneTextField.h"
#include "app/account/BindingPhoneViewController.h"
#include "app/account/ConfirmVerifyCodeViewController.h"
#include "app/account/FindPasswordSetp2ViewController.h"
#include "app/account/FindPasswordSetp3ViewController.h"
#include "app/account/FindPasswordViewController.h"
#include "app/account/LoginViewController.h"
#include "app/account/ProfileViewController.h"
#include "app/account/SignUpViewController.h"
#include "app/account/TypeTextField.h"
#include "app/account/VerifyCodeViewController.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/storage/EncryptedPreferences.h"
#include "app/frame/ZavoTabBarController.h"
#include "app/frame/views/GreenColorButton.h"
#include "app/messages/ZavoNotificationCenter.h"
#include "app/people/DiscoverInterstTableViewController.h"
#include "app/people/FindFriendsViewController.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UITextField.h"
#include "tests/app/account/AccountTestSupport.h"
#include "tests/app/base/server/SampleServerProcess.h"

namespace {

constexpr const char* kSampleCode = "123456";

class SampleAccountTest : public AccountTest {
 protected:
  void SetUp() override {
    AccountTest::SetUp();
    std::string problem;
    ASSERT_TRUE(sampleServer.start(&problem)) << problem;
    Settings::set(sampleServer.settings());
  }
  void TearDown() override {
    HTTPRequestManager::shutdownNetworking();
    AccountTest::TearDown();
  }
  void tap(const std::shared_ptr<UIView>& view) {
    ASSERT_TRUE(Finger::tap(view)) << Finger::lastError();
    waitForReplies();
  }
  // Signs in on a new login screen; whether the tab bar followed.
  bool logIn(const std::string& account, const std::string& password) {
    const auto login = LoginViewController::init();
    open(login);
    login->account()->setText(account);
    login->password()->setText(password);
    tap(login->loginButton());
    return topAs<ZavoTabBarController>() != nullptr;
  }
  static std::optional<std::string> stored(const char* key) { return EncryptedPreferences::decryptedValueForKey(key); }

  SampleServerProcess sampleServer;
};

TEST_F(SampleAccountTest, ANewUserSignsUpWithTheSampleCodeAndThenSignsIn) {
  const auto signUp = SignUpViewController::init();
  open(signUp);
  signUp->phoneNumber()->setText("13900001111");
  signUp->password()->setText("newpass1");
  tap(signUp->signUpButton());
  const auto code = topAs<VerifyCodeViewController>();
  ASSERT_TRUE(code) << testing::PrintToString(toasts());

  code->verifyCodeTextField()->setText("000000");
  tap(code->confirmButton());
  EXPECT_EQ(toasts(), std::vector<std::string>{"验证码错误"});
  letToastsGo();
  code->verifyCodeTextField()->setText(kSampleCode);
  tap(code->confirmButton());
  const auto profile = topAs<ProfileViewController>();
  ASSERT_TRUE(profile) << testing::PrintToString(toasts());
  EXPECT_TRUE(stored("access_token"));
  const auto userId = stored("user_id");
  ASSERT_TRUE(userId);

  profile->nickNameTextField()->setText("新朋友");
  tap(profile->nextSetpButton());
  const auto interests = topAs<DiscoverInterstTableViewController>();
  ASSERT_TRUE(interests) << testing::PrintToString(toasts());
  EXPECT_EQ(interests->interestList().size(), 3u);

  // A second sign-up with the same number is refused.
  open(SignUpViewController::init());
  const auto again = topAs<SignUpViewController>();
  again->phoneNumber()->setText("13900001111");
  again->password()->setText("newpass1");
  tap(again->signUpButton());
  EXPECT_EQ(toasts(), std::vector<std::string>{"该手机号已注册"});
  letToastsGo();

  ZavoNotificationCenter::stopPostNotification();
  ASSERT_TRUE(logIn("13900001111", "newpass1"));
  EXPECT_EQ(stored("user_id"), userId);
  EXPECT_EQ(stored("user_name"), "新朋友");
  EXPECT_NE(stored("user_avatar").value_or(""), "") << "the avatar sent at sign-up";
}

TEST_F(SampleAccountTest, AResetPasswordSignsIn) {
  open(LoginViewController::init());
  const auto step1 = FindPasswordViewController::init();
  open(step1);
  step1->account()->setText("13800000004");
  tap(step1->confirmButton());
  const auto step2 = topAs<FindPasswordSetp2ViewController>();
  ASSERT_TRUE(step2) << testing::PrintToString(toasts());
  step2->account()->setText(kSampleCode);
  tap(step2->confirmButton());
  const auto step3 = topAs<FindPasswordSetp3ViewController>();
  ASSERT_TRUE(step3);
  step3->account()->setText("fresh-pass");
  step3->accountAgain()->setText("fresh-pass");
  tap(step3->confirmButton());
  ASSERT_TRUE(Finger::tapAlertButton("确定"));
  RunLoopTesting::runUntilIdle();
  ASSERT_TRUE(topAs<LoginViewController>());

  EXPECT_FALSE(logIn("13800000004", "sample4"));
  letToastsGo();
  EXPECT_TRUE(logIn("13800000004", "fresh-pass"));
}

TEST_F(SampleAccountTest, ABoundPhoneIsKnownToTheServer) {
  signIn("sample-token-4", "4");
  open(FindFriendsViewController::init());
  const auto step1 = BindingPhoneViewController::init();
  step1->setBindedPhone(std::string(""));
  open(step1);
  step1->phoneNumberTextFiled()->setText("13912340004");
  tap(step1->confirmButton());
  const auto step2 = topAs<ConfirmVerifyCodeViewController>();
  ASSERT_TRUE(step2) << testing::PrintToString(toasts());
  step2->verifyCodeTextField()->setText(kSampleCode);
  tap(step2->confirmButton());
  ASSERT_TRUE(Finger::tapAlertButton("确定"));
  RunLoopTesting::runUntilIdle();
  EXPECT_TRUE(topAs<FindFriendsViewController>());

  std::optional<std::pair<std::string, bool>> answer;
  PublicMethod::isBindingMobilePhoneWithCompetionBlock(
      [&answer](const std::string& tel, bool bound) { answer = std::make_pair(tel, bound); });
  waitForReplies();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->first, "13912340004");
  EXPECT_TRUE(answer->second);
}

}  // namespace
