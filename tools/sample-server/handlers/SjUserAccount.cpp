// Module SjUser, actions authorize (sign-in with an account's number, in any
// spelling SamplePhone accepts, or name and its password, within the limit of
// wrong passwords, SamplePasswordTries; each sign-in opens a new session with
// a fresh random token) and reDeviceTokens (the push token of a signed-in
// device). The push tokens are kept for the run only.

#include <map>
#include <string>

#include "platform/foundation/Log.h"
#include "tools/sample-server/Router.h"
#include "tools/sample-server/SamplePasswordTries.h"

namespace {

// Handlers run with the data set locked, which guards this too.
std::map<std::string, std::string>& deviceTokens() {
  static std::map<std::string, std::string> tokens;
  return tokens;
}

SampleUser* accountNamed(const std::string& account, SampleData& data) {
  if (account.empty()) return nullptr;
  if (SampleUser* user = data.userWithNumber(account)) return user;
  return data.userNamed(account);
}

ServerReply authorize(const Call& call, SampleData& data) {
  SampleUser* user = accountNamed(call.field("user"), data);
  if (!user) return ServerReply::refusal(SamplePasswordTries::kWrongPassword);
  // A held account tries no password, the right one neither.
  if (auto held = SamplePasswordTries::holdOf(user->user_id)) return *held;
  if (!data.passwordMatches(*user, call.field("password"))) return SamplePasswordTries::wrong(user->user_id);
  SamplePasswordTries::forget(user->user_id);
  if (call.field("rewrite") == "1" && !call.field("mobile_token").empty()) {
    deviceTokens()[user->user_id] = call.field("mobile_token");
  }
  return ServerReply::envelope(Value{{"access_token", data.openSession(user->user_id)},
                                     {"user_id", user->user_id},
                                     {"user_name", user->userName},
                                     {"user_avatar", user->avatar}},
                               "登录成功");
}

ServerReply reDeviceTokens(const Call& call, SampleData& data) {
  const SampleUser* me = data.userWithToken(call.field("access_token"));
  if (!me) return ServerReply::refusal("请先登录");
  if (call.field("mobile_token").empty()) return ServerReply::refusal("缺少设备标识");
  deviceTokens()[me->user_id] = call.field("mobile_token");
  return ServerReply::envelope(Value::object(), "ok");
}

[[maybe_unused]] const bool registeredSjUserAccount = Router::registerModule([](Router& router) {
  router.add("SjUser", "authorize", authorize);
  router.add("SjUser", "reDeviceTokens", reDeviceTokens);
});

}  // namespace
