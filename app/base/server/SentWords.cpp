#include "app/base/server/SentWords.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "app/base/model/ReadingRules.h"
#include "app/base/server/ItemState.h"
#include "app/base/server/SentWordsRecords.h"
#include "app/base/server/ServerCall.h"
#include "app/base/server/ServerOperation.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Additions.h"
#include "app/base/util/Alert.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NoDestructor.h"

namespace SentWords {

namespace Records {

namespace {

// A chat not started yet reads its messages with this list id.
constexpr const char* kNoConversationYet = "-1";

Entry messageEntry(const Value& entry, const std::string&) {
  Entry read;
  read.id = Reading::plain(entry, "message_id").value_or("");
  read.own = Reading::boolean(entry, "is_me_send");
  read.text = Reading::plain(entry, "content").value_or("");
  return read;
}

Value pageForm(int page) {
  Value form = Value::object();
  SignedInAccount::addToken(form);
  form["page"] = std::to_string(page);
  form["limit"] = std::to_string(kLatestPageSize);
  return form;
}

PageReader pageReader(const ListRead& read, Value form) {
  return [&read, form = std::move(form)](std::function<void(std::optional<Page>)> answered) {
    ServerCall::post(
        read.mod, read.act, form, IndicatorUse::OffOnReply,
        [answered, &read, form](const ReplyEnvelope& envelope) {
          if (&read == &kMessages) tellConversationRead(form, envelope);
          if (auto gone = gonePage(envelope, read)) {
            answered(std::move(gone));
            return;
          }
          answered(pageIn(envelope, read, form));
        },
        [answered](const NSError&) { answered(std::nullopt); });
  };
}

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

// One page more of a read back: page `page`, then the next while the pages
// cannot tell.
void readBackStep(const std::shared_ptr<Page>& pages, const Place& place, int page,
                  const std::function<bool(const Page&)>& tells, const std::function<void(Page)>& done) {
  const bool readEnough = page > kMostPagesReadBack || pages->wholeList || tells(*pages);
  if (readEnough || (place.kind == Place::Kind::Conversation && place.listId.empty())) {
    if (!readEnough) LOG_INFO("{}: the pages read cannot tell, and no more can be read", place.key());
    done(*pages);
    return;
  }
  if (page == kMostPagesReadBack) LOG_INFO("{}: the last page read back for sent words, {}", place.key(), page);
  pageOf(place, page)([pages, place, page, tells, done](std::optional<Page> next) {
    if (!next || next->gone) {
      LOG_INFO("{}: page {} could not be read: the pages read so far tell what they can", place.key(), page);
      done(*pages);
      return;
    }
    const bool last = next->entries.size() < static_cast<std::size_t>(kLatestPageSize);
    pages->entries.insert(pages->entries.end(), next->entries.begin(), next->entries.end());
    const auto total = pages->totalCount ? integerValue(Value(*pages->totalCount)) : -1;
    pages->wholeList = last || (total >= 0 && static_cast<long long>(pages->entries.size()) >= total);
    readBackStep(pages, place, page + 1, tells, done);
  });
}

}  // namespace

const ListRead kSquareComments{"SjSqu", "comment_squ_list", "user_list", commentEntry};
const ListRead kActivityComments{"SjActivity", "comment_act_list", "user_list", commentEntry};
const ListRead kMessages{"SjUserCenter", "message_detail", "message_detail_list", messageEntry};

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

const ListRead& listReadOf(const Place& place) {
  if (place.kind == Place::Kind::Conversation) return kMessages;
  return place.activityTable ? kActivityComments : kSquareComments;
}

bool asksFirstPage(const Value& form) {
  const auto page = Reading::plain(form, "page");
  return !page || page->empty() || integerValue(Value(*page)) == 1;
}

std::optional<long long> count(const Value& data, const char* key) {
  const auto text = Reading::plain(data, key);
  if (!text || text->empty()) return std::nullopt;
  return integerValue(Value(*text));
}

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

std::optional<Page> gonePage(const ReplyEnvelope& envelope, const ListRead& read) {
  if (envelope.succeeded()) return std::nullopt;
  const auto item = &read == &kMessages ? ItemState::Deleted::Conversation : ItemState::Deleted::Work;
  if (!ItemState::saysGone(envelope.errorInfo(), item)) return std::nullopt;
  Page page;
  page.gone = envelope.errorInfo();
  return page;
}

void tellConversationRead(const Value& form, const ReplyEnvelope& envelope) {
  const Value* list = envelope.succeeded()
                          ? ServerOperation::detail::listOf(envelope, kMessages.mod, kMessages.act, kMessages.listKey)
                          : nullptr;
  if (list == nullptr) return;
  const Value& data = *envelope.dataDictionary();
  const Value* info = Reading::dictionaryMember(data, "message_info");
  Value told = {{"list_id", Reading::plain(form, "list_id").value_or("")},
                {"partner", info != nullptr ? Reading::plain(*info, "to_user_id").value_or("") : ""},
                {"page", Reading::plain(form, "page").value_or("1")},
                {"limit", Reading::plain(form, "limit").value_or("")},
                {"total_count", Reading::plain(data, "total_count").value_or("")},
                {"total_page", Reading::plain(data, "total_page").value_or("")},
                {"message_info", info != nullptr ? *info : Value::object()},
                {"message_detail_list", *list}};
  NSNotificationCenter::defaultCenter().postNotificationName(kConversationReadNotification, told);
}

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

bool holdsOwnEntryWith(const Page& page, const std::string& words) { return !ownEntriesWith(page, words).empty(); }

bool reachesBack(const Page& before, const Page& after) {
  if (after.wholeList) return true;
  return std::any_of(after.entries.begin(), after.entries.end(), [&before](const Entry& entry) {
    return !entry.id.empty() && std::any_of(before.entries.begin(), before.entries.end(),
                                            [&entry](const Entry& earlier) { return earlier.id == entry.id; });
  });
}

void readBackFrom(const Place& place, Page first, std::function<bool(const Page&)> tells,
                  std::function<void(Page)> done) {
  readBackStep(std::make_shared<Page>(std::move(first)), place, 2, tells, done);
}

}  // namespace Records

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
  place.listId = listId == Records::kNoConversationYet ? std::string() : listId;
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
    return {{"kind", "comments"}, {"table", activityTable ? "SjActivity" : "SjSqu"}, {"group_id", groupId}};
  }
  return {{"kind", "conversation"}, {"list_id", listId}, {"partner", partner}};
}

std::optional<Place> Place::fromFacts(const Value& facts) {
  const auto kind = Reading::plain(facts, "kind");
  if (kind == "comments") {
    const auto groupId = Reading::plain(facts, "group_id").value_or("");
    if (groupId.empty()) return std::nullopt;
    return comments(groupId, Reading::plain(facts, "table") == "SjActivity");
  }
  if (kind == "conversation") {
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

Value ReplyTarget::facts() const {
  return {{"source_id", sourceId}, {"to_comment_id", toCommentId}, {"to_uid", toUid}};
}

ReplyTarget ReplyTarget::fromFacts(const Value& facts) {
  return {Reading::plain(facts, "source_id").value_or(""), Reading::plain(facts, "to_comment_id").value_or(""),
          Reading::plain(facts, "to_uid").value_or("")};
}

// ---- Lists

List commentsOf(const std::string& groupId, bool activityTable) {
  Place place = Place::comments(groupId, activityTable);
  return {place, pageOf(place, 1)};
}

List conversation(const std::string& listId, const std::string& partner) {
  Place place = Place::conversation(listId, partner);
  Value form = Records::pageForm(1);
  form["list_id"] = listId;
  return {std::move(place), Records::pageReader(Records::kMessages, std::move(form))};
}

PageReader pageOf(const Place& place, int page) {
  Value form = Records::pageForm(page);
  if (place.kind == Place::Kind::Comments) {
    form["group_id"] = place.groupId;
  } else {
    form["list_id"] = place.listId;
  }
  return Records::pageReader(Records::listReadOf(place), std::move(form));
}

bool holdsNewEntry(const std::optional<Page>& before, const Page& after, const std::string& words) {
  return Records::newEntryWith(before, after, words).has_value();
}

bool sameWords(const std::string& barText, const std::string& words) {
  const std::string typed = Additions::trim(barText);
  return !typed.empty() && typed == Additions::trim(words);
}

// ---- Sending

namespace {

using Records::Record;
using Records::State;
using Records::Told;

struct Sending {
  Send send;
  Record record;
  // The sign-in it was made for: after a log-out nothing of it goes on (its
  // record stays in that account's ledger as it was last kept).
  std::uint64_t account = 0;
  // The tap's ending, then those of the taps that joined it.
  std::vector<std::function<void(const Ending&)>> settled;
  // The unsent records of the place this send replaces (whatItStandsFor).
  std::vector<std::string> standsFor;

  bool current() const { return account == SignedInAccount::generation(); }
};

// The sends out in this run, by their record, for the taps that join them.
std::map<std::string, std::weak_ptr<Sending>>& sendsRunning() {
  static NoDestructor<std::map<std::string, std::weak_ptr<Sending>>> running;
  return *running;
}

std::string runningName(const std::string& item) {
  return std::to_string(SignedInAccount::generation()) + "/" + item;
}

bool sameWordsAs(const Record& record, const std::string& words) {
  return Additions::trim(record.words) == Additions::trim(words);
}

void finish(const std::shared_ptr<Sending>& sending, Ending end) {
  Records::markOut(sending->record.item, false);
  sendsRunning().erase(runningName(sending->record.item));
  if (end.record.empty() && end.stays != Ending::Stays::No) end.record = sending->record.item;
  const auto settled = std::exchange(sending->settled, {});
  for (std::size_t i = 0; i < settled.size(); ++i) {
    if (!settled[i]) continue;
    Ending told = end;
    told.joined = i > 0;
    settled[i](told);
  }
}

// The record as the ledger holds it now (a read may have told it meanwhile).
void refresh(const std::shared_ptr<Sending>& sending) {
  if (auto kept = Records::record(sending->record.item)) sending->record = std::move(*kept);
}

// The words stay the person's: unknown when they may have been written,
// else unsent.
void keepAs(const std::shared_ptr<Sending>& sending, State state) {
  Record& record = sending->record;
  record.state = state;
  if (state == State::Unsent) {
    record.written = false;
    record.before.reset();
  }
  Records::markOut(record.item, false);
  Records::save(record);
}

State restingState(const Record& record) { return record.written ? State::Unknown : State::Unsent; }

Ending::Stays staysFor(State state) {
  return state == State::Unknown ? Ending::Stays::Unknown : Ending::Stays::Unsent;
}

// The place is gone, as its own read (or the write) answered: the person is
// told with the server's text and nothing of the place is kept.
void endGone(const std::shared_ptr<Sending>& sending, const std::string& text) {
  LOG_INFO("{}: the server says the place is gone ({}): the words are let go", sending->record.item, text);
  Alert::showAlert(text);
  Records::forget(sending->record);
  Records::letGoOfPlace(sending->record.place);
  Ending end;
  end.gone = text;
  finish(sending, std::move(end));
}

// Whether the pages tell the ending of the words the record may have
// written: they hold them, or reach back past its first write.
bool tellOf(const Record& record, const Page& pages) {
  if (!record.before) return true;
  return Records::newEntryWith(record.before, pages, record.words) || Records::reachesBack(*record.before, pages);
}

// The judgement of the read after a lost answer, over the pages read.
void endAfterTheLostAnswer(const std::shared_ptr<Sending>& sending, Page pages) {
  const Record& record = sending->record;
  Ending end;
  end.before = record.before;
  if (Records::newEntryWith(record.before, pages, record.words)) {
    LOG_INFO("{}: the words are on the server: sent", record.item);
    Records::forget(record);
    end.held = true;
    end.server = std::move(pages);
    finish(sending, std::move(end));
    return;
  }
  Alert::showAlert(sending->send.failure);
  const bool absent = record.before && Records::reachesBack(*record.before, pages);
  LOG_INFO("{}: {}", record.item,
           absent ? "the words are not on the server: unsent" : "the pages read cannot tell: the ending is unknown");
  keepAs(sending, absent ? State::Unsent : State::Unknown);
  end.server = std::move(pages);
  end.stays = absent ? Ending::Stays::Unsent : Ending::Stays::Unknown;
  finish(sending, std::move(end));
}

void readAfterTheLostAnswer(const std::shared_ptr<Sending>& sending) {
  LOG_INFO("the answer to sent words was lost: the list's latest page is read to see whether they are there");
  sending->send.into.latest([sending](std::optional<Page> after) {
    if (!sending->current()) return;
    if (after && after->gone) {
      endGone(sending, *after->gone);
      return;
    }
    if (!after) {
      Alert::showAlert(sending->send.failure);
      keepAs(sending, State::Unknown);
      Ending end;
      end.before = sending->record.before;
      end.stays = Ending::Stays::Unknown;
      finish(sending, std::move(end));
      return;
    }
    Place place = sending->record.place;
    place.learn(Place::conversation(after->listId, after->partner));
    sending->record.place = place;
    const Record record = sending->record;
    if (tellOf(record, *after)) {
      endAfterTheLostAnswer(sending, std::move(*after));
      return;
    }
    Records::readBackFrom(
        place, std::move(*after), [record](const Page& pages) { return tellOf(record, pages); },
        [sending](Page pages) {
          if (sending->current()) endAfterTheLostAnswer(sending, std::move(pages));
        });
  });
}

void write(const std::shared_ptr<Sending>& sending, const Page& latest) {
  Record& record = sending->record;
  // Written by an earlier write already (sent again as the person chose):
  // its page before stays the one to tell this send's words by.
  const bool writtenBefore = record.written;
  if (!record.written) {
    record.written = true;
    record.before = latest;
  }
  record.state = State::Writing;
  // Kept as written before the write goes: a kill from here on leaves it unknown.
  Records::save(record);
  sending->send.write([sending, writtenBefore, latest](bool taken, const std::string& text) {
    if (!sending->current()) return;
    if (!ItemState::failedRequest(taken, text)) {
      Ending end;
      end.text = text;
      end.before = latest;
      if (taken) {
        Records::forget(sending->record);
        end.held = true;
        finish(sending, std::move(end));
        return;
      }
      // A refusal always has a text.
      const bool gone = ItemState::saysGone(text, sending->record.place.kind == Place::Kind::Conversation
                                                      ? ItemState::Deleted::Conversation
                                                      : ItemState::Deleted::Work);
      if (gone) {
        endGone(sending, text);
        return;
      }
      // The words go back where they can be changed: a chat's bar rather
      // than an unsent message. An earlier write the person chose to send
      // again past may still have stored them.
      Alert::showAlert(text);
      if (sending->record.form == Form::Bubble) sending->record.form = Form::Bar;
      if (!writtenBefore) {
        sending->record.written = false;
        sending->record.before.reset();
      }
      const State state = restingState(sending->record);
      keepAs(sending, state);
      end.stays = staysFor(state);
      finish(sending, std::move(end));
      return;
    }
    readAfterTheLostAnswer(sending);
  });
}

// Unsent words this send stands for: the bar only ever held one text, so
// words sent from a bar of the place replace what it gave back (a reply's
// compose screen, its own target's), and an unsent message of the same
// words is sent by them. Only what was unsent at the tap: words that became
// unsent since (a send still out then) were never in the bar it sent from.
std::vector<std::string> whatItStandsFor(const Send& send, const Place& place) {
  std::vector<std::string> items;
  if (!send.record.empty()) return items;
  const auto inBars = Records::shownInBars();
  for (const auto& earlier : Records::recordsIn(place)) {
    if (earlier.state != State::Unsent || earlier.written || Records::isOut(earlier.item)) continue;
    const bool inABar = std::find(inBars.begin(), inBars.end(), earlier.item) != inBars.end();
    bool standsFor = false;
    switch (send.form) {
      case Form::Reply:
        standsFor = inABar && earlier.form == Form::Reply && earlier.reply == send.reply;
        break;
      case Form::Bar:
      case Form::Bubble:
        standsFor = (inABar && earlier.form == Form::Bar) ||
                    (earlier.form == Form::Bubble && sameWordsAs(earlier, send.words));
        break;
    }
    if (standsFor) items.push_back(earlier.item);
  }
  return items;
}

void letGoOfWhatItStandsFor(const Sending& sending) {
  for (const auto& item : sending.standsFor) {
    const auto earlier = Records::record(item);
    if (!earlier || item == sending.record.item || earlier->state != State::Unsent || Records::isOut(item)) continue;
    Records::forget(*earlier);
  }
}

// After the read before the send: what it told of this send's own record
// (when it may have written the words already) and of earlier ones.
struct Earlier {
  bool sameHeld = false;
  std::vector<Record> untold;

  // What `pages` tell of a record, before a send of `words`.
  void tell(const Record& kept, const Page& pages, const std::string& words) {
    switch (Records::settleFrom(kept, pages, true)) {
      case Told::Held:
        sameHeld = sameHeld || sameWordsAs(kept, words);
        break;
      case Told::NotHeld:
        break;
      case Told::Unknown:
        untold.push_back(kept);
        break;
    }
  }
};

void ask(const std::shared_ptr<Sending>& sending, const Page& before, const std::vector<Record>& unknownSame) {
  LOG_INFO("{}: the same words may be on the server and no read can tell: the person is asked",
           sending->record.place.key());
  const auto answered = [sending, before, unknownSame](bool resend) {
    // After a log-out the question's answer changes nothing: the record
    // stays in its account's ledger as it was kept.
    if (!sending->current()) return;
    refresh(sending);
    Record& record = sending->record;
    if (!resend) {
      if (record.written) {
        LOG_INFO("{}: the person keeps waiting: the ending stays unknown", record.item);
        keepAs(sending, State::Unknown);
      } else {
        // An earlier record of the same words stands for them.
        Records::forget(record);
      }
      Ending end;
      end.before = before;
      end.stays = Ending::Stays::Unknown;
      end.record = record.written ? record.item : unknownSame.front().item;
      finish(sending, std::move(end));
      return;
    }
    LOG_INFO("{}: sent again as the person chose", record.item);
    // One record of the words: what the others learned, this one keeps.
    for (const auto& same : unknownSame) {
      if (same.item == record.item) continue;
      if (!record.written && same.written) {
        record.written = true;
        record.before = same.before;
      }
      Records::forget(same);
    }
    letGoOfWhatItStandsFor(*sending);
    write(sending, before);
  };
  if (sending->send.ask) {
    sending->send.ask(answered);
  } else {
    answered(false);
  }
}

void decide(const std::shared_ptr<Sending>& sending, Page before, const Earlier& earlier) {
  if (earlier.sameHeld) {
    LOG_INFO("words sent into {} earlier are there: shown as sent, not sent again", sending->record.place.key());
    Records::forget(sending->record);
    Ending end;
    end.held = true;
    end.told = true;
    end.server = before;
    end.before = std::move(before);
    finish(sending, std::move(end));
    return;
  }
  // This send's own record, as the read left it: told not there, it is
  // unsent and goes.
  refresh(sending);
  std::vector<Record> unknownSame;
  for (const auto& untold : earlier.untold) {
    if (!sameWordsAs(untold, sending->send.words)) continue;
    if (untold.item == sending->record.item) {
      if (sending->record.written) unknownSame.insert(unknownSame.begin(), sending->record);
    } else if (const auto current = Records::record(untold.item)) {
      unknownSame.push_back(*current);
    }
  }
  if (unknownSame.empty()) {
    letGoOfWhatItStandsFor(*sending);
    write(sending, before);
    return;
  }
  ask(sending, before, unknownSame);
}

void readBefore(const std::shared_ptr<Sending>& sending, std::optional<Page> before) {
  if (!sending->current()) return;
  if (before && before->gone) {
    endGone(sending, *before->gone);
    return;
  }
  refresh(sending);
  if (!before) {
    // Without the page before, a lost answer could not be told from an
    // earlier entry with the same words: nothing goes. Words written by an
    // earlier write stay unknown.
    LOG_INFO("the list {} could not be read before sending: the words are not sent", sending->record.place.key());
    Alert::showAlert(sending->send.failure);
    const State state = restingState(sending->record);
    keepAs(sending, state);
    Ending end;
    end.stays = staysFor(state);
    finish(sending, std::move(end));
    return;
  }
  Place& place = sending->record.place;
  place.learn(Place::conversation(before->listId, before->partner));
  // This read tells the ending of this send's own earlier write and of
  // earlier sends here, as any read of the place does; one it cannot tell
  // is read further back.
  auto earlier = std::make_shared<Earlier>();
  std::vector<Record> told;
  if (sending->record.written || sending->record.state == State::Held) told.push_back(sending->record);
  for (const auto& kept : Records::recordsIn(place)) {
    if (kept.item == sending->record.item || Records::isOut(kept.item)) continue;
    if (kept.state == State::Unknown || kept.state == State::Held) told.push_back(kept);
  }
  for (const auto& kept : told) earlier->tell(kept, *before, sending->send.words);
  if (earlier->untold.empty()) {
    decide(sending, std::move(*before), *earlier);
    return;
  }
  const auto untold = earlier->untold;
  Records::readBackFrom(
      place, *before,
      [untold](const Page& pages) {
        return std::all_of(untold.begin(), untold.end(), [&pages](const Record& kept) { return tellOf(kept, pages); });
      },
      [sending, before = *before, earlier](Page pages) {
        if (!sending->current()) return;
        const auto untold = std::exchange(earlier->untold, {});
        for (const auto& kept : untold) {
          if (const auto current = Records::record(kept.item)) earlier->tell(*current, pages, sending->send.words);
        }
        decide(sending, before, *earlier);
      });
}

// The record a send of `words` into `place` is: the same words there whose
// send is not settled (one out in this run first, then one that may be on
// the server, then unsent ones), else none. Other unsent records of the
// same words are that send too: forgotten.
std::optional<Record> sameSend(const Place& place, const std::string& words) {
  std::optional<Record> found;
  const auto rank = [](const Record& record) {
    if (Records::isOut(record.item)) return 0;
    if (record.state == State::Held) return 1;
    if (record.written) return 2;
    return 3;
  };
  std::vector<Record> same;
  for (const auto& record : Records::recordsIn(place)) {
    if (sameWordsAs(record, words)) same.push_back(record);
  }
  for (const auto& record : same) {
    if (!found || rank(record) < rank(*found)) found = record;
  }
  for (const auto& record : same) {
    if (found && record.item != found->item && rank(record) == 3) Records::forget(record);
  }
  return found;
}

}  // namespace

void send(Send send, std::function<void(const Ending&)> settled) {
  std::optional<Record> kept =
      send.record.empty() ? sameSend(send.into.place, send.words) : Records::record(send.record);
  if (kept && Records::isOut(kept->item)) {
    const auto running = sendsRunning().find(runningName(kept->item));
    if (const auto sending = running != sendsRunning().end() ? running->second.lock() : nullptr) {
      LOG_INFO("{}: the same words are being sent: this tap is that send", kept->item);
      sending->settled.push_back(std::move(settled));
      return;
    }
  }
  auto sending = std::make_shared<Sending>();
  sending->account = SignedInAccount::generation();
  sending->settled.push_back(std::move(settled));
  Record record;
  if (kept) {
    // That send again: what it learned stays; where the words show again
    // should they not go is where they were tapped now.
    record = *kept;
    if (record.state != State::Held) record.state = State::Reading;
    record.letGo = false;
    if (send.record.empty()) {
      record.form = send.form;
      record.typed = send.typed;
      record.reply = send.reply;
    }
  } else {
    record.item = Records::newItem(send.into.place);
    record.place = send.into.place;
    record.words = send.words;
    record.typed = send.typed;
    record.form = send.form;
    record.reply = send.reply;
    record.state = State::Reading;
  }
  sending->standsFor = whatItStandsFor(send, record.place);
  std::erase(sending->standsFor, record.item);
  sending->send = std::move(send);
  sending->record = std::move(record);
  // The person's from the tap: kept before anything goes out.
  Records::markOut(sending->record.item, true);
  sendsRunning()[runningName(sending->record.item)] = sending;
  Records::save(sending->record);
  sending->send.into.latest([sending](std::optional<Page> before) { readBefore(sending, std::move(before)); });
}

}  // namespace SentWords
