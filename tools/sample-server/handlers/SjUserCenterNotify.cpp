// Module SjUserCenter, action get_new_notify: the signed-in user's unread
// counters. Each counts real events by other users (likes, comments,
// mentions, new fans, private messages) since the user last read that list;
// new_notify is their total.

#include <string>

#include "tools/sample-server/Router.h"

namespace {

ServerReply newNotify(const Call& call, SampleData& data) {
  const SampleUser* me = data.userWithToken(call.field("access_token"));
  if (!me) return ServerReply::refusal("请先登录");
  const SampleUnread& unread = me->unread;
  const long long messages = data.unreadMessages(me->user_id);
  const long long total = unread.followed + unread.comment + unread.at + unread.digg + messages;
  return ServerReply::envelope(Value{{"new_notify", std::to_string(total)},
                                     {"new_followed", std::to_string(unread.followed)},
                                     {"new_comment", std::to_string(unread.comment)},
                                     {"new_at", std::to_string(unread.at)},
                                     {"new_digg", std::to_string(unread.digg)},
                                     {"new_message", std::to_string(messages)}});
}

[[maybe_unused]] const bool registeredSjUserCenterNotify = Router::registerModule([](Router& router) {
  router.add("SjUserCenter", "get_new_notify", newNotify);
});

}  // namespace
