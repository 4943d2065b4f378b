// Module SjActivity, action actInfo: one activity as the signed-in user sees
// it, with its organiser and participants.

#include "tools/sample-server/Router.h"
#include "tools/sample-server/SampleRecords.h"

namespace {

ServerReply actInfo(const Call& call, SampleData& data) {
  const SampleUser* me = data.userWithToken(call.field("access_token"));
  if (!me) return ServerReply::refusal("请先登录");
  const SampleActivity* activity = data.activity(call.field("actId"));
  if (!activity) return ServerReply::refusal("活动不存在");
  return ServerReply::envelope(SampleRecords::activity(*activity, me, data));
}

[[maybe_unused]] const bool registeredSjActivityInfo =
    Router::registerModule([](Router& router) { router.add("SjActivity", "actInfo", actInfo); });

}  // namespace
