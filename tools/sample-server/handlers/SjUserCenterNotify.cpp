// Module SjUserCenter, action get_new_notify: the signed-in user's unread
// counters. They start from the data set (comments and likes by others on
// the user's works, fans) and move on with every poll in a six-poll cycle,
// so a client polling every ten seconds sees them change.

#include <algorithm>
#include <map>
#include <string>

#include "tools/sample-server/Router.h"

namespace {

constexpr long long kCycle = 6;

// Handlers run with the data set locked, which guards this too.
std::map<std::string, long long>& pollCounts() {
  static std::map<std::string, long long> polls;
  return polls;
}

ServerReply newNotify(const Call& call, SampleData& data) {
  const SampleUser* me = data.userWithToken(call.field("access_token"));
  if (!me) return ServerReply::refusal("请先登录");
  const long long step = pollCounts()[me->user_id]++ % kCycle;

  long long comments = 0;
  long long likes = 0;
  for (const auto& work : data.works) {
    if (work.uid != me->user_id) continue;
    comments += std::count_if(work.comments.begin(), work.comments.end(),
                              [&](const SampleComment& c) { return c.uid != me->user_id; });
    likes += static_cast<long long>(work.likes.size() - work.likes.count(me->user_id));
  }
  const long long fans = std::count_if(data.users.begin(), data.users.end(),
                                       [&](const SampleUser& u) { return u.following.count(me->user_id) > 0; });

  const long long followed = std::min(fans, 1 + step / 2);
  const long long comment = comments + step;
  const long long at = 1;
  const long long digg = likes + step / 3;
  const long long message = step % 2;
  return ServerReply::envelope(Value{{"new_notify", std::to_string(followed + comment + at + digg)},
                                     {"new_followed", std::to_string(followed)},
                                     {"new_comment", std::to_string(comment)},
                                     {"new_at", std::to_string(at)},
                                     {"new_digg", std::to_string(digg)},
                                     {"new_message", std::to_string(message)}});
}

[[maybe_unused]] const bool registered = Router::registerModule([](Router& router) {
  router.add("SjUserCenter", "get_new_notify", newNotify);
});

}  // namespace
