#pragma once
// The kinds of items whose write's ending can stay unknown, and how a read
// settles each (see ItemState.h, "Writes whose ending is unknown"). Each
// kind lives beside what reads its item: a like's and a follow's with the
// state reads, a deletion's with the listed reads, a profile field's with
// the own profile's read, words with SentWords.

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "app/base/server/ItemState.h"
#include "app/base/server/WritesInFlight.h"

namespace ItemState::UnknownKinds {

struct Kind {
  // WritesInFlight's kind of the item ("like", "words" ...).
  const char* name;
  // Looks at an answered read made after the write was kept: when it tells
  // the ending, settles the write (WritesInFlight::settleUnknown) and tells
  // every screen that shows the item how it stands.
  void (*heard)(const UnknownWrite& write, const HeardRead& read);
  // Asks the item's own read again (a screen has appeared); `done` runs once
  // it has ended, with whether it told how the item stands: its reply
  // reaches heardRead as any read's does.
  void (*readAgain)(const UnknownWrite& write, std::function<void(bool told)> done);
  // The item a write of this kind is kept under, from its facts; nullopt when
  // they lack what the kind reads the item by (its ids): no read could ever
  // settle such a write.
  std::optional<std::string> (*itemOf)(const UnknownWrite& write);
  // Whether an answered read says the item has gone from the server (its own
  // read refused as missing), whenever it was posted: what is gone stays
  // gone, so the write is let go. Null for a kind that tells it in `heard`.
  bool (*gone)(const UnknownWrite& write, const HeardRead& read) = nullptr;
  // What every screen is told when the item has gone (a deletion: done);
  // null for nothing.
  void (*whenGone)(const UnknownWrite& write) = nullptr;
};

// What the kinds read alike: whether a read is (mod, act); a fact of the
// write as a plain text ("" when it has none); the list under `key` of a
// read's data when the read was taken (nullptr otherwise); a work's detail.
bool is(const HeardRead& read, std::string_view mod, std::string_view act);
std::string fact(const UnknownWrite& write, std::string_view key);
const Value* listIn(const HeardRead& read, std::string_view key);
// Whether a read is the detail of work `groupId` in its own table
// (SjSqu/detail, or SjActivity/actGroupDetails for a work inside an
// activity: the other table's work of that id is another work), answered or not.
bool isDetailOf(const HeardRead& read, const std::string& groupId, bool activityWork);
// Whether a read is that detail refused as gone ("作品不存在").
bool saysWorkGone(const HeardRead& read, const std::string& groupId, bool activityWork);
// Whether a read is (mod, act) about `id` (its form's `key`), refused with
// words that say the item is gone (ItemState::saysGone).
bool saysGoneBy(const HeardRead& read, std::string_view mod, std::string_view act, std::string_view key,
                const std::string& id, Deleted item);
// Whether each of the write's facts named `keys` is a text that is not empty.
bool hasIds(const UnknownWrite& write, std::initializer_list<std::string_view> keys);

// The item words are kept under, when their facts name the place they went
// into (SentWords::Place).
std::optional<std::string> wordsItem(const UnknownWrite& write);

// The kind of `item`, or nullptr for one no kind settles.
const Kind* kindOf(const std::string& item);

// A work's like ("like"), a person's follow ("follow"), an activity's join
// ("join"), a participant's review ("review").
extern const Kind kLike;
extern const Kind kFollow;
extern const Kind kJoin;
extern const Kind kReview;
// A work's deletion ("delete") and a conversation's ("delete-conversation").
extern const Kind kDeletion;
extern const Kind kConversationDeletion;
// A field of the signed-in user's profile ("profile").
extern const Kind kProfileField;
// Words sent into a list ("words").
extern const Kind kWords;

}  // namespace ItemState::UnknownKinds
