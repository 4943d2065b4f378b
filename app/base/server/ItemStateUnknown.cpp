/*
 * Routes every answered read to the writes whose ending is unknown, and reads those writes again
 * when screens appear. The UnknownKinds helpers give each kind's code shared tests: which call a
 * read is, a fact kept with a write, a reply's list, and whether a refusal says the item is gone.
 * heardRead finds each kept write's kind by name, lets go of writes whose item a read says is
 * gone, and shows the read only to writes kept before it was posted; outside listeners hear it
 * afterwards. readUnknownAgain asks each kind to read its write again when WritesInFlight allows,
 * and watchUnknownWrites hooks that to screen appearances once.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/base/model/ReadingRules.h"
#include "app/base/server/ItemState.h"
#include "app/base/server/ItemStateUnknownKinds.h"
#include "app/base/server/SentWords.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NoDestructor.h"
#include "platform/ui/UIViewController.h"

namespace ItemState {

namespace UnknownKinds {

bool is(const HeardRead& read, std::string_view mod, std::string_view act) {
  return read.mod == mod && read.act == act;
}

// A fact missing from the kept facts reads as "", which callers take as no id.
std::string fact(const UnknownWrite& write, std::string_view key) {
  return Reading::plain(write.facts, key).value_or("");
}

// A refused reply lists nothing. So does data without `key`, or with a `key` that is not an array.
const Value* listIn(const HeardRead& read, std::string_view key) {
  if (!read.envelope.succeeded()) return nullptr;
  const Value* data = read.envelope.dataDictionary();
  const Value* list = data != nullptr ? findKey(*data, key) : nullptr;
  return list != nullptr && list->is_array() ? list : nullptr;
}

// An empty group id never matches, so a write kept without one is never settled by a detail.
bool isDetailOf(const HeardRead& read, const std::string& groupId, bool activityWork) {
  const bool detail = activityWork ? is(read, "SjActivity", "actGroupDetails") : is(read, "SjSqu", "detail");
  return detail && !groupId.empty() && Reading::plain(read.form, "group_id") == groupId;
}

bool saysWorkGone(const HeardRead& read, const std::string& groupId, bool activityWork) {
  return isDetailOf(read, groupId, activityWork) && !read.envelope.succeeded() &&
         saysGone(read.envelope.errorInfo(), Deleted::Work);
}

// All four must hold: the call, a non-empty id equal to the form's `key`, a refusal, and refusal
// text that saysGone reads as `item` gone.
bool saysGoneBy(const HeardRead& read, std::string_view mod, std::string_view act, std::string_view key,
                const std::string& id, Deleted item) {
  return is(read, mod, act) && !id.empty() && Reading::plain(read.form, key) == id && !read.envelope.succeeded() &&
         saysGone(read.envelope.errorInfo(), item);
}

bool hasIds(const UnknownWrite& write, std::initializer_list<std::string_view> keys) {
  return std::all_of(keys.begin(), keys.end(), [&write](std::string_view key) { return !fact(write, key).empty(); });
}

// The item is kept only when the write's place facts can be read back as a SentWords place.
std::optional<std::string> wordsItem(const UnknownWrite& write) {
  if (!SentWords::Place::fromFacts(Reading::member(write.facts, "place"))) return std::nullopt;
  return write.item;
}

// An item whose kind name matches none of the eight gives nullptr, and both walks skip that write.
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
    const auto* kind = UnknownKinds::kindOf(write.item);
    if (kind == nullptr) continue;
    // What is gone stays gone: a read that says so tells, whenever it went.
    if (kind->gone != nullptr && kind->gone(write, read)) {
      LOG_INFO("{}: the server says its item is gone: let go", write.item);
      WritesInFlight::settleUnknown(write.item);
      if (kind->whenGone != nullptr) kind->whenGone(write);
      continue;
    }
    // The gone test above runs first, so a gone read settles even a later write. Here, a write
    // kept at or after the read's post is skipped: since 7 with postNumber 7 is skipped, and since
    // 6 is shown the read.
    if (write.since >= read.postNumber) continue;
    if (kind->heard != nullptr) kind->heard(write, read);
  }
  // From a copy: a listener may add another.
  const auto listeners = readListeners();
  for (const auto& listener : listeners) listener(read);
}

void readUnknownAgain() {
  for (const auto& write : WritesInFlight::unknownWrites()) {
    const auto* kind = UnknownKinds::kindOf(write.item);
    if (kind == nullptr || kind->readAgain == nullptr) continue;
    auto ended = WritesInFlight::beginReadAgain(write.item);
    // An empty result means the item's time has not come or a read is already out, so nothing is
    // read now.
    if (!ended) continue;
    LOG_DEBUG("{}: its write's ending is unknown: its kind reads it again", write.item);
    kind->readAgain(write, std::move(ended));
  }
}

void watchUnknownWrites() {
  static bool watching = false;
  // The flag keeps one appearance observer for the run; every answered read calls this.
  if (watching) return;
  watching = true;
  UIViewController::observeAppearances([](UIViewController&) { readUnknownAgain(); });
}

}  // namespace ItemState
