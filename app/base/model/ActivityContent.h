#pragma once
// One work inside an activity, as its detail reply describes it; screens copy
// it into a ContentObject to show it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/base/model/UserObject.h"
#include "platform/foundation/Value.h"

class ContentObject;

class ActivityContent {
 public:
  std::shared_ptr<UserObject> user;
  std::optional<std::string> content;
  std::optional<std::string> title;
  std::optional<std::string> time;
  std::optional<std::string> activity_Title;
  std::optional<std::string> groupID;
  std::optional<std::string> sourceID;
  std::optional<std::string> actID;
  std::optional<std::string> feedID;
  std::optional<std::string> commentCount;
  std::optional<std::string> likeCount;
  std::optional<std::string> dingCount;
  bool isDiged = false;
  // Photo addresses (the 1080 builder); photos without a usable path are left out.
  std::vector<std::string> imageUrlArray;
  std::optional<std::string> webURL;

  static std::shared_ptr<ActivityContent> init();
  static std::shared_ptr<ActivityContent> parseActivityContentObjectWithDictionay(const Value& dictionary);

  // Fills a detail page's content with this work: its photos are appended,
  // the other fields replaced.
  void copyInto(ContentObject& shown) const;
};
