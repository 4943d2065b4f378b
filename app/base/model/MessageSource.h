/*
 * Declares the referred item. Each value it keeps is optional text except group_data, a dictionary
 * that starts empty.
 */
#pragma once
// The work or activity item a notice refers to.

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

class MessageSource {
 public:
  std::optional<std::string> app_row_table;
  std::optional<std::string> app_row_id;
  std::optional<std::string> post_type;
  std::optional<std::string> source_table;
  std::optional<std::string> source_id;
  std::optional<std::string> content;
  std::optional<std::string> group_name;
  // The text of the referred work.
  std::optional<std::string> group_descr;
  std::optional<std::string> group_count;
  std::optional<std::string> create_time;
  std::optional<std::string> poster;
  Value group_data = Value::object();

  static std::shared_ptr<MessageSource> init();
  static std::shared_ptr<MessageSource> parseMessageSourceWithDictionary(const Value& dictionary);
};
