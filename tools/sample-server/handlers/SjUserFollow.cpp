// Module SjUser, following and unfollowing the users of user_id_list; the
// token travels as `token` here.

#include "tools/sample-server/Router.h"
#include "tools/sample-server/SampleRecords.h"

namespace {

// Every id is checked before any follow changes, so one bad id in the list refuses the whole call
// and leaves every follow as it was.
ServerReply follow(const Call& call, SampleData& data, bool following) {
  const SampleUser* me = SampleRecords::signedIn(call, data, "token");
  if (!me) return ServerReply::refusal("请先登录");
  std::vector<std::string> ids;
  const std::string list = call.field("user_id_list");
  std::size_t start = 0;
  while (start < list.size()) {
    // find gives npos when no comma is left, and min clamps that to the end of the list. For
    // "3,,5,", the empty pieces are skipped and ids becomes "3" then "5".
    const std::size_t comma = std::min(list.find(',', start), list.size());
    if (comma > start) ids.push_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  if (ids.empty()) return ServerReply::refusal("请选择要关注的人");
  for (const auto& id : ids) {
    // The user's own id anywhere in the list refuses the call, even when the other ids are fine.
    if (id == me->user_id) return ServerReply::refusal("不能关注自己");
    if (!data.user(id)) return ServerReply::refusal("用户不存在");
  }
  const std::string myId = me->user_id;
  // A repeated id is passed to setFollow once for each time it appears.
  for (const auto& id : ids) data.setFollow(myId, id, following);
  return ServerReply::envelope(Value::object(), following ? "关注成功" : "已取消关注");
}

[[maybe_unused]] const bool registeredSjUserFollow = Router::registerModule([](Router& router) {
  router.add("SjUser", "add_interest", [](const Call& call, SampleData& data) { return follow(call, data, true); });
  router.add("SjUser", "un_interest", [](const Call& call, SampleData& data) { return follow(call, data, false); });
});

}  // namespace
