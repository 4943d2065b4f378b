// The account screens against the built sample server: a new user signs up
// with the code the server "texted" and then signs in; a password is reset
// and the new one signs in; a signed-in user binds a phone, which the server
// then knows. The codes are read from the server's code store, never from a
// reply. And the code store itself: no reply holds a code, updatePwd needs the
// number's current code, five wrong tries end it, an expired one is refused.

#include <gtest/gtest.h>

#include <algorithm>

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
#include "app/base/server/ReplyEnvelope.h"
#include "app/base/server/ServerCall.h"
#include "app/base/storage/EncryptedPreferences.h"
#include "app/frame/ZavoTabBarController.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/GreenColorButton.h"
#include "app/messages/ZavoNotificationCenter.h"
#include "app/people/DiscoverInterstTableViewController.h"
#include "app/people/FindFriendsViewController.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UITextField.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/account/AccountTestSupport.h"
#include "tests/app/people/PeopleTestSupport.h"
#include "tests/app/base/server/SampleServerProcess.h"

namespace {

// Runs the account screens, and single server calls, against a sample server process started in
// SetUp. Codes come from the server's store through codeFor and smsCode. logIn signs in on a fresh
// login screen and reports whether the tab bar followed; luna signs user 4 in at the server itself
// to get a token; post sends one call and waits until its reply is handled. Flow tests move
// through screens with support helpers such as signUpUntilTheCode. Code-store tests call updatePwd
// directly through newPassword and expect error_id 115 on each refusal. ExpiredCodeTest gives
// codes a zero lifetime before the server starts.
class SampleAccountTest : public SampleServerAccountTest {
 protected:
  void SetUp() override {
    SampleServerAccountTest::SetUp();
    startSampleServer();
  }
  // Signs in on a new login screen; whether the tab bar followed.
  bool logIn(const std::string& account, const std::string& password) {
    const auto login = openLogin(account, password);
    // A login screen that did not open counts as a failed sign-in.
    if (!login) return false;
    tap(login->loginButton());
    // Success is judged only by the tab bar being on top afterwards; a refused sign-in leaves a
    // toast that callers clear.
    return topAs<ZavoTabBarController>() != nullptr;
  }
  static std::optional<std::string> stored(const char* key) { return EncryptedPreferences::decryptedValueForKey(key); }
  // A new session of user 4 (Luna_摄影), opened by the server's sign-in call.
  std::string luna() const {
    const auto session = sampleServer.signIn("13800000004", "sample4");
    EXPECT_TRUE(session) << "user 4 cannot sign in";
    // An empty token comes back after a failed sign-in, and the failure is already recorded by the
    // expectation above.
    return session ? session->token : "";
  }
  // Posts one call and answers its reply (null after a transport failure).
  static Value post(const char* mod, const char* act, const Value& form) {
    // The reply is held in a shared pointer so that the callback can fill it in; waitForReplies
    // runs until the call has been answered.
    auto reply = std::make_shared<Value>();
    ServerCall::post(
        mod, act, form, IndicatorUse::Untouched, [reply](const ReplyEnvelope& envelope) { *reply = envelope.reply(); },
        [](const NSError&) {});
    waitForReplies();
    return *reply;
  }
  static Value newPassword(const std::string& tel, const std::string& code, const std::string& password) {
    // The password and its repeat are always equal here, so only the tel and the code decide
    // whether updatePwd accepts.
    return post("SjNoLogin", "updatePwd", {{"tel", tel}, {"pwd", password}, {"rePwd", password}, {"code", code}});
  }
};

TEST_F(SampleAccountTest, ANewUserSignsUpWithTheTextedCodeAndThenSignsIn) {
  ASSERT_NO_FATAL_FAILURE(signUpUntilTheCode("13900001111", "newpass1"));
  const auto code = topAs<VerifyCodeViewController>();

  ASSERT_TRUE(UserInput::typeInto(code->verifyCodeTextField(), "000000"));
  tap(code->confirmButton());
  // A wrong code gets a toast and leaves the code screen in place for the real one.
  EXPECT_EQ(toasts(), std::vector<std::string>{"验证码错误"});
  letToastsGo();
  ASSERT_TRUE(UserInput::typeInto(code->verifyCodeTextField(), codeFor("13900001111")));
  tap(code->confirmButton());
  const auto profile = topAs<ProfileViewController>();
  ASSERT_TRUE(profile) << testing::PrintToString(toasts());
  // A good code signs the new user in: a token and user id are stored, and the id is kept to
  // compare after signing in again.
  EXPECT_TRUE(stored("access_token"));
  const auto userId = stored("user_id");
  ASSERT_TRUE(userId);

  ASSERT_TRUE(UserInput::typeInto(profile->nickNameTextField(), "新朋友"));
  tap(profile->nextSetpButton());
  const auto interests = topAs<DiscoverInterstTableViewController>();
  ASSERT_TRUE(interests) << testing::PrintToString(toasts());
  // The sample server holds three interests.
  EXPECT_EQ(interests->interestList().size(), 3u);

  // A second sign-up with the same number is refused.
  ASSERT_NO_FATAL_FAILURE(openSignUp("13900001111", "newpass1"));
  tap(topAs<SignUpViewController>()->signUpButton());
  EXPECT_EQ(toasts(), std::vector<std::string>{"该手机号已注册"});
  letToastsGo();

  ZavoNotificationCenter::stopPostNotification();
  ASSERT_TRUE(logIn("13900001111", "newpass1"));
  // Signing in again gives back the id stored at sign-up and the nickname chosen on the profile
  // page.
  EXPECT_EQ(stored("user_id"), userId);
  EXPECT_EQ(stored("user_name"), "新朋友");
  // value_or("") turns a missing avatar into "", so a missing avatar and an empty one both fail.
  EXPECT_NE(stored("user_avatar").value_or(""), "") << "the avatar sent at sign-up";
}

// Sign-up's last page, its 街拍 and 人像 ticked by finger (users 1 and 5, 4
// and 2), with the reply to the follows lost: after the server made them
// (the page reads them back and goes on, nothing said), or on their way in
// (the page says the network failed and stays; the same tap makes them).
// Either way the person ends on the tab bar following the four, once each.
TEST_F(SampleAccountTest, SignUpsFollowAllWithItsReplyLostEndsAsTheServerHoldsIt) {
  const struct {
    const char* outcome;
    const char* number;
    bool made;
  } cases[] = {{"once+drop", "13900003331", true}, {"once+lose", "13900003332", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outcome);
    ASSERT_NO_FATAL_FAILURE(signUpUntilTheCode(c.number, "newpass1"));
    const auto code = topAs<VerifyCodeViewController>();
    ASSERT_TRUE(UserInput::typeInto(code->verifyCodeTextField(), codeFor(c.number)));
    tap(code->confirmButton());
    const auto profile = topAs<ProfileViewController>();
    ASSERT_TRUE(profile) << testing::PrintToString(toasts());
    // A distinct nickname per case.
    ASSERT_TRUE(UserInput::typeInto(profile->nickNameTextField(), std::string("关注者") + (c.made ? "甲" : "乙")));
    tap(profile->nextSetpButton());
    const auto interests = topAs<DiscoverInterstTableViewController>();
    ASSERT_TRUE(interests) << testing::PrintToString(toasts());
    for (NSInteger section : {0, 1}) {
      const auto toggle = interestToggle(*interests, section);
      ASSERT_TRUE(toggle);
      tap(toggle);
      EXPECT_EQ(toggle->digStatus(), 1);
    }
    // Clears the toasts from ticking, so the checks after the next tap see only what it caused.
    letToastsGo();

    // The failure is armed only after the ticking, so it hits the follow call sent by the next
    // tap.
    ASSERT_TRUE(sampleServer.fail("add_interest", c.outcome));
    ASSERT_TRUE(Finger::tap(DiscoverInterstTableViewController::kNextTitle)) << Finger::lastError();
    waitForReplies();
    if (c.made) {
      EXPECT_TRUE(topAs<ZavoTabBarController>()) << "the follows are made: sign-up goes on";
      EXPECT_EQ(toasts(), std::vector<std::string>{});
    } else {
      EXPECT_EQ(top(), interests) << "nothing was made: the page stays";
      EXPECT_EQ(toasts(), std::vector<std::string>{"网络连接失败!"});
      letToastsGo();
      ASSERT_TRUE(Finger::tap(DiscoverInterstTableViewController::kNextTitle)) << Finger::lastError();
      waitForReplies();
      EXPECT_TRUE(topAs<ZavoTabBarController>()) << testing::PrintToString(toasts());
    }

    // The follow list is read with a fresh server session of the new user, independent of the
    // app's state.
    const std::string token = sampleServer.tokenOf(c.number, "newpass1");
    const Value follows = SampleServerProcess::dataOf(sampleServer.postAs(token, "SjUserCenter", "follow_list", {}));
    std::vector<std::string> ids;
    for (const auto& user : follows.value("followed_list", Value::array())) ids.push_back(user.value("user_id", ""));
    // Sorted, so the comparison does not depend on the order the server lists the follows in.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "4", "5"})) << "as the server holds them";
    letToastsGo();
    // Back to the root, so the next case's sign-up starts from the same place.
    navigation->popToRootViewControllerAnimated(false);
    waitForReplies();
  }
  // In the lose case the first call never reaches the server and is not logged, while the retry
  // is. That gives one logged call per sign-up, 2 in all.
  EXPECT_EQ(sampleServer.timesLogged("POST SjUser/add_interest "), 2u) << "carried out once for each sign-up";
}

TEST_F(SampleAccountTest, AResetPasswordSignsIn) {
  ASSERT_NO_FATAL_FAILURE(openPasswordReset("13800000004"));
  tap(topAs<FindPasswordViewController>()->confirmButton());
  ASSERT_NO_FATAL_FAILURE(enterCodeAndNewPassword("13800000004", "fresh-pass"));
  tap(topAs<FindPasswordSetp3ViewController>()->confirmButton());
  // The reset ends with an alert, and confirming it lands on the login screen.
  ASSERT_NO_FATAL_FAILURE(confirmAlert());
  ASSERT_TRUE(topAs<LoginViewController>());

  // The old password no longer signs in; its failure toast is cleared before the new password is
  // tried.
  EXPECT_FALSE(logIn("13800000004", "sample4"));
  letToastsGo();
  EXPECT_TRUE(logIn("13800000004", "fresh-pass"));
}

TEST_F(SampleAccountTest, ABoundPhoneIsKnownToTheServer) {
  // The app is signed in with user 4's session from the server before binding starts.
  signIn(luna(), "4");
  ASSERT_NO_FATAL_FAILURE(bindingUntilTheCodeTyped("13912340004"));
  tap(topAs<ConfirmVerifyCodeViewController>()->confirmButton());
  ASSERT_NO_FATAL_FAILURE(confirmAlert());
  EXPECT_TRUE(topAs<FindFriendsViewController>());

  std::optional<std::pair<std::string, bool>> answer;
  // The app's own check asks the server which phone this session has bound, and whether it is
  // bound.
  PublicMethod::isBindingMobilePhoneWithCompetionBlock(
      [&answer](const std::string& tel, bool bound) { answer = std::make_pair(tel, bound); });
  waitForReplies();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->first, "13912340004");
  EXPECT_TRUE(answer->second);
}

bool holdsCode(const Value& reply, const std::string& code) {
  // An empty code counts as held, so when the store has no code, the check in the test fails
  // instead of passing. Otherwise the whole reply is serialised and searched for the digits
  // anywhere.
  return code.empty() || toJSON(reply).find(code) != std::string::npos;
}

TEST_F(SampleAccountTest, NoReplyHoldsTheCodeItTexted) {
  const Value reset = post("SjNoLogin", "reTelYzm", {{"tel", "13800000004"}, {"country_code", "0086"}});
  EXPECT_EQ(reset.value("status", 0), 1) << toJSON(reset);
  const Value signUp = post("SjUser", "register_step1",
                            {{"mobile", "13900002222"}, {"password", "newpass1"}, {"country_code", "0086"}});
  EXPECT_EQ(signUp.value("status", 0), 1) << toJSON(signUp);
  // Binding needs a session, so it runs as user 4.
  const Value bind = post("SjOther", "bindingPhoneFirst", {{"access_token", luna()}, {"phone", "13912340004"}});
  EXPECT_EQ(bind.value("status", 0), 1) << toJSON(bind);
  const struct {
    const char* number;
    const Value& reply;
  } sent[] = {{"13800000004", reset}, {"13900002222", signUp}, {"13912340004", bind}};
  for (const auto& [number, reply] : sent) {
    const std::string code = codeFor(number);
    EXPECT_EQ(code.size(), 6u) << number;
    EXPECT_FALSE(holdsCode(reply, code)) << toJSON(reply);
    // Besides the digits themselves, data must carry no "random" field.
    EXPECT_FALSE(reply.contains("data") && reply["data"].is_object() && reply["data"].contains("random"))
        << toJSON(reply);
  }
}

TEST_F(SampleAccountTest, UpdatePwdNeedsTheNumbersCurrentCode) {
  // Both numbers now have a current code, so one number's code can be tried against the other.
  post("SjNoLogin", "reTelYzm", {{"tel", "13800000004"}});
  post("SjNoLogin", "reTelYzm", {{"tel", "13800000003"}});
  const std::string code4 = codeFor("13800000004");
  const std::string code3 = codeFor("13800000003");
  ASSERT_FALSE(code4.empty());
  // Chosen to differ from code4: if code4 is 000000, 000001 is used.
  const std::string wrong = code4 == "000000" ? "000001" : "000000";
  const struct {
    const char* what;
    std::string tel;
    std::string code;
  } refusals[] = {
      {"a wrong code", "13800000004", wrong},
      {"another number's code", "13800000004", code3 == code4 ? wrong : code3},
      {"the right code for no number", "", code4},
      {"the right code for another number", "13800000005", code4},
      {"no code", "13800000004", ""},
  };
  // The defaults passed to value() are the opposite of what is expected, so a reply missing status
  // or error_id fails rather than passes.
  for (const auto& refusal : refusals) {
    const Value reply = newPassword(refusal.tel, refusal.code, "taken-over");
    EXPECT_EQ(reply.value("status", 1), 0) << refusal.what;
    EXPECT_EQ(reply.value("error_id", 0), 115) << refusal.what;
  }
  // Nothing changed: the old passwords still sign in, the new one does not.
  EXPECT_TRUE(logIn("13800000004", "sample4"));
  ZavoNotificationCenter::stopPostNotification();
  EXPECT_TRUE(logIn("13800000005", "sample5"));
  ZavoNotificationCenter::stopPostNotification();
  EXPECT_FALSE(logIn("13800000004", "taken-over"));
  letToastsGo();

  // The right code for its number resets once; the code is then used up.
  EXPECT_EQ(newPassword("13800000004", code4, "fresh-pass").value("status", 0), 1);
  // Once used, the code is gone from the store, so the same code is refused the second time.
  EXPECT_FALSE(sampleServer.smsCode("13800000004"));
  EXPECT_EQ(newPassword("13800000004", code4, "again-pass").value("error_id", 0), 115);
  EXPECT_TRUE(logIn("13800000004", "fresh-pass"));
}

TEST_F(SampleAccountTest, FiveWrongTriesEndTheCode) {
  post("SjNoLogin", "reTelYzm", {{"tel", "13800000004"}});
  const std::string code = codeFor("13800000004");
  ASSERT_FALSE(code.empty());
  // Chosen to differ from the real code.
  const std::string wrong = code == "111111" ? "222222" : "111111";
  for (int attempt = 1; attempt <= 5; ++attempt) {
    // Before each wrong try the code is still in the store; after the fifth it is gone.
    EXPECT_TRUE(sampleServer.smsCode("13800000004")) << "try " << attempt;
    EXPECT_EQ(newPassword("13800000004", wrong, "taken-over").value("error_id", 0), 115) << "try " << attempt;
  }
  EXPECT_FALSE(sampleServer.smsCode("13800000004"));
  // Even the right code is refused once the store has dropped it, and the password stays sample4.
  EXPECT_EQ(newPassword("13800000004", code, "taken-over").value("error_id", 0), 115);
  EXPECT_TRUE(logIn("13800000004", "sample4"));
}

// A server whose codes have expired by the time they are checked.
class ExpiredCodeTest : public SampleAccountTest {
 protected:
  void SetUp() override {
    // Must come before the base SetUp, which is where the server starts.
    sampleServer.setCodeLifetime(0);
    SampleAccountTest::SetUp();
  }
};

TEST_F(ExpiredCodeTest, AnExpiredCodeIsRefusedEverywhere) {
  post("SjNoLogin", "reTelYzm", {{"tel", "13800000004"}});
  const std::string code = codeFor("13800000004");
  ASSERT_FALSE(code.empty());
  // The reset is refused with the code that was just sent.
  EXPECT_EQ(newPassword("13800000004", code, "taken-over").value("error_id", 0), 115);
  EXPECT_TRUE(logIn("13800000004", "sample4"));
  ZavoNotificationCenter::stopPostNotification();

  const Value signUp = post("SjUser", "register_step1",
                            {{"mobile", "13900003333"}, {"password", "newpass1"}, {"country_code", "0086"}});
  // The token for step two is taken from the step-one reply; if the reply has no data, it stays
  // empty.
  const std::string token = signUp.value("data", Value::object()).value("regisiter_token", "");
  const Value step2 = post("SjUser", "register_step2",
                           {{"regisiter_token", token}, {"captcha_code", codeFor("13900003333")}});
  // Step two of sign-up is refused with the expired code.
  EXPECT_EQ(step2.value("status", 1), 0) << toJSON(step2);

  const std::string session = luna();
  post("SjOther", "bindingPhoneFirst", {{"access_token", session}, {"phone", "13912340004"}});
  const Value bind = post("SjOther", "bindingPhoneTwo",
                          {{"access_token", session}, {"phone", "13912340004"}, {"yzm", codeFor("13912340004")}});
  // Binding's second step is refused with the expired code as well.
  EXPECT_EQ(bind.value("status", 1), 0) << toJSON(bind);
}

}  // namespace
