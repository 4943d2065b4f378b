// Module SjUserCenter, people: a user's fans and whom they follow (both
// lists under followed_list), and editing the signed-in user's profile (its
// name kept as it shows, SampleTexts::shownName, and its intro without the
// blanks at its ends; a name taken only when no other user's reads as it,
// an avatar only when it is a picture; a blank name and a text that does
// not show whole SampleLimits has refused).
// Reading one's own fans clears the new-fans counter.

#include "tools/sample-server/Router.h"
#include "tools/sample-server/SampleLimits.h"
#include "tools/sample-server/SampleRecords.h"
#include "tools/sample-server/SampleTexts.h"

namespace {

ServerReply people(const Call& call, SampleData& data, bool fans) {
  SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  const SampleUser* whose = call.field("user_id").empty() ? me : data.user(call.field("user_id"));
  if (!whose) return ServerReply::refusal("用户不存在");
  if (fans && whose == me) me->unread.followed = 0;
  std::vector<const SampleUser*> found;
  for (const auto& user : data.users) {
    const bool listed = fans ? user.following.contains(whose->user_id) : whose->following.contains(user.user_id);
    if (listed) found.push_back(&user);
  }
  const auto page = SampleRecords::paging(call, found.size());
  return ServerReply::envelope(
      {{"followed_list",
        SampleRecords::pageOf(found, page, [&](const SampleUser* u) { return SampleRecords::userInfo(*u, me, data); })},
       {"total_page", page.totalPages},
       {"total_count", page.total}});
}

ServerReply editProfile(const Call& call, SampleData& data) {
  SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  if (call.has("avatar_file")) {
    const auto jpeg = SampleLimits::picture(call.field("avatar_file"));
    if (!jpeg) return ServerReply::refusal(SampleLimits::kNotAPicture);
    const std::string id = data.addAttachment(me->user_id, *jpeg);
    if (id.empty()) return ServerReply::refusal("头像保存失败");
    me->avatar = data.attachments.back().img_url;
  } else if (call.has("user_name")) {
    const std::string name = SampleTexts::shownName(call.field("user_name"));
    const SampleUser* other = data.userNamed(name);
    if (other != nullptr && other != me) return ServerReply::refusal("昵称已存在");
    me->userName = name;
  } else if (call.has("descry")) {
    me->descr = SampleTexts::trimmed(call.field("descry"));
  } else {
    return ServerReply::refusal("没有要修改的内容");
  }
  return ServerReply::envelope(Value::object(), "修改成功");
}

[[maybe_unused]] const bool registeredSjUserCenterPeople = Router::registerModule([](Router& router) {
  router.add("SjUserCenter", "followed_list",
             [](const Call& call, SampleData& data) { return people(call, data, true); });
  router.add("SjUserCenter", "follow_list",
             [](const Call& call, SampleData& data) { return people(call, data, false); });
  router.add("SjUserCenter", "edit_profile", editProfile);
});

}  // namespace
