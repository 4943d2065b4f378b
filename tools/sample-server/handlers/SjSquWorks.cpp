// Module SjSqu: a work's detail, its comments and likers, commenting and
// liking (also for works inside activities, which use this module too).

#include "tools/sample-server/Router.h"
#include "tools/sample-server/SampleRecords.h"

namespace {

ServerReply detail(const Call& call, SampleData& data) {
  const SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  const SampleWork* work = data.work(call.field("group_id"));
  if (!work) return ServerReply::refusal("作品不存在");
  Value detail = {{"group_id", work->group_id},
                  // The feed id: likes of the detail page are sent with it.
                  {"app_row_id", work->feed_id},
                  {"source_table", SampleRecords::workTable(*work)},
                  {"group_descr", work->content},
                  {"create_format_time", SampleRecords::timeText(work->publish_time)},
                  {"group_data", SampleRecords::groupData(*work, me)},
                  {"photo_list", SampleRecords::photoList(*work)},
                  {"share_url", "http://share.zavo.test/work/" + work->group_id}};
  if (const SampleUser* author = data.user(work->uid)) detail["user_info"] = SampleRecords::userInfo(*author, me, data);
  return ServerReply::envelope(detail);
}

// The work a comment is filed under: the source itself when it is a work,
// else the work of the comment it names (a reply from the comment notices
// sends the comment's id as its source). Ids are unique across works and
// comments.
std::string commentedWork(const std::string& sourceId, SampleData& data) {
  if (data.work(sourceId)) return sourceId;
  for (const auto& work : data.works) {
    for (const auto& comment : work.comments) {
      if (comment.comment_id == sourceId) return work.group_id;
    }
  }
  return {};
}

ServerReply addComment(const Call& call, SampleData& data) {
  const SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  // SampleLimits has refused a blank comment and one that does not show whole.
  const std::string toUid = call.field("to_uid") == "0" ? "" : call.field("to_uid");
  const std::string groupId = commentedWork(call.field("source_id"), data);
  if (groupId.empty() || !data.addComment(groupId, me->user_id, call.field("content"), toUid)) {
    return ServerReply::refusal("作品不存在");
  }
  return ServerReply::envelope(Value::object(), "评论成功");
}

ServerReply comments(const Call& call, SampleData& data) {
  if (!SampleRecords::signedIn(call, data)) return ServerReply::refusal("请先登录");
  const SampleWork* work = data.work(call.field("group_id"));
  if (!work) return ServerReply::refusal("作品不存在");
  return ServerReply::envelope(SampleRecords::commentPage(*work, call, data));
}

ServerReply likers(const Call& call, SampleData& data) {
  const SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  const SampleWork* work = data.work(call.field("group_id"));
  if (!work) return ServerReply::refusal("作品不存在");
  return ServerReply::envelope(SampleRecords::likerPage(*work, me, call, data, "user_list"));
}

ServerReply like(const Call& call, SampleData& data, bool liked) {
  const SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  const SampleWork* work = data.workWithFeedId(call.field("feed_id"));
  if (!work || !data.setLike(work->group_id, me->user_id, liked)) return ServerReply::refusal("作品不存在");
  return ServerReply::envelope(Value::object(), liked ? "已赞" : "已取消");
}

[[maybe_unused]] const bool registeredSjSquWorks = Router::registerModule([](Router& router) {
  router.add("SjSqu", "detail", detail);
  router.add("SjSqu", "add_comment", addComment);
  router.add("SjSqu", "comment_squ_list", comments);
  router.add("SjSqu", "digg_squ_list", likers);
  router.add("SjSqu", "add_digg", [](const Call& call, SampleData& data) { return like(call, data, true); });
  router.add("SjSqu", "del_digg", [](const Call& call, SampleData& data) { return like(call, data, false); });
});

}  // namespace
