// Module SjOther, people and works: recommended and discovered users,
// friends found by phone number, the phone-binding check and deleting a work.

#include <algorithm>
#include <set>

#include "tools/sample-server/Router.h"
#include "tools/sample-server/SamplePhone.h"
#include "tools/sample-server/SampleRecords.h"

namespace {

// Shared paging for both user lists: each entry is a fanEntry as seen by the signed-in user, and
// the reply also carries cur_page.
ServerReply userList(const Call& call, const SampleUser& me, const SampleData& data,
                     std::vector<const SampleUser*> users) {
  const auto page = SampleRecords::paging(call, users.size());
  return ServerReply::envelope(
      {{"group_list", SampleRecords::pageOf(
                          users, page, [&](const SampleUser* u) { return SampleRecords::fanEntry(*u, &me, data); })},
       {"total_page", page.totalPages},
       {"cur_page", page.page}});
}

// Users the signed-in user does not follow yet.
ServerReply recommended(const Call& call, SampleData& data) {
  const SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  std::vector<const SampleUser*> users;
  for (const auto& user : data.users) {
    // Leaves out the user themself and everyone they already follow.
    if (user.user_id != me->user_id && !me->following.contains(user.user_id)) users.push_back(&user);
  }
  return userList(call, *me, data, std::move(users));
}

// Everyone else, the most followed first.
ServerReply discovered(const Call& call, SampleData& data) {
  const SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  std::vector<const SampleUser*> users;
  for (const auto& user : data.users) {
    if (user.user_id != me->user_id) users.push_back(&user);
  }
  // A user's fan count is the number of users whose following contains them; it is recomputed on
  // every comparison, a full pass over data.users each time.
  const auto fans = [&](const SampleUser* user) {
    return std::count_if(data.users.begin(), data.users.end(),
                         [&](const SampleUser& other) { return other.following.contains(user->user_id); });
  };
  // Stable, so users with equal fan counts keep their data.users order.
  std::stable_sort(users.begin(), users.end(),
                   [&](const SampleUser* a, const SampleUser* b) { return fans(a) > fans(b); });
  return userList(call, *me, data, std::move(users));
}

ServerReply friendsByPhone(const Call& call, SampleData& data) {
  const SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  std::set<std::string> numbers;
  const std::string all = call.field("phone_numbers");
  std::size_t start = 0;
  // The <= lets the piece after the last comma be read too, and the whole string when there is no
  // comma; e.g. "a,,b" yields "a", "" and "b". Empty input gives one empty piece, and the loop
  // ends once start passes the end.
  while (start <= all.size()) {
    const std::size_t comma = std::min(all.find(',', start), all.size());
    const std::string number = SamplePhone::normalised(all.substr(start, comma - start));
    // Pieces that normalise to empty are skipped, and the set drops duplicate numbers.
    if (!number.empty()) numbers.insert(number);
    start = comma + 1;
  }
  Value friends = Value::array();
  for (const auto& user : data.users) {
    // Matched against each user's mobile field, not the bound tel.
    if (user.user_id != me->user_id && numbers.contains(user.mobile)) {
      friends.push_back(SampleRecords::fanEntry(user, me, data));
    }
  }
  return ServerReply::envelope({{"group_list", friends}});
}

ServerReply phoneBinding(const Call& call, SampleData& data) {
  const SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  // Answers the bound number as stored, which may be empty when none is bound.
  return ServerReply::envelope({{"tel", me->tel}});
}

ServerReply deleteWork(const Call& call, SampleData& data) {
  const SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  // Checked apart from deleteWork, so a missing id is refused as "作品不存在" while a failed delete of
  // an existing work is reported as not the user's own.
  if (!data.work(call.field("group_id"))) return ServerReply::refusal("作品不存在");
  if (!data.deleteWork(call.field("group_id"), me->user_id)) return ServerReply::refusal("只能删除自己的作品");
  return ServerReply::envelope(Value::object(), "删除成功");
}

[[maybe_unused]] const bool registeredSjOtherPeople = Router::registerModule([](Router& router) {
  router.add("SjOther", "zavoPushUser", recommended);
  router.add("SjOther", "findZavoFans", discovered);
  router.add("SjOther", "phoneUserList", friendsByPhone);
  router.add("SjOther", "isBindingMoblie", phoneBinding);
  router.add("SjOther", "delWorks", deleteWork);
});

}  // namespace
