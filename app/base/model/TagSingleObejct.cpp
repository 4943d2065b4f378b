/*
 * Builds a tag-search result from one reply dictionary by the plain reading rule. Each of the six
 * fields is absent when its key is missing, null or a collection.
 */
#include "app/base/model/TagSingleObejct.h"

#include "app/base/model/ReadingRules.h"

std::shared_ptr<TagSingleObejct> TagSingleObejct::init() { return std::make_shared<TagSingleObejct>(); }

std::shared_ptr<TagSingleObejct> TagSingleObejct::parseTagSingleObjectWithDictionary(const Value& dictionary) {
  auto tag = init();
  tag->whereFrom = Reading::plain(dictionary, "whereFrom");
  tag->group_id = Reading::plain(dictionary, "group_id");
  tag->uid = Reading::plain(dictionary, "uid");
  // The group name is read from the short key "gname".
  tag->group_name = Reading::plain(dictionary, "gname");
  tag->imgUrl = Reading::plain(dictionary, "imgUrl");
  tag->table = Reading::plain(dictionary, "table");
  return tag;
}
