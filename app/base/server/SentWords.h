#pragma once
// Words a person sends into a list (a comment on a work, a reply, a private
// message) whose answer may never come: the server may have stored them
// before the connection closed, and a second send would store them twice.
// So after a failed request the list's latest page is read, and the words
// count as sent only when the signed-in user's entry with exactly these words
// is there and was not there before the send: the same page is read just
// before the write goes, so an earlier entry with the same words (a person
// who writes "好的" twice on purpose) is never taken for this one.
//
// A refusal needs no read: its text is the toast. After a failed request the
// screen learns the ending only once the read has answered; when the words
// are not found, or either read fails (nothing can be told), the failure
// toast shows, once, and the screen keeps the person's words.
//
//   SentWords::Send send;
//   send.latest = SentWords::commentsOf(groupId, false);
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

// How many entries a latest page holds: enough that the words stay on it
// while others write in the moments between the send and the read.
inline constexpr int kLatestPageSize = 30;

// A work's comments (SjSqu/comment_squ_list, or SjActivity/comment_act_list
// for a work filed under an activity's table), newest first.
PageReader commentsOf(const std::string& groupId, bool activityTable);
// A conversation's messages by its list id (SjUserCenter/message_detail).
PageReader conversation(const std::string& listId);

struct Send {
  PageReader latest;
  // The words as the form sends them.
  std::string words;
  // Posts the write and hands its answer on.
  std::function<void(ResponseBlock answered)> write;
  // The toast when the words did not reach the server (or it cannot tell).
  std::string failure;
};

struct Ending {
  // The server holds the words: it took them, or the read found them after
  // the answer was lost.
  bool held = false;
  // The answer's text: the success text, or the refusal's (already shown);
  // empty after a lost answer.
  std::string text;
  // After a lost answer, the page read then (its count is the server's).
  std::optional<Page> server;
};

// Reads the latest page, sends, and after a failed request reads the page
// again; `settled` runs once with the ending, on the main loop.
void send(Send send, std::function<void(const Ending&)> settled);

// Whether `after` holds the signed-in user's entry with `words` that `before`
// did not: by id, and for entries without one by their number. Without a
// page before, only "not there at all" can be told, which is no.
bool holdsNewEntry(const std::optional<Page>& before, const Page& after, const std::string& words);

}  // namespace SentWords
