// Module SjNoLogin, the password reset: reTelYzm ("texts" a fresh code to a
// registered number, within the code limits; the code is never in the reply)
// and updatePwd (a new password of six characters or more,
// SampleSecrets::isLongEnough, for the number `tel`, with that number's
// current code; a wrong, used-up or expired code is error_id 115 and changes
// nothing). A reset ends every session of the account; the same reset sent
// again (number, code and password) after it was carried out is answered as
// done, its first reply having been lost, and so is reTelYzm for the same
// number within the resend time (no new code: the one on its way stands).
// Numbers are normalised
// (SamplePhone) before they are looked up.

#include <string>

#include "platform/foundation/Log.h"
#include "tools/sample-server/Router.h"
#include "tools/sample-server/SampleDoneSteps.h"
#include "tools/sample-server/SampleSecrets.h"
#include "tools/sample-server/SampleSms.h"

namespace {

constexpr int kCodeRefused = 115;

// Resets carried out lately, by number.
SampleDoneSteps& doneResets() {
  static SampleDoneSteps steps;
  return steps;
}

ServerReply resetCode(const Call& call, SampleData& data) {
  const SampleUser* user = data.userWithNumber(call.field("tel"));
  if (!user) return ServerReply::refusal("该手机号未注册");
  const SampleSms::Sending sending = SampleSms::send(user->mobile, "找回密码");
  if (!sending.repeat && sending.refusal) return ServerReply::refusal(*sending.refusal);
  return ServerReply::envelope(SampleSms::sentData(sending), "验证码已发送");
}

ServerReply newPassword(const Call& call, SampleData& data) {
  SampleUser* user = data.userWithNumber(call.field("tel"));
  if (!user) return ServerReply::refusalWithId("验证码错误或已过期", kCodeRefused);
  const std::string password = call.field("pwd");
  if (password != call.field("rePwd")) return ServerReply::refusal("两次密码不一致");
  if (!SampleSecrets::isLongEnough(password)) return ServerReply::refusal(SampleSecrets::kShortPassword);
  const std::string code = call.field("code");
  // A repeat changes nothing: sessions opened since with the new password go on.
  if (doneResets().repeatOf(user->mobile, code) && data.passwordMatches(*user, password)) {
    LOG_INFO("password reset of user {} sent again: answered as done", user->user_id);
    return ServerReply::envelope(Value::object(), "修改成功");
  }
  if (!SampleSms::check(user->mobile, code)) return ServerReply::refusalWithId("验证码错误或已过期", kCodeRefused);
  data.setPassword(*user, password);
  doneResets().remember(user->mobile, code);
  return ServerReply::envelope(Value::object(), "修改成功");
}

[[maybe_unused]] const bool registeredSjNoLoginPassword = Router::registerModule([](Router& router) {
  router.add("SjNoLogin", "reTelYzm", resetCode);
  router.add("SjNoLogin", "updatePwd", newPassword);
});

}  // namespace
