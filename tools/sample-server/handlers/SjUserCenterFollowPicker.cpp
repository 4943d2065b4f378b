// Module SjUserCenter, the person picker's list: everyone the signed-in user
// follows, in one page, as names and ids only.

#include "tools/sample-server/Router.h"
#include "tools/sample-server/SampleRecords.h"

namespace {

ServerReply newFollowList(const Call& call, SampleData& data) {
  const SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  std::vector<const SampleUser*> followed;
  for (const auto& user : data.users) {
    // Users come out in the order of data.users, not in the order they were followed. A followed
    // id that matches no user is left out, so total_count counts only users that exist.
    if (me->following.contains(user.user_id)) followed.push_back(&user);
  }
  const auto page = SampleRecords::paging(call, followed.size());
  return ServerReply::envelope(
      {{"followed_list",
        SampleRecords::pageOf(followed, page,
                              [](const SampleUser* u) -> Value {
                                // Each entry carries only the id and the name, with no avatar or
                                // follow state, unlike the fuller user records of the fans and
                                // follows lists.
                                return {{"user_id", u->user_id}, {"user_name", u->userName}};
                              })},
       {"total_page", page.totalPages},
       {"total_count", page.total}});
}

[[maybe_unused]] const bool registeredSjUserCenterFollowPicker = Router::registerModule(
    [](Router& router) { router.add("SjUserCenter", "new_follow_list", newFollowList); });

}  // namespace
