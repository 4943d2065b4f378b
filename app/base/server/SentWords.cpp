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
    if (!next) {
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
  // "重发" of words whose ending was unknown: the earlier write, as it was
  // kept, whose ending the read before tells first.
  std::optional<Record> previous;
  std::function<void(const Ending&)> settled;
};

bool sameWordsAs(const Record& record, const std::string& words) {
  return Additions::trim(record.words) == Additions::trim(words);
}

void finish(const std::shared_ptr<Sending>& sending, Ending end) {
  Records::markOut(sending->record.item, false);
  if (end.record.empty() && end.stays != Ending::Stays::No) end.record = sending->record.item;
  if (sending->settled) sending->settled(end);
}

// The words stay the person's: unsent or unknown, as the record says.
void keepAs(const std::shared_ptr<Sending>& sending, State state) {
  Record& record = sending->record;
  record.state = state;
  Records::markOut(record.item, false);
  Records::save(record);
}

// Whether the pages tell the ending of the words sent after `before`: they
// hold them, or reach back past the send.
bool tellOf(const Record& record, const Page& pages) {
  if (!record.before) return true;
  return Records::newEntryWith(record.before, pages, record.words) || Records::reachesBack(*record.before, pages);
}

// The judgement of the read after a lost answer, over the pages read.
void endAfterTheLostAnswer(const std::shared_ptr<Sending>& sending, Page before, Page pages) {
  const auto& words = sending->send.words;
  if (Records::newEntryWith(before, pages, words)) {
    LOG_INFO("{}: the words are on the server: sent", sending->record.item);
    Records::forget(sending->record);
    Ending end;
    end.held = true;
    end.server = std::move(pages);
    end.before = std::move(before);
    finish(sending, std::move(end));
    return;
  }
  Alert::showAlert(sending->send.failure);
  const bool absent = Records::reachesBack(before, pages);
  LOG_INFO("{}: {}", sending->record.item,
           absent ? "the words are not on the server: unsent" : "the pages read cannot tell: the ending is unknown");
  keepAs(sending, absent ? State::Unsent : State::Unknown);
  Ending end;
  end.server = std::move(pages);
  end.before = std::move(before);
  end.stays = absent ? Ending::Stays::Unsent : Ending::Stays::Unknown;
  finish(sending, std::move(end));
}

void write(const std::shared_ptr<Sending>& sending, Page before) {
  sending->record.state = State::Writing;
  sending->record.before = before;
  Records::save(sending->record);
  sending->send.write([sending, before](bool taken, const std::string& text) {
    if (!ItemState::failedRequest(taken, text)) {
      Ending end;
      end.text = text;
      end.before = before;
      if (taken) {
        Records::forget(sending->record);
        end.held = true;
      } else {
        // A refusal always has a text. The words go back where they can be
        // changed: a chat's bar rather than an unsent message.
        Alert::showAlert(text);
        if (sending->record.form == Form::Bubble) sending->record.form = Form::Bar;
        keepAs(sending, State::Unsent);
        end.stays = Ending::Stays::Unsent;
      }
      finish(sending, std::move(end));
      return;
    }
    LOG_INFO("the answer to sent words was lost: the list's latest page is read to see whether they are there");
    sending->send.into.latest([sending, before](std::optional<Page> after) {
      if (!after) {
        Alert::showAlert(sending->send.failure);
        keepAs(sending, State::Unknown);
        Ending end;
        end.before = before;
        end.stays = Ending::Stays::Unknown;
        finish(sending, std::move(end));
        return;
      }
      Place place = sending->record.place;
      place.learn(Place::conversation(after->listId, after->partner));
      const Record record = sending->record;
      if (tellOf(record, *after)) {
        endAfterTheLostAnswer(sending, before, std::move(*after));
        return;
      }
      Records::readBackFrom(
          place, std::move(*after), [record](const Page& pages) { return tellOf(record, pages); },
          [sending, before](Page pages) { endAfterTheLostAnswer(sending, before, std::move(pages)); });
    });
  });
}

// Unsent words this send stands for: the bar only ever held one text, so
// words sent from a bar of the place replace what it gave back (a reply's
// compose screen, its own target's), and an unsent message of the same
// words is sent by them.
void letGoOfWhatItStandsFor(const Sending& sending) {
  if (!sending.send.record.empty()) return;
  for (const auto& earlier : Records::recordsIn(sending.record.place)) {
    if (earlier.item == sending.record.item || earlier.state != State::Unsent || Records::isOut(earlier.item)) continue;
    bool standsFor = false;
    switch (sending.send.form) {
      case Form::Reply:
        standsFor = earlier.form == Form::Reply && earlier.reply == sending.send.reply;
        break;
      case Form::Bar:
      case Form::Bubble:
        standsFor = earlier.form == Form::Bar ||
                    (earlier.form == Form::Bubble && sameWordsAs(earlier, sending.send.words));
        break;
    }
    if (standsFor) Records::forget(earlier);
  }
}

// After the read before the send: what earlier sends of the place it told.
struct Earlier {
  bool sameHeld = false;
  std::vector<Record> untold;

  // What `pages` tell of an earlier send, made before one of `words`.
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
  std::vector<Record> unknownSame;
  for (const auto& untold : earlier.untold) {
    if (sameWordsAs(untold, sending->send.words) && Records::record(untold.item)) unknownSame.push_back(untold);
  }
  if (unknownSame.empty()) {
    letGoOfWhatItStandsFor(*sending);
    write(sending, std::move(before));
    return;
  }
  LOG_INFO("{}: the same words may be on the server and no read can tell: the person is asked",
           sending->record.place.key());
  const auto answered = [sending, before, unknownSame](bool resend) {
    if (!resend) {
      // They stay as they were: their ending unknown.
      Records::markOut(sending->record.item, false);
      const auto again = std::find_if(unknownSame.begin(), unknownSame.end(),
                                      [&sending](const Record& same) { return same.item == sending->record.item; });
      if (again != unknownSame.end()) {
        Records::save(*again);
      } else {
        Records::forget(sending->record);
      }
      Ending end;
      end.before = before;
      end.stays = Ending::Stays::Unknown;
      end.record = unknownSame.front().item;
      if (sending->settled) sending->settled(end);
      return;
    }
    LOG_INFO("{}: sent again as the person chose", sending->record.item);
    for (const auto& same : unknownSame) {
      if (same.item != sending->record.item) Records::forget(same);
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

void readBefore(const std::shared_ptr<Sending>& sending, std::optional<Page> before) {
  if (!before) {
    // Without the page before, a lost answer could not be told from an
    // earlier entry with the same words: nothing goes.
    LOG_INFO("the list {} could not be read before sending: the words are not sent", sending->record.place.key());
    Alert::showAlert(sending->send.failure);
    keepAs(sending, State::Unsent);
    Ending end;
    end.stays = Ending::Stays::Unsent;
    finish(sending, std::move(end));
    return;
  }
  Place& place = sending->record.place;
  place.learn(Place::conversation(before->listId, before->partner));
  // This read tells the ending of an earlier send here, as any read of the
  // place does; one it cannot tell is read further back.
  auto earlier = std::make_shared<Earlier>();
  std::vector<Record> told;
  if (sending->previous) told.push_back(*sending->previous);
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
        const auto untold = std::exchange(earlier->untold, {});
        for (const auto& kept : untold) {
          // The earlier write of words sent again is judged as it was kept.
          const auto current = kept.item == sending->record.item ? std::optional(kept) : Records::record(kept.item);
          if (current) earlier->tell(*current, pages, sending->send.words);
        }
        decide(sending, before, *earlier);
      });
}

}  // namespace

void send(Send send, std::function<void(const Ending&)> settled) {
  auto sending = std::make_shared<Sending>();
  sending->settled = std::move(settled);
  std::optional<Record> resent = send.record.empty() ? std::nullopt : Records::record(send.record);
  Record record;
  if (resent) {
    record = *resent;
    if (resent->state == State::Unknown || resent->state == State::Held) sending->previous = *resent;
  } else {
    record.item = Records::newItem(send.into.place);
    record.place = send.into.place;
    record.words = send.words;
    record.typed = send.typed;
    record.form = send.form;
    record.reply = send.reply;
  }
  record.state = State::Reading;
  record.before.reset();
  record.heldEntry.clear();
  record.letGo = false;
  sending->send = std::move(send);
  sending->record = std::move(record);
  // The person's from the tap: kept before anything goes out.
  Records::markOut(sending->record.item, true);
  Records::save(sending->record);
  sending->send.into.latest([sending](std::optional<Page> before) { readBefore(sending, std::move(before)); });
}

}  // namespace SentWords
