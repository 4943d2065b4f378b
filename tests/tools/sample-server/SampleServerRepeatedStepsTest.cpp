// The built sample server answers an exact repeat of a one-time step it has
// just carried out as done: a person whose reply was lost (the server's
// --fail ...=once+drop) taps again and goes on. Anything else that is not
// that step (another code, token, number, password or user) and a repeat
// after the code's lifetime are refused as before. A code request repeated
// within the resend time is answered as sent with the code already on its
// way, which then completes the step. Time is the server's manual clock.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/foundation/Value.h"
#include "tests/app/base/server/SampleServerProcess.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace SampleServerRepeatedSteps {

namespace {

// How long a code stays good by default: a repeat is answered that long.
constexpr double kCodeLifetime = 600;

constexpr auto status = SampleServerProcess::statusOf;
// Returns the reply's error_info text, or "(no reply)" when the reply is not an object (a dropped
// reply comes back null), so an expected refusal cannot match an empty string by accident.
std::string refusal(const Value& reply) { return reply.is_object() ? reply.value("error_info", "") : "(no reply)"; }
constexpr auto dataOf = SampleServerProcess::dataOf;

class SampleServerRepeatedStepsTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string problem;
    // With the manual clock, time moves only through advanceClock, so the 20, 60 and 600 second
    // steps below are exact and no real waiting decides a result.
    ASSERT_TRUE(server.start(&problem, {"--manual-clock"})) << problem;
  }

  // The step's call with its reply dropped: carried out, unanswered.
  void loseTheReplyOf(const std::string& act, const std::function<Value()>& step) {
    // Per the server's once+drop mode, the next call of this act is carried out but its reply is
    // dropped.
    ASSERT_TRUE(server.fail(act, "once+drop"));
    const Value lost = step();
    // A null reply proves the drop happened, so every later call of the step is a true repeat of
    // one already done.
    ASSERT_TRUE(lost.is_null()) << act << ": " << toJSON(lost);
  }

  SampleServerProcess server;
};

TEST_F(SampleServerRepeatedStepsTest, ASignUpSentAgainAfterItsReplyWasLostSignsTheNewUserIn) {
  const Value step1 = server.post("SjUser", "register_step1", {{"mobile", "13900007777"}, {"password", "newpass1"}});
  ASSERT_EQ(status(step1), 1) << toJSON(step1);
  const std::string token = dataOf(step1).value("regisiter_token", "");
  // value_or("") yields an empty code when nothing was texted to the number.
  const std::string code = server.smsCode("13900007777").value_or("");
  const auto step2 = [&](const std::string& withToken, const std::string& withCode) {
    return server.post("SjUser", "register_step2", {{"regisiter_token", withToken}, {"captcha_code", withCode}});
  };
  loseTheReplyOf("register_step2", [&] { return step2(token, code); });

  // Signing in with the new number and password shows the account exists although its reply was
  // lost.
  const std::string newUser = server.whoIs(server.tokenOf("13900007777", "newpass1"));
  ASSERT_FALSE(newUser.empty()) << "the sign-up was carried out";
  // Two repeats: a repeat is answered every time within the lifetime, not just once, and each
  // carries the same user and a working access token.
  for (int time = 0; time < 2; ++time) {
    const Value again = step2(token, code);
    ASSERT_EQ(status(again), 1) << toJSON(again);
    EXPECT_EQ(dataOf(again).value("user_id", ""), newUser);
    EXPECT_EQ(server.whoIs(dataOf(again).value("access_token", "")), newUser) << "signed in, as the first reply would have";
  }

  // Each row differs from the step just done in one field; the alternative code is 000001 when the
  // real one is 000000, so it always differs.
  const struct {
    const char* what;
    std::string token;
    std::string code;
  } others[] = {
      {"another code", token, code == "000000" ? "000001" : "000000"},
      {"no code", token, ""},
      {"another token", "0123456789abcdef0123456789abcdef", code},
  };
  for (const auto& other : others) EXPECT_EQ(refusal(step2(other.token, other.code)), "注册已过期，请重新注册") << other.what;
  // A fresh first step for the same number is refused, so the lost reply and its repeats made one
  // account only.
  EXPECT_EQ(refusal(server.post("SjUser", "register_step1", {{"mobile", "13900007777"}, {"password", "newpass1"}})),
            "该手机号已注册")
      << "one account for the number";

  // Moving 600 seconds ahead puts the repeat past the code's lifetime, so it is refused like any
  // stale step.
  ASSERT_TRUE(server.advanceClock(kCodeLifetime));
  EXPECT_EQ(refusal(step2(token, code)), "注册已过期，请重新注册") << "no longer just done";
}

TEST_F(SampleServerRepeatedStepsTest, AResetSentAgainAfterItsReplyWasLostIsDoneAndChangesNothingMore) {
  const std::string number = "13800000004";
  ASSERT_EQ(status(server.post("SjNoLogin", "reTelYzm", {{"tel", number}})), 1);
  const std::string code = server.smsCode(number).value_or("");
  const auto reset = [&](const std::string& withNumber, const std::string& withCode, const std::string& password) {
    return server.post("SjNoLogin", "updatePwd",
                       {{"tel", withNumber}, {"code", withCode}, {"pwd", password}, {"rePwd", password}});
  };
  loseTheReplyOf("updatePwd", [&] { return reset(number, code, "fresh-pass-4"); });
  const std::string since = server.tokenOf(number, "fresh-pass-4");
  ASSERT_EQ(server.whoIs(since), "4") << "the reset was carried out";

  // The number in another spelling ("+86", spaces) still counts as the exact repeat.
  const Value again = reset("+86 138 0000 0004", code, "fresh-pass-4");
  EXPECT_EQ(status(again), 1) << toJSON(again);
  // The session opened with the new password after the reset stays valid, so the repeat does not
  // run the reset a second time.
  EXPECT_EQ(server.whoIs(since), "4") << "a repeat ends no session opened since";

  const struct {
    const char* what;
    std::string code;
    std::string password;
  } others[] = {
      {"another password", code, "taken-over"},
      {"another code", code == "000000" ? "000001" : "000000", "fresh-pass-4"},
  };
  for (const auto& other : others) {
    // error_id defaults to 0 when absent, so a missing refusal fails the check instead of
    // matching.
    EXPECT_EQ(reset(number, other.code, other.password).value("error_id", 0), 115) << other.what;
  }
  // tokenOf gives an empty token when the sign-in fails, so "taken-over" never became the
  // password.
  EXPECT_EQ(server.tokenOf(number, "taken-over"), "");
  EXPECT_EQ(server.whoIs(server.tokenOf(number, "fresh-pass-4")), "4");

  ASSERT_TRUE(server.advanceClock(kCodeLifetime));
  EXPECT_EQ(reset(number, code, "fresh-pass-4").value("error_id", 0), 115) << "no longer just done";
}

TEST_F(SampleServerRepeatedStepsTest, ABindingSentAgainAfterItsReplyWasLostIsDone) {
  const std::string luna = server.tokenOf("13800000004", "sample4");
  // The second user serves as "another user" for the binding: the same number and code from her
  // must be refused.
  const std::string shanfeng = server.tokenOf("13800000006", "sample6");
  ASSERT_EQ(status(server.postAs(luna, "SjOther", "bindingPhoneFirst", {{"phone", "13912340005"}})), 1);
  const std::string code = server.smsCode("13912340005").value_or("");
  const auto bind = [&](const std::string& token, const std::string& phone, const std::string& withCode) {
    return server.postAs(token, "SjOther", "bindingPhoneTwo", {{"phone", phone}, {"yzm", withCode}});
  };
  loseTheReplyOf("bindingPhoneTwo", [&] { return bind(luna, "13912340005", code); });
  const auto boundNumber = [&](const std::string& token) {
    // Reads the bound number, or "" when none is bound.
    return dataOf(server.postAs(token, "SjOther", "isBindingMoblie", Value::object())).value("tel", "");
  };
  ASSERT_EQ(boundNumber(luna), "13912340005") << "the binding was carried out";

  const Value again = bind(luna, "+86 139 1234 0005", code);
  EXPECT_EQ(status(again), 1) << toJSON(again);
  EXPECT_EQ(boundNumber(luna), "13912340005");

  const struct {
    const char* what;
    std::string token;
    std::string phone;
    std::string code;
  } others[] = {
      {"another user", shanfeng, "13912340005", code},
      {"another number", luna, "13912340006", code},
      {"another code", luna, "13912340005", code == "000000" ? "000001" : "000000"},
  };
  for (const auto& other : others) {
    EXPECT_EQ(refusal(bind(other.token, other.phone, other.code)), "请先获取验证码") << other.what;
  }
  // The refused binding left the second user without a number.
  EXPECT_EQ(boundNumber(shanfeng), "");

  ASSERT_TRUE(server.advanceClock(kCodeLifetime));
  EXPECT_EQ(refusal(bind(luna, "13912340005", code)), "请先获取验证码") << "no longer just done";
}

TEST_F(SampleServerRepeatedStepsTest, ACodeRequestSentAgainAfterItsReplyWasLostGoesOnWithTheCodeOnItsWay) {
  // User 5 binds: the reset below ends user 4's sessions.
  const std::string zhou = server.tokenOf("13800000005", "sample5");
  const std::string shanfeng = server.tokenOf("13800000006", "sample6");
  // The three flows run in order on one server and one clock; each loses its first code request,
  // then repeats it 20 seconds later.
  const struct {
    const char* name;
    const char* act;
    std::string number;
    std::string masked;
    // The request, as the person taps it each time.
    std::function<Value()> ask;
    // A request within the minute that is not this step's repeat.
    std::function<Value()> other;
    // The step's next call with the code typed, after `again` was answered.
    std::function<Value(const Value& again, const std::string& code)> complete;
  } flows[] = {
      {"sign-up", "register_step1", "13900005151", "139****5151",
       [&] { return server.post("SjUser", "register_step1", {{"mobile", "13900005151"}, {"password", "newpass1"}}); },
       [&] {
         // The same number spelled with spaces but with another password is not a repeat of the
         // first request, so it meets the resend wait.
         return server.post("SjUser", "register_step1", {{"mobile", "139 0000 5151"}, {"password", "otherpass"}});
       },
       [&](const Value& again, const std::string& code) {
         // Sent again from the code step, still within the minute: done too.
         const std::string token = dataOf(again).value("regisiter_token", "");
         // Asking for the code again from the code step, still within the minute, is also answered
         // as sent; 40 is the 60-second wait minus the 20 seconds that passed.
         const Value resent = server.post("SjUser", "register_resend_captcha", {{"regisiter_token", token}});
         EXPECT_EQ(status(resent), 1) << toJSON(resent);
         EXPECT_EQ(dataOf(resent).value("resend_seconds", 0LL), 40);
         return server.post("SjUser", "register_step2", {{"regisiter_token", token}, {"captcha_code", code}});
       }},
      {"password reset", "reTelYzm", "13800000004", "138****0004",
       [&] { return server.post("SjNoLogin", "reTelYzm", {{"tel", "13800000004"}, {"country_code", "0086"}}); },
       [&] { return server.postAs(shanfeng, "SjOther", "bindingPhoneFirst", {{"phone", "13800000004"}}); },
       [&](const Value&, const std::string& code) {
         const Value form = {
             {"tel", "13800000004"}, {"code", code}, {"pwd", "fresh-pass-4"}, {"rePwd", "fresh-pass-4"}};
         return server.post("SjNoLogin", "updatePwd", form);
       }},
      {"binding", "bindingPhoneFirst", "13912340005", "139****0005",
       [&] { return server.postAs(zhou, "SjOther", "bindingPhoneFirst", {{"phone", "13912340005"}}); },
       [&] { return server.postAs(shanfeng, "SjOther", "bindingPhoneFirst", {{"phone", "13912340005"}}); },
       [&](const Value&, const std::string& code) {
         return server.postAs(zhou, "SjOther", "bindingPhoneTwo", {{"phone", "13912340005"}, {"yzm", code}});
       }},
  };
  // SCOPED_TRACE labels each failure with the flow's name.
  for (const auto& flow : flows) {
    SCOPED_TRACE(flow.name);
    loseTheReplyOf(flow.act, flow.ask);
    const std::string code = server.smsCode(flow.number).value_or("");
    // Six characters shows the lost request still texted a code.
    ASSERT_EQ(code.size(), 6u) << "the code went";
    // codesTexted counts codes sent to the masked number; one here means the dropped request
    // texted exactly once.
    ASSERT_EQ(server.codesTexted(flow.masked), 1u);

    // 20 seconds in, still inside the 60-second resend wait, so a new request would normally be
    // refused.
    ASSERT_TRUE(server.advanceClock(20));
    const Value again = flow.ask();
    ASSERT_EQ(status(again), 1) << toJSON(again);
    // resend_seconds is counted from when the lost request sent its code: 60 - 20 = 40.
    EXPECT_EQ(dataOf(again).value("resend_seconds", 0LL), 40) << "counted from the code sent";
    EXPECT_EQ(refusal(flow.other()), "验证码已发送，请40秒后再试") << "anything else is refused as before";
    // The repeat neither makes a new code nor texts one, so the code already sent stays the one to
    // type.
    EXPECT_EQ(server.smsCode(flow.number).value_or(""), code);
    EXPECT_EQ(server.codesTexted(flow.masked), 1u) << "no second code";

    // The code sent by the lost request completes the step, as if its reply had arrived.
    const Value done = flow.complete(again, code);
    EXPECT_EQ(status(done), 1) << "the code on its way completes the step: " << toJSON(done);
  }
  EXPECT_EQ(server.whoIs(server.tokenOf("13900005151", "newpass1")).empty(), false) << "signed up";
  // The spaced "other" sign-up with "otherpass" was refused, so that password opens nothing.
  EXPECT_EQ(server.tokenOf("13900005151", "otherpass"), "");
  EXPECT_EQ(server.whoIs(server.tokenOf("13800000004", "fresh-pass-4")), "4") << "reset";

  // After the minute a new code goes, as before.
  ASSERT_TRUE(server.advanceClock(60));
  // The reset flow's code went out 100 seconds before on the shared clock (20 + 20 + 60), well
  // past the wait, so this is a new request.
  const Value later = server.post("SjNoLogin", "reTelYzm", {{"tel", "13800000004"}});
  ASSERT_EQ(status(later), 1) << toJSON(later);
  // A fresh code starts a full 60-second wait.
  EXPECT_EQ(dataOf(later).value("resend_seconds", 0LL), 60);
  // The second text to this number: the lost request's code and this new one.
  EXPECT_EQ(server.codesTexted("138****0004"), 2u);
}

}  // namespace

}  // namespace SampleServerRepeatedSteps
