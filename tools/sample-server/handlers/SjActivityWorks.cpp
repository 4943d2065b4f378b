// Module SjActivity, the works inside activities: a work's detail, its
// comments and its likers.

#include "tools/sample-server/Router.h"
#include "tools/sample-server/SampleRecords.h"

namespace {

// Only works that belong to an activity (non-empty activity_id) are returned; a square work gives
// null here, so every handler in this file refuses it with "作品不存在" exactly as it would a missing
// id.
const SampleWork* activityWork(const Call& call, SampleData& data) {
  const SampleWork* work = data.work(call.field("group_id"));
  return work != nullptr && !work->activity_id.empty() ? work : nullptr;
}

ServerReply detail(const Call& call, SampleData& data) {
  const SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  const SampleWork* work = activityWork(call, data);
  if (!work) return ServerReply::refusal("作品不存在");
  // A work whose activity record is gone is still shown; only act_title falls back to an empty
  // string instead of refusing.
  const SampleActivity* activity = data.activity(work->activity_id);
  Value photos = Value::array();
  // Photos keep the work's order, each mapped to act_img (its img_url) and title (its content).
  for (const auto& photo : work->photos) photos.push_back({{"act_img", photo.img_url}, {"title", photo.content}});
  Value detail = {{"act_group_id", work->group_id},
                  {"act_id", work->activity_id},
                  {"act_title", activity != nullptr ? activity->title : ""},
                  {"feed_id", work->feed_id},
                  {"content", work->content},
                  {"title", work->group_name},
                  {"ctime", SampleRecords::timeText(work->publish_time)},
                  {"group_data", SampleRecords::groupData(*work, me)},
                  {"works_list", photos},
                  {"share_url", "http://share.zavo.test/work/" + work->group_id}};
  // The userInfo key is added only when the author's record exists; otherwise the detail goes out
  // without it.
  if (const SampleUser* author = data.user(work->uid)) detail["userInfo"] = SampleRecords::userInfo(*author, me, data);
  return ServerReply::envelope(detail);
}

ServerReply comments(const Call& call, SampleData& data) {
  if (!SampleRecords::signedIn(call, data)) return ServerReply::refusal("请先登录");
  const SampleWork* work = activityWork(call, data);
  if (!work) return ServerReply::refusal("作品不存在");
  // Paging and the comment entries come wholly from SampleRecords::commentPage, which reads its
  // paging fields from the call.
  return ServerReply::envelope(SampleRecords::commentPage(*work, call, data));
}

ServerReply likers(const Call& call, SampleData& data) {
  const SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  const SampleWork* work = activityWork(call, data);
  if (!work) return ServerReply::refusal("作品不存在");
  // Same liker page as the square module, but listed under "data_list" rather than "user_list".
  return ServerReply::envelope(SampleRecords::likerPage(*work, me, call, data, "data_list"));
}

// Runs during static initialisation; the bool exists only so the registration call has something
// to initialise.
[[maybe_unused]] const bool registeredSjActivityWorks = Router::registerModule([](Router& router) {
  router.add("SjActivity", "actGroupDetails", detail);
  router.add("SjActivity", "comment_act_list", comments);
  router.add("SjActivity", "actGroupDiggList", likers);
});

}  // namespace
