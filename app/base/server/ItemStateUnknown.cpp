#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/base/model/ReadingRules.h"
#include "app/base/server/ItemState.h"
#include "app/base/server/ItemStateUnknownKinds.h"
#include "app/base/storage/SignedInAccount.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NoDestructor.h"
#include "platform/ui/UIViewController.h"

namespace ItemState {

namespace UnknownKinds {

bool is(const HeardRead& read, std::string_view mod, std::string_view act) {
  return read.mod == mod && read.act == act;
}

std::string fact(const UnknownWrite& write, std::string_view key) {
  return Reading::plain(write.facts, key).value_or("");
}

const Value* listIn(const HeardRead& read, std::string_view key) {
  if (!read.envelope.succeeded()) return nullptr;
  const Value* data = read.envelope.dataDictionary();
  const Value* list = data != nullptr ? findKey(*data, key) : nullptr;
  return list != nullptr && list->is_array() ? list : nullptr;
}

bool isDetailOf(const HeardRead& read, const std::string& groupId, bool activityWork) {
  const bool detail = activityWork ? is(read, "SjActivity", "actGroupDetails") : is(read, "SjSqu", "detail");
  return detail && !groupId.empty() && Reading::plain(read.form, "group_id") == groupId;
}

bool saysWorkGone(const HeardRead& read, const std::string& groupId, bool activityWork) {
  return isDetailOf(read, groupId, activityWork) && !read.envelope.succeeded() &&
         saysGone(read.envelope.errorInfo(), Deleted::Work);
}

const Kind* kindOf(const std::string& item) {
  static const Kind* const kAll[] = {&kLike,     &kFollow,               &kJoin,          &kReview,
                                     &kDeletion, &kConversationDeletion, &kProfileField, &kWords};
  const std::string kind = WritesInFlight::kindOf(item);
  for (const Kind* known : kAll) {
    if (kind == known->name) return known;
  }
  return nullptr;
}

}  // namespace UnknownKinds

namespace {

// The items a read is out for (readUnknownAgain), by the account's
// generation (a read answered after a log-out never runs its end): one read
// at a time for an item.
std::set<std::string>& readsOut() {
  static NoDestructor<std::set<std::string>> out;
  return *out;
}

std::vector<std::function<void(const HeardRead& read)>>& readListeners() {
  static NoDestructor<std::vector<std::function<void(const HeardRead& read)>>> listeners;
  return *listeners;
}

}  // namespace

void hearReads(std::function<void(const HeardRead& read)> listener) { readListeners().push_back(std::move(listener)); }

void heardRead(const HeardRead& read) {
  watchUnknownWrites();
  // From a copy: settling one changes the list.
  for (const auto& write : WritesInFlight::unknownWrites()) {
    if (write.since >= read.postNumber) continue;
    const auto* kind = UnknownKinds::kindOf(write.item);
    if (kind != nullptr && kind->heard != nullptr) kind->heard(write, read);
  }
  // From a copy: a listener may add another.
  const auto listeners = readListeners();
  for (const auto& listener : listeners) listener(read);
}

void readUnknownAgain() {
  const std::string account = std::to_string(SignedInAccount::generation());
  for (const auto& write : WritesInFlight::unknownWrites()) {
    const auto* kind = UnknownKinds::kindOf(write.item);
    if (kind == nullptr || kind->readAgain == nullptr) continue;
    const std::string out = account + "/" + write.item;
    if (!readsOut().insert(out).second) continue;
    LOG_DEBUG("{}: its write's ending is unknown: its kind may read it again", write.item);
    kind->readAgain(write, [out] { readsOut().erase(out); });
  }
}

void watchUnknownWrites() {
  static bool watching = false;
  if (watching) return;
  watching = true;
  UIViewController::observeAppearances([](UIViewController&) { readUnknownAgain(); });
}

}  // namespace ItemState
