// The records of sent words in the account's ledger, and the reads that
// settle them: the words kind of ItemState's unknown writes.

#include <algorithm>
#include <random>
#include <set>
#include <utility>

#include "app/base/model/ReadingRules.h"
#include "app/base/server/ItemStateUnknownKinds.h"
#include "app/base/server/SentWordsRecords.h"
#include "app/base/server/ServerCall.h"
#include "app/base/server/ServerOperation.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Additions.h"
#include "app/messages/ConversationList.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NoDestructor.h"
#include "platform/foundation/RunLoop.h"

namespace SentWords {

namespace Records {

namespace {

constexpr const char* kStates[] = {"reading", "writing", "unknown", "held", "unsent"};
constexpr const char* kForms[] = {"bar", "bubble", "reply"};

template <class Enum, std::size_t N>
Enum named(const std::optional<std::string>& name, const char* const (&names)[N], Enum otherwise) {
  for (std::size_t i = 0; i < N; ++i) {
    if (name == names[i]) return static_cast<Enum>(i);
  }
  return otherwise;
}

// The sends out in this run, by the sign-in they were made in: a log-out
// drops their answers, so a send of an earlier sign-in is out no more.
std::set<std::string>& sendsOut() {
  static NoDestructor<std::set<std::string>> out;
  return *out;
}

std::string outName(const std::string& item) { return std::to_string(SignedInAccount::generation()) + "/" + item; }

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
  const Value& entries = Reading::member(facts, "entries");
  for (const Value& entry : entries.is_array() ? entries : Value::array()) {
    if (!entry.is_object()) continue;
    page.entries.push_back({Reading::plain(entry, "id").value_or(""), Reading::boolean(entry, "own"),
                            Reading::plain(entry, "text").value_or("")});
  }
  page.totalCount = Reading::plain(facts, "total");
  page.wholeList = Reading::boolean(facts, "whole");
  return page;
}

// Where a record stands among the account's: kept with it, so that saving
// it again keeps its order.
long long sequenceOf(const UnknownWrite& write) {
  return Reading::integer(write.facts, "sequence");
}

long long nextSequence() {
  long long last = 0;
  for (const auto& write : WritesInFlight::unknownWrites()) {
    if (WritesInFlight::kindOf(write.item) == "words") last = std::max(last, sequenceOf(write));
  }
  return last + 1;
}

Value factsOf(const Record& record, long long sequence) {
  Value facts = {{"place", record.place.facts()},
                 {"words", record.words},
                 {"form", kForms[static_cast<int>(record.form)]},
                 {"state", kStates[static_cast<int>(record.state)]},
                 {"written", record.written},
                 {"sequence", sequence}};
  if (!record.typed.empty()) facts["typed"] = record.typed;
  if (record.form == Form::Reply) facts["reply"] = record.reply.facts();
  if (record.before) facts["before"] = pageFacts(*record.before);
  if (record.state == State::Held) facts["held"] = Value{{"entry_id", record.heldEntry}};
  if (record.letGo) facts["let_go"] = true;
  return facts;
}

void tellChanged(const Place& place) {
  NSNotificationCenter::defaultCenter().postNotificationName(kKeptWordsChangedNotification, place.facts());
}

// Set by the observers of a Held that show it (observeHeld), while it is posted.
bool& shownWhilePosted() {
  static bool shown = false;
  return shown;
}

// Tells every screen that shows the place; answers whether any did.
bool tellHeld(const Held& held) {
  Value told = {{"place", held.place.facts()}, {"words", held.words}, {"entry_id", held.entryId}};
  told["total_count"] = held.totalCount ? Value(*held.totalCount) : Value();
  if (held.placed) {
    Value newer = Value::array();
    for (const auto& id : held.newerIds) newer.push_back(id);
    told["newer_ids"] = newer;
  }
  const bool outer = std::exchange(shownWhilePosted(), false);
  NSNotificationCenter::defaultCenter().postNotificationName(kWordsHeldNotification, told);
  return std::exchange(shownWhilePosted(), outer);
}

}  // namespace

std::string newItem(const Place& place) {
  static std::mt19937_64 numbers{std::random_device{}()};
  char name[17];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(numbers()));
  return WritesInFlight::words(place.key() + "#" + name);
}

std::optional<Record> recordOf(const UnknownWrite& write) {
  if (WritesInFlight::kindOf(write.item) != "words") return std::nullopt;
  auto place = Place::fromFacts(Reading::member(write.facts, "place"));
  if (!place) return std::nullopt;
  Record record;
  record.item = write.item;
  record.place = std::move(*place);
  record.words = Reading::plain(write.facts, "words").value_or("");
  record.typed = Reading::plain(write.facts, "typed").value_or("");
  record.form = named(Reading::plain(write.facts, "form"), kForms, Form::Bar);
  record.reply = ReplyTarget::fromFacts(Reading::member(write.facts, "reply"));
  const Value* held = Reading::dictionaryMember(write.facts, "held");
  // One kept before sends had states was an unknown ending, or found held.
  const auto state = Reading::plain(write.facts, "state");
  record.state = named(state, kStates, held ? State::Held : State::Unknown);
  if (held != nullptr) record.heldEntry = Reading::plain(*held, "entry_id").value_or("");
  if (Reading::dictionaryMember(write.facts, "before") != nullptr) {
    record.before = pageOfFacts(Reading::member(write.facts, "before"));
  }
  if (findKey(write.facts, "written") != nullptr) {
    record.written = Reading::boolean(write.facts, "written");
  } else {
    // Kept by a version that did not say: what is not unsent may have been
    // written. One it left reading may have been a send of words written
    // before, whose page it did not keep: none can tell it not there but
    // the whole list, and nothing is sent again without asking.
    record.written = record.state != State::Unsent;
  }
  if (record.state == State::Unsent) {
    record.written = false;
    record.before.reset();
  }
  record.letGo = Reading::boolean(write.facts, "let_go");
  // A send left by a run that ended (or a sign-in since, which dropped its
  // answers): unknown when it may have written the words, else unsent.
  if (!isOut(record.item) && (record.state == State::Reading || record.state == State::Writing)) {
    record.state = record.written ? State::Unknown : State::Unsent;
  }
  return record;
}

std::optional<Record> record(const std::string& item) {
  const auto write = WritesInFlight::unknownWrite(item);
  return write ? recordOf(*write) : std::nullopt;
}

std::vector<Record> recordsIn(const Place& place) {
  std::vector<std::pair<long long, Record>> found;
  for (const auto& write : WritesInFlight::unknownWrites()) {
    auto kept = recordOf(write);
    if (kept && kept->place.sameAs(place)) found.emplace_back(sequenceOf(write), std::move(*kept));
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Record> records;
  for (auto& [sequence, kept] : found) records.push_back(std::move(kept));
  return records;
}

void save(const Record& record) {
  const auto kept = WritesInFlight::unknownWrite(record.item);
  WritesInFlight::keepUnknown(record.item, factsOf(record, kept ? sequenceOf(*kept) : nextSequence()));
  tellChanged(record.place);
}

void forget(const Record& record) {
  if (!WritesInFlight::unknownWrite(record.item)) return;
  WritesInFlight::settleUnknown(record.item);
  tellChanged(record.place);
}

void markUnsent(Record record) {
  if (record.letGo) {
    LOG_INFO("{}: the words did not go, and the person let them go: forgotten", record.item);
    forget(record);
    return;
  }
  LOG_INFO("{}: the words did not go: kept unsent, to be sent again where their place shows", record.item);
  record.state = State::Unsent;
  record.written = false;
  record.before.reset();
  save(record);
}

void letGoOfPlace(const Place& place) {
  for (const auto& record : recordsIn(place)) {
    if (isOut(record.item)) continue;
    LOG_INFO("{}: its place is gone: let go", record.item);
    forget(record);
  }
}

namespace {

using BarsAnswer = std::pair<std::weak_ptr<void>, std::function<std::vector<std::string>()>>;

std::vector<BarsAnswer>& barsAnswers() {
  static NoDestructor<std::vector<BarsAnswer>> answers;
  return *answers;
}

}  // namespace

std::vector<std::string> shownInBars() {
  auto& answers = barsAnswers();
  std::erase_if(answers, [](const BarsAnswer& answer) { return answer.first.expired(); });
  std::vector<std::string> shown;
  for (const auto& [observer, answer] : answers) {
    auto more = answer();
    shown.insert(shown.end(), more.begin(), more.end());
  }
  return shown;
}

bool isOut(const std::string& item) { return sendsOut().contains(outName(item)); }

void markOut(const std::string& item, bool out) {
  if (out) {
    sendsOut().insert(outName(item));
  } else {
    sendsOut().erase(outName(item));
  }
}

Told settleFrom(const Record& record, const Page& page, bool readBeforeASend, bool tellsAbsence) {
  std::optional<Entry> entry = newEntryWith(record.before, page, record.words);
  // Found earlier: the send that reads the place now is told of it.
  if (!entry && record.state == State::Held && readBeforeASend) entry = Entry{record.heldEntry, true, record.words};
  if (entry) {
    Held held;
    held.place = record.place;
    held.words = record.words;
    held.entryId = entry->id;
    held.totalCount = page.totalCount;
    held.place.learn(Place::conversation(page.listId, page.partner));
    // What the page lists above the entry; found on an earlier read, its
    // place on this one is not known.
    const auto at = std::find_if(page.entries.begin(), page.entries.end(), [&entry](const Entry& listed) {
      return listed.own && (entry->id.empty() ? Additions::trim(listed.text) == Additions::trim(entry->text)
                                              : listed.id == entry->id);
    });
    if (at != page.entries.end()) {
      held.placed = true;
      for (auto newer = page.entries.begin(); newer != at; ++newer) {
        if (!newer->id.empty()) held.newerIds.push_back(newer->id);
      }
    }
    if (tellHeld(held) || readBeforeASend) {
      LOG_INFO("{}: the words are there now: shown as sent", record.item);
      forget(record);
    } else if (record.state != State::Held) {
      LOG_INFO("{}: the words are there now; no screen shows them yet: kept until one does, or the next send",
               record.item);
      Record found = record;
      found.state = State::Held;
      found.heldEntry = entry->id;
      save(found);
    }
    return Told::Held;
  }
  // Without the page before the first write (a record an earlier version
  // kept), only the whole list without any such entry of the user's tells.
  const bool absent = record.before ? reachesBack(*record.before, page)
                                    : page.wholeList && !holdsOwnEntryWith(page, record.words);
  if (tellsAbsence && record.state != State::Held && absent) {
    markUnsent(record);
    return Told::NotHeld;
  }
  return Told::Unknown;
}

}  // namespace Records

// ---- Kept words

namespace {

using Records::Record;
using Records::State;

Kept keptOf(const Record& record) {
  Kept kept;
  kept.record = record.item;
  kept.place = record.place;
  kept.words = record.words;
  kept.typed = record.typed;
  kept.form = record.form;
  kept.reply = record.reply;
  kept.letGo = record.letGo;
  kept.heldEntry = record.heldEntry;
  // A send out in this run is sending whatever its reads have told so far.
  if (Records::isOut(record.item)) {
    kept.state = Kept::State::Sending;
    return kept;
  }
  switch (record.state) {
    case State::Reading:
    case State::Writing:
      kept.state = Kept::State::Sending;
      break;
    case State::Unknown:
      kept.state = Kept::State::Unknown;
      break;
    case State::Held:
      kept.state = Kept::State::Held;
      break;
    case State::Unsent:
      kept.state = Kept::State::Unsent;
      break;
  }
  return kept;
}

}  // namespace

std::vector<Kept> keptIn(const Place& place) {
  std::vector<Kept> found;
  for (const auto& record : Records::recordsIn(place)) found.push_back(keptOf(record));
  return found;
}

std::optional<Kept> kept(const std::string& record) {
  const auto found = Records::record(record);
  return found ? std::optional(keptOf(*found)) : std::nullopt;
}

void discard(const std::string& item) {
  auto record = Records::record(item);
  if (!record || Records::isOut(item)) return;
  if (record->state == State::Unknown && record->before) {
    // A read may still find them on the server; they show nowhere meanwhile.
    LOG_INFO("{}: the person lets the words go; forgotten once a read tells their ending", item);
    record->letGo = true;
    Records::save(*record);
    return;
  }
  LOG_INFO("{}: the person lets the words go", item);
  Records::forget(*record);
}

void answerShownInBars(const std::shared_ptr<void>& observer, std::function<std::vector<std::string>()> shown) {
  Records::barsAnswers().emplace_back(observer, std::move(shown));
}

void observeKept(const std::shared_ptr<void>& observer, std::function<void(const Place&)> changed) {
  NSNotificationCenter::defaultCenter().addObserver(
      observer, kKeptWordsChangedNotification, [changed = std::move(changed)](const NSNotification& note) {
        if (const auto place = Place::fromFacts(note.object)) changed(*place);
      });
}

// ---- Held

Held Held::fromNotification(const NSNotification& note) {
  Held held;
  held.place = Place::fromFacts(Reading::member(note.object, "place")).value_or(Place());
  held.words = Reading::plain(note.object, "words").value_or("");
  held.entryId = Reading::plain(note.object, "entry_id").value_or("");
  held.totalCount = Reading::plain(note.object, "total_count");
  if (const Value* newer = findKey(note.object, "newer_ids"); newer != nullptr && newer->is_array()) {
    held.placed = true;
    for (const Value& id : *newer) {
      if (id.is_string()) held.newerIds.push_back(id.get<std::string>());
    }
  }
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
        if (shows(Held::fromNotification(note))) Records::shownWhilePosted() = true;
      });
}

bool isUnknown(const Place& place, const std::string& words) {
  const auto records = Records::recordsIn(place);
  return std::any_of(records.begin(), records.end(), [&words](const Record& record) {
    return record.state == State::Unknown && Additions::trim(record.words) == Additions::trim(words);
  });
}

bool isKept(const Place& place, const std::string& words) {
  const auto records = Records::recordsIn(place);
  return std::any_of(records.begin(), records.end(), [&words](const Record& record) {
    return !Records::isOut(record.item) && Additions::trim(record.words) == Additions::trim(words);
  });
}

void resetForTesting() {
  for (const auto& write : WritesInFlight::unknownWrites()) {
    if (WritesInFlight::kindOf(write.item) == "words") WritesInFlight::settleUnknown(write.item);
  }
}

void forgetSendsForTesting() { Records::sendsOut().clear(); }

// ---- The words kind of the unknown writes

namespace {

using Records::count;
using Records::isOut;
using Records::ListRead;
using Records::listReadOf;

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
void heardConversations(const Record& kept, const ItemState::HeardRead& read) {
  if (!kept.place.listId.empty() || kept.place.partner.empty() || !read.envelope.succeeded()) return;
  if (listIdWithPartner(read.envelope, kept.place.partner)) return;
  const Value* data = read.envelope.dataDictionary();
  const auto pages = data != nullptr ? count(*data, "total_page") : std::nullopt;
  if (kept.state == State::Unknown && Records::asksFirstPage(read.form) && pages && *pages <= 1 && kept.before &&
      kept.before->entries.empty() &&
      ServerOperation::detail::listOf(read.envelope, "SjUserCenter", "message_list", "message_list") != nullptr) {
    LOG_INFO("{}: no conversation with the partner: the first message did not go", kept.item);
    Records::markUnsent(kept);
  }
}

// Whether a read is of `list`.
bool isListRead(const ItemState::HeardRead& read, const ListRead& list) {
  return ItemState::UnknownKinds::is(read, list.mod, list.act);
}

// Whether the read is the place's own list refused as gone (the work's
// comments, the conversation's messages): no words are left to tell of.
bool saysListGone(const Record& kept, const ItemState::HeardRead& read) {
  const ListRead& own = listReadOf(kept.place);
  if (read.envelope.succeeded() || !isListRead(read, own)) return false;
  if (kept.place.kind == Place::Kind::Comments) {
    return Reading::plain(read.form, "group_id") == kept.place.groupId &&
           ItemState::saysGone(read.envelope.errorInfo(), ItemState::Deleted::Work);
  }
  return !kept.place.listId.empty() && Reading::plain(read.form, "list_id") == kept.place.listId &&
         ItemState::saysGone(read.envelope.errorInfo(), ItemState::Deleted::Conversation);
}

// The works lists that carry each work's latest comments: the square's
// feeds and a person's works (SjIndex/index), an activity's works
// (SjActivity/actWorks). They show the words to the person, so they tell
// them held; what they leave out says nothing.
void heardWorks(const Record& kept, const ItemState::HeardRead& read) {
  const Value* works = ItemState::UnknownKinds::listIn(read, "feedList");
  if (works == nullptr) return;
  const std::string me = SignedInAccount::userId().value_or("");
  for (const Value& work : *works) {
    if (Reading::plain(work, "group_id") != kept.place.groupId) continue;
    const Value& comments = Reading::member(work, "comment_list");
    if (!comments.is_array()) continue;
    Page page;
    for (const Value& comment : comments) {
      if (comment.is_object()) page.entries.push_back(Records::commentEntry(comment, me));
    }
    if (const Value* counts = Reading::dictionaryMember(work, "feed_data_count")) {
      page.totalCount = Reading::plain(*counts, "comment_count");
    }
    Records::settleFrom(kept, page, false, false);
    return;
  }
}

void heardWords(const UnknownWrite& write, const ItemState::HeardRead& read) {
  const auto kept = Records::recordOf(write);
  // A send out in this run is told by its own reads.
  if (!kept || isOut(kept->item)) return;
  // No screen can reach a place that is gone: its words are let go, unsent
  // ones too.
  if (saysListGone(*kept, read)) {
    LOG_INFO("{}: the server says its list is gone: let go", kept->item);
    Records::forget(*kept);
    return;
  }
  // Unsent words wait for the person.
  if (kept->state == State::Unsent) return;
  if (kept->place.kind == Place::Kind::Conversation) {
    if (ItemState::UnknownKinds::is(read, "SjUserCenter", "message_list")) {
      heardConversations(*kept, read);
      return;
    }
    if (!isListRead(read, Records::kMessages)) return;
    const auto page = Records::pageIn(read.envelope, Records::kMessages, read.form);
    // A conversation's read names both its ids (the list id it asks for, the
    // partner its message_info names): the send is found by either. Any page
    // may show the words; only the latest can say they are not there.
    if (page && kept->place.sameAs(Place::conversation(page->listId, page->partner))) {
      Records::settleFrom(*kept, *page, false, Records::asksFirstPage(read.form));
    }
    return;
  }
  if (ItemState::UnknownKinds::is(read, "SjIndex", "index") ||
      ItemState::UnknownKinds::is(read, "SjActivity", "actWorks")) {
    heardWorks(*kept, read);
    return;
  }
  // The work's comments as the other table's list shows them (a work's page
  // reads its own table's): they may show the words, but what they do not
  // show says nothing of the list the words went into.
  const Place other = Place::comments(kept->place.groupId, !kept->place.activityTable);
  const bool same = isListRead(read, listReadOf(kept->place));
  const bool otherTable = isListRead(read, listReadOf(other));
  if ((!same && !otherTable) || Reading::plain(read.form, "group_id") != kept->place.groupId) return;
  const auto page = Records::pageIn(read.envelope, listReadOf(kept->place), read.form);
  if (page) Records::settleFrom(*kept, *page, false, same && Records::asksFirstPage(read.form));
}

// After the latest page of the place was read again (heardWords has judged
// it): a page that could not tell is followed further back. `done` is told
// whether the reads told how the words stand (an unanswered read, or pages
// that still cannot tell, did not).
void readBackWhatCannotBeTold(const std::string& item, std::optional<Page> latest, std::function<void(bool)> done) {
  const auto kept = Records::record(item);
  if (!latest || !kept || kept->state != State::Unknown || !kept->before ||
      Records::newEntryWith(kept->before, *latest, kept->words) || Records::reachesBack(*kept->before, *latest)) {
    done(latest.has_value());
    return;
  }
  Place place = kept->place;
  place.learn(Place::conversation(latest->listId, latest->partner));
  const Page before = *kept->before;
  const std::string words = kept->words;
  Records::readBackFrom(
      place, std::move(*latest),
      [before, words](const Page& pages) {
        return Records::newEntryWith(before, pages, words) || Records::reachesBack(before, pages);
      },
      [item, done](Page pages) {
        if (const auto current = Records::record(item); current && current->state == State::Unknown) {
          Records::settleFrom(*current, pages, false);
        }
        const auto after = Records::record(item);
        done(!after || after->state != State::Unknown);
      });
}

void readWordsAgain(const UnknownWrite& write, std::function<void(bool told)> done) {
  const auto kept = Records::recordOf(write);
  // Only words whose ending is unknown are read: words found held wait for a
  // screen of the place, or the next send; unsent ones for the person.
  if (!kept || isOut(kept->item) || kept->state != State::Unknown) {
    done(true);
    return;
  }
  // heardWords judges the latest page (its reply reaches it after this).
  const std::string item = kept->item;
  const auto answered = [item, done](std::optional<Page> latest) {
    NSRunLoop::mainRunLoop().performBlock([item, latest, done] { readBackWhatCannotBeTold(item, latest, done); });
  };
  const Place& place = kept->place;
  if (place.kind == Place::Kind::Comments) {
    commentsOf(place.groupId, place.activityTable).latest(answered);
    return;
  }
  if (!place.listId.empty()) {
    conversation(place.listId, place.partner).latest(answered);
    return;
  }
  // Only the partner is known: the conversation list tells its list id (its
  // pages walked at one size, the conversation on whichever it is), and
  // then its messages are read.
  ConversationList::lookUpListIdWithPartner(
      place.partner, [done, answered, partner = place.partner](ConversationList::Lookup found) {
        if (!found.listId) {
          done(!found.failed);
          return;
        }
        conversation(*found.listId, partner).latest(answered);
      });
}

}  // namespace

}  // namespace SentWords

namespace ItemState::UnknownKinds {

const Kind kWords{"words", SentWords::heardWords, SentWords::readWordsAgain, wordsItem};

}  // namespace ItemState::UnknownKinds
