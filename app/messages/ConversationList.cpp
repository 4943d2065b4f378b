#include "app/messages/ConversationList.h"

#include <algorithm>
#include <utility>

#include "app/base/server/ServerCall.h"
#include "app/base/storage/PreferenceKeys.h"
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
// ones after it.
void lookFrom(int page, const std::string& partnerId, std::function<void(Lookup)> found) {
  requestPage(page, kPageLimit, [page, partnerId, found = std::move(found)](const ReplyEnvelope* envelope) {
    const auto records = envelope != nullptr ? recordsOf(*envelope) : std::nullopt;
    if (!records) {
      found({std::nullopt, true});
      return;
    }
    if (auto listId = listIdWithPartner(*records, partnerId)) {
      found({std::move(listId), false});
      return;
    }
    if (records->empty() || page >= totalPageOf(*envelope) || page >= kMostPagesLookedAt) {
      found({std::nullopt, false});
      return;
    }
    lookFrom(page + 1, partnerId, found);
  });
}

}  // namespace

void requestPage(int page, std::optional<int> limit, std::function<void(const ReplyEnvelope*)> answered) {
  Value parameters = Value::object();
  if (const auto token = SignedInAccount::accessToken()) parameters[PreferenceKeys::kAccessToken] = *token;
  if (limit) parameters["limit"] = std::to_string(*limit);
  parameters["page"] = std::to_string(page);
  ServerCall::post(
      "SjUserCenter", "message_list", parameters, IndicatorUse::OffOnReply,
      [answered](const ReplyEnvelope& envelope) { answered(&envelope); },
      [answered](const NSError& error) {
        LOG_INFO("conversation list not delivered: {} {}", error.code, error.localizedDescription);
        answered(nullptr);
      });
}

int totalPageOf(const ReplyEnvelope& envelope) {
  const Value* data = envelope.dataDictionary();
  return data != nullptr ? static_cast<int>(integerValue(Value(text(*data, "total_page")))) : 0;
}

std::optional<std::vector<Value>> recordsOf(const ReplyEnvelope& envelope) {
  const Value* data = envelope.succeeded() ? envelope.dataDictionary() : nullptr;
  const Value* list = data != nullptr ? findKey(*data, "message_list") : nullptr;
  if (list == nullptr || !list->is_array()) return std::nullopt;
  return std::vector<Value>(list->begin(), list->end());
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
