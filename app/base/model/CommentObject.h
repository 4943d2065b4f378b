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

  // What tells an entry from another when a list's pages overlap ("" when
  // the entry lacks it: never taken for another): a comment's id, a liker's
  // user id.
  static std::string commentKey(const std::shared_ptr<CommentObject>& comment);
  static std::string likerKey(const std::shared_ptr<CommentObject>& liker);
};
