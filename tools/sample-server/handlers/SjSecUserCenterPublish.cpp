// Publishing: one uploadImg per photo (its JPEG as Base64 under
// "photos[i][file_code]"), then submitPost for the square or SjActivity
// postAct for an activity with the attachment ids; forwarding a work. An
// attachment goes into one work: a submit naming the ids of an earlier work
// (sent again after its reply was lost) answers that work and makes none.

#include <regex>

#include "tools/sample-server/Router.h"
#include "tools/sample-server/SampleLimits.h"
#include "tools/sample-server/SampleRecords.h"

namespace {

std::vector<std::string> splitIds(const std::string& joined) {
  std::vector<std::string> ids;
  std::string id;
  for (const char c : joined) {
    if (c == ',') {
      if (!id.empty()) ids.push_back(id);
      id.clear();
    } else {
      id += c;
    }
  }
  if (!id.empty()) ids.push_back(id);
  return ids;
}

ServerReply uploadImage(const Call& call, SampleData& data) {
  const SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  static const std::regex fileCode(R"(photos\[(\d+)\]\[file_code\])");
  for (const auto& [key, value] : call.fields) {
    std::smatch match;
    if (!std::regex_match(key, match, fileCode)) continue;
    const auto jpeg = SampleLimits::picture(value);
    if (!jpeg) return ServerReply::refusal(SampleLimits::kNotAPicture);
    const std::string id = data.addAttachment(me->user_id, *jpeg);
    if (id.empty()) return ServerReply::refusal("图片保存失败");
    const std::string oldName = call.field("photos[" + match[1].str() + "][old_name]");
    return ServerReply::envelope(Value::array({Value{{"old_name", oldName}, {"attach_id", id}}}));
  }
  return ServerReply::refusal("没有图片");
}

ServerReply publish(const Call& call, SampleData& data, const std::string& activityId) {
  const SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  const auto ids = splitIds(call.field("attach_ids"));
  if (ids.empty()) return ServerReply::refusal("请选择图片");
  if (!activityId.empty() && !data.activity(activityId)) return ServerReply::refusal("活动不存在");
  std::string refusal;
  const SampleWork* work = data.publishWork(me->user_id, call.field("content"), ids, activityId, &refusal);
  if (!work) return ServerReply::refusal(refusal);
  return ServerReply::envelope(Value{{"group_id", work->group_id}}, "发布成功");
}

ServerReply repost(const Call& call, SampleData& data) {
  const SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  if (!data.work(call.field("source_id"))) return ServerReply::refusal("作品不存在");
  return ServerReply::envelope(Value::object(), "转发成功");
}

[[maybe_unused]] const bool registeredSjSecUserCenterPublish = Router::registerModule([](Router& router) {
  router.add("SjSecUserCenter", "uploadImg", uploadImage);
  router.add("SjSecUserCenter", "submitPost", [](const Call& call, SampleData& data) { return publish(call, data, ""); });
  router.add("SjActivity", "postAct",
             [](const Call& call, SampleData& data) { return publish(call, data, call.field("actID")); });
  router.add("SjSqu", "repost_feed", repost);
});

}  // namespace
