/*
 * Parses one work group of an activity. Its images come from the workInfo list and every other
 * value from the nested groupInfo. act_imgURL and title are not set by the parse.
 */
#include "app/base/model/HuoDongGroup.h"

#include "app/base/model/ReadingRules.h"

std::shared_ptr<HuoDongGroup> HuoDongGroup::init() { return std::make_shared<HuoDongGroup>(); }

std::shared_ptr<HuoDongGroup> HuoDongGroup::parseHuoDongGroupWithDictionary(const Value& dictionary) {
  auto group = init();
  // A missing or non-list workInfo is left to Reading::list.
  group->imageArray = Reading::list<huoDongImage>(dictionary, "workInfo", huoDongImage::parseHuoDongImageWithDictionary);
  const Value& info = Reading::member(dictionary, "groupInfo");
  group->feed_id = Reading::plain(info, "feed_id");
  group->source_id = Reading::plain(info, "source_id");
  group->source_table = Reading::plain(info, "source_table");
  group->to_uid = Reading::plain(info, "to_uid");
  group->to_comment_id = Reading::plain(info, "to_comment_id");
  group->comment_count = Reading::plain(info, "comment_count");
  group->digg_count = Reading::plain(info, "digg_count");
  group->repost_count = Reading::plain(info, "repost_count");
  group->ding_count = Reading::plain(info, "ding_count");
  // The four flags are kept as integers; a missing key reads as 0 through Reading::integer.
  group->is_commented = Reading::integer(info, "is_commented");
  group->is_reposted = Reading::integer(info, "is_reposted");
  group->is_digged = Reading::integer(info, "is_digged");
  group->is_dinged = Reading::integer(info, "is_dinged");
  return group;
}
