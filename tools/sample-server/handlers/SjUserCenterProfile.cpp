// Module SjUserCenter, action user_profile: a user's profile as the signed-in
// user sees it, found by user_id, else by user_name, else the signed-in user.

#include <algorithm>
#include <string>

#include "tools/sample-server/Router.h"

namespace {

std::string count(std::size_t n) { return std::to_string(n); }

Value userData(const SampleUser& user, const SampleData& data) {
  const auto fans = std::count_if(data.users.begin(), data.users.end(),
                                  [&](const SampleUser& other) { return other.following.count(user.user_id) > 0; });
  const auto works = std::count_if(data.works.begin(), data.works.end(),
                                   [&](const SampleWork& work) { return work.uid == user.user_id; });
  const auto activities = std::count_if(data.activities.begin(), data.activities.end(), [&](const SampleActivity& a) {
    return a.uid == user.user_id || a.participants.count(user.user_id) > 0;
  });
  return {{"following_count", count(user.following.size())},
          {"followed_count", count(static_cast<std::size_t>(fans))},
          {"photo_count", count(static_cast<std::size_t>(works))},
          {"activity_count", count(static_cast<std::size_t>(activities))}};
}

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
  return ServerReply::envelope(Value{{"user_id", user->user_id},
                                     {"user_name", user->userName},
                                     {"descr", user->descr},
                                     {"user_avatar", user->avatar},
                                     {"is_followed", me->following.count(user->user_id) > 0 ? "1" : "0"},
                                     {"is_follow", user->following.count(me->user_id) > 0 ? "1" : "0"},
                                     {"user_data", userData(*user, data)}});
}

[[maybe_unused]] const bool registered = Router::registerModule([](Router& router) {
  router.add("SjUserCenter", "user_profile", profile);
});

}  // namespace
