// Module SjOther, deleting one of the signed-in user's private conversations
// (by listId) for that user only: it leaves their list with its messages,
// while the other keeps it and every message (SampleData::deleteConversation).
// Deleting it again is done already.

#include "tools/sample-server/Router.h"
#include "tools/sample-server/SampleRecords.h"

namespace {

ServerReply remove(const Call& call, SampleData& data) {
  const SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  if (!data.deleteConversation(call.field("listId"), me->user_id)) return ServerReply::refusal("会话不存在");
  return ServerReply::envelope(Value::object(), "删除成功");
}

[[maybe_unused]] const bool registeredSjOtherConversations =
    Router::registerModule([](Router& router) { router.add("SjOther", "delMsgList", remove); });

}  // namespace
