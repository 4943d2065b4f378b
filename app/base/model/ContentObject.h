#pragma once
// Everything a work's detail page shows, for a square work or an activity
// work: parsed from the detail reply or filled field by field by the screen
// that opens the page.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/base/model/CommentObject.h"
#include "app/base/model/UserObject.h"
#include "platform/foundation/Value.h"

class ContentObject {
 public:
  std::shared_ptr<UserObject> user;
  std::optional<std::string> source_table;
  std::optional<std::string> activityID;
  std::optional<std::string> activity_Title;
  std::optional<std::string> content;
  std::optional<std::string> time;
  std::optional<std::string> groupID;
  std::optional<std::string> appRowID;
  std::optional<std::string> commentCount;
  std::optional<std::string> likeCount;
  std::optional<std::string> dingCount;
  bool isDiged = false;
  // Photo addresses in display order (the 1080 builder); photos without a
  // usable path are left out.
  std::vector<std::string> imageUrlArray;
  std::vector<std::shared_ptr<CommentObject>> commentArray;
  std::vector<std::shared_ptr<CommentObject>> likeArray;
  std::optional<std::string> webURL;

  static std::shared_ptr<ContentObject> init();
  static std::shared_ptr<ContentObject> parseContentObjectWithDictionay(const Value& dictionary);
};
