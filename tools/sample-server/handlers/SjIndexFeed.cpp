// Module SjIndex, action index: the square's feeds by flagStyle (14 hot,
// 1 latest, 9 the works of followed users, 5 one user's works), with the
// banner of an activity open for sign-up on the first page of the hot and
// latest feeds.

#include <algorithm>

#include "tools/sample-server/Router.h"
#include "tools/sample-server/SampleClock.h"
#include "tools/sample-server/SampleRecords.h"

namespace {

// Shaped like a feed entry so it can sit inside feedList: app_row_table "activity" marks it, and
// its feed_id is the activity id prefixed with "activity-".
Value banner(const SampleActivity& activity) {
  return {
      {"feed_id", "activity-" + activity.activity_id},
      {"app_row_table", "activity"},
      {"app_row_id", activity.activity_id},
      {"source", {{"activity_id", activity.activity_id}, {"title", activity.title}, {"app_poster", activity.poster}}}};
}

ServerReply feed(const Call& call, SampleData& data) {
  const SampleUser* me = SampleRecords::signedIn(call, data);
  if (!me) return ServerReply::refusal("请先登录");
  const std::string style = call.field("flagStyle");
  // Without other_uid, style 5 shows the signed-in user's own works.
  const std::string owner = call.field("other_uid").empty() ? me->user_id : call.field("other_uid");
  std::vector<const SampleWork*> works;
  // Style 9 keeps works whose author the signed-in user follows, style 5 keeps the owner's works,
  // and any other style keeps every work in data.works order.
  for (const auto& work : data.works) {
    if (style == "9" && !me->following.contains(work.uid)) continue;
    if (style == "5" && work.uid != owner) continue;
    works.push_back(&work);
  }
  // Stable, so works with equal like counts keep their data.works order; e.g. like counts 3, 5, 3
  // become 5, 3, 3, with the two 3s in their first order.
  if (style == "14") {
    std::stable_sort(works.begin(), works.end(),
                     [](const SampleWork* a, const SampleWork* b) { return a->likes.size() > b->likes.size(); });
  }
  const auto page = SampleRecords::paging(call, works.size());
  Value list = SampleRecords::pageOf(works, page,
                                     [&](const SampleWork* work) { return SampleRecords::feedEntry(*work, me, data); });
  // Only the first page of the hot (14) and latest (1) feeds gets a banner: the first activity in
  // data.activities whose sign_end_time is still later than the current seconds.
  if (page.page == 1 && (style == "14" || style == "1")) {
    const auto open = std::find_if(data.activities.begin(), data.activities.end(),
                                   [now = SampleClock::seconds()](const SampleActivity& a) { return now < a.sign_end_time; });
    // Goes second, after the first work, or first when the page is empty; e.g. a page of 10 works
    // returns 11 entries, while total_count and total_page still count works only.
    if (open != data.activities.end())
      list.insert(list.begin() + std::min<std::ptrdiff_t>(1, list.size()), banner(*open));
  }
  return ServerReply::envelope({{"feedList", list}, {"total_page", page.totalPages}, {"total_count", page.total}});
}

[[maybe_unused]] const bool registeredSjIndexFeed =
    Router::registerModule([](Router& router) { router.add("SjIndex", "index", feed); });

}  // namespace
