// A like's, a follow's, a join's and a review's unknown ending, settled by
// the reads of the item's state.
//
// Which reads tell: the item's own read (a work's detail, a person's
// profile, an activity's record, the activity's participants), and the
// lists whose entries state the signed-in user's relation to each item
// listed, which the rows draw as it stands (a feed page's works, with
// their like and their publisher's follow; the activity lists, with the
// relation to each). A list page that does not list the item tells nothing.
// A write about an item whose own read is refused as gone (a work's detail
// "作品不存在", a person's profile "用户不存在", an activity's record or
// participants "活动不存在") is let go: nothing is left to tell, and no
// appearance reads it again.

#include <string_view>

#include "app/base/model/HuoDongObject.h"
#include "app/base/model/ReadingRules.h"
#include "app/base/model/WorkTables.h"
#include "app/base/server/ActivityChange.h"
#include "app/base/server/ItemStateUnknownKinds.h"
#include "app/base/server/LikeChange.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/util/CountText.h"

namespace ItemState::UnknownKinds {

namespace {

// The works of a feed page: the square's feeds and a person's works
// (SjIndex/index) and an activity's works (SjActivity/actWorks). Each entry
// is the work as it stands for the signed-in user: its like
// (feed_data_count.is_digged, which its like button draws) and its
// publisher's follow (userInfo.is_followed, which its "+关注" draws).
const Value* feedWorks(const HeardRead& read) {
  if (!is(read, "SjIndex", "index") && !is(read, "SjActivity", "actWorks")) return nullptr;
  return listIn(read, "feedList");
}

// ---- A work's like

// Whether a feed page's entry is a work inside an activity: as its table
// says, else as the list it is in (an activity's works, or the square's).
bool isActivityEntry(const HeardRead& read, const Value& entry) {
  const std::string table = Reading::plain(entry, "app_row_table").value_or("");
  if (table.empty()) return is(read, "SjActivity", "actWorks");
  return table == WorkTables::kActivity;
}

// Its detail, or a feed page's entry for it (of the same table, by feed id
// or group id: the other table's work of those ids is another work): whether
// the signed-in user likes it, and its count; nullopt when the read does not
// say.
std::optional<Likes::LikeChange> likeIn(const HeardRead& read, const Likes::LikedWork& work) {
  // The like its counters state, with the count as digits.
  const auto stated = [&work](const Value* counts) -> std::optional<Likes::LikeChange> {
    const auto like = counts != nullptr ? ItemState::likeIn(*counts) : std::nullopt;
    if (!like) return std::nullopt;
    return Likes::LikeChange{work, like->liked, CountText::digits(like->likeCount)};
  };
  const Value* data = read.envelope.succeeded() ? read.envelope.dataDictionary() : nullptr;
  if (isDetailOf(read, work.groupId, work.activityWork) && data != nullptr) {
    if (const auto said = Reading::plain(*data, "group_id"); said && *said != work.groupId) return std::nullopt;
    return stated(Reading::dictionaryMember(*data, "group_data"));
  }
  const Value* works = feedWorks(read);
  if (works == nullptr) return std::nullopt;
  for (const Value& entry : *works) {
    if (!entry.is_object() || isActivityEntry(read, entry) != work.activityWork) continue;
    const bool sameFeed = !work.feedId.empty() && Reading::plain(entry, "feed_id") == work.feedId;
    const bool sameGroup =
        !work.groupId.empty() &&
        (Reading::plain(entry, "group_id") == work.groupId || Reading::plain(entry, "app_row_id") == work.groupId);
    if (!sameFeed && !sameGroup) continue;
    return stated(Reading::dictionaryMember(entry, "feed_data_count"));
  }
  return std::nullopt;
}

Likes::LikedWork likedWorkOf(const UnknownWrite& write) {
  return {fact(write, "feed_id"), fact(write, "group_id"), Reading::boolean(write.facts, "activity_work")};
}

// Settled either way: every screen that shows the work shows the like the
// server holds and its count (a screen that read it shows it already).
void heardLike(const UnknownWrite& write, const HeardRead& read) {
  const auto change = likeIn(read, likedWorkOf(write));
  if (!change) return;
  WritesInFlight::settleUnknown(write.item);
  Likes::tell(*change);
}

// The work's own detail refused as gone: no like of it is left to tell.
bool likedWorkGone(const UnknownWrite& write, const HeardRead& read) {
  const auto work = likedWorkOf(write);
  return saysWorkGone(read, work.groupId, work.activityWork);
}

void readLikeAgain(const UnknownWrite& write, std::function<void(bool)> done) {
  const auto work = likedWorkOf(write);
  askWork(work.groupId, work.activityWork, [done = std::move(done)](std::optional<Work> read) { done(read.has_value()); });
}

// Its feed id names the like's call, its group id the detail it is read by.
std::optional<std::string> likeItem(const UnknownWrite& write) {
  if (!hasIds(write, {"feed_id", "group_id"})) return std::nullopt;
  return WritesInFlight::like(fact(write, "feed_id"), Reading::boolean(write.facts, "activity_work"));
}

// ---- A person's follow

// Their profile (SjUserCenter/user_profile about them), or a feed page's
// work they published: whether the signed-in user follows them.
std::optional<bool> followIn(const HeardRead& read, const std::string& userId) {
  if (userId.empty() || !read.envelope.succeeded()) return std::nullopt;
  if (is(read, "SjUserCenter", "user_profile")) {
    const Value* data = read.envelope.dataDictionary();
    return data != nullptr ? followedIn(*data, userId) : std::nullopt;
  }
  const Value* works = feedWorks(read);
  if (works == nullptr) return std::nullopt;
  for (const Value& entry : *works) {
    const Value* publisher = entry.is_object() ? Reading::dictionaryMember(entry, "userInfo") : nullptr;
    if (publisher == nullptr) continue;
    if (const auto followed = followedIn(*publisher, userId)) return followed;
  }
  return std::nullopt;
}

// Every screen that shows the person hears it, and the count of those
// followed is read again when the follow asked for is held.
void heardFollow(const UnknownWrite& write, const HeardRead& read) {
  const std::string userId = fact(write, "user_id");
  const auto followed = followIn(read, userId);
  if (!followed) return;
  WritesInFlight::settleUnknown(write.item);
  PublicMethod::postFollowingChange(userId, *followed, *followed == Reading::boolean(write.facts, "follow"));
}

// Their profile refused as gone ("用户不存在").
bool followedGone(const UnknownWrite& write, const HeardRead& read) {
  return saysGoneBy(read, "SjUserCenter", "user_profile", "user_id", fact(write, "user_id"), Deleted::Person);
}

void readFollowAgain(const UnknownWrite& write, std::function<void(bool)> done) {
  askFollowing(fact(write, "user_id"), [done = std::move(done)](std::optional<bool> read) { done(read.has_value()); });
}

std::optional<std::string> followItem(const UnknownWrite& write) {
  if (!hasIds(write, {"user_id"})) return std::nullopt;
  return WritesInFlight::follow(fact(write, "user_id"));
}

// ---- An activity's join

// The activity's record (SjActivity/actInfo about it), or its entry in an
// activity list (SjActivity/index, oldIndex): the record, when it states
// the signed-in user's relation (loginAndActRelation).
std::shared_ptr<HuoDongObject> activityIn(const HeardRead& read, const std::string& activityId) {
  if (activityId.empty()) return nullptr;
  const auto stated = [&activityId](const Value& record) -> std::shared_ptr<HuoDongObject> {
    return relationIn(record, activityId) ? HuoDongObject::parseHuoDongWithDictionary(record) : nullptr;
  };
  if (is(read, "SjActivity", "actInfo")) {
    const Value* data = read.envelope.succeeded() ? read.envelope.dataDictionary() : nullptr;
    return data != nullptr ? stated(*data) : nullptr;
  }
  if (!is(read, "SjActivity", "index") && !is(read, "SjActivity", "oldIndex")) return nullptr;
  const Value* activities = listIn(read, "act_list");
  if (activities == nullptr) return nullptr;
  for (const Value& entry : *activities) {
    if (auto activity = stated(entry)) return activity;
  }
  return nullptr;
}

// Held when the server lists the user as having joined (waiting, passed or
// since rejected), failed when not joined; either way every tile and page
// of the activity takes the state the server gave.
void heardJoin(const UnknownWrite& write, const HeardRead& read) {
  const auto activity = activityIn(read, fact(write, "activity_id"));
  if (!activity) return;
  WritesInFlight::settleUnknown(write.item);
  ActivityChange::post(*activity);
}

// The activity's record refused as gone ("活动不存在").
bool joinedGone(const UnknownWrite& write, const HeardRead& read) {
  return saysGoneBy(read, "SjActivity", "actInfo", "actId", fact(write, "activity_id"), Deleted::Activity);
}

void readJoinAgain(const UnknownWrite& write, std::function<void(bool)> done) {
  askJoined(fact(write, "activity_id"),
            [done = std::move(done)](std::optional<ActivityRelationship> read) { done(read.has_value()); });
}

std::optional<std::string> joinItem(const UnknownWrite& write) {
  if (!hasIds(write, {"activity_id"})) return std::nullopt;
  return WritesInFlight::join(fact(write, "activity_id"));
}

// ---- A participant's review

// A page of the activity's participants (SjActivity/addActZavofan) that
// lists them: their status.
std::optional<ParticipantStatus> statusIn(const HeardRead& read, const std::string& activityId,
                                          const std::string& userId) {
  if (!is(read, "SjActivity", "addActZavofan") || Reading::plain(read.form, "actId") != activityId) {
    return std::nullopt;
  }
  const Value* participants = listIn(read, "user_list");
  if (participants == nullptr) return std::nullopt;
  for (const Value& entry : *participants) {
    if (isParticipantEntry(entry, userId)) return Reading::integer(entry, "userStatus");
  }
  return std::nullopt;
}

// Held when the participant stands as asked, failed otherwise; either way
// every participants list of the activity shows how they stand.
void heardReview(const UnknownWrite& write, const HeardRead& read) {
  const std::string activityId = fact(write, "activity_id");
  const std::string userId = fact(write, "user_id");
  const auto status = statusIn(read, activityId, userId);
  if (!status) return;
  WritesInFlight::settleUnknown(write.item);
  ActivityChange::postParticipant({activityId, userId, *status});
}

// A walk through every page that does not list them tells too: nobody's
// review is held in an activity they are not in.
void readReviewAgain(const UnknownWrite& write, std::function<void(bool)> done) {
  lookUpParticipant(fact(write, "activity_id"), fact(write, "user_id"),
                    [item = write.item, done = std::move(done)](std::optional<Participant> found) {
                      if (found && !found->listed) WritesInFlight::settleUnknown(item);
                      done(found.has_value());
                    });
}

// The activity's participants refused as gone ("活动不存在").
bool reviewedGone(const UnknownWrite& write, const HeardRead& read) {
  return saysGoneBy(read, "SjActivity", "addActZavofan", "actId", fact(write, "activity_id"), Deleted::Activity);
}

std::optional<std::string> reviewItem(const UnknownWrite& write) {
  if (!hasIds(write, {"activity_id", "user_id"})) return std::nullopt;
  return WritesInFlight::review(fact(write, "activity_id"), fact(write, "user_id"));
}

}  // namespace

const Kind kLike{"like", heardLike, readLikeAgain, likeItem, likedWorkGone};
const Kind kFollow{"follow", heardFollow, readFollowAgain, followItem, followedGone};
const Kind kJoin{"join", heardJoin, readJoinAgain, joinItem, joinedGone};
const Kind kReview{"review", heardReview, readReviewAgain, reviewItem, reviewedGone};

}  // namespace ItemState::UnknownKinds
