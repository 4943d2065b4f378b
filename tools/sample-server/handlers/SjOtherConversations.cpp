// Module SjOther, deleting one of the signed-in user's private conversations
// (by listId) with its messages.

#include <algorithm>

#include "tools/sample-server/Router.h"
#include "tools/sample-server/SampleRecords.h"

namespace {

ServerReply remove(const Call& call, SampleData& data) {
  const SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  const std::string listId = call.field("listId");
  const auto found = std::find_if(data.conversations.begin(), data.conversations.end(),
                                  [&](const SampleConversation& c) { return c.list_id == listId; });
  if (found == data.conversations.end() || !found->has(me->user_id)) return ServerReply::refusal("会话不存在");
  data.conversations.erase(found);
  return ServerReply::envelope(Value::object(), "删除成功");
}

[[maybe_unused]] const bool registeredSjOtherConversations =
    Router::registerModule([](Router& router) { router.add("SjOther", "delMsgList", remove); });

}  // namespace
