#pragma once
// What SentWords' sending and its records in the ledger share: the lists'
// reads, the matching of words on a page, and the records (SentWords.h
// tells their story; SentWordsKept.cpp keeps them and hears the reads that
// settle them).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/base/server/ItemState.h"
#include "app/base/server/ReplyEnvelope.h"
#include "app/base/server/SentWords.h"
#include "app/base/server/WritesInFlight.h"

namespace SentWords::Records {

// ---- The lists' reads

struct ListRead {
  const char* mod;
  const char* act;
  const char* listKey;
  Entry (*entryOf)(const Value& entry, const std::string& me);
};

extern const ListRead kSquareComments;
extern const ListRead kActivityComments;
extern const ListRead kMessages;

const ListRead& listReadOf(const Place& place);
// Whether a read's form asks for a list's first page (a form without a page
// is answered with the first).
bool asksFirstPage(const Value& form);
std::optional<long long> count(const Value& data, const char* key);
// A list's page as a reply of `read` holds it (by the list rule, as every
// list is read); nullopt for a refusal or a reply without the list.
std::optional<Page> pageIn(const ReplyEnvelope& envelope, const ListRead& read, const Value& form);
// A comment as a list gives it (comment_info's id, the author's userInfo
// or uid), for the works lists that carry each work's comments too.
Entry commentEntry(const Value& entry, const std::string& me);

// ---- Matching

// The signed-in user's entry with `words` that `after` holds and `before`
// did not (by id; entries without one by their number).
std::optional<Entry> newEntryWith(const std::optional<Page>& before, const Page& after, const std::string& words);
// Whether the page holds an entry of the signed-in user's with `words`.
bool holdsOwnEntryWith(const Page& page, const std::string& words);
// Whether `after` reaches back past a write made after `before` was read:
// it lists an entry of that page, or is the whole list.
bool reachesBack(const Page& before, const Page& after);

// Reads the place's pages after `first` (page 2 on) while `enough` says the
// pages so far cannot tell, the list goes on, and kMostPagesReadBack pages
// have not been read: `done` gets every page read, newest first, as one (a
// page that fails ends the walk with what was read).
void readBackFrom(const Place& place, Page first, std::function<bool(const Page& pages)> enough,
                  std::function<void(Page pages)> done);

// ---- Records

enum class State { Reading, Writing, Unknown, Held, Unsent };

struct Record {
  std::string item;
  Place place;
  std::string words;
  std::string typed;
  Form form = Form::Bar;
  ReplyTarget reply;
  // The step the send is at (a run that ended left it there).
  State state = State::Reading;
  // What the send has learned, which no later step takes back: its words may
  // be on the server (a write went out), from the first write until a read
  // settles it. Unsent words are not written.
  bool written = false;
  // The page read before the first write that may have stored the words
  // (kept while `written`; none for a record kept by a version that did not
  // keep it).
  std::optional<Page> before;
  // Found held while no screen showed the place: the entry's id ("" when
  // the list gives none).
  std::string heldEntry;
  bool letGo = false;
};

// A new record's item for a send into `place`.
std::string newItem(const Place& place);
// The record an unknown write is, with its state as it stands: a send left
// reading or writing by a run that ended (or by a sign-in since) is unknown
// when written, else unsent; nullopt for a write of another kind.
std::optional<Record> recordOf(const UnknownWrite& write);
std::optional<Record> record(const std::string& item);
// The signed-in account's records in `place`, oldest first.
std::vector<Record> recordsIn(const Place& place);
// Keeps the record as it is now (WritesInFlight::keepUnknown) and tells the
// place's screens (kKeptWordsChangedNotification).
void save(const Record& record);
// Forgets it, and tells the place's screens.
void forget(const Record& record);
// The words did not go (nothing written): unsent, or forgotten when the
// person let them go.
void markUnsent(Record record);
// The place is gone: every record of it is forgotten (but a send out in
// this run, which its own read tells).
void letGoOfPlace(const Place& place);

// The records bars show now (answerShownInBars).
std::vector<std::string> shownInBars();

// Whether the record's send is out in this run (for the account signed in).
bool isOut(const std::string& item);
void markOut(const std::string& item, bool out);

enum class Told { Held, NotHeld, Unknown };

// What a read of the place, made after the record's write, tells of it.
// Held: every screen that shows the place is told, and once one has shown
// it (or the send that read it is told: `readBeforeASend`) it is forgotten;
// until then it is kept as found. Not there, by a page of the place's own
// list (`tellsAbsence`) that reaches back past the send: unsent.
Told settleFrom(const Record& record, const Page& page, bool readBeforeASend, bool tellsAbsence = true);

// A page a read of `read` answers for `envelope` refused as gone (its
// place's own list: "作品不存在", "会话不存在"): nullopt otherwise.
std::optional<Page> gonePage(const ReplyEnvelope& envelope, const ListRead& read);

// Posts kConversationReadNotification for a page of a conversation read here.
void tellConversationRead(const Value& form, const ReplyEnvelope& envelope);

}  // namespace SentWords::Records
