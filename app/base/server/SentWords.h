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
// failed too) is remembered, for the account signed in, until a read has
// answered for it: the words, the list they went into and its page as it
// stood before the send. The next send into that list reads first; when
// the earlier words are there now and were not before, and the same words
// are sent again, they are shown as sent and nothing goes. Other words, or
// words that are not there, go as any send (that read has answered for the
// earlier one, which is forgotten). Main loop only.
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
#include <optional>
#include <string>
#include <vector>

#include "app/base/server/ServerCallbacks.h"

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
};

// Reads a list's latest page; nullopt when the read is refused or fails.
// Quiet: it shows no toast.
using PageReader = std::function<void(std::function<void(std::optional<Page>)> answered)>;

// A list words go into: its place (one name however the list is reached,
// which an unconfirmed send is remembered by) and how its latest page is read.
struct List {
  std::string place;
  PageReader latest;
};

// How many entries a latest page holds: enough that the words stay on it
// while others write in the moments between the send and the read.
inline constexpr int kLatestPageSize = 30;

// A work's comments (SjSqu/comment_squ_list, or SjActivity/comment_act_list
// for a work filed under an activity's table), newest first.
List commentsOf(const std::string& groupId, bool activityTable);
// A conversation's messages by its list id (SjUserCenter/message_detail).
List conversation(const std::string& listId);
// The place of the conversation with a person, by whichever way it is read
// (its list id, or a lookup of the person's conversation).
std::string conversationWith(const std::string& partnerId);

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
};

// Reads the latest page, sends (unless the page holds an unconfirmed
// earlier send of these words), and after a failed request reads the page
// again; `settled` runs once with the ending, on the main loop.
void send(Send send, std::function<void(const Ending&)> settled);

// Whether `after` holds the signed-in user's entry with `words` that `before`
// did not: by id, and for entries without one by their number. Words match
// without the blanks around them (a server may store them trimmed). Without a
// page before, only "not there at all" can be told, which is no.
bool holdsNewEntry(const std::optional<Page>& before, const Page& after, const std::string& words);

// Whether a send of `words` into `place` awaits a read for the account
// signed in.
bool isUnconfirmed(const std::string& place, const std::string& words);

// Forgets every unconfirmed send (between tests).
void resetForTesting();

}  // namespace SentWords
