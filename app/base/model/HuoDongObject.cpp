/*
 * Parses an activity record and merges a fresh copy into one a page already holds. The parse reads
 * the organiser from userInfo, the server's prefixed time keys under plainer names, the relation
 * and status integers, and the participant list. takeStateOf copies every field of a fresh parse
 * except groupListArray and joinedArray. It moves those two aside before the assignment and back
 * after it.
 */
#include "app/base/model/HuoDongObject.h"

#include "app/base/model/ReadingRules.h"
#include "app/base/model/SquareObject.h"

std::shared_ptr<HuoDongObject> HuoDongObject::init() {
  auto activity = std::make_shared<HuoDongObject>();
  activity->user = UserObject::init();
  return activity;
}

std::shared_ptr<HuoDongObject> HuoDongObject::parseHuoDongWithDictionary(const Value& dictionary) {
  // Every default of init is replaced below.
  auto activity = std::make_shared<HuoDongObject>();
  activity->user = UserObject::parseUserObjectWithDitionay(Reading::member(dictionary, "userInfo"));
  activity->user_id = Reading::plain(dictionary, "user_id");
  activity->activity_id = Reading::plain(dictionary, "activity_id");
  activity->title = Reading::plain(dictionary, "title");
  activity->start_time = Reading::plain(dictionary, "F_start_time");
  activity->end_time = Reading::plain(dictionary, "F_end_time");
  activity->join_start_time = Reading::plain(dictionary, "F_b_start_time");
  activity->join_end_time = Reading::plain(dictionary, "F_b_end_time");
  activity->joinedNumber = Reading::plain(dictionary, "add_user_num");
  activity->joinedPhotoNumber = Reading::plain(dictionary, "zp_num");
  activity->detailContent = Reading::plain(dictionary, "content");
  activity->postImageURL = Reading::plain(dictionary, "poster");
  activity->webUrl = Reading::plain(dictionary, "share_url");
  activity->address = Reading::plain(dictionary, "details");
  activity->detailUrl = Reading::plain(dictionary, "actDetail");
  // A missing loginAndActRelation reads as 0, which is ActivityRelationshipPending.
  activity->self_activityRelationship = Reading::integer(dictionary, "loginAndActRelation");
  activity->time_status = Reading::integer(dictionary, "time_status");
  activity->status = Reading::integer(dictionary, "status");
  activity->is_check = Reading::integer(dictionary, "is_check");
  // Appending to the freshly built, empty joinedArray leaves it holding exactly the parsed
  // participants.
  auto joined = Reading::list<HuodongMFObject>(dictionary, "add_user_list",
                                               HuodongMFObject::parsehuodongMFObjectWithDictionary);
  activity->joinedArray.insert(activity->joinedArray.end(), joined.begin(), joined.end());
  return activity;
}

// The order of steps is what keeps the page's lists. Moving them out first stops the assignment
// from replacing them, and the fresh object's own lists are dropped. For example, with 20 loaded
// works and a fresh parse holding none, 20 works remain while the relation, counts and times
// update.
void HuoDongObject::takeStateOf(const HuoDongObject& fresh) {
  auto works = std::move(groupListArray);
  auto participants = std::move(joinedArray);
  *this = fresh;
  groupListArray = std::move(works);
  joinedArray = std::move(participants);
}
