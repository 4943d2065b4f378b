// A work's and a conversation's deletion whose ending is unknown, settled by
// the reads that list the item (or say it has gone).
//
// A work: its detail (SjSqu/detail, or SjActivity/actGroupDetails for a work
// inside an activity: the other table's work of that id is another work)
// answered says it is there; refused as gone ("作品不存在"), it was deleted, and
// every screen drops it (PublicMethod::postWorkDeleted). A feed page
// (SjIndex/index: the square's feeds, one's own works, a person's) that
// lists it says it is there too. A feed page without it says nothing: a
// list leaves works out for reasons of its own (another page, another
// person's or an activity's works, a work the server does not show in
// lists), and the detail, read again whenever a screen appears, tells.
//
// A conversation: a page of the user's list (SjUserCenter/message_list)
// that lists it says the deletion did not happen; the whole list on one page
// without it, or a walk through every page (the read made again), says it
// did, and the message centre drops it (PublicMethod::postConversationDeleted).
// The conversation's own read (message_detail) refused as gone says so too;
// answered, it says nothing: a server may keep a conversation's messages
// for its partner, and for the user, once it has left the user's list.

#include "app/base/model/ReadingRules.h"
#include "app/base/model/WorkTables.h"
#include "app/base/server/ItemStateUnknownKinds.h"
#include "app/base/server/PublicMethod.h"
#include "platform/foundation/Log.h"

namespace ItemState::UnknownKinds {

namespace {

// ---- A work

// The work is still there: the deletion was not carried out.
void settleWorkThere(const UnknownWrite& write) {
  LOG_INFO("work {}: a read says its deletion was not carried out", fact(write, "group_id"));
  WritesInFlight::settleUnknown(write.item);
}

void heardWork(const UnknownWrite& write, const HeardRead& read) {
  const std::string groupId = fact(write, "group_id");
  if (groupId.empty()) return;
  // A group id names a work in its own table: the other table's work of
  // that id (its detail, a feed entry filed there) is another work.
  const bool activityWork = Reading::boolean(write.facts, "activity_work");
  if (isDetailOf(read, groupId, activityWork)) {
    // Refused as gone, it tells whenever it went (workGone).
    if (workListedIn(read.envelope) == true) settleWorkThere(write);
    return;
  }
  if (!is(read, "SjIndex", "index")) return;
  const Value* list = listIn(read, "feedList");
  if (list == nullptr) return;
  for (const Value& entry : *list) {
    const Value* source = Reading::dictionaryMember(entry, "source");
    const bool sameTable = (Reading::plain(entry, "app_row_table") == WorkTables::kActivity) == activityWork;
    if (source != nullptr && sameTable && Reading::plain(*source, "id") == groupId) {
      settleWorkThere(write);
      return;
    }
  }
}

// Its own detail refused as gone: deleted, by this call or another.
bool workGone(const UnknownWrite& write, const HeardRead& read) {
  return saysWorkGone(read, fact(write, "group_id"), Reading::boolean(write.facts, "activity_work"));
}

void tellWorkDeleted(const UnknownWrite& write) { PublicMethod::postWorkDeleted(fact(write, "group_id")); }

void readWorkAgain(const UnknownWrite& write, std::function<void(bool)> done) {
  askWorkListed(fact(write, "group_id"), Reading::boolean(write.facts, "activity_work"),
                [done = std::move(done)](std::optional<bool> listed) { done(listed.has_value()); });
}

std::optional<std::string> workItem(const UnknownWrite& write) {
  if (!hasIds(write, {"group_id"})) return std::nullopt;
  return WritesInFlight::deletion(fact(write, "group_id"), Reading::boolean(write.facts, "activity_work"));
}

// ---- A conversation

// Settles the conversation's deletion, when it is still kept (a walk's end
// may come after one of its pages settled it).
void settleConversation(const std::string& item, const std::string& listId, bool deleted) {
  if (!WritesInFlight::unknownWrite(item)) return;
  LOG_INFO("conversation {}: a read says its deletion {}", listId, deleted ? "was carried out" : "was not");
  WritesInFlight::settleUnknown(item);
  if (deleted) PublicMethod::postConversationDeleted(listId);
}

void heardConversation(const UnknownWrite& write, const HeardRead& read) {
  const std::string listId = fact(write, "list_id");
  // Its messages answered say nothing; refused as gone, they tell
  // (conversationGone).
  if (listId.empty() || !is(read, "SjUserCenter", "message_list")) return;
  const Value* list = listIn(read, "message_list");
  if (list == nullptr) return;
  for (const Value& entry : *list) {
    if (Reading::plain(entry, "list_id") == listId) {
      settleConversation(write.item, listId, false);
      return;
    }
  }
  // Without it: only the whole list tells (its first page, with no page
  // after it).
  const long long page = findKey(read.form, "page") != nullptr ? Reading::integer(read.form, "page") : 1;
  const long long pages = Reading::integer(*read.envelope.dataDictionary(), "total_page");
  if (page <= 1 && pages <= 1) settleConversation(write.item, listId, true);
}

void readConversationAgain(const UnknownWrite& write, std::function<void(bool)> done) {
  const std::string listId = fact(write, "list_id");
  askConversationListed(listId, [item = write.item, listId, done = std::move(done)](std::optional<bool> listed) {
    // Each page settled it when it listed the conversation; a walk to the
    // end of the list without it tells that the deletion was carried out.
    if (listed) settleConversation(item, listId, *listed == false);
    done(listed.has_value());
  });
}

// Its messages refused as gone ("会话不存在"): deleted, which is what was asked.
bool conversationGone(const UnknownWrite& write, const HeardRead& read) {
  return saysGoneBy(read, "SjUserCenter", "message_detail", "list_id", fact(write, "list_id"), Deleted::Conversation);
}

void tellConversationDeleted(const UnknownWrite& write) {
  PublicMethod::postConversationDeleted(fact(write, "list_id"));
}

std::optional<std::string> conversationItem(const UnknownWrite& write) {
  if (!hasIds(write, {"list_id"})) return std::nullopt;
  return WritesInFlight::conversationDeletion(fact(write, "list_id"));
}

}  // namespace

const Kind kDeletion{"delete", heardWork, readWorkAgain, workItem, workGone, tellWorkDeleted};
const Kind kConversationDeletion{"delete-conversation", heardConversation, readConversationAgain, conversationItem,
                                 conversationGone, tellConversationDeleted};

}  // namespace ItemState::UnknownKinds

namespace ItemState {

Value workDeletionFacts(const std::string& groupId, bool activityWork) {
  return {{"group_id", groupId}, {"activity_work", activityWork}};
}

Value conversationDeletionFacts(const std::string& listId) { return {{"list_id", listId}}; }

}  // namespace ItemState
