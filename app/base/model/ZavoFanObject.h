#pragma once
// One person of a user list (recommended, discovered, searched, address-book
// friends) with the covers of their latest works.

#include <memory>
#include <optional>
#include <string>

#include "app/base/model/UserObject.h"
#include "platform/foundation/Value.h"

class ZavoFanObject {
 public:
  std::shared_ptr<UserObject> user;
  // The reply's cover dictionaries as they came (cover_url, group_id, table).
  Value cover_list = Value::array();
  std::optional<std::string> groupID;

  static std::shared_ptr<ZavoFanObject> init();
  // The person comes from `userInfo` when that is a dictionary, else from
  // the entry's own keys.
  static std::shared_ptr<ZavoFanObject> parseWithDictionary(const Value& dictionary);
  // The person's id, which keeps them once in a list read page by page
  // (empty when the entry names nobody).
  static std::string userKey(const std::shared_ptr<ZavoFanObject>& entry);
};
