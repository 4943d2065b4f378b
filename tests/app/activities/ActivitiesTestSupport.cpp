/*
 * Builds server-shaped JSON for the activity tests (activities, pages of activities, works with
 * likers and comments, participants) from small record structs, and finds a list's first activity
 * tile. Each builder fills the fields a test varies from its record and fixed filler for the rest.
 * activityList builds records with only the id set, so every other field takes the struct
 * defaults. The tile lookup forces the gallery's layout first, so the cell it asks for has been
 * created.
 */
#include "tests/app/activities/ActivitiesTestSupport.h"

#include "platform/ui/UICollectionView.h"

// The record's id is woven into the title, poster, share and detail URLs so records stay
// distinguishable. For example, id "3" gives title "活动3" and poster "/poster/3.jpg". The
// participant list is left empty while add_user_num says "3", and zp_num "12" is what a tile's
// photo count button shows.
Value activityJSON(const ActivityRecord& record) {
  return {{"activity_id", record.id},
          {"user_id", record.organiser},
          {"title", "活动" + record.id},
          {"F_start_time", "2015-03-01"},
          {"F_end_time", "2015-03-31"},
          {"add_user_num", "3"},
          {"zp_num", "12"},
          {"poster", "/poster/" + record.id + ".jpg"},
          {"share_url", "http://share/act/" + record.id},
          {"actDetail", "http://detail/act/" + record.id},
          {"loginAndActRelation", record.relation},
          {"time_status", record.timeStatus},
          {"status", record.status},
          {"is_check", record.isCheck},
          {"add_user_list", Value::array()}};
}

// Ids run from first to first + count - 1 as strings; for example, (4, 2) gives ids "4" and "5". A
// count of 0 or less gives an empty array.
Value activityList(int first, int count) {
  Value list = Value::array();
  for (int i = first; i < first + count; ++i) list.push_back(activityJSON({std::to_string(i)}));
  return list;
}

Value workJSON(const WorkRecord& record) {
  // Each liker gets a user id counting up from "100", one per record.likers.
  Value likers = Value::array();
  for (int i = 0; i < record.likers; ++i)
    likers.push_back({{"user_id", std::to_string(100 + i)}, {"user_name", "赞" + std::to_string(i)}});
  Value comments = Value::array();
  for (int i = 0; i < record.comments; ++i)
    comments.push_back({{"content", "评论" + std::to_string(i)}, {"userInfo", {{"user_name", "评" + std::to_string(i)}}}});
  // A negative commentCount (the default -1) means the count reported is the number of comment
  // entries built. With comments 2 and commentCount -1, comment_count is "2". A test can set a
  // total that differs from the list.
  const long long commentCount = record.commentCount >= 0 ? record.commentCount : record.comments;
  return {{"feed_id", "f" + record.id},
          {"uid", record.publisher},
          {"app_row_table", record.table},
          {"publish_time", "刚刚"},
          {"share_url", "http://share/work/" + record.id},
          {"userInfo", {{"user_id", record.publisher}, {"user_name", "作者" + record.publisher}}},
          {"feed_digg_user_list", likers},
          {"comment_list", comments},
          {"feed_data_count",
           {{"digg_count", std::to_string(record.likers)},
            {"comment_count", std::to_string(commentCount)},
            {"ding_count", "0"},
            {"is_digged", "0"},
            {"is_dinged", "0"}}},
          {"source",
           {{"id", "g" + record.id},
            {"act_id", "7"},
            {"activity_title", "春天"},
            {"content", "作品" + record.id},
            {"dataList", {{{"img_url", "/w/" + record.id + ".jpg"}}}}}}};
}

Value participantJSON(const std::string& userId, long long userStatus, bool followed, bool follows) {
  return {{"userStatus", userStatus},
          {"userInfo",
           {{"user_id", userId},
            {"user_name", "参与" + userId},
            {"user_avatar", "/a/" + userId + ".jpg"},
            {"is_followed", followed ? 1 : 0},
            {"is_follow", follows ? 1 : 0}}}};
}

// The lookup is null when no list is given, and also when the cell at item 1 is missing or is not
// a ZZGallerySliderCell.
std::shared_ptr<ZZGallerySliderCell> firstActivityTile(const std::shared_ptr<BaseActivityViewController>& list) {
  if (!list) return nullptr;
  const auto gallery = list->galleryCollectionView();
  // Without a layout pass the gallery may not have created its cells yet, so
  // cellForItemAtIndexPath would find nothing.
  gallery->layoutIfNeeded();
  return std::dynamic_pointer_cast<ZZGallerySliderCell>(
      gallery->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(1, 0)));
}
