// Module SjActivity: the activity lists (current and past, all or the
// signed-in user's own), an activity's works and participants, joining, and
// the organiser's passing or rejecting of a participant. An organiser is no
// participant of their own activity: they can neither join it nor pass or
// reject themselves in it.

#include "tools/sample-server/Router.h"
#include "tools/sample-server/SampleClock.h"
#include "tools/sample-server/SampleRecords.h"

namespace {

// past selects by end_time against the clock: with end_time 100 and now 100 the activity counts as
// past. flag "4" keeps only activities the user organises or has a participant entry in, whatever
// that entry's status.
ServerReply activities(const Call& call, SampleData& data, bool past) {
  const SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  const bool mine = call.field("flag") == "4";
  std::vector<const SampleActivity*> found;
  const std::int64_t now = SampleClock::seconds();
  for (const auto& activity : data.activities) {
    if ((now >= activity.end_time) != past) continue;
    if (mine && activity.uid != me->user_id && !activity.participants.contains(me->user_id)) continue;
    found.push_back(&activity);
  }
  // Paging runs over the filtered matches, so total_count and total_page count matches, not every
  // activity.
  const auto page = SampleRecords::paging(call, found.size());
  return ServerReply::envelope(
      {{"act_list", SampleRecords::pageOf(
                        found, page, [&](const SampleActivity* a) { return SampleRecords::activity(*a, me, data); })},
       {"total_count", page.total},
       {"total_page", page.totalPages}});
}

// Lists the activity's works in the order data.works holds them, each shown to the signed-in user
// through feedEntry.
ServerReply works(const Call& call, SampleData& data) {
  const SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  const SampleActivity* activity = data.activity(call.field("actId"));
  if (!activity) return ServerReply::refusal("活动不存在");
  std::vector<const SampleWork*> found;
  for (const auto& work : data.works) {
    if (work.activity_id == activity->activity_id) found.push_back(&work);
  }
  const auto page = SampleRecords::paging(call, found.size());
  return ServerReply::envelope(
      {{"feedList", SampleRecords::pageOf(found, page,
                                          [&](const SampleWork* w) { return SampleRecords::feedEntry(*w, me, data); })},
       {"total_count", page.total},
       {"total_page", page.totalPages}});
}

// Participant ids with no matching user are skipped, so total_count counts only existing users;
// userStatus is the stored number, which review sets to 1 or -1.
ServerReply participants(const Call& call, SampleData& data) {
  const SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  const SampleActivity* activity = data.activity(call.field("actId"));
  if (!activity) return ServerReply::refusal("活动不存在");
  std::vector<std::pair<const SampleUser*, int>> found;
  for (const auto& [userId, status] : activity->participants) {
    if (const SampleUser* user = data.user(userId)) found.emplace_back(user, status);
  }
  const auto page = SampleRecords::paging(call, found.size());
  return ServerReply::envelope(
      {{"user_list",
        SampleRecords::pageOf(
            found, page,
            [&](const auto& entry) {
              return Value{{"userStatus", entry.second}, {"userInfo", SampleRecords::userInfo(*entry.first, me, data)}};
            })},
       {"total_count", page.total},
       {"total_page", page.totalPages}});
}

// Unlike the list actions, this reads the activity from "actID". The organiser check comes first,
// then the deadline: at exactly sign_end_time sign-up is already closed.
ServerReply join(const Call& call, SampleData& data) {
  const SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  const SampleActivity* activity = data.activity(call.field("actID"));
  if (!activity) return ServerReply::refusal("活动不存在");
  if (activity->uid == me->user_id) return ServerReply::refusal("不能报名自己发起的活动");
  if (SampleClock::seconds() >= activity->sign_end_time) return ServerReply::refusal("报名已截止");
  // A false from data.join is reported as already signed up.
  if (!data.join(activity->activity_id, me->user_id)) return ServerReply::refusal("你已报名");
  return ServerReply::envelope(Value::object(), "报名成功，等待审核");
}

// status is 1 to pass a participant and -1 to reject one. The organiser check comes before the
// self check, and a false from data.review means otherUid is not a participant.
ServerReply review(const Call& call, SampleData& data, int status) {
  const SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  const SampleActivity* activity = data.activity(call.field("actID"));
  if (!activity) return ServerReply::refusal("活动不存在");
  if (activity->uid != me->user_id) return ServerReply::refusal("只有发起人可以审核");
  if (call.field("otherUid") == me->user_id) return ServerReply::refusal("不能审核自己");
  if (!data.review(activity->activity_id, me->user_id, call.field("otherUid"), status)) {
    return ServerReply::refusal("参与者不存在");
  }
  return ServerReply::envelope(Value::object(), status == 1 ? "已通过" : "已拒绝");
}

// "index" lists current activities and "oldIndex" past ones; "userPassAct" and "userRefuseAct"
// share review and differ only in the status they pass.
[[maybe_unused]] const bool registeredSjActivityLists = Router::registerModule([](Router& router) {
  router.add("SjActivity", "index", [](const Call& call, SampleData& data) { return activities(call, data, false); });
  router.add("SjActivity", "oldIndex", [](const Call& call, SampleData& data) { return activities(call, data, true); });
  router.add("SjActivity", "actWorks", works);
  router.add("SjActivity", "addActZavofan", participants);
  router.add("SjActivity", "userAddAct", join);
  router.add("SjActivity", "userPassAct", [](const Call& call, SampleData& data) { return review(call, data, 1); });
  router.add("SjActivity", "userRefuseAct", [](const Call& call, SampleData& data) { return review(call, data, -1); });
});

}  // namespace
