// Module SjUserCenter, action user_profile: a user's profile as the signed-in
// user sees it, found by user_id, else by user_name, else the signed-in user.

#include "tools/sample-server/Router.h"
#include "tools/sample-server/SampleRecords.h"

namespace {

ServerReply profile(const Call& call, SampleData& data) {
  const SampleUser* me = data.userWithToken(call.field("access_token"));
  if (!me) return ServerReply::refusal("请先登录");
  const SampleUser* user = me;
  if (!call.field("user_id").empty()) {
    user = data.user(call.field("user_id"));
  } else if (!call.field("user_name").empty()) {
    user = data.userNamed(call.field("user_name"));
  }
  if (!user) return ServerReply::refusal("用户不存在");
  return ServerReply::envelope(SampleRecords::userInfo(*user, me, data));
}

[[maybe_unused]] const bool registeredSjUserCenterProfile =
    Router::registerModule([](Router& router) { router.add("SjUserCenter", "user_profile", profile); });

}  // namespace
