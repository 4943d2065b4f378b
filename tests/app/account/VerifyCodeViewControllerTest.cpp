// The sign-up code step: set-up, the code cap, the checks before a request,
// the request with and without a device token, what a confirmation stores,
// and the resend countdown on the manual clock.

#include <gtest/gtest.h>

#include "app/account/ProfileViewController.h"
#include "app/account/SignUpViewController.h"
#include "app/account/VerifyCodeViewController.h"
#include "app/base/storage/EncryptedPreferences.h"
#include "app/frame/views/GreenColorButton.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/account/AccountTestSupport.h"

namespace {

class VerifyCodeTest : public AccountTest {
 protected:
  void SetUp() override {
    AccountTest::SetUp();
    server.replyByDefault("SjUserCenter", "get_new_notify", Reply::json({{"status", 1}, {"data", Value::object()}}));
    open(SignUpViewController::init());
    screen = VerifyCodeViewController::init();
    screen->setPhoneNumber("13800000009");
    screen->setToken(std::string("reg-5"));
    screen->setCountry_code("0086");
    open(screen);
    ASSERT_TRUE(screen->verifyCodeTextField() && screen->confirmButton() && screen->reSendButton() && screen->info());
  }
  void confirmCode(const std::string& code) {
    ASSERT_TRUE(UserInput::typeInto(screen->verifyCodeTextField(), code));
    ASSERT_TRUE(Finger::tap(screen->confirmButton()));
  }
  void tapResend() { ASSERT_TRUE(Finger::tap(screen->reSendButton())); }
  std::size_t confirmations() const { return server.requests("SjUser", "register_step2").size(); }
  static std::optional<std::string> stored(const char* key) { return EncryptedPreferences::decryptedValueForKey(key); }

  std::shared_ptr<VerifyCodeViewController> screen;
};

TEST_F(VerifyCodeTest, ComesFromItsLayoutFileWithTheNumberAndTitles) {
  EXPECT_EQ(screen->title(), "验证码");
  EXPECT_EQ(screen->info()->text(), "您的手机13800000009会收到一条验证短信");
  EXPECT_EQ(screen->verifyCodeTextField()->layer()->borderWidth(), 1.0);
  EXPECT_EQ(screen->verifyCodeTextField()->delegate(), screen);
  EXPECT_EQ(screen->confirmButton()->titleForState(UIControlStateNormal), "确定");
  EXPECT_EQ(screen->confirmButton()->titleForState(UIControlStateDisabled), "认证中");
  EXPECT_EQ(shownTitle(screen->reSendButton()), "重新发送验证码");
  EXPECT_TRUE(screen->reSendButton()->isEnabled()) << "the first code was just sent; no countdown yet";
  EXPECT_TRUE(screen->reSendButton()->backgroundImageForState(UIControlStateDisabled));
  EXPECT_EQ(screen->rsendSeconds(), 60);
  EXPECT_FALSE(screen->rsendTimer());

  const auto field = screen->verifyCodeTextField();
  ASSERT_TRUE(UserInput::typeInto(field, "1234567"));
  field->type("8");
  field->type("9");
  EXPECT_EQ(field->text(), "12345678") << "a ninth character is refused";
  ASSERT_TRUE(UserInput::typeInto(field, ""));
  field->paste("123456789012");
  EXPECT_EQ(field->text(), "12345678");
}

TEST_F(VerifyCodeTest, AConfirmationSignsTheNewUserInAndOpensTheProfileStep) {
  EncryptedPreferences::setEncryptedValue_forKey("/earlier/avatar.jpg", "user_avatar");
  server.reply("SjUser", "register_step2",
               ok({{"access_token", "tok-new"}, {"user_id", 1042}, {"user_name", "新用户1042"}}).heldUntil("reply"));
  confirmCode("123456");
  server.waitForRequests("SjUser", "register_step2", 1);
  EXPECT_FALSE(screen->confirmButton()->isEnabled());
  EXPECT_EQ(shownTitle(screen->confirmButton()), "认证中");
  server.release("reply");
  waitForReplies();

  EXPECT_EQ(server.requests("SjUser", "register_step2")[0].form(),
            Value({{"captcha_code", "123456"}, {"regisiter_token", "reg-5"}, {"country_code", "0086"}}))
      << "no device token stored: no mobile_token";
  EXPECT_EQ(stored("access_token"), "tok-new");
  EXPECT_EQ(stored("user_id"), "1042");
  EXPECT_EQ(stored("user_name"), "新用户1042");
  EXPECT_FALSE(stored("user_avatar")) << "an earlier account's avatar does not stay with the new user";
  EXPECT_EQ(server.requests("SjUserCenter", "get_new_notify").size(), 1u) << "the unread poll started";
  EXPECT_TRUE(topAs<ProfileViewController>());
  EXPECT_TRUE(screen->confirmButton()->isEnabled());
}

TEST_F(VerifyCodeTest, AStoredDeviceTokenGoesAlongAsHexDigits) {
  NSUserDefaults::standardUserDefaults()->setObject_forKey(bytesValue({0x0a, 0xbc, 0xde}), "device_Token");
  server.reply("SjUser", "register_step2", refused("验证码错误"));
  confirmCode("1");
  waitForReplies();
  ASSERT_EQ(confirmations(), 1u);
  EXPECT_EQ(
      server.requests("SjUser", "register_step2")[0].form(),
      Value(
          {{"captcha_code", "1"}, {"regisiter_token", "reg-5"}, {"mobile_token", "0abcde"}, {"country_code", "0086"}}));
}

TEST_F(VerifyCodeTest, WhatStopsAConfirmationBeforeOrAfterTheRequest) {
  const struct {
    const char* name;
    std::string code;
    std::optional<std::string> token;
    std::optional<Reply> reply;
    std::vector<std::string> toasts;
    std::size_t sent;
  } cases[] = {
      {"empty code", "", std::string("reg-5"), std::nullopt, {}, 0},
      {"no sign-up token", "123456", std::nullopt, std::nullopt, {VerifyCodeViewController::kMissingTokenOnConfirm}, 0},
      {"refused", "123456", std::string("reg-5"), refused("验证码错误"), {"验证码错误"}, 1},
      {"failed", "123456", std::string("reg-5"), Reply::status(502), {VerifyCodeViewController::kOfflineToast}, 1},
      // A failed reply (every shape of it: AccountStepsIncompleteReplyTest).
      {"accepted without a token",
       "123456",
       std::string("reg-5"),
       ok({{"user_id", "7"}, {"access_token", nullptr}}),
       {VerifyCodeViewController::kOfflineToast},
       1},
  };
  std::size_t total = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    screen->setToken(c.token);
    if (c.reply) server.reply("SjUser", "register_step2", *c.reply);
    confirmCode(c.code);
    waitForReplies();
    total += c.sent;
    EXPECT_EQ(confirmations(), total);
    EXPECT_EQ(toasts(), c.toasts);
    EXPECT_TRUE(screen->confirmButton()->isEnabled());
    EXPECT_EQ(top(), screen);
    EXPECT_FALSE(stored("access_token"));
    letToastsGo();
  }
}

TEST_F(VerifyCodeTest, OnlyASignUpBelowLetsTheCodeGo) {
  auto elsewhere = VerifyCodeViewController::init();
  elsewhere->setToken(std::string("reg-5"));
  open(elsewhere);
  ASSERT_TRUE(UserInput::typeInto(elsewhere->verifyCodeTextField(), "123456"));
  ASSERT_TRUE(Finger::tap(elsewhere->confirmButton()));
  waitForReplies();
  EXPECT_EQ(confirmations(), 0u);
}

TEST_F(VerifyCodeTest, TheReturnKeyConfirmsOnceWithoutDisablingTheButton) {
  server.reply("SjUser", "register_step2", refused("x").heldUntil("reply"));
  ASSERT_TRUE(UserInput::typeInto(screen->verifyCodeTextField(), "123456"));
  ASSERT_TRUE(screen->verifyCodeTextField()->pressReturn());
  ASSERT_TRUE(screen->verifyCodeTextField()->pressReturn());
  server.waitForRequests("SjUser", "register_step2", 1);
  EXPECT_TRUE(screen->confirmButton()->isEnabled());
  server.release("reply");
  waitForReplies();
  EXPECT_EQ(confirmations(), 1u);
}

TEST_F(VerifyCodeTest, AResendCountsDownAMinuteOnTheButton) {
  server.reply("SjUser", "register_resend_captcha", ok());
  tapResend();
  EXPECT_FALSE(screen->reSendButton()->isEnabled()) << "disabled while the request runs";
  waitForReplies();
  EXPECT_EQ(server.requests("SjUser", "register_resend_captcha")[0].form(), Value({{"regisiter_token", "reg-5"}}));
  EXPECT_EQ(toasts(), std::vector<std::string>{VerifyCodeViewController::kResentToast});

  const struct {
    double after;
    const char* title;
    bool enabled;
  } steps[] = {
      {1, "重新获取验证码(59)", false},
      {57, "重新获取验证码(2)", false},
      {1, "重新获取验证码(1)", false},
      {1, "重新获取验证码", true},
  };
  for (const auto& step : steps) {
    RunLoopTesting::advance(step.after);
    EXPECT_EQ(shownTitle(screen->reSendButton()), step.title);
    EXPECT_EQ(screen->reSendButton()->titleForState(UIControlStateNormal), step.title);
    EXPECT_EQ(screen->reSendButton()->isEnabled(), step.enabled);
  }
  EXPECT_EQ(screen->rsendSeconds(), 60);
  EXPECT_FALSE(screen->rsendTimer()->isValid());
}

TEST_F(VerifyCodeTest, AResendAnswerOfAnyKindCountsDownButAFailedRequestDoesNot) {
  server.reply("SjUser", "register_resend_captcha", refused("发送太频繁"));
  tapResend();
  waitForReplies();
  EXPECT_EQ(toasts(), std::vector<std::string>{"发送太频繁"});
  RunLoopTesting::advance(1);
  EXPECT_EQ(shownTitle(screen->reSendButton()), "重新获取验证码(59)");

  // A second resend answered meanwhile replaces the count: still one tick a second.
  server.reply("SjUser", "register_resend_captcha", ok());
  screen->reSend(*screen->reSendButton());
  waitForReplies();
  RunLoopTesting::advance(1);
  EXPECT_EQ(screen->rsendSeconds(), 59);
  RunLoopTesting::advance(59);
  EXPECT_TRUE(screen->reSendButton()->isEnabled());

  server.reply("SjUser", "register_resend_captcha", Reply::dropped());
  tapResend();
  waitForReplies();
  EXPECT_EQ(toasts(), std::vector<std::string>{VerifyCodeViewController::kOfflineToast});
  EXPECT_TRUE(screen->reSendButton()->isEnabled());
  EXPECT_FALSE(screen->rsendTimer()->isValid()) << "no new countdown";
  letToastsGo();

  screen->setToken(std::nullopt);
  tapResend();
  EXPECT_EQ(toasts(), std::vector<std::string>{VerifyCodeViewController::kMissingTokenOnResend});
  EXPECT_EQ(server.requests("SjUser", "register_resend_captcha").size(), 3u);
}

TEST_F(VerifyCodeTest, LeavingStopsTheCountAndComingBackGivesTheButtonBack) {
  server.reply("SjUser", "register_resend_captcha", ok());
  tapResend();
  waitForReplies();
  RunLoopTesting::advance(10);
  EXPECT_EQ(shownTitle(screen->reSendButton()), "重新获取验证码(50)");

  open(std::make_shared<UIViewController>());
  EXPECT_FALSE(screen->rsendTimer());
  EXPECT_EQ(screen->rsendSeconds(), 60);
  RunLoopTesting::advance(5);
  EXPECT_EQ(shownTitle(screen->reSendButton()), "重新获取验证码(50)") << "no ticks while away";

  navigation->popViewControllerAnimated(false);
  RunLoopTesting::runUntilIdle();
  EXPECT_TRUE(screen->reSendButton()->isEnabled());
  EXPECT_EQ(shownTitle(screen->reSendButton()), "重新获取验证码");
}

}  // namespace
