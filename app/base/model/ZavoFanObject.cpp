/*
 * Parses one entry of a people list into its person and the covers of that person's works, and
 * gives the id that keeps a person once across pages.
 */
#include "app/base/model/ZavoFanObject.h"

#include "app/base/model/ReadingRules.h"

std::shared_ptr<ZavoFanObject> ZavoFanObject::init() {
  auto fan = std::make_shared<ZavoFanObject>();
  fan->user = UserObject::init();
  return fan;
}

std::shared_ptr<ZavoFanObject> ZavoFanObject::parseWithDictionary(const Value& dictionary) {
  // Every default of init is replaced below.
  auto fan = std::make_shared<ZavoFanObject>();
  const Value* userInfo = Reading::dictionaryMember(dictionary, "userInfo");
  fan->user = UserObject::parseUserObjectWithDitionay(userInfo != nullptr ? *userInfo : dictionary);
  fan->cover_list = Reading::copyArray(dictionary, "cover_list");
  return fan;
}

std::string ZavoFanObject::userKey(const std::shared_ptr<ZavoFanObject>& entry) {
  // A null entry, a null user and a missing id all give the empty key, so all such entries share
  // that one key.
  return entry && entry->user ? entry->user->user_id.value_or("") : std::string();
}
