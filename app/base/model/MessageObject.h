#pragma once
// A notice that someone commented on or liked one of the signed-in user's
// works.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/base/model/MessageImage.h"
#include "app/base/model/MessageSource.h"
#include "app/base/model/UserObject.h"
#include "platform/foundation/Value.h"

class MessageObject {
 public:
  std::optional<std::string> comment_id;
  std::optional<std::string> content;
  std::optional<std::string> create_format_time;
  // Who commented or liked.
  std::shared_ptr<UserObject> user;
  std::shared_ptr<UserObject> source_user;
  std::vector<std::shared_ptr<MessageImage>> imageArray;
  std::shared_ptr<MessageSource> msgSource;

  static std::shared_ptr<MessageObject> init();
  // source_user only from a source_user_info that is there; the photos only
  // from a source that is a dictionary; msgSource from source_content of any
  // source that is there (one that is not a dictionary gives empty fields).
  static std::shared_ptr<MessageObject> parseMessageSourceWithDivtionary(const Value& dictionary);
};
