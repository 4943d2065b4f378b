// Module SjActivity, action actInfo: one activity as the signed-in user sees
// it, with its organiser and participants (all passed).

#include <algorithm>
#include <string>

#include "platform/foundation/NSDateFormatter.h"
#include "tools/sample-server/Router.h"

namespace {

std::string dateText(std::int64_t seconds) {
  const auto formatter = NSDateFormatter::init();
  formatter->setTimeZone("Asia/Shanghai");
  formatter->setDateFormat("yyyy-MM-dd");
  return formatter->stringFromDate(static_cast<double>(seconds));
}

Value userInfo(const SampleUser& user) {
  return {{"user_id", user.user_id}, {"user_name", user.userName}, {"user_avatar", user.avatar}, {"descr", user.descr}};
}

ServerReply actInfo(const Call& call, SampleData& data) {
  const SampleUser* me = data.userWithToken(call.field("access_token"));
  if (!me) return ServerReply::refusal("请先登录");
  const SampleActivity* activity = data.activity(call.field("actId"));
  if (!activity) return ServerReply::refusal("活动不存在");

  Value participants = Value::array();
  for (const auto& userId : activity->participants) {
    if (const SampleUser* user = data.user(userId)) {
      participants.push_back({{"userStatus", 1}, {"userInfo", userInfo(*user)}});
    }
  }
  const auto works = std::count_if(data.works.begin(), data.works.end(), [&](const SampleWork& work) {
    return work.activity_id == activity->activity_id;
  });
  const bool joined = activity->participants.count(me->user_id) > 0;
  Value reply = {
      {"activity_id", activity->activity_id},
      {"user_id", activity->uid},
      {"title", activity->title},
      {"content", activity->detailContent},
      {"details", activity->address},
      {"poster", activity->poster},
      {"F_start_time", dateText(activity->start_time)},
      {"F_end_time", dateText(activity->end_time)},
      {"F_b_start_time", dateText(activity->sign_start_time)},
      {"F_b_end_time", dateText(activity->sign_end_time)},
      {"add_user_num", std::to_string(activity->participants.size())},
      {"zp_num", std::to_string(works)},
      {"loginAndActRelation", joined ? 1 : -2},
      // 1 while sign-up is open, 0 once it has closed; status 1 once the activity is over.
      {"time_status", data.now < activity->sign_end_time ? 1 : 0},
      {"status", data.now >= activity->end_time ? 1 : 0},
      {"is_check", 1},
      {"add_user_list", participants},
  };
  if (const SampleUser* organiser = data.user(activity->uid)) reply["userInfo"] = userInfo(*organiser);
  return ServerReply::envelope(reply);
}

[[maybe_unused]] const bool registered = Router::registerModule([](Router& router) {
  router.add("SjActivity", "actInfo", actInfo);
});

}  // namespace
