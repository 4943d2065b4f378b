/*
 * Holds a tag-search result as six optional texts, each absent when the reply lacked it; the
 * parser fills them, and init gives a record with all six absent.
 */
#pragma once
// One work found by a tag search.

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

class TagSingleObejct {
 public:
  std::optional<std::string> whereFrom;
  std::optional<std::string> group_id;
  std::optional<std::string> uid;
  std::optional<std::string> group_name;
  std::optional<std::string> imgUrl;
  std::optional<std::string> table;

  static std::shared_ptr<TagSingleObejct> init();
  static std::shared_ptr<TagSingleObejct> parseTagSingleObjectWithDictionary(const Value& dictionary);
};
