// Module SjOther, binding a phone number (normalised) to the signed-in
// account: bindingPhoneFirst ("texts" a fresh code to the number, within the
// code limits) and bindingPhoneTwo (the code; the number becomes the
// account's bound one, which isBindingMoblie then answers). The same
// bindingPhoneTwo sent again (number and code) after it was carried out is
// answered as done, its first reply having been lost; so is
// bindingPhoneFirst by the same user for the same number within the resend
// time (no new code: the one on its way stands).

#include <map>
#include <string>

#include "platform/foundation/Log.h"
#include "tools/sample-server/Router.h"
#include "tools/sample-server/SampleDoneSteps.h"
#include "tools/sample-server/SamplePhone.h"
#include "tools/sample-server/SampleRecords.h"
#include "tools/sample-server/SampleSms.h"

namespace {

// The number each user asked a code for. Guarded by the data set's lock.
std::map<std::string, std::string>& pendingBindings() {
  static std::map<std::string, std::string> numbers;
  return numbers;
}

// Bindings carried out lately, by user, with the number bound.
SampleDoneSteps& doneBindings() {
  static SampleDoneSteps steps;
  return steps;
}

ServerReply first(const Call& call, SampleData& data) {
  const SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  const std::string phone = SamplePhone::normalised(call.field("phone"));
  if (!SamplePhone::isMobile(phone)) return ServerReply::refusal("手机号码格式不对");
  for (const auto& user : data.users) {
    if (user.user_id != me->user_id && user.tel == phone) return ServerReply::refusal("该号码已绑定其他账号");
  }
  const SampleSms::Sending sending = SampleSms::send(phone, "绑定手机");
  const auto pending = pendingBindings().find(me->user_id);
  const bool repeat = sending.repeat && pending != pendingBindings().end() && pending->second == phone;
  if (!repeat && sending.refusal) return ServerReply::refusal(*sending.refusal);
  pendingBindings()[me->user_id] = phone;
  return ServerReply::envelope(SampleSms::sentData(sending), "验证码已发送");
}

ServerReply second(const Call& call, SampleData& data) {
  SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  const std::string phone = SamplePhone::normalised(call.field("phone"));
  const std::string code = call.field("yzm");
  if (const auto bound = doneBindings().repeatOf(me->user_id, code); bound && *bound == phone && me->tel == phone) {
    LOG_INFO("binding of user {} sent again: answered as done", me->user_id);
    return ServerReply::envelope(Value::object(), "绑定成功");
  }
  const auto it = pendingBindings().find(me->user_id);
  if (it == pendingBindings().end() || it->second != phone) return ServerReply::refusal("请先获取验证码");
  if (!SampleSms::check(phone, code)) return ServerReply::refusal("验证码错误");
  me->tel = phone;
  pendingBindings().erase(it);
  doneBindings().remember(me->user_id, code, phone);
  return ServerReply::envelope(Value::object(), "绑定成功");
}

[[maybe_unused]] const bool registeredSjOtherBinding = Router::registerModule([](Router& router) {
  router.add("SjOther", "bindingPhoneFirst", first);
  router.add("SjOther", "bindingPhoneTwo", second);
});

}  // namespace
