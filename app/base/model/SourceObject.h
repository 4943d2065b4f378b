/*
 * Holds a photo group's text fields as optional texts, which are absent when the reply lacked
 * them, and its images as shared ImageObject records; the parser fills them, and init leaves them
 * all empty.
 */
#pragma once
// The photo group a feed work points to.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/base/model/ImageObject.h"
#include "platform/foundation/Value.h"

class SourceObject {
 public:
  // This field is filled from the reply's "id" key.
  std::optional<std::string> gruopID;
  std::optional<std::string> activityID;
  std::optional<std::string> activity_Title;
  std::optional<std::string> title;
  std::optional<std::string> content;
  std::optional<std::string> group_name;
  std::vector<std::shared_ptr<ImageObject>> imageArray;

  static std::shared_ptr<SourceObject> init();
  static std::shared_ptr<SourceObject> parseSourceObjectWithDictionay(const Value& dictionary);
};
