// Module SjUserCenter, the signed-in user's private conversations: the latest
// message first, each with the other user, the last message, its time and the
// count of messages the user has not read yet. A conversation the user
// deleted is listed again once a message comes after the deletion, and
// reads from that message on.

#include <algorithm>

#include "tools/sample-server/Router.h"
#include "tools/sample-server/SampleRecords.h"

namespace {

// Without a limit the server's own page size applies.
constexpr std::size_t kPageSize = 20;

// The avatar as a complete address: the list hands it to the image loader as it is.
std::string avatarAddress(const SampleUser& user, const SampleData& data) {
  return user.avatar.empty() ? std::string() : data.imageHost + user.avatar + "!168x168.webp";
}

Value conversationEntry(const SampleConversation& conversation, const SampleUser& me, const SampleData& data) {
  const auto seen = conversation.messagesOf(me.user_id);
  const SampleMessage& last = seen.back();
  const SampleUser* other = data.user(conversation.other(me.user_id));
  const auto unread =
      std::count_if(seen.begin(), seen.end(), [&](const SampleMessage& m) { return m.unread && m.from != me.user_id; });
  Value toUser = Value::object();
  if (other != nullptr) {
    toUser = {{"to_user_id", other->user_id},
              {"to_user_name", other->userName},
              {"to_user_avatar", avatarAddress(*other, data)}};
  }
  return {{"list_id", conversation.list_id},
          {"to_user", toUser},
          {"last_message", {{"message_id", last.message_id}, {"content", last.content}}},
          {"date",
           {{"create_format_time", SampleRecords::timeText(last.send_time)},
            {"send_time", std::to_string(last.send_time)}}},
          {"new_message_count", std::to_string(unread)}};
}

ServerReply list(const Call& call, SampleData& data) {
  const SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  std::vector<const SampleConversation*> mine;
  for (const auto& conversation : data.conversations) {
    if (conversation.listedFor(me->user_id)) mine.push_back(&conversation);
  }
  std::stable_sort(mine.begin(), mine.end(), [](const SampleConversation* a, const SampleConversation* b) {
    return a->messages.back().send_time > b->messages.back().send_time;
  });
  const auto page = SampleRecords::paging(call, mine.size(), kPageSize);
  return ServerReply::envelope(
      {{"message_list",
        SampleRecords::pageOf(mine, page,
                              [&](const SampleConversation* c) { return conversationEntry(*c, *me, data); })},
       {"total_page", page.totalPages},
       {"total_count", page.total}});
}

[[maybe_unused]] const bool registeredSjUserCenterConversations =
    Router::registerModule([](Router& router) { router.add("SjUserCenter", "message_list", list); });

}  // namespace
