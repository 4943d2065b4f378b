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

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/base/model/HuoDongObject.h"
#include "app/base/model/HuodongMFObject.h"
#include "app/base/server/ReplyEnvelope.h"
#include "app/base/server/WritesInFlight.h"

namespace ItemState {

// Whether an answer to a write says the request failed (no reply from the
// server): the server-call layer hands such a failure on as NO with no text,
// while every refusal of a write has one.
bool failedRequest(bool taken, const std::string& text);

// The failure toast of a write whose request failed ("网络连接失败!"), shown
// once a read has found the write not carried out, or could not tell: a
// like or follow that landed before its answer was lost is no failure.
void sayFailed();

// A refusal's text as a toast (a refusal of a write always has one).
void sayRefused(const std::string& text);

// ---- The ending of a write of one item's state (a like, a follow)

// How such a write ended: what the server holds once its answer is in.
template <class State>
struct Ending {
  // The server holds the state asked for.
  bool held = false;
  // It holds it because of this call (its answer took it, or the read after
  // a lost answer found it so); false when a refusal said it already was so.
  bool taken = false;
  // What the read after a lost answer found, when it answered.
  std::optional<State> read;
};

// What settleWrite needs of the write.
template <class State>
struct StateWrite {
  // Ended first of all: every control of the item takes taps again.
  std::shared_ptr<WriteTicket> ticket;
  // The refusal's text says the item already is as asked.
  bool saysAlreadySo = false;
  // Reads the item's state again after a lost answer (askWork, askFollowing).
  std::function<void(std::function<void(std::optional<State>)>)> readBack;
  // Whether a state read is the one asked for.
  std::function<bool(const State&)> isAsked;
  // The item (WritesInFlight's name) and what its kind needs to settle it
  // later, kept when the read after a lost answer fails too (the ending is
  // unknown). Any other ending tells how the item stands, so an unknown
  // write of the item kept earlier is settled by it.
  std::string item;
  Value facts;
};

// The one path of every answer to a like or a follow: taken; refused with a
// text (shown), as already so (held) or not; a failed request, after which
// the item is read again, "网络连接失败!" showing unless the server holds
// the state asked for. The ticket ends, then `ended` runs once, with what
// the server holds; its caller tells every screen that shows the item.
template <class State>
void settleWrite(bool taken, const std::string& text, StateWrite<State> write,
                 std::function<void(const Ending<State>&)> ended) {
  auto end = [ticket = std::move(write.ticket), ended = std::move(ended)](const Ending<State>& ending) {
    if (ticket) ticket->end();
    if (ended) ended(ending);
  };
  if (failedRequest(taken, text)) {
    // The server may have carried it out before the answer was lost: it
    // says how the item stands, and only a state it does not hold failed.
    write.readBack([isAsked = std::move(write.isAsked), item = std::move(write.item), facts = std::move(write.facts),
                    end = std::move(end)](std::optional<State> state) {
      const bool held = state && isAsked(*state);
      if (!held) sayFailed();
      if (!item.empty()) WritesInFlight::readBackEnded(item, state.has_value(), facts);
      end({held, held, std::move(state)});
    });
    return;
  }
  if (!taken) sayRefused(text);
  // A taken answer, or a refusal saying it already is so, tells the state.
  if (!write.item.empty() && (taken || write.saysAlreadySo)) WritesInFlight::settleUnknown(write.item);
  end({taken || write.saysAlreadySo, taken, std::nullopt});
}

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

// The signed-in user's relation to activity `activityId` (SjActivity/actInfo,
// its loginAndActRelation); a reply about another activity, or one without
// the relation, counts as no answer.
void askJoined(const std::string& activityId, std::function<void(std::optional<ActivityRelationship>)> answered);

// Which of `userIds` the signed-in user follows, each read as askFollowing
// reads it (all at once); nullopt when any of the reads has no answer.
void askFollowingEach(const std::vector<std::string>& userIds,
                      std::function<void(std::optional<std::set<std::string>> followed)> answered);

// ---- Deletions, reviews and profile edits

// What a refusal may say has gone: a work, a conversation, an activity, a person.
enum class Deleted { Work, Conversation, Activity, Person };

// Whether a refusal says the item is not on the server ("作品不存在",
// "会话不存在", "活动不存在", "用户不存在", as the server refuses any call
// about a work, conversation, activity or person that has gone, or the same
// with "已删除" / "已被删除"): a deletion answered so has nothing left to
// do, and a write about it whose ending is unknown nothing left to tell.
// Only the item's own noun counts: "用户不存在" says nothing of a work, and
// "只能删除自己的作品" or "请先登录" leave the item where it is.
bool saysGone(const std::string& refusal, Deleted item);

// Whether a work is still on the server, by its detail (SjSqu/detail, or
// SjActivity/actGroupDetails for a work inside an activity): true when the
// detail comes, false when the read is refused as saysGone says, nullopt
// when it fails or is refused otherwise.
void askWorkListed(const std::string& groupId, bool activityWork,
                   std::function<void(std::optional<bool> listed)> answered);

// What a deletion whose ending stays unknown keeps to be settled
// (WritesInFlight::deletion, conversationDeletion; see ItemStateUnknownDeletions.cpp).
Value workDeletionFacts(const std::string& groupId, bool activityWork);
Value conversationDeletionFacts(const std::string& listId);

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

// The same walk, telling a list that does not hold them (every page read)
// from one that could not be read: nullopt only for the latter.
struct Participant {
  bool listed = false;
  ParticipantStatus status = ParticipantStatusPending;
};
void lookUpParticipant(const std::string& activityId, const std::string& userId,
                       std::function<void(std::optional<Participant>)> answered);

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

// ---- What a reply states of an item
//
// The reads made again after a lost answer (above) and the reads any screen
// makes (heardRead, below) take a state out of a reply alike.

// A work's like as its counters state it (a detail's group_data, a feed
// entry's feed_data_count); nullopt when they leave is_digged out.
std::optional<Work> likeIn(const Value& counts);
// Whether the signed-in user follows `userId`, as a record of that user
// states it (is_followed); nullopt for another user or none stated.
std::optional<bool> followedIn(const Value& user, const std::string& userId);
// The signed-in user's relation to activity `activityId`, as its record
// states it (loginAndActRelation); nullopt for another activity or none stated.
std::optional<ActivityRelationship> relationIn(const Value& record, const std::string& activityId);
// Whether an entry of an activity's participants is `userId`'s, with their status.
bool isParticipantEntry(const Value& entry, const std::string& userId);
// The profile a reply's data holds.
Profile profileIn(const Value& data);
// What a work's detail reply says of the work: there (true), gone as
// saysGone reads the refusal (false), or nothing (nullopt).
std::optional<bool> workListedIn(const ReplyEnvelope& envelope);

// An edit of one field of the own profile: the name or intro asked for
// (`field` "user_name" or "descr", `value` the text sent), or a new avatar
// (`field` "user_avatar", `before` the avatar's path the server held when
// it was sent: any other path is the new picture).
struct ProfileEdit {
  std::string field;
  std::string value;
  std::string before;

  static ProfileEdit name(const std::string& sent) { return {"user_name", sent, ""}; }
  static ProfileEdit intro(const std::string& sent) { return {"descr", sent, ""}; }
  static ProfileEdit avatar(const std::string& before) { return {"user_avatar", "", before}; }
  // WritesInFlight's item, and what is kept of an edit whose ending stays
  // unknown (ItemStateUnknownProfile.cpp settles it).
  std::string item() const { return WritesInFlight::profileField(field); }
  Value facts() const;
  // Whether the profile holds the edit: the text as sent (the server may
  // keep it without the blanks at its ends), or an avatar other than `before`.
  bool heldBy(const Profile& profile) const;
};

// ---- Writes whose ending is unknown (WritesInFlight::keepUnknown)
//
// A write whose answer was lost and whose read-back failed too is kept for
// its account until a read of its item settles it: whichever screen makes
// that read (the work's page reads the work, a profile reads the person,
// a chat reads its messages), and whenever a screen appears (a person comes
// back to one, or opens one), when the item is read again (at a pace that
// bounds those reads whatever the screens do: WritesInFlight's). Settled,
// the item's ending is told to every screen that shows it (the broadcast of
// its kind: a like's, a follow's, a deletion's, words held ...) and the
// write is forgotten; a read made after the write that does not hold it
// says it failed for certain, which is forgotten too (the screens showed
// what the server holds already). A read that says the item itself is gone
// lets the write go, whenever that read was posted.

// An answered read (a reply with a status, taken or refused), as the
// server-call layer tells it.
struct HeardRead {
  std::string_view mod;
  std::string_view act;
  const Value& form;
  const ReplyEnvelope& envelope;
  // ServerCall's number of the read's post.
  std::uint64_t postNumber = 0;
};

// Every answered read, from ServerCall: each unknown write of the account
// kept before the read was posted is shown it, and settled when the read
// tells its ending; one that says the item is gone lets any go. Main loop.
void heardRead(const HeardRead& read);

// Another owner of a write whose ending may be unknown (publishing's lost
// submit, which keeps its own record) hears every answered read too, after
// the kept writes. Main loop; kept for the run.
void hearReads(std::function<void(const HeardRead& read)> listener);

// Reads every unknown write of the signed-in account again whose time has
// come (WritesInFlight::beginReadAgain: one read at a time for each, once a
// minute at most, less while its reads fail): the answers settle them
// through heardRead. Runs whenever a screen appears.
void readUnknownAgain();

// Makes sure screens' appearances read unknown writes again (once for the
// run); the app calls it at launch, and every answered read does too.
void watchUnknownWrites();

}  // namespace ItemState
