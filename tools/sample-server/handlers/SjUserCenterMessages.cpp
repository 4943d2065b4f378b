// Module SjUserCenter, private messages: a conversation's messages (newest
// first, page 1 the newest; reading marks them read) and sending into a new
// or an existing conversation. Each reads the messages the signed-in user
// sees: none of those they deleted with the conversation (a conversation
// they deleted and nobody wrote into since reads empty). Sending into it, by
// its list id or to the other user, goes on in the same conversation.

#include "tools/sample-server/Router.h"
#include "tools/sample-server/SampleRecords.h"

namespace {

Value messageInfo(const std::string& listId, const SampleUser* other) {
  Value info = {{"list_id", listId}};
  if (other != nullptr) {
    info["to_user_id"] = other->user_id;
    info["to_user_name"] = other->userName;
    info["to_user_avatar"] = other->avatar;
  }
  return info;
}

ServerReply conversationDetail(const Call& call, SampleData& data) {
  const SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  const std::string listId = call.field("list_id");
  if (listId == "-1") {
    // A chat not started yet.
    return ServerReply::envelope({{"message_info", messageInfo(listId, data.user(call.field("to_user_id")))},
                                  {"message_detail_list", Value::array()},
                                  {"total_page", 0},
                                  {"total_count", 0}});
  }
  SampleConversation* conversation = data.conversation(listId);
  if (!conversation || !conversation->has(me->user_id)) return ServerReply::refusal("会话不存在");
  const auto messages = conversation->messagesOf(me->user_id);
  const auto page = SampleRecords::paging(call, messages.size(), 20);
  Value list = Value::array();
  // The chat turns each page round to show it oldest first.
  for (std::size_t i = page.begin; i < page.end; ++i) {
    const SampleMessage& message = messages[messages.size() - 1 - i];
    list.push_back({{"message_id", message.message_id},
                    {"is_new", message.unread && message.from != me->user_id ? 1 : 0},
                    {"content", message.content},
                    {"send_format_time", SampleRecords::timeText(message.send_time)},
                    {"send_time", std::to_string(message.send_time)},
                    {"is_me_send", message.from == me->user_id ? 1 : 0}});
  }
  for (auto& message : conversation->messages) {
    if (message.from != me->user_id) message.unread = false;
  }
  return ServerReply::envelope({{"message_info", messageInfo(listId, data.user(conversation->other(me->user_id)))},
                                {"message_detail_list", list},
                                {"total_page", page.totalPages},
                                {"total_count", page.total}});
}

ServerReply send(const Call& call, SampleData& data, const SampleUser& me, const std::string& toUserId) {
  // SampleLimits has refused a blank message and one that does not show whole.
  const SampleConversation* conversation = data.sendMessage(me.user_id, toUserId, call.field("content"));
  if (!conversation) return ServerReply::refusal("收信人不存在");
  return ServerReply::envelope({{"list_id", conversation->list_id}}, "发送成功");
}

ServerReply create(const Call& call, SampleData& data) {
  const SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  return send(call, data, *me, call.field("to_user_id"));
}

ServerReply sendInto(const Call& call, SampleData& data) {
  const SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  const SampleConversation* conversation = data.conversation(call.field("list_id"));
  if (!conversation || !conversation->has(me->user_id)) return ServerReply::refusal("会话不存在");
  return send(call, data, *me, conversation->other(me->user_id));
}

[[maybe_unused]] const bool registeredSjUserCenterMessages = Router::registerModule([](Router& router) {
  router.add("SjUserCenter", "message_detail", conversationDetail);
  router.add("SjUserCenter", "message_create", create);
  router.add("SjUserCenter", "message_send", sendInto);
});

}  // namespace
