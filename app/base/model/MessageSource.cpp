/*
 * Parses the item a notice refers to. Eleven text fields go through Reading::plain, which turns
 * numbers into text and leaves arrays and objects absent. group_data is copied as a dictionary.
 */
#include "app/base/model/MessageSource.h"

#include "app/base/model/ReadingRules.h"

std::shared_ptr<MessageSource> MessageSource::init() { return std::make_shared<MessageSource>(); }

std::shared_ptr<MessageSource> MessageSource::parseMessageSourceWithDictionary(const Value& dictionary) {
  auto source = init();
  source->app_row_table = Reading::plain(dictionary, "app_row_table");
  source->app_row_id = Reading::plain(dictionary, "app_row_id");
  source->post_type = Reading::plain(dictionary, "post_type");
  source->source_table = Reading::plain(dictionary, "source_table");
  source->source_id = Reading::plain(dictionary, "source_id");
  source->content = Reading::plain(dictionary, "content");
  source->group_name = Reading::plain(dictionary, "group_name");
  source->group_descr = Reading::plain(dictionary, "group_descr");
  source->group_count = Reading::plain(dictionary, "group_count");
  source->create_time = Reading::plain(dictionary, "create_time");
  source->poster = Reading::plain(dictionary, "poster");
  // A missing or non-dictionary group_data becomes an empty object.
  source->group_data = Reading::copyDictionary(dictionary, "group_data");
  return source;
}
