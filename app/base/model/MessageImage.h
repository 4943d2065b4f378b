#pragma once
// One photo of the item a notice refers to.

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

class MessageImage {
 public:
  std::optional<std::string> photo_id;
  std::optional<std::string> feed_id;
  std::optional<std::string> app_row_table;
  std::optional<std::string> source_table;
  // The photo's path on the image host.
  std::optional<std::string> photo_url;
  std::optional<std::string> photo_descr;
  Value photo_data = Value::object();

  static std::shared_ptr<MessageImage> init();
  static std::shared_ptr<MessageImage> parseMessageImageWithDictionry(const Value& dictionary);
};
