#pragma once
// Words a person sends into a list (a comment on a work, a reply, a private
// message) stay the person's until the server holds them or the person lets
// them go: from the tap of "发送" the send is a record in the signed-in
// account's ledger (WritesInFlight's file of the account: it outlives a kill,
// a relaunch and a log-out, and no other account meets it), before anything
// goes out.
//
// A record holds two kinds of facts. What the send has learned, which only
// grows: from the moment its write may have gone out it is `written`, with
// the page read before that first write, and keeps both through every later
// step (发送 tapped again, "重发", the question and its answers, a kill, a
// relaunch, a log-out, reads that fail) until a read settles it: held (the
// record goes), or not there by a read that reaches back past that page
// (unsent, nothing written). And the step it is at, which a run that ends
// stops anywhere:
//
// - reading: the list's latest page is read before the write (or the
//   question is asked);
// - writing: the write is out;
// - unknown: the answer was lost and the read after it could not tell;
// - held: a read found the words on the server while no screen of the place
//   showed them (kept until one does, or the next send into the place);
// - unsent: nothing was written (the read before the send failed, the server
//   refused them with its text), or a read told that they did not go.
//
// A send a run left reading or writing is unknown when written, else unsent.
// The same words tapped again into the same place while a send of them is
// not settled are that send, not a second one: its record is taken up again
// (one out in this run is joined, and ends as it does). Words go out again
// only when a read reaching back past the first write shows they are not
// there, or when the person answers the question with "重发".
//
// A failed write of words may have been stored before its answer was lost,
// and a second send would store them twice, so the words count as sent only
// when the list holds an entry of the signed-in user with these words that
// the page read just before the first write did not (an earlier entry with
// the same words, from a person who writes "好的" twice on purpose, is never
// taken for this one). Nothing is written without that page before it. A
// read that cannot tell (others wrote more than a page since) reads further
// back, page after page, down to an entry of the page before
// (kMostPagesReadBack pages at most); when it still cannot tell, the same
// words are never sent blind: the person is asked (Send::ask) and only their
// "重发" sends.
//
// When the place's own read answers that it is gone ("作品不存在",
// "会话不存在"), the person is told with the server's text and the send is
// let go with every record of the place: no screen can reach it again. The
// words go back to the bar they were sent from, for as long as it shows.
//
// Every later read of the place, whichever screen makes it, tells the ending
// of a kept send (the words kind of ItemState's unknown writes): held, every
// screen that shows the place hears it (kWordsHeldNotification) and shows
// it once, the count as the server's, the words gone from a bar where they
// wait; not held, by a page that reaches back past the write, the words are
// unsent and come back where their place shows (keptIn, observeKept): in a
// bar that shows the place and is empty, in a chat as an unsent message
// with "重发" and "删除". A read that shows the words to the person (a chat,
// a comment list, a works list carrying each work's comments) settles their
// record, so the same words sent after that are a new message and go.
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

// A page of a list (or pages read one after another, newest first).
struct Page {
  std::vector<Entry> entries;
  // The list's total as the server counts it, when the reply gives one.
  std::optional<std::string> totalCount;
  // The pages reach the list's end from its first page: what they do not
  // hold, the server does not hold.
  bool wholeList = false;
  // What the read told of a conversation: its list id and the partner
  // (message_info.to_user_id), "" when it did not say.
  std::string listId;
  std::string partner;
  // The list's own read was refused as gone, with the server's text: the
  // page holds nothing.
  std::optional<std::string> gone;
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
  // A name of the place, for the ledger's items and the log.
  std::string key() const;
};

// Reads a page of a list; nullopt when the read is refused or fails (a page
// with `gone` when it is refused as gone). Quiet: it shows no toast.
using PageReader = std::function<void(std::function<void(std::optional<Page>)> answered)>;

// A list words go into: its place and how its latest page is read.
struct List {
  Place place;
  PageReader latest;
};

// How many entries a page read here holds: enough that the words stay on
// the latest page while others write in the moments between the send and
// the read.
inline constexpr int kLatestPageSize = 30;
// The pages a read that cannot tell goes back through at most (the latest
// one included), as publishing's read-back of works does.
inline constexpr int kMostPagesReadBack = 10;

// A work's comments (SjSqu/comment_squ_list, or SjActivity/comment_act_list
// for a work filed under an activity's table), newest first.
List commentsOf(const std::string& groupId, bool activityTable);
// A conversation's messages by its list id (SjUserCenter/message_detail),
// with its partner when the screen knows them.
List conversation(const std::string& listId, const std::string& partner = "");
// Page `page` of a place's list whose list id is known (a conversation's
// from `listId`).
PageReader pageOf(const Place& place, int page);

// Where kept words show again when they did not go.
enum class Form {
  // Back in a comment bar of the place (or the chat's bar, for words the
  // server refused: they are changed there).
  Bar,
  // In a chat, as an unsent message of the person's.
  Bubble,
  // In the compose screen of a reply to one notice (its target).
  Reply,
};

// Whom a reply answers: the compose screen's comment form.
struct ReplyTarget {
  std::string sourceId;
  std::string toCommentId;
  std::string toUid;

  bool operator==(const ReplyTarget&) const = default;
  Value facts() const;
  static ReplyTarget fromFacts(const Value& facts);
};

struct Send {
  List into;
  // The words as the form sends them.
  std::string words;
  // Posts the write and hands its answer on.
  std::function<void(ResponseBlock answered)> write;
  // The toast when the words did not reach the server (or it cannot tell).
  std::string failure;
  // Where the words show again should they not go, and what the field
  // showed ("" for the words themselves: a reply's words without the
  // "回复@name ：" the form puts before them).
  Form form = Form::Bar;
  std::string typed;
  ReplyTarget reply;
  // Asked when earlier words the same may be on the server and no read can
  // tell: `answered(true)` sends (the person chose "重发"). Without it,
  // nothing is sent.
  std::function<void(std::function<void(bool send)> answered)> ask;
  // Sends the kept words of this record again ("重发" of an unsent
  // message) rather than making a new record.
  std::string record;
};

struct Ending {
  // The server holds the words: it took them, or a read found them after
  // the answer was lost (this send's, or an earlier one's of the same words).
  bool held = false;
  // The answer's text: the success text, or the refusal's (already shown);
  // empty when no answer came.
  std::string text;
  // When a read after a lost answer told the ending, the pages read then
  // (their count is the server's).
  std::optional<Page> server;
  // Held by an earlier send whose ending was unknown, found by the read
  // before this one (nothing was sent): every screen that shows the place,
  // the sending one too, has been told (observeHeld) and shows it already.
  bool told = false;
  // The page read just before the write (nullopt when that read failed):
  // its count is the server's as the words went.
  std::optional<Page> before;
  // Words that did not end held stay the person's: kept unsent, or with an
  // ending still unknown (the read after a lost answer failed, or the person
  // chose "取消" when asked); `record` names them (keptIn, discard).
  enum class Stays { No, Unsent, Unknown };
  Stays stays = Stays::No;
  std::string record;
  // The place is gone, as the server said with this text (already shown):
  // the words are kept nowhere; the screen gives them back to its bar.
  std::string gone;
  // This tap joined a send of the same words into the place that was out
  // already (from this screen or another), and ends as it does: the screen
  // shows nothing of its own for it.
  bool joined = false;
};

// Reads the latest page, sends (unless it finds these words held from an
// earlier send, or cannot tell and the person does not choose to send), and
// after a failed request reads the page again; `settled` runs once with the
// ending, on the main loop.
void send(Send send, std::function<void(const Ending&)> settled);

// Whether `after` holds the signed-in user's entry with `words` that `before`
// did not: by id, and for entries without one by their number. Words match
// without the blanks around them (a server may store them trimmed). Without a
// page before, only "not there at all" can be told, which is no.
bool holdsNewEntry(const std::optional<Page>& before, const Page& after, const std::string& words);

// Whether a bar's text is `words` (blanks around either aside): the words
// that went wait there no longer.
bool sameWords(const std::string& barText, const std::string& words);

// ---- Words kept for the person

struct Kept {
  enum class State { Sending, Unknown, Held, Unsent };
  // The ledger's item.
  std::string record;
  Place place;
  std::string words;
  std::string typed;
  Form form = Form::Bar;
  ReplyTarget reply;
  State state = State::Unsent;
  // Held: the entry's id on the server ("" when the list gives none).
  std::string heldEntry;
  // The person let them go while their ending was unknown: forgotten once a
  // read tells (they show nowhere meanwhile).
  bool letGo = false;

  // What a field shows of them.
  const std::string& shown() const { return typed.empty() ? words : typed; }
  // Whether they wait to be sent again where their place shows: unsent, or
  // with an ending unknown, and not let go.
  bool waits() const { return !letGo && (state == State::Unsent || state == State::Unknown); }
};

// The signed-in account's kept words in `place` (the same place, by sameAs),
// oldest first; a send still out in this run is Sending.
std::vector<Kept> keptIn(const Place& place);
std::optional<Kept> kept(const std::string& record);
// The person lets kept words go (cleared from their bar, "删除" on an
// unsent message): unsent, they are forgotten; with an ending unknown, they
// are forgotten once a read tells it, and show nowhere meanwhile.
void discard(const std::string& record);

// Posted when kept words of a place change (kept, sent, told, let go), with
// the place's facts.
inline constexpr const char* kKeptWordsChangedNotification = "ZavoKeptWordsChangedNotification";
// Calls `changed` with the place of every change, for as long as `observer` lives.
void observeKept(const std::shared_ptr<void>& observer, std::function<void(const Place&)> changed);
// The kept words bars show now, given back to be sent again (CommentSend
// answers, for as long as `observer` lives): words sent from a bar of their
// place replace those, and no others (words that became unsent while a bar
// held other text were never in it).
void answerShownInBars(const std::shared_ptr<void>& observer, std::function<std::vector<std::string>()> shown);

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
  // Where the read that found them listed them: the ids of the entries it
  // listed above them (newer), so a screen puts them in the server's order
  // among what it shows. Without `placed` (words kept as found, told later)
  // where they stand is not known.
  bool placed = false;
  std::vector<std::string> newerIds;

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

// ---- A conversation's messages as the reads here bring them

// Posted for every page of a conversation these reads bring (before a
// send, after a lost answer, read again), so that a chat shows every
// message read (and marked read by the server): {"list_id", "partner",
// "page", "limit" (the page size asked for), "total_count", "total_page",
// "message_info", "message_detail_list"} as the read and its reply gave them.
inline constexpr const char* kConversationReadNotification = "ZavoSentWordsConversationReadNotification";

// Whether a send of `words` into `place` awaits a read for the account
// signed in (its ending is unknown).
bool isUnknown(const Place& place, const std::string& words);
// Whether it is kept still: unknown, unsent, or found held where no screen
// has shown it yet.
bool isKept(const Place& place, const std::string& words);

// Forgets every kept send of the signed-in account (between cases of a test).
void resetForTesting();
// Forgets the sends out in this run, as the app's end does (the ledger's
// file stays): a test's kill.
void forgetSendsForTesting();

}  // namespace SentWords
