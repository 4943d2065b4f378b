/*
 * Builds an activity banner from a feed entry. activity_id, title and postURL (read from
 * app_poster) come from the nested source dictionary, where a JSON null reads as an empty text.
 */
#include "app/base/model/SquareHD.h"

#include "app/base/model/ReadingRules.h"

std::shared_ptr<SquareHD> SquareHD::init() { return std::make_shared<SquareHD>(); }

std::shared_ptr<SquareHD> SquareHD::parsesquareHDWithDictionary(const Value& dictionary) {
  auto banner = init();
  if (const Value* source = Reading::dictionaryMember(dictionary, "source")) {
    banner->activity_id = Reading::safeText(*source, "activity_id");
    banner->title = Reading::safeText(*source, "title");
    banner->postURL = Reading::safeText(*source, "app_poster");
  }
  return banner;
}
