/*
 * Chooses the parser for one square feed entry by its app_row_table. A missing or non-text
 * app_row_table falls through to the work parser, as any other text does.
 */
#include "app/base/model/SquareFeedItem.h"

bool isActivityBannerEntry(const Value& entry) {
  const Value* table = findKey(entry, "app_row_table");
  return table != nullptr && table->is_string() && table->get_ref<const std::string&>() == "activity";
}

SquareFeedItem parseSquareFeedItem(const Value& entry) {
  if (isActivityBannerEntry(entry)) return SquareHD::parsesquareHDWithDictionary(entry);
  return SquareObject::parseSquareObjectWithDictionay(entry);
}
