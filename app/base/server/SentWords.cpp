#include "app/base/server/SentWords.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "app/base/model/ReadingRules.h"
#include "app/base/server/ItemState.h"
#include "app/base/server/ItemStateUnknownKinds.h"
#include "app/base/server/ServerCall.h"
#include "app/base/server/ServerOperation.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Additions.h"
#include "app/base/util/Alert.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSNotificationCenter.h"

namespace SentWords {

namespace {

constexpr const char* kCommentsKind = "comments";
constexpr const char* kConversationKind = "conversation";
// A chat not started yet reads its messages with this list id.
constexpr const char* kNoConversationYet = "-1";

// ---- The lists' reads

struct ListRead {
  const char* mod;
  const char* act;
  const char* listKey;
  Entry (*entryOf)(const Value& entry, const std::string& me);
};

Entry commentEntry(const Value& entry, const std::string& me) {
  // The author as the comment lists name them: userInfo, else the entry's uid.
  const Value* author = Reading::dictionaryMember(entry, "userInfo");
  std::optional<std::string> authorId = author != nullptr ? Reading::plain(*author, "user_id") : std::nullopt;
  if (!authorId) authorId = Reading::plain(entry, "uid");
  const Value* info = Reading::dictionaryMember(entry, "comment_info");
  std::optional<std::string> text = Reading::plain(entry, "content");
  if (!text && info != nullptr) text = Reading::plain(*info, "content");
  Entry read;
  read.id = info != nullptr ? Reading::plain(*info, "comment_id").value_or("") : "";
  read.own = !me.empty() && authorId == me;
  read.text = text.value_or("");
  return read;
}

Entry messageEntry(const Value& entry, const std::string&) {
  Entry read;
  read.id = Reading::plain(entry, "message_id").value_or("");
  read.own = Reading::boolean(entry, "is_me_send");
  read.text = Reading::plain(entry, "content").value_or("");
  return read;
}

constexpr ListRead kSquareComments{"SjSqu", "comment_squ_list", "user_list", commentEntry};
constexpr ListRead kActivityComments{"SjActivity", "comment_act_list", "user_list", commentEntry};
constexpr ListRead kMessages{"SjUserCenter", "message_detail", "message_detail_list", messageEntry};

const ListRead& listReadOf(const Place& place) {
  if (place.kind == Place::Kind::Conversation) return kMessages;
  return place.activityTable ? kActivityComments : kSquareComments;
}

// Whether a read's form asks for a list's first page (a form without a page
// is answered with the first).
bool asksFirstPage(const Value& form) {
  const auto page = Reading::plain(form, "page");
  return !page || page->empty() || integerValue(Value(*page)) == 1;
}

std::optional<long long> count(const Value& data, const char* key) {
  const auto text = Reading::plain(data, key);
  if (!text || text->empty()) return std::nullopt;
  return integerValue(Value(*text));
}

// A list's page as a reply of `read` holds it (by the list rule, as every
// list is read); nullopt for a refusal or a reply without the list.
std::optional<Page> pageIn(const ReplyEnvelope& envelope, const ListRead& read, const Value& form) {
  const Value* list = envelope.succeeded() ? ServerOperation::detail::listOf(envelope, read.mod, read.act, read.listKey)
                                           : nullptr;
  if (list == nullptr) return std::nullopt;
  const std::string me = SignedInAccount::userId().value_or("");
  const Value& data = *envelope.dataDictionary();
  Page page;
  for (const Value& entry : *list) {
    if (entry.is_object()) page.entries.push_back(read.entryOf(entry, me));
  }
  page.totalCount = Reading::plain(data, "total_count");
  const auto pages = count(data, "total_page");
  const auto total = count(data, "total_count");
  page.wholeList = asksFirstPage(form) && ((pages && *pages <= 1) ||
                                           (total && static_cast<long long>(page.entries.size()) >= *total));
  if (&read == &kMessages) {
    page.listId = Reading::plain(form, "list_id").value_or("");
    if (page.listId == kNoConversationYet) page.listId.clear();
    if (const Value* info = Reading::dictionaryMember(data, "message_info")) {
      page.partner = Reading::plain(*info, "to_user_id").value_or("");
    }
  }
  return page;
}

Value latestPageForm() {
  Value form = Value::object();
  SignedInAccount::addToken(form);
  form["page"] = "1";
  form["limit"] = std::to_string(kLatestPageSize);
  return form;
}

PageReader pageReader(const ListRead& read, Value form) {
  return [&read, form = std::move(form)](std::function<void(std::optional<Page>)> answered) {
    ServerCall::post(
        read.mod, read.act, form, IndicatorUse::OffOnReply,
        [answered, &read, form](const ReplyEnvelope& envelope) { answered(pageIn(envelope, read, form)); },
        [answered](const NSError&) { answered(std::nullopt); });
  };
}

// ---- Matching

// The signed-in user's entries with `words` (blanks around them aside): how
// many carry each id ("" for the ones without).
std::map<std::string, int> ownEntriesWith(const Page& page, const std::string& words) {
  const std::string wanted = Additions::trim(words);
  std::map<std::string, int> found;
  for (const auto& entry : page.entries) {
    if (entry.own && Additions::trim(entry.text) == wanted) ++found[entry.id];
  }
  return found;
}

// The signed-in user's entry with `words` that `after` holds and `before`
// did not (by id; entries without one by their number).
std::optional<Entry> newEntryWith(const std::optional<Page>& before, const Page& after, const std::string& words) {
  if (!before) return std::nullopt;
  const auto earlier = ownEntriesWith(*before, words);
  const std::string wanted = Additions::trim(words);
  for (const auto& entry : after.entries) {
    // An id seen before is an earlier entry.
    if (entry.own && !entry.id.empty() && Additions::trim(entry.text) == wanted && !earlier.contains(entry.id)) {
      return entry;
    }
  }
  const auto now = ownEntriesWith(after, words);
  const auto withoutId = now.find("");
  const auto earlierWithoutId = earlier.find("");
  if (withoutId != now.end() &&
      withoutId->second > (earlierWithoutId == earlier.end() ? 0 : earlierWithoutId->second)) {
    return Entry{"", true, words};
  }
  return std::nullopt;
}

// Whether `after` reaches back past a write made after `before` was read:
// it lists an entry of that page, or is the whole list.
bool reachesBack(const Page& before, const Page& after) {
  if (after.wholeList) return true;
  return std::any_of(after.entries.begin(), after.entries.end(), [&before](const Entry& entry) {
    return !entry.id.empty() && std::any_of(before.entries.begin(), before.entries.end(),
                                            [&entry](const Entry& earlier) { return earlier.id == entry.id; });
  });
}

// ---- Sends whose ending is unknown, as the ledger keeps them

Value pageFacts(const Page& page) {
  Value entries = Value::array();
  for (const auto& entry : page.entries) {
    entries.push_back({{"id", entry.id}, {"own", entry.own}, {"text", entry.text}});
  }
  Value facts = {{"entries", entries}, {"whole", page.wholeList}};
  facts["total"] = page.totalCount ? Value(*page.totalCount) : Value();
  return facts;
}

Page pageOfFacts(const Value& facts) {
  Page page;
  for (const Value& entry : Reading::member(facts, "entries").is_array() ? Reading::member(facts, "entries")
                                                                         : Value::array()) {
    if (!entry.is_object()) continue;
    page.entries.push_back({Reading::plain(entry, "id").value_or(""), Reading::boolean(entry, "own"),
                            Reading::plain(entry, "text").value_or("")});
  }
  page.totalCount = Reading::plain(facts, "total");
  page.wholeList = Reading::boolean(facts, "whole");
  return page;
}

// A kept send: its place, words and page before.
struct Kept {
  std::string item;
  Place place;
  std::string words;
  Page before;
  // Found held by a read while no screen showed the place (the entry's id,
  // "" when the list gives none): kept until a screen that shows the place
  // has shown it, or the next send into it, so that the person, who has not
  // seen them there, does not send the same words twice.
  std::optional<std::string> heldEntry;
};

std::optional<Kept> keptOf(const UnknownWrite& write) {
  if (WritesInFlight::kindOf(write.item) != "words") return std::nullopt;
  auto place = Place::fromFacts(Reading::member(write.facts, "place"));
  if (!place) return std::nullopt;
  const Value* held = Reading::dictionaryMember(write.facts, "held");
  return Kept{write.item, std::move(*place), Reading::plain(write.facts, "words").value_or(""),
              pageOfFacts(Reading::member(write.facts, "before")),
              held != nullptr ? std::optional<std::string>(Reading::plain(*held, "entry_id").value_or(""))
                              : std::nullopt};
}

Value factsOf(const Kept& kept) {
  Value facts = {{"place", kept.place.facts()}, {"words", kept.words}, {"before", pageFacts(kept.before)}};
  if (kept.heldEntry) facts["held"] = Value{{"entry_id", *kept.heldEntry}};
  return facts;
}

// The signed-in account's kept sends into `place`.
std::vector<Kept> keptInto(const Place& place) {
  std::vector<Kept> found;
  for (const auto& write : WritesInFlight::unknownWrites()) {
    auto kept = keptOf(write);
    if (kept && kept->place.sameAs(place)) found.push_back(std::move(*kept));
  }
  return found;
}

void keep(Kept kept) {
  // One at most for a place: a later send into it supersedes an earlier one.
  for (const auto& earlier : keptInto(kept.place)) WritesInFlight::settleUnknown(earlier.item);
  kept.item = WritesInFlight::words(kept.place.key());
  LOG_INFO("the ending of words sent into {} is unknown: kept until a read of it tells", kept.item);
  WritesInFlight::keepUnknown(kept.item, factsOf(kept));
}

enum class Told { Held, NotHeld, Unknown };

// Set by the observers of a Held that show it (observeHeld), while it is posted.
bool& shownWhilePosted() {
  static bool shown = false;
  return shown;
}

// Tells every screen that shows the place; answers whether any did.
bool tellHeld(const Held& held) {
  Value told = {{"place", held.place.facts()}, {"words", held.words}, {"entry_id", held.entryId}};
  told["total_count"] = held.totalCount ? Value(*held.totalCount) : Value();
  const bool outer = std::exchange(shownWhilePosted(), false);
  NSNotificationCenter::defaultCenter().postNotificationName(kWordsHeldNotification, told);
  return std::exchange(shownWhilePosted(), outer);
}

// What a read of the place's first page, made after the send was kept,
// tells of it. Held: every screen that shows the place is told, and once
// one has shown it (or the send that read it is told) it is forgotten;
// until then it is kept as found. Not there, by a page of the place's own
// list (`tellsAbsence`) that reaches back past the send: it failed for
// certain, and is forgotten.
Told settleFrom(const Kept& kept, const Page& page, bool readBeforeASend, bool tellsAbsence = true) {
  if (const auto entry = newEntryWith(kept.before, page, kept.words)) {
    Held held{kept.place, kept.words, entry->id, page.totalCount};
    held.place.learn(Place::conversation(page.listId, page.partner));
    if (tellHeld(held) || readBeforeASend) {
      LOG_INFO("{}: the words are there now: shown as sent", kept.item);
      WritesInFlight::settleUnknown(kept.item);
    } else if (!kept.heldEntry) {
      LOG_INFO("{}: the words are there now; no screen shows them yet: kept until one does, or the next send",
               kept.item);
      Kept found = kept;
      found.heldEntry = entry->id;
      WritesInFlight::keepUnknown(kept.item, factsOf(found));
    }
    return Told::Held;
  }
  if (tellsAbsence && reachesBack(kept.before, page)) {
    LOG_INFO("{}: a read reaching back past the send does not hold the words: they did not go", kept.item);
    WritesInFlight::settleUnknown(kept.item);
    return Told::NotHeld;
  }
  return Told::Unknown;
}

// The write and, after a failed request, the read that tells its ending.
void writeAfter(const std::shared_ptr<Send>& shared, Place place, Page before,
                std::function<void(const Ending&)> settled) {
  shared->write([shared, settled, place = std::move(place), before = std::move(before)](bool taken,
                                                                                        const std::string& text) {
    if (!ItemState::failedRequest(taken, text)) {
      // A refusal always has a text.
      if (!taken) Alert::showAlert(text);
      settled({taken, text, std::nullopt, false});
      return;
    }
    LOG_INFO("the answer to sent words was lost: the list's latest page is read to see whether they are there");
    shared->into.latest([shared, settled, place, before](std::optional<Page> after) {
      if (!after) keep({"", place, shared->words, before, std::nullopt});
      const bool held = after && holdsNewEntry(before, *after, shared->words);
      if (!held) Alert::showAlert(shared->failure);
      settled({held, std::string(), std::move(after), false});
    });
  });
}

// ---- The words kind of the unknown writes

// The list id of the conversation with `partner` that a reply of the user's
// conversation list (SjUserCenter/message_list) names.
std::optional<std::string> listIdWithPartner(const ReplyEnvelope& envelope, const std::string& partner) {
  const Value* list = envelope.succeeded()
                          ? ServerOperation::detail::listOf(envelope, "SjUserCenter", "message_list", "message_list")
                          : nullptr;
  if (list == nullptr || partner.empty()) return std::nullopt;
  for (const Value& conversation : *list) {
    const Value* with = Reading::dictionaryMember(conversation, "to_user");
    auto listId = Reading::plain(conversation, "list_id");
    if (with != nullptr && listId && !listId->empty() && Reading::plain(*with, "to_user_id") == partner) return listId;
  }
  return std::nullopt;
}

// A conversation's read of another kind: the user's conversation list
// (SjUserCenter/message_list), whole on its first page, without one with
// the partner says a first message to them was not stored (the server
// makes the conversation with it; a send kept without a list id had none).
void heardConversations(const Kept& kept, const ItemState::HeardRead& read) {
  if (!kept.place.listId.empty() || kept.place.partner.empty() || !read.envelope.succeeded()) return;
  if (listIdWithPartner(read.envelope, kept.place.partner)) return;
  const Value* data = read.envelope.dataDictionary();
  const auto pages = data != nullptr ? count(*data, "total_page") : std::nullopt;
  if (asksFirstPage(read.form) && pages && *pages <= 1 && kept.before.entries.empty() &&
      ServerOperation::detail::listOf(read.envelope, "SjUserCenter", "message_list", "message_list") != nullptr) {
    LOG_INFO("{}: no conversation with the partner: the first message did not go", kept.item);
    WritesInFlight::settleUnknown(kept.item);
  }
}

// Whether a read is of `list`.
bool isListRead(const ItemState::HeardRead& read, const ListRead& list) {
  return ItemState::UnknownKinds::is(read, list.mod, list.act);
}

// Whether the read is the place's own list refused as gone (the work's
// comments, the conversation's messages): no words are left to tell of.
bool saysListGone(const Kept& kept, const ItemState::HeardRead& read) {
  const ListRead& own = listReadOf(kept.place);
  if (read.envelope.succeeded() || !isListRead(read, own)) return false;
  if (kept.place.kind == Place::Kind::Comments) {
    return Reading::plain(read.form, "group_id") == kept.place.groupId &&
           ItemState::saysGone(read.envelope.errorInfo(), ItemState::Deleted::Work);
  }
  return !kept.place.listId.empty() && Reading::plain(read.form, "list_id") == kept.place.listId &&
         ItemState::saysGone(read.envelope.errorInfo(), ItemState::Deleted::Conversation);
}

void heardWords(const UnknownWrite& write, const ItemState::HeardRead& read) {
  const auto kept = keptOf(write);
  if (!kept) return;
  if (saysListGone(*kept, read)) {
    LOG_INFO("{}: the server says its list is gone: let go", kept->item);
    WritesInFlight::settleUnknown(kept->item);
    return;
  }
  if (kept->place.kind == Place::Kind::Conversation &&
      ItemState::UnknownKinds::is(read, "SjUserCenter", "message_list")) {
    heardConversations(*kept, read);
    return;
  }
  if (!asksFirstPage(read.form)) return;
  if (kept->place.kind == Place::Kind::Comments) {
    // The work's comments as the other table's list shows them (a work's
    // page reads its own table's): they may show the words, but what they
    // do not show says nothing of the list the words went into.
    const Place other = Place::comments(kept->place.groupId, !kept->place.activityTable);
    const bool same = isListRead(read, listReadOf(kept->place));
    const bool otherTable = isListRead(read, listReadOf(other));
    if ((!same && !otherTable) || Reading::plain(read.form, "group_id") != kept->place.groupId) return;
    const auto page = pageIn(read.envelope, listReadOf(kept->place), read.form);
    if (page) settleFrom(*kept, *page, false, same);
    return;
  }
  if (!isListRead(read, kMessages)) return;
  const auto page = pageIn(read.envelope, kMessages, read.form);
  // A conversation's read names both its ids (the list id it asks for, the
  // partner its message_info names): the send is found by either.
  if (page && kept->place.sameAs(Place::conversation(page->listId, page->partner))) settleFrom(*kept, *page, false);
}

void readWordsAgain(const UnknownWrite& write, std::function<void(bool told)> done) {
  const auto kept = keptOf(write);
  // Words found held wait for a screen of the place, or the next send.
  if (!kept || kept->heldEntry) {
    done(true);
    return;
  }
  const auto answered = [done](std::optional<Page> page) { done(page.has_value()); };
  const Place& place = kept->place;
  if (place.kind == Place::Kind::Comments) {
    commentsOf(place.groupId, place.activityTable).latest(answered);
    return;
  }
  if (!place.listId.empty()) {
    conversation(place.listId, place.partner).latest(answered);
    return;
  }
  // Only the partner is known: the conversation list tells its list id, and
  // then its messages are read.
  Value form = Value::object();
  SignedInAccount::addToken(form);
  form["page"] = "1";
  ServerCall::post(
      "SjUserCenter", "message_list", form, IndicatorUse::OffOnReply,
      [done, answered, partner = place.partner](const ReplyEnvelope& envelope) {
        const auto listId = listIdWithPartner(envelope, partner);
        if (!listId) {
          done(envelope.succeeded());
          return;
        }
        conversation(*listId, partner).latest(answered);
      },
      [done](const NSError&) { done(false); });
}

}  // namespace

// ---- Places

Place Place::comments(const std::string& groupId, bool activityTable) {
  Place place;
  place.kind = Kind::Comments;
  place.activityTable = activityTable;
  place.groupId = groupId;
  return place;
}

Place Place::conversation(const std::string& listId, const std::string& partner) {
  Place place;
  place.kind = Kind::Conversation;
  place.listId = listId == kNoConversationYet ? std::string() : listId;
  place.partner = partner;
  return place;
}

bool Place::sameAs(const Place& other) const {
  if (kind != other.kind) return false;
  if (kind == Kind::Comments) return activityTable == other.activityTable && groupId == other.groupId;
  return (!listId.empty() && listId == other.listId) || (!partner.empty() && partner == other.partner);
}

void Place::learn(const Place& other) {
  if (kind != Kind::Conversation || other.kind != Kind::Conversation) return;
  if (listId.empty()) listId = other.listId;
  if (partner.empty()) partner = other.partner;
}

Value Place::facts() const {
  if (kind == Kind::Comments) {
    return {{"kind", kCommentsKind}, {"table", activityTable ? "SjActivity" : "SjSqu"}, {"group_id", groupId}};
  }
  return {{"kind", kConversationKind}, {"list_id", listId}, {"partner", partner}};
}

std::optional<Place> Place::fromFacts(const Value& facts) {
  const auto kind = Reading::plain(facts, "kind");
  if (kind == kCommentsKind) {
    const auto groupId = Reading::plain(facts, "group_id").value_or("");
    if (groupId.empty()) return std::nullopt;
    return comments(groupId, Reading::plain(facts, "table") == "SjActivity");
  }
  if (kind == kConversationKind) {
    Place place = conversation(Reading::plain(facts, "list_id").value_or(""),
                               Reading::plain(facts, "partner").value_or(""));
    if (place.listId.empty() && place.partner.empty()) return std::nullopt;
    return place;
  }
  return std::nullopt;
}

std::string Place::key() const {
  if (kind == Kind::Comments) return std::string("comments:") + (activityTable ? "SjActivity:" : "SjSqu:") + groupId;
  return partner.empty() ? "conversation:" + listId : "conversation-with:" + partner;
}

// ---- Lists

List commentsOf(const std::string& groupId, bool activityTable) {
  Value form = latestPageForm();
  form["group_id"] = groupId;
  Place place = Place::comments(groupId, activityTable);
  return {place, pageReader(listReadOf(place), std::move(form))};
}

List conversation(const std::string& listId, const std::string& partner) {
  Value form = latestPageForm();
  form["list_id"] = listId;
  return {Place::conversation(listId, partner), pageReader(kMessages, std::move(form))};
}

bool holdsNewEntry(const std::optional<Page>& before, const Page& after, const std::string& words) {
  return newEntryWith(before, after, words).has_value();
}

bool sameWords(const std::string& barText, const std::string& words) {
  const std::string typed = Additions::trim(barText);
  return !typed.empty() && typed == Additions::trim(words);
}

void send(Send send, std::function<void(const Ending&)> settled) {
  auto shared = std::make_shared<Send>(std::move(send));
  shared->into.latest([shared, settled = std::move(settled)](std::optional<Page> before) {
    if (!before) {
      // Without the page before, a lost answer could not be told from an
      // earlier entry with the same words: nothing goes.
      LOG_INFO("the list {} could not be read before sending: the words are not sent", shared->into.place.key());
      Alert::showAlert(shared->failure);
      settled({false, std::string(), std::nullopt, false});
      return;
    }
    Place place = shared->into.place;
    place.learn(Place::conversation(before->listId, before->partner));
    // This read tells the ending of an earlier send here whose ending was
    // unknown, as any read of the place does.
    bool earlierHeld = false;
    for (const auto& earlier : keptInto(place)) {
      const bool same = Additions::trim(earlier.words) == Additions::trim(shared->words);
      switch (settleFrom(earlier, *before, true)) {
        case Told::Held:
          earlierHeld = earlierHeld || same;
          break;
        case Told::NotHeld:
          break;
        case Told::Unknown:
          // The same words go again: this send stands for them now.
          if (same) WritesInFlight::settleUnknown(earlier.item);
          break;
      }
    }
    if (earlierHeld) {
      LOG_INFO("words sent into {} earlier are there: shown as sent, not sent again", place.key());
      settled({true, std::string(), std::move(before), true});
      return;
    }
    writeAfter(shared, std::move(place), std::move(*before), settled);
  });
}

// ---- Held

Held Held::fromNotification(const NSNotification& note) {
  Held held;
  held.place = Place::fromFacts(Reading::member(note.object, "place")).value_or(Place());
  held.words = Reading::plain(note.object, "words").value_or("");
  held.entryId = Reading::plain(note.object, "entry_id").value_or("");
  held.totalCount = Reading::plain(note.object, "total_count");
  return held;
}

bool Held::isCommentOn(const std::string& groupId) const {
  return place.kind == Place::Kind::Comments && !groupId.empty() && place.groupId == groupId;
}

bool Held::isInConversation(const std::string& listId, const std::string& partner) const {
  return place.sameAs(Place::conversation(listId, partner));
}

void observeHeld(const std::shared_ptr<void>& observer, std::function<bool(const Held&)> shows) {
  NSNotificationCenter::defaultCenter().addObserver(
      observer, kWordsHeldNotification, [shows = std::move(shows)](const NSNotification& note) {
        if (shows(Held::fromNotification(note))) shownWhilePosted() = true;
      });
}

bool isUnknown(const Place& place, const std::string& words) {
  const auto kept = keptInto(place);
  return std::any_of(kept.begin(), kept.end(), [&words](const Kept& earlier) {
    return !earlier.heldEntry && Additions::trim(earlier.words) == Additions::trim(words);
  });
}

bool isKept(const Place& place, const std::string& words) {
  const auto kept = keptInto(place);
  return std::any_of(kept.begin(), kept.end(), [&words](const Kept& earlier) {
    return Additions::trim(earlier.words) == Additions::trim(words);
  });
}

void resetForTesting() {
  for (const auto& write : WritesInFlight::unknownWrites()) {
    if (WritesInFlight::kindOf(write.item) == "words") WritesInFlight::settleUnknown(write.item);
  }
}

}  // namespace SentWords

namespace ItemState::UnknownKinds {

const Kind kWords{"words", SentWords::heardWords, SentWords::readWordsAgain, wordsItem};

}  // namespace ItemState::UnknownKinds
