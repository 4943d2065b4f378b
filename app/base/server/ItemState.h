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
#include <set>
#include <string>
#include <vector>

#include "app/base/model/HuodongMFObject.h"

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

// Which of `userIds` the signed-in user follows, each read as askFollowing
// reads it (all at once); nullopt when any of the reads has no answer.
void askFollowingEach(const std::vector<std::string>& userIds,
                      std::function<void(std::optional<std::set<std::string>> followed)> answered);

// ---- Deletions, reviews and profile edits

// What a deletion is about.
enum class Deleted { Work, Conversation };

// Whether a refusal says the item is not on the server ("作品不存在",
// "会话不存在", as the server refuses any call about a work or conversation
// that has gone, or the same with "已删除" / "已被删除"): a deletion
// answered so has nothing left to do. Only the item's own words count: "用户不存在",
// "只能删除自己的作品" or "请先登录" leave the item where it is.
bool saysGone(const std::string& refusal, Deleted item);

// Whether a work is still on the server, by its detail (SjSqu/detail, or
// SjActivity/actGroupDetails for a work inside an activity): true when the
// detail comes, false when the read is refused as saysGone says, nullopt
// when it fails or is refused otherwise.
void askWorkListed(const std::string& groupId, bool activityWork,
                   std::function<void(std::optional<bool> listed)> answered);

// Whether the signed-in user's conversation `listId` is still in their list
// (SjUserCenter/message_list, its pages from the first until it shows, or
// the last page has been read): nullopt when a page fails or is refused, or
// the list goes on past the pages a read looks at.
void askConversationListed(const std::string& listId, std::function<void(std::optional<bool> listed)> answered);

// How an activity lists a participant (SjActivity/addActZavofan, page by
// page): their userStatus, or nullopt when a page fails or is refused, or
// no page lists them.
void askParticipant(const std::string& activityId, const std::string& userId,
                    std::function<void(std::optional<ParticipantStatus>)> answered);

// The signed-in user's profile as the server holds it.
struct Profile {
  std::string userName;
  std::string descr;
  // The avatar's path as the server gives it ("" for none).
  std::string avatar;
};

// SjUserCenter/user_profile with the token alone; a reply about another
// user than the one signed in counts as no answer.
void askOwnProfile(std::function<void(std::optional<Profile>)> answered);

}  // namespace ItemState
