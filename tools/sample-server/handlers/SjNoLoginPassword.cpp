// Module SjNoLogin, the password reset: reTelYzm ("texts" a fresh code to a
// registered number, within the code limits; the code is never in the reply)
// and updatePwd (a new password for the number `tel`, with that number's
// current code; a wrong, used-up or expired code is error_id 115 and changes
// nothing). A reset ends every session of the account. Numbers are
// normalised (SamplePhone) before they are looked up.

#include <string>

#include "tools/sample-server/Router.h"
#include "tools/sample-server/SampleSms.h"

namespace {

constexpr int kCodeRefused = 115;

ServerReply resetCode(const Call& call, SampleData& data) {
  const SampleUser* user = data.userWithNumber(call.field("tel"));
  if (!user) return ServerReply::refusal("该手机号未注册");
  if (const auto refused = SampleSms::send(user->mobile, "找回密码")) return ServerReply::refusal(*refused);
  return ServerReply::envelope(Value::object(), "验证码已发送");
}

ServerReply newPassword(const Call& call, SampleData& data) {
  SampleUser* user = data.userWithNumber(call.field("tel"));
  if (!user) return SampleSms::refusalWithId("验证码错误或已过期", kCodeRefused);
  const std::string password = call.field("pwd");
  if (password != call.field("rePwd")) return ServerReply::refusal("两次密码不一致");
  if (password.size() < 6) return ServerReply::refusal("密码不足六位");
  if (!SampleSms::check(user->mobile, call.field("code"))) {
    return SampleSms::refusalWithId("验证码错误或已过期", kCodeRefused);
  }
  data.setPassword(*user, password);
  return ServerReply::envelope(Value::object(), "修改成功");
}

[[maybe_unused]] const bool registeredSjNoLoginPassword = Router::registerModule([](Router& router) {
  router.add("SjNoLogin", "reTelYzm", resetCode);
  router.add("SjNoLogin", "updatePwd", newPassword);
});

}  // namespace
