#pragma once
// Words a person sends into a list (a comment on a work, a reply, a private
// message) whose answer may never come: the server may have stored them
// before the connection closed, and a second send would store them twice.
// So after a failed request the list's latest page is read, and the words
// count as sent only when the signed-in user's entry with these words is
// there and was not there before the send: the same page is read just
// before the write goes, so an earlier entry with the same words (a person
// who writes "好的" twice on purpose) is never taken for this one.
//
// Nothing is written without that page before it: when the read before the
// send fails, the words are not sent (the failure toast, the words kept),
// since a lost answer could then never be told from an earlier entry.
//
// A send whose ending stays unknown (its answer lost and the read after it
// failed too) is kept for the account signed in, in its ledger of unknown
// writes (WritesInFlight::keepUnknown: it outlives a relaunch and a log-out,
// and no other account meets it): the words, the list's place and its page
// as it stood before the send. Every later read of the place's first page,
// whichever screen makes it, tells its ending (the words kind of
// ItemState's unknown writes, at the end of SentWords.cpp):
//
// - held (the signed-in user's entry with these words, blanks aside, that
//   the page before did not hold): it is forgotten, and every screen that
//   shows the place hears it (kWordsHeldNotification: observeHeld) and
//   shows it: the comment or bubble drawn once, the work's comment count
//   as the server's, and the words gone from a bar where they still wait;
// - not held, by a page that reaches back past the write (it lists an entry
//   of the page before, or the whole list): it failed for certain and is
//   forgotten; the words stay where they are;
// - the place's own list refused as gone (the work's comments "作品不存在",
//   the conversation's messages "会话不存在"): nothing is left to tell, and
//   it is let go, so that no appearance reads it again;
// - a page that cannot tell leaves it kept.
//
// The read before the next send into the place settles it the same way:
// the same words found held are shown as sent and nothing goes; other words
// go once the earlier ones are shown. Settled, the same words again are a
// new message and go out.
//
// A refusal needs no read: its text is the toast. After a failed request the
// screen learns the ending only once the read has answered; when the words
// are not found, or the read fails (nothing can be told), the failure toast
// shows, once, and the screen keeps the person's words.
//
//   SentWords::Send send;
//   send.into = SentWords::commentsOf(groupId, false);
//   send.words = text;
//   send.write = [form](ResponseBlock answered) { PublicMethod::sendComment...(form, answered); };
//   send.failure = FailureToast::kCommentFailure;
//   SentWords::send(std::move(send), [..](const SentWords::Ending& end) { ... });

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/base/server/ServerCallbacks.h"
#include "platform/foundation/Value.h"

struct NSNotification;

namespace SentWords {

// One entry of a list as the server holds it.
struct Entry {
  // Empty when the reply gives none.
  std::string id;
  // Written by the signed-in user.
  bool own = false;
  std::string text;
};

// The latest page of a list.
struct Page {
  std::vector<Entry> entries;
  // The list's total as the server counts it, when the reply gives one.
  std::optional<std::string> totalCount;
  // The page is the whole list (its only page, or every entry the total
  // counts): what it does not hold, the server does not hold.
  bool wholeList = false;
  // What the read told of a conversation: its list id and the partner
  // (message_info.to_user_id), "" when it did not say.
  std::string listId;
  std::string partner;
};

// A list words go into, known the same however a screen reaches it: a
// work's comments by their table and the work's group id; a conversation
// by its list id and by its partner, whichever the screen knows (a chat
// opened from the conversation list knows the list id, one begun for a
// person the partner until its look-up finds the list id). A send is kept
// with every id known by then, and found by either: each read of a
// conversation's messages names both (the list id it asks for, the partner
// its message_info names).
struct Place {
  enum class Kind { Comments, Conversation };
  Kind kind = Kind::Comments;
  // Comments: the activity table's list (SjActivity/comment_act_list)
  // rather than the square's (SjSqu/comment_squ_list), and the work.
  bool activityTable = false;
  std::string groupId;
  // A conversation: "" for what is not known.
  std::string listId;
  std::string partner;

  static Place comments(const std::string& groupId, bool activityTable);
  static Place conversation(const std::string& listId, const std::string& partner);
  // Whether both name the same list: the same work and table, or the same
  // conversation by the list id or by the partner.
  bool sameAs(const Place& other) const;
  // A conversation's ids that `other` (the same place) knows and this one
  // does not are taken in.
  void learn(const Place& other);
  // The place as the ledger keeps it, and back (nullopt for facts that are
  // no place).
  Value facts() const;
  static std::optional<Place> fromFacts(const Value& facts);
  // WritesInFlight's name of the place (the partner's conversation before
  // its list id).
  std::string key() const;
};

// Reads a list's latest page; nullopt when the read is refused or fails.
// Quiet: it shows no toast.
using PageReader = std::function<void(std::function<void(std::optional<Page>)> answered)>;

// A list words go into: its place and how its latest page is read.
struct List {
  Place place;
  PageReader latest;
};

// How many entries a latest page holds: enough that the words stay on it
// while others write in the moments between the send and the read.
inline constexpr int kLatestPageSize = 30;

// A work's comments (SjSqu/comment_squ_list, or SjActivity/comment_act_list
// for a work filed under an activity's table), newest first.
List commentsOf(const std::string& groupId, bool activityTable);
// A conversation's messages by its list id (SjUserCenter/message_detail),
// with its partner when the screen knows them.
List conversation(const std::string& listId, const std::string& partner = "");

struct Send {
  List into;
  // The words as the form sends them.
  std::string words;
  // Posts the write and hands its answer on.
  std::function<void(ResponseBlock answered)> write;
  // The toast when the words did not reach the server (or it cannot tell).
  std::string failure;
};

struct Ending {
  // The server holds the words: it took them, or a read found them after
  // the answer was lost (this send's, or an earlier one's of the same words).
  bool held = false;
  // The answer's text: the success text, or the refusal's (already shown);
  // empty when no answer came.
  std::string text;
  // When a read told the ending, the page read then (its count is the server's).
  std::optional<Page> server;
  // Held by an earlier send whose ending was unknown, found by the read
  // before this one (nothing was sent): every screen that shows the place,
  // the sending one too, has been told (observeHeld) and shows it already.
  bool told = false;
};

// Reads the latest page, sends (unless the page holds an earlier send of
// these words whose ending was unknown), and after a failed request reads
// the page again; `settled` runs once with the ending, on the main loop.
void send(Send send, std::function<void(const Ending&)> settled);

// Whether `after` holds the signed-in user's entry with `words` that `before`
// did not: by id, and for entries without one by their number. Words match
// without the blanks around them (a server may store them trimmed). Without a
// page before, only "not there at all" can be told, which is no.
bool holdsNewEntry(const std::optional<Page>& before, const Page& after, const std::string& words);

// Whether a bar's text is `words` (blanks around either aside): the words
// that went wait there no longer.
bool sameWords(const std::string& barText, const std::string& words);

// ---- Words found held after their ending was unknown

// Posted once such words are settled held, with the place (all its ids
// known), the words, the entry's id ("" when the list gives none) and the
// list's total as the server counts it.
inline constexpr const char* kWordsHeldNotification = "ZavoSentWordsHeldNotification";

struct Held {
  Place place;
  std::string words;
  std::string entryId;
  std::optional<std::string> totalCount;

  static Held fromNotification(const NSNotification& note);
  // Whether they went into the comments of work `groupId` (either table:
  // a card shows a work's comments whatever list reads them).
  bool isCommentOn(const std::string& groupId) const;
  // Whether they went into the conversation with either id ("" for unknown).
  bool isInConversation(const std::string& listId, const std::string& partner) const;
};

// Calls `shows` with every Held posted, for as long as `observer` lives:
// it answers whether its screen shows the place (and so the words now).
// Words no screen showed stay kept, as found, until one does (its own read
// of the place) or the next send into the place, which then sends nothing:
// the person has not seen them there, and sends them again only to retry.
void observeHeld(const std::shared_ptr<void>& observer, std::function<bool(const Held&)> shows);

// Whether a send of `words` into `place` awaits a read for the account
// signed in (its ending is unknown).
bool isUnknown(const Place& place, const std::string& words);
// Whether it is kept still: unknown, or found held where no screen has
// shown it yet.
bool isKept(const Place& place, const std::string& words);

// Forgets every send of words of the signed-in account whose ending is
// unknown (between cases of a test).
void resetForTesting();

}  // namespace SentWords
