#pragma once
// A notice that someone mentioned the signed-in user with "@".

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/base/model/MessageImage.h"
#include "app/base/model/MessageSource.h"
#include "app/base/model/UserObject.h"
#include "platform/foundation/Value.h"

class AtMeMessageObject {
 public:
  std::optional<std::string> app_row_table;
  std::optional<std::string> app_row_id;
  std::optional<std::string> content;
  std::optional<std::string> create_format_time;
  std::shared_ptr<UserObject> user;
  std::shared_ptr<UserObject> source_user;
  std::vector<std::shared_ptr<MessageImage>> imageArray;
  std::shared_ptr<MessageSource> msgSource;

  static std::shared_ptr<AtMeMessageObject> init();
  // source_user and msgSource are always parsed anew (empty records when
  // their keys are missing); the photos only from a photo_list array.
  static std::shared_ptr<AtMeMessageObject> parseAtMeMessageObjectWithdictionary(const Value& dictionary);
};
