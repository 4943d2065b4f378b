/*
 * Parses a work's detail reply into a ContentObject. The text fields come from the top level, and
 * the counts and liked flag come from the nested group_data. Photo addresses are built through
 * PublicMethod. activityID, activity_Title, dingCount, commentArray and likeArray are not set by
 * this parse; the opening screen fills them.
 */
#include "app/base/model/ContentObject.h"

#include "app/base/model/ReadingRules.h"
#include "app/base/server/PublicMethod.h"

std::shared_ptr<ContentObject> ContentObject::init() {
  auto content = std::make_shared<ContentObject>();
  content->user = UserObject::init();
  return content;
}

std::shared_ptr<ContentObject> ContentObject::parseContentObjectWithDictionay(const Value& dictionary) {
  // Every default of init is replaced below.
  auto content = std::make_shared<ContentObject>();
  content->user = UserObject::parseUserObjectWithDitionay(Reading::member(dictionary, "user_info"));
  content->source_table = Reading::plain(dictionary, "source_table");
  content->content = Reading::plain(dictionary, "group_descr");
  content->time = Reading::plain(dictionary, "create_format_time");
  content->groupID = Reading::plain(dictionary, "group_id");
  content->appRowID = Reading::plain(dictionary, "app_row_id");
  // The comment count, like count and liked flag sit under group_data, not at the top level of the
  // reply.
  const Value& groupData = Reading::member(dictionary, "group_data");
  content->commentCount = Reading::plain(groupData, "comment_count");
  content->likeCount = Reading::plain(groupData, "digg_count");
  content->isDiged = Reading::boolean(groupData, "is_digged");
  // imageUrlArray stays empty unless photo_list is an array.
  if (const Value& photos = Reading::member(dictionary, "photo_list"); photos.is_array()) {
    for (const Value& photo : photos) {
      // A photo without photo_url passes "" to the builder. Photos for which the builder returns
      // nothing are skipped, so three listed photos with one unusable path give two addresses.
      if (auto url = PublicMethod::getImageP1080AddressWithSuburl(Reading::plain(photo, "photo_url").value_or(""))) {
        content->imageUrlArray.push_back(std::move(*url));
      }
    }
  }
  content->webURL = Reading::plain(dictionary, "share_url");
  return content;
}
