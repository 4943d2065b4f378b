#include "app/messages/ConversationList.h"

#include <algorithm>
#include <utility>

#include "app/base/server/ServerOperation.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/SafeStringForKey.h"
#include "platform/foundation/Log.h"

namespace ConversationList {

namespace {

std::string text(const Value& record, const char* key) { return SafeStringForKey::safeStringForKey(record, key); }

std::string partnerOf(const Value& conversation) {
  const Value* partner = findKey(conversation, "to_user");
  return partner != nullptr ? text(*partner, "to_user_id") : std::string();
}

// Page `page` and, while the partner is not on it and more are promised, the
// ones after it. Quiet: the caller tells a conversation not found from a
// lookup that failed.
void lookFrom(int page, const std::string& partnerId, std::function<void(Lookup)> found) {
  requestPage(page, kPageLimit, "",
              [page, partnerId, found = std::move(found)](std::optional<Page> read, const std::string&) {
                if (!read) {
                  found({std::nullopt, true});
                  return;
                }
                if (auto listId = listIdWithPartner(read->records, partnerId)) {
                  found({std::move(listId), false});
                  return;
                }
                if (read->records.empty() || page >= read->totalPage || page >= kMostPagesLookedAt) {
                  found({std::nullopt, false});
                  return;
                }
                lookFrom(page + 1, partnerId, found);
              });
}

}  // namespace

void requestPage(int page, int limit, const std::string& failureToast,
                 std::function<void(std::optional<Page> page, const std::string& refusal)> answered) {
  ServerOperation::RecordListOperation op;
  op.mod = "SjUserCenter";
  op.act = "message_list";
  SignedInAccount::addToken(op.parameters);
  op.parameters["limit"] = std::to_string(limit);
  op.parameters["page"] = std::to_string(page);
  op.listKey = "message_list";
  // A conversation is opened and deleted by its list id.
  op.keeps = [](const Value& entry) { return SafeStringForKey::isPresent(text(entry, "list_id")); };
  op.rules.indicator = IndicatorUse::OffOnReply;
  op.rules.toast = failureToast;
  ServerOperation::recordListOperation(std::move(op), std::move(answered));
}

std::optional<std::string> listIdWithPartner(const std::vector<Value>& conversations, const std::string& partnerId) {
  if (!SafeStringForKey::isPresent(partnerId)) return std::nullopt;
  const auto known = std::find_if(conversations.begin(), conversations.end(),
                                  [&](const Value& entry) { return partnerOf(entry) == partnerId; });
  if (known == conversations.end()) return std::nullopt;
  std::string listId = text(*known, "list_id");
  if (!SafeStringForKey::isPresent(listId)) return std::nullopt;
  return listId;
}

void lookUpListIdWithPartner(const std::string& partnerId, std::function<void(Lookup)> found) {
  if (!SafeStringForKey::isPresent(partnerId)) {
    found({std::nullopt, false});
    return;
  }
  lookFrom(1, partnerId, std::move(found));
}

void findListIdWithPartner(const std::string& partnerId, std::function<void(std::optional<std::string>)> found) {
  lookUpListIdWithPartner(partnerId, [found = std::move(found)](Lookup lookup) { found(std::move(lookup.listId)); });
}

}  // namespace ConversationList
