/*
 * Reads one activity work from its detail reply and copies it into a ContentObject for display.
 * Each text is taken with Reading::plain. Counts come only from a group_data dictionary, and
 * photos only through the 1080 address builder.
 */
#include "app/base/model/ActivityContent.h"

#include "app/base/model/ContentObject.h"
#include "app/base/model/ReadingRules.h"
#include "app/base/server/PublicMethod.h"

std::shared_ptr<ActivityContent> ActivityContent::init() {
  auto work = std::make_shared<ActivityContent>();
  work->user = UserObject::init();
  return work;
}

std::shared_ptr<ActivityContent> ActivityContent::parseActivityContentObjectWithDictionay(const Value& dictionary) {
  // Every default of init is replaced below.
  auto work = std::make_shared<ActivityContent>();
  work->user = UserObject::parseUserObjectWithDitionay(Reading::member(dictionary, "userInfo"));
  work->content = Reading::plain(dictionary, "content");
  work->title = Reading::plain(dictionary, "title");
  work->time = Reading::plain(dictionary, "ctime");
  work->activity_Title = Reading::plain(dictionary, "act_title");
  work->groupID = Reading::plain(dictionary, "act_group_id");
  work->actID = Reading::plain(dictionary, "act_id");
  work->feedID = Reading::plain(dictionary, "feed_id");
  // Without a group_data dictionary the counts stay absent and isDiged stays false.
  if (const Value* groupData = Reading::dictionaryMember(dictionary, "group_data")) {
    // A count the reply lacks stays absent (shown as "0"), never "(null)".
    work->commentCount = Reading::plain(*groupData, "comment_count");
    work->likeCount = Reading::plain(*groupData, "digg_count");
    work->dingCount = Reading::plain(*groupData, "ding_count");
    work->isDiged = boolValue(Value(Reading::safeText(*groupData, "is_digged")));
  }
  // A works_list that is not an array adds no photos.
  if (const Value& photos = Reading::member(dictionary, "works_list"); photos.is_array()) {
    for (const Value& photo : photos) {
      // A photo lacking act_img passes an empty path, and any path the builder rejects is skipped,
      // so the list can be shorter than works_list.
      if (auto url = PublicMethod::getImageP1080AddressWithSuburl(Reading::plain(photo, "act_img").value_or(""))) {
        work->imageUrlArray.push_back(std::move(*url));
      }
    }
  }
  work->webURL = Reading::plain(dictionary, "share_url");
  return work;
}

void ActivityContent::copyInto(ContentObject& shown) const {
  // Photos are appended rather than replaced, so a second call adds them again. actID and feedID
  // land in activityID and appRowID.
  shown.imageUrlArray.insert(shown.imageUrlArray.end(), imageUrlArray.begin(), imageUrlArray.end());
  shown.content = content;
  shown.activity_Title = activity_Title;
  shown.activityID = actID;
  shown.time = time;
  shown.user = user;
  shown.groupID = groupID;
  shown.appRowID = feedID;
  shown.commentCount = commentCount;
  shown.likeCount = likeCount;
  shown.dingCount = dingCount;
  shown.isDiged = isDiged;
  shown.webURL = webURL;
}
