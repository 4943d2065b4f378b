/*
 * Parses one photo of a notice's referred item. It reads six text fields, and photo_data is copied
 * as a dictionary, becoming an empty object when it is missing or not a dictionary.
 */
#include "app/base/model/MessageImage.h"

#include "app/base/model/ReadingRules.h"

std::shared_ptr<MessageImage> MessageImage::init() { return std::make_shared<MessageImage>(); }

std::shared_ptr<MessageImage> MessageImage::parseMessageImageWithDictionry(const Value& dictionary) {
  auto image = init();
  image->photo_id = Reading::plain(dictionary, "photo_id");
  image->feed_id = Reading::plain(dictionary, "feed_id");
  image->app_row_table = Reading::plain(dictionary, "app_row_table");
  image->source_table = Reading::plain(dictionary, "source_table");
  image->photo_url = Reading::plain(dictionary, "photo_url");
  image->photo_descr = Reading::plain(dictionary, "photo_descr");
  image->photo_data = Reading::copyDictionary(dictionary, "photo_data");
  return image;
}
