// Module SjNoLogin, the password reset: reTelYzm ("texts" the fixed sample
// code to a registered number and, as the product server does, returns it as
// data.random) and updatePwd (a new password for the number asked last; the
// code is checked here, and a wrong or stale one is error_id 115).

#include <optional>
#include <string>

#include "tools/sample-server/Router.h"
#include "tools/sample-server/SampleSms.h"

namespace {

constexpr int kCodeRefused = 115;

// The number whose reset was asked for last. Guarded by the data set's lock.
std::optional<std::string>& pendingReset() {
  static std::optional<std::string> number;
  return number;
}

ServerReply resetCode(const Call& call, SampleData& data) {
  const std::string tel = call.field("tel");
  bool known = false;
  for (const auto& user : data.users) known = known || (!tel.empty() && user.mobile == tel);
  if (!known) return ServerReply::refusal("该手机号未注册");
  pendingReset() = tel;
  SampleSms::send(tel, "找回密码");
  return ServerReply::envelope(Value{{"random", std::stoll(SampleSms::kCode)}}, "验证码已发送");
}

ServerReply newPassword(const Call& call, SampleData& data) {
  if (!pendingReset() || call.field("code") != SampleSms::kCode) {
    return SampleSms::refusalWithId("验证码错误或已过期", kCodeRefused);
  }
  const std::string password = call.field("pwd");
  if (password != call.field("rePwd")) return ServerReply::refusal("两次密码不一致");
  if (password.size() < 6) return ServerReply::refusal("密码不足六位");
  for (auto& user : data.users) {
    if (user.mobile != *pendingReset()) continue;
    user.password = password;
    pendingReset().reset();
    return ServerReply::envelope(Value::object(), "修改成功");
  }
  return ServerReply::refusal("该手机号未注册");
}

[[maybe_unused]] const bool registered = Router::registerModule([](Router& router) {
  router.add("SjNoLogin", "reTelYzm", resetCode);
  router.add("SjNoLogin", "updatePwd", newPassword);
});

}  // namespace
