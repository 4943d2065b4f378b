#pragma once
// How an item stands on the server now, read again after a write whose
// answer never came (the connection closed unanswered, a time-out): the
// server may have carried the write out or not, so the control that sent it
// shows what the read says instead of guessing. A refusal needs no read: the
// server answered that it did nothing.
//
// Reads are safe to ask again (the transport asks once more when their
// connection closes unanswered). They show no toast of their own, and answer
// nullopt when they are refused or fail too: the caller then keeps what it
// showed before the tap, and says the write's failure (sayFailed).
//
//   if (ItemState::failedRequest(taken, text)) {
//     ItemState::askFollowing(userId, [..](std::optional<bool> followed) { ... });
//   }

#include <functional>
#include <optional>
#include <string>

namespace ItemState {

// Whether an answer to a write says the request failed (no reply from the
// server): the server-call layer hands such a failure on as NO with no text,
// while every refusal of a write has one.
bool failedRequest(bool taken, const std::string& text);

// The failure toast of a write whose request failed ("网络连接失败!"), shown
// once a read has found the write not carried out, or could not tell: a
// like or follow that landed before its answer was lost is no failure.
void sayFailed();

// A work's like as the server holds it for the signed-in user, and its count.
struct Work {
  bool liked = false;
  // Absent when the reply leaves it out.
  std::optional<std::string> likeCount;
};

// Through the work's detail, by its group id: SjSqu/detail for a square
// work, SjActivity/actGroupDetails for a work inside an activity.
void askWork(const std::string& groupId, bool activityWork, std::function<void(std::optional<Work>)> answered);

// Whether the signed-in user follows `userId` (SjUserCenter/user_profile,
// its is_followed). A reply about another user counts as no answer.
void askFollowing(const std::string& userId, std::function<void(std::optional<bool> followed)> answered);

}  // namespace ItemState
