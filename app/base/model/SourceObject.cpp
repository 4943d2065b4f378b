/*
 * Builds a SourceObject from one server dictionary. The six text fields use the plain reading
 * rule, and each entry of "dataList" becomes an ImageObject through that type's own parser.
 */
#include "app/base/model/SourceObject.h"

#include "app/base/model/ReadingRules.h"

std::shared_ptr<SourceObject> SourceObject::init() { return std::make_shared<SourceObject>(); }

std::shared_ptr<SourceObject> SourceObject::parseSourceObjectWithDictionay(const Value& dictionary) {
  auto source = init();
  source->gruopID = Reading::plain(dictionary, "id");
  source->activityID = Reading::plain(dictionary, "act_id");
  source->activity_Title = Reading::plain(dictionary, "activity_title");
  source->title = Reading::plain(dictionary, "title");
  source->content = Reading::plain(dictionary, "content");
  source->group_name = Reading::plain(dictionary, "group_name");
  // A missing or non-array "dataList" leaves imageArray empty rather than absent.
  source->imageArray = Reading::list<ImageObject>(dictionary, "dataList", ImageObject::parseimageObjectWithDictionay);
  return source;
}
