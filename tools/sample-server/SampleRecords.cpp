/*
 * Turns the sample data into the records that replies are built from, and works out the paging of
 * lists. Records nest: feedEntry, fanEntry, likerEntry and activity each embed userInfo, which
 * embeds userData, so every counter is recounted from the data on each call. Lists are paged by
 * paging(), which reads page and limit from the call and caps the limit at the process-wide
 * mostPerPage; pageOf() then builds records only for the rows in that slice. Times are shown in
 * Beijing time.
 */
#include "tools/sample-server/SampleRecords.h"

#include <algorithm>
#include <atomic>
#include <charconv>

#include "platform/foundation/NSDateFormatter.h"
#include "tools/sample-server/SampleClock.h"

namespace SampleRecords {

namespace {

// A fresh formatter is made for each text and fixed to Asia/Shanghai, so no text depends on the
// machine's own time zone.
std::string formatted(std::int64_t seconds, const char* format) {
  const auto formatter = NSDateFormatter::init();
  formatter->setTimeZone("Asia/Shanghai");
  formatter->setDateFormat(format);
  return formatter->stringFromDate(static_cast<double>(seconds));
}

// Takes the text only when all of it is a decimal number above 0. Empty text, text with anything
// after the digits ("12x"), "0" and a number too large for size_t all give `fallback`.
std::size_t number(const std::string& text, std::size_t fallback) {
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value > 0 ? value : fallback;
}

// Works newest first, so the first ones are a user's latest.
std::vector<const SampleWork*> worksOf(const SampleUser& user, const SampleData& data) {
  // Works are kept in the order of data.works; nothing here sorts them.
  std::vector<const SampleWork*> works;
  for (const auto& work : data.works) {
    if (work.uid == user.user_id) works.push_back(&work);
  }
  return works;
}

}  // namespace

std::string timeText(std::int64_t seconds, std::int64_t now) {
  // Ages are tested from the smallest up: an age of 150 gives "2分钟前" and 7200 gives "2小时前". From
  // 24 hours on, the day is shown, with the year only when the two moments fall in different
  // Beijing years.
  const std::int64_t age = now - seconds;
  if (age < 60) return "刚刚";
  if (age < 3600) return std::to_string(age / 60) + "分钟前";
  if (age < 24 * 3600) return std::to_string(age / 3600) + "小时前";
  if (formatted(seconds, "yyyy") != formatted(now, "yyyy")) return dayText(seconds);
  return formatted(seconds, "MM-dd");
}

std::string timeText(std::int64_t seconds) { return timeText(seconds, SampleClock::seconds()); }

std::string dayText(std::int64_t seconds) { return formatted(seconds, "yyyy-MM-dd"); }

SampleUser* signedIn(const Call& call, SampleData& data, const char* tokenField) {
  // Returns a mutable user so that a handler can change the signed-in user's data.
  return data.userWithToken(call.field(tokenField));
}

Value userData(const SampleUser& user, const SampleData& data) {
  // Fans are counted by scanning every user's following set. Activities are those the user
  // organises or takes part in. Neither count is stored, so neither can drift from the data.
  const auto fans = std::count_if(data.users.begin(), data.users.end(),
                                  [&](const SampleUser& other) { return other.following.contains(user.user_id); });
  const auto activities = std::count_if(data.activities.begin(), data.activities.end(), [&](const SampleActivity& a) {
    return a.uid == user.user_id || a.participants.contains(user.user_id);
  });
  // Every counter goes out as a string.
  return {{"following_count", std::to_string(user.following.size())},
          {"followed_count", std::to_string(fans)},
          {"photo_count", std::to_string(worksOf(user, data).size())},
          {"activity_count", std::to_string(activities)}};
}

Value userInfo(const SampleUser& user, const SampleUser* me, const SampleData& data) {
  // Both flags are seen from me's side: is_followed when me follows user, is_follow when user
  // follows me. With no me, both are "0".
  return {{"user_id", user.user_id},
          {"user_name", user.userName},
          {"descr", user.descr},
          {"user_avatar", user.avatar},
          {"is_followed", me != nullptr && me->following.contains(user.user_id) ? "1" : "0"},
          {"is_follow", me != nullptr && user.following.contains(me->user_id) ? "1" : "0"},
          {"user_data", userData(user, data)}};
}

Value fanEntry(const SampleUser& user, const SampleUser* me, const SampleData& data) {
  Value covers = Value::array();
  for (const SampleWork* work : worksOf(user, data)) {
    // At most three covers, taken from the first works that have a photo; a work without photos is
    // skipped and does not count toward the three.
    if (covers.size() == 3) break;
    if (work->photos.empty()) continue;
    covers.push_back({{"cover_url", work->photos.front().img_url},
                      {"group_id", work->group_id},
                      {"groupId", work->group_id},
                      // The users lists mark an activity work this way, unlike the feeds.
                      {"table", work->activity_id.empty() ? "squgrouppic" : "ActivityGroupPic"}});
  }
  return {{"userInfo", userInfo(user, me, data)}, {"cover_list", covers}};
}

std::string workTable(const SampleWork& work) { return work.activity_id.empty() ? "squgrouppic" : "activitygrouppic"; }

Value photoList(const SampleWork& work) {
  Value photos = Value::array();
  for (const auto& photo : work.photos) {
    // The per-photo counters are always 0, and both table fields carry workTable.
    photos.push_back({{"photo_id", photo.rec_id},
                      {"feed_id", work.feed_id},
                      {"app_row_table", workTable(work)},
                      {"source_table", workTable(work)},
                      {"photo_url", photo.img_url},
                      {"photo_descr", photo.content},
                      {"photo_data", {{"comment_count", 0}, {"digg_count", 0}, {"repost_count", 0}}}});
  }
  return photos;
}

Value groupData(const SampleWork& work, const SampleUser* me) {
  // The counts are the sizes of the work's comments and likes. Here is_digged is the int 1 or 0,
  // not a string as in userInfo.
  return {{"comment_count", work.comments.size()},
          {"digg_count", work.likes.size()},
          {"ding_count", 0},
          {"repost_count", 0},
          {"is_digged", me != nullptr && work.likes.contains(me->user_id) ? 1 : 0},
          {"is_dinged", 0}};
}

Value commentEntry(const SampleComment& comment, const SampleData& data) {
  Value entry = {{"uid", comment.uid},
                 {"content", comment.content},
                 {"create_format_time", timeText(comment.create_time)},
                 {"comment_info", {{"content", comment.content}, {"comment_id", comment.comment_id}}}};
  if (const SampleUser* author = data.user(comment.uid)) {
    entry["userInfo"] = {
        {"user_id", author->user_id}, {"user_name", author->userName}, {"user_avatar", author->avatar}};
  }
  return entry;
}

Value likerEntry(const SampleUser& liker, const SampleUser* me, const SampleData& data) {
  return {{"uid", liker.user_id}, {"userInfo", userInfo(liker, me, data)}};
}

Value feedEntry(const SampleWork& work, const SampleUser* me, const SampleData& data) {
  const SampleUser* author = data.user(work.uid);
  const SampleActivity* inActivity = work.activity_id.empty() ? nullptr : data.activity(work.activity_id);
  Value images = Value::array();
  for (const auto& photo : work.photos) {
    images.push_back({{"rec_id", photo.rec_id},
                      {"squ_id", work.group_id},
                      {"title", ""},
                      {"content", photo.content},
                      {"img_url", photo.img_url},
                      {"group_name", work.group_name},
                      {"data_count", {{"comment_count", 0}, {"digg_count", 0}}}});
  }
  Value comments = Value::array();
  // Takes the last three of work.comments, the last one first.
  for (auto it = work.comments.rbegin(); it != work.comments.rend() && comments.size() < 3; ++it) {
    comments.push_back(commentEntry(*it, data));
  }
  Value likers = Value::array();
  // Likes that name no known user are left out.
  for (const auto& id : work.likes) {
    if (const SampleUser* liker = data.user(id)) likers.push_back(userInfo(*liker, me, data));
  }
  // Built once and sent twice, under feed_data_count and group_data, so the two always agree.
  const Value counts = groupData(work, me);
  Value entry = {{"feed_id", work.feed_id},
                 {"group_id", work.group_id},
                 {"uid", work.uid},
                 {"type", "post"},
                 {"app", "squ"},
                 {"app_row_table", workTable(work)},
                 {"app_row_id", work.group_id},
                 // Feeds carry the time as the clients show it.
                 {"publish_time", timeText(work.publish_time)},
                 {"from", "iPhone"},
                 {"client_ip", "127.0.0.1"},
                 {"share_url", "http://share.zavo.test/work/" + work.group_id},
                 {"source",
                  {{"id", work.group_id},
                   {"act_id", work.activity_id},
                   {"activity_title", inActivity != nullptr ? inActivity->title : ""},
                   {"title", ""},
                   {"content", work.content},
                   {"group_name", work.group_name},
                   {"dataList", images}}},
                 {"comment_list", comments},
                 {"feed_digg_user_list", likers},
                 {"feed_data_count", counts},
                 // What the object store keeps of a work.
                 {"group_name", work.group_name},
                 {"group_descr", work.content},
                 {"create_time", std::to_string(work.publish_time)},
                 {"create_format_time", timeText(work.publish_time)},
                 {"group_data", counts},
                 {"photo_list", photoList(work)}};
  // A work whose author is unknown has neither userInfo nor user_info; user_info is a copy of
  // userInfo under a second key.
  if (author != nullptr) {
    entry["userInfo"] = userInfo(*author, me, data);
    entry["user_info"] = entry["userInfo"];
  }
  return entry;
}

Value activity(const SampleActivity& activity, const SampleUser* me, const SampleData& data) {
  Value participants = Value::array();
  // Participants that name no known user are left out of add_user_list.
  for (const auto& [userId, status] : activity.participants) {
    if (const SampleUser* user = data.user(userId)) {
      participants.push_back({{"userStatus", status}, {"userInfo", userInfo(*user, me, data)}});
    }
  }
  // Counts the works across all of data.works that carry this activity_id.
  const auto works = std::count_if(data.works.begin(), data.works.end(),
                                   [&](const SampleWork& work) { return work.activity_id == activity.activity_id; });
  // -2 not joined, else the participant's status (0 waiting, 1 passed, -1
  // rejected). The organiser, no participant, publishes into the activity
  // as a passed participant does: 1.
  int relation = -2;
  // The organiser test comes first, so an organiser who is also listed among the participants
  // still reads 1.
  if (me != nullptr && me->user_id == activity.uid) {
    relation = 1;
  } else if (me != nullptr) {
    if (const auto it = activity.participants.find(me->user_id); it != activity.participants.end()) {
      relation = it->second;
    }
  }
  // Both status fields read the server's clock at the moment the record is built, so moving the
  // clock changes them on the next call.
  Value record = {
      {"activity_id", activity.activity_id},
      {"user_id", activity.uid},
      {"title", activity.title},
      {"content", activity.detailContent},
      {"details", activity.address},
      {"poster", activity.poster},
      {"share_url", "http://share.zavo.test/activity/" + activity.activity_id},
      {"actDetail", "http://share.zavo.test/activity/" + activity.activity_id + "/detail"},
      {"F_start_time", dayText(activity.start_time)},
      {"F_end_time", dayText(activity.end_time)},
      {"F_b_start_time", dayText(activity.sign_start_time)},
      {"F_b_end_time", dayText(activity.sign_end_time)},
      {"add_user_num", std::to_string(activity.participants.size())},
      {"zp_num", std::to_string(works)},
      {"loginAndActRelation", relation},
      // 1 while sign-up is open, 0 once it has closed; status 1 once the activity is over.
      {"time_status", SampleClock::seconds() < activity.sign_end_time ? 1 : 0},
      {"status", SampleClock::seconds() >= activity.end_time ? 1 : 0},
      {"is_check", 1},
      {"add_user_list", participants},
  };
  // Without a known organiser the record has no userInfo.
  if (const SampleUser* organiser = data.user(activity.uid)) record["userInfo"] = userInfo(*organiser, me, data);
  return record;
}

Value commentPage(const SampleWork& work, const Call& call, const SampleData& data) {
  // A reversed copy, so that pageOf can index newest first: with 25 comments and a limit of 10,
  // page 1 holds the last ten.
  const std::vector<SampleComment> newestFirst(work.comments.rbegin(), work.comments.rend());
  const Paging page = paging(call, newestFirst.size());
  return {{"user_list", pageOf(newestFirst, page, [&](const SampleComment& c) { return commentEntry(c, data); })},
          {"total_page", page.totalPages},
          {"total_count", page.total}};
}

Value likerPage(const SampleWork& work, const SampleUser* me, const Call& call, const SampleData& data,
                const char* listKey) {
  std::vector<const SampleUser*> likers;
  // Unknown ids are dropped before paging, so total_count and total_page count only the likers
  // that are shown.
  for (const auto& id : work.likes) {
    if (const SampleUser* liker = data.user(id)) likers.push_back(liker);
  }
  const Paging page = paging(call, likers.size());
  return {{listKey, pageOf(likers, page, [&](const SampleUser* liker) { return likerEntry(*liker, me, data); })},
          {"total_page", page.totalPages},
          {"total_count", page.total}};
}

namespace {
// Shared by every thread.
std::atomic<std::size_t> mostPerPage{0};
}  // namespace

void setMostPerPage(std::size_t most) { mostPerPage = most; }

Paging paging(const Call& call, std::size_t total, std::size_t defaultLimit) {
  Paging result;
  // Example: limit 10, total 25, page 3 gives totalPages 3, begin 20, end 25. Page 5 gives begin
  // and end 25, an empty slice. A total of 0 gives 0 pages.
  std::size_t limit = number(call.field("limit"), defaultLimit);
  // The cap only lowers a limit; a call that asks for fewer rows keeps its own number.
  if (const std::size_t most = mostPerPage; most > 0) limit = std::min(limit, most);
  result.page = number(call.field("page"), 1);
  result.total = total;
  result.totalPages = (total + limit - 1) / limit;
  result.begin = std::min(total, (result.page - 1) * limit);
  result.end = std::min(total, result.begin + limit);
  return result;
}

}  // namespace SampleRecords
