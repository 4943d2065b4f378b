#pragma once
// One comment, and also one entry of a like list.

#include <memory>
#include <optional>
#include <string>

#include "app/base/model/UserObject.h"
#include "platform/foundation/Value.h"

class CommentObject {
 public:
  std::shared_ptr<UserObject> user;
  std::optional<std::string> content;
  std::optional<std::string> uid;
  std::optional<std::string> create_format_time;
  // The comment's own details (content, comment_id).
  Value commentInfo = Value::object();

  static std::shared_ptr<CommentObject> init();
  // The person comes from `userInfo` when that is a dictionary, else from
  // the entry's own keys.
  static std::shared_ptr<CommentObject> parseCommentObjectWithDictionay(const Value& dictionary);
};
