/*
 * Builds the fixed Value trees that stand in for the sample server's square feed. user() makes a
 * publisher profile, and work(n) makes one feed entry whose pictures, comments, likers and counts
 * all follow from n. banner(n) makes an activity entry, list() strings entries together, and
 * page() wraps a list in the status/info/data reply. Nothing is random, so the same n always
 * yields the same entry. Every user id an entry names falls in 1..kPublishers.
 */
#pragma once
// Square-feed entries with the fields the sample server sends for a work
// (the feed's own fields, and what the object store keeps of a work:
// group_id, group_name, group_descr, times, group_data, photo_list,
// user_info), and feed pages and replies made of them. One entry in ten is
// an activity banner when asked for.

#include <string>

#include "platform/foundation/Value.h"

namespace FeedFixture {

// 20 publishers, as the sample data has.
constexpr int kPublishers = 20;

// Every field is a string, and the counts scale with the id. For id 4, following is "12", followed
// is "28" and photo is "44". Even ids get is_follow "1".
inline Value user(int id) {
  const std::string uid = std::to_string(id);
  return {{"user_id", uid},
          {"user_name", "摄影师" + uid},
          {"descr", "喜欢街拍、胶片和城市夜色 #街拍# @小明"},
          {"user_avatar", "/sample/avatars/" + uid + ".jpg"},
          {"is_followed", "0"},
          {"is_follow", id % 2 == 0 ? "1" : "0"},
          {"user_data",
           {{"following_count", std::to_string(id * 3)},
            {"followed_count", std::to_string(id * 7)},
            {"photo_count", std::to_string(id * 11)},
            {"activity_count", "2"}}}};
}

// Worked example for n = 23: the author is 23 % 20 + 1 = 4, there are 1 + 23 % 9 = 6 pictures, 23
// % 4 = 3 comments and 23 % 6 = 5 likers, and feed_id is "5023".
inline Value work(int n) {
  const std::string id = std::to_string(n);
  const std::string name = "作品" + id;
  const int author = n % kPublishers + 1;
  // Each higher n is published 3600 earlier, so a list in rising n runs newest first.
  const long long published = 1777608000LL - n * 3600LL;
  Value images = Value::array();
  Value photoList = Value::array();
  // A work has between 1 and 9 pictures, cycling with n.
  for (int i = 0; i < 1 + n % 9; ++i) {
    // The work id, a "0", then the picture index: n = 12, i = 3 gives "1203". The same value
    // serves as rec_id in dataList and as photo_id in photo_list, so both lists name the same
    // picture.
    const std::string rec = id + "0" + std::to_string(i);
    const std::string url = "/sample/works/" + id + "-" + std::to_string(i) + ".jpg";
    images.push_back({{"rec_id", rec},
                      {"squ_id", id},
                      {"title", ""},
                      {"content", "第" + std::to_string(i + 1) + "张"},
                      {"img_url", url},
                      {"group_name", name},
                      {"data_count", {{"comment_count", 0}, {"digg_count", 0}}}});
    // Mirrors dataList under the field names of the stored photo_list, with the same url and
    // description.
    photoList.push_back({{"photo_id", rec},
                         {"feed_id", std::to_string(5000 + n)},
                         {"app_row_table", "squgrouppic"},
                         {"source_table", "squgrouppic"},
                         {"photo_url", url},
                         {"photo_descr", "第" + std::to_string(i + 1) + "张"},
                         {"photo_data", {{"comment_count", 0}, {"digg_count", 0}, {"repost_count", 0}}}});
  }
  Value comments = Value::array();
  // Between 0 and 3 comments; the commenter id moves on by one for each comment and wraps within
  // 1..20.
  for (int i = 0; i < n % 4; ++i) {
    const int commenter = (n + i) % kPublishers + 1;
    comments.push_back({{"uid", std::to_string(commenter)},
                        {"content", "拍得真好！光线很舒服 [微笑]"},
                        {"create_format_time", "3小时前"},
                        {"comment_info", {{"content", "拍得真好！光线很舒服 [微笑]"},
                                          {"comment_id", std::to_string(n * 100 + i)}}},
                        {"userInfo",
                         {{"user_id", std::to_string(commenter)},
                          {"user_name", "摄影师" + std::to_string(commenter)},
                          {"user_avatar", "/sample/avatars/" + std::to_string(commenter) + ".jpg"}}}});
  }
  Value likers = Value::array();
  // Between 0 and 5 likers, with ids stepping by 3 and wrapping: n = 7 gives users 8, 11, 14, 17
  // and 20, built by user().
  for (int i = 0; i < n % 6; ++i) likers.push_back(user((n + 3 * i) % kPublishers + 1));
  // One block is used for both feed_data_count and group_data. Its comment_count and digg_count
  // equal the lengths of comment_list and feed_digg_user_list.
  const Value counts = {{"comment_count", n % 4},
                        {"digg_count", n % 6},
                        {"ding_count", 0},
                        {"repost_count", 0},
                        {"is_digged", 0},
                        {"is_dinged", 0}};
  Value entry = {{"feed_id", std::to_string(5000 + n)},
                 {"group_id", id},
                 {"uid", std::to_string(author)},
                 {"type", "post"},
                 {"app", "squ"},
                 {"app_row_table", "squgrouppic"},
                 {"app_row_id", id},
                 {"publish_time", std::to_string(published)},
                 {"from", "iPhone"},
                 {"client_ip", "127.0.0.1"},
                 {"share_url", "http://share.zavo.test/work/" + id},
                 {"source",
                  {{"id", id},
                   {"act_id", ""},
                   {"activity_title", ""},
                   {"title", ""},
                   {"content", "#街拍# 周末的老街，光线刚好 @小明 @阿青 【城市夜色】" + id},
                   {"group_name", name},
                   {"dataList", images}}},
                 {"comment_list", comments},
                 {"feed_digg_user_list", likers},
                 {"feed_data_count", counts},
                 {"group_name", name},
                 {"group_descr", "#街拍# 周末的老街，光线刚好 @小明 @阿青 【城市夜色】" + id},
                 {"create_time", std::to_string(published)},
                 {"create_format_time", "05-01"},
                 {"group_data", counts},
                 {"photo_list", photoList},
                 {"userInfo", user(author)}};
  // Copied after the entry is built, so user_info and userInfo hold the same profile.
  entry["user_info"] = entry["userInfo"];
  return entry;
}

// Carries only four keys. Its feed_id has the "activity-" prefix, while a work's feed_id is purely
// numeric.
inline Value banner(int n) {
  const std::string id = std::to_string(n);
  return {{"feed_id", "activity-" + id},
          {"app_row_table", "activity"},
          {"app_row_id", id},
          {"source", {{"activity_id", id}, {"title", "城市夜色"}, {"app_poster", "/sample/activities/1.jpg"}}}};
}

// Works first..first+count-1; with `banners`, every tenth entry (the sixth
// of ten) is a banner instead.
inline Value list(int first, int count, bool banners) {
  Value feed = Value::array();
  // The test is on the absolute n, not the position within the list: list(3, 10, true) puts its
  // banner at n = 5, the third entry.
  for (int n = first; n < first + count; ++n) feed.push_back(banners && n % 10 == 5 ? banner(n) : work(n));
  return feed;
}

// totalPages and totalCount are taken as given and are not derived from the list's length.
inline Value page(const Value& list, int totalPages, int totalCount) {
  return {{"status", 1},
          {"info", ""},
          {"data", {{"feedList", list}, {"total_page", totalPages}, {"total_count", totalCount}}}};
}

}  // namespace FeedFixture
