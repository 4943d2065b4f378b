#include "app/base/model/ZavoFanObject.h"

#include "app/base/model/ReadingRules.h"

std::shared_ptr<ZavoFanObject> ZavoFanObject::init() {
  auto fan = std::make_shared<ZavoFanObject>();
  fan->user = UserObject::init();
  return fan;
}

std::shared_ptr<ZavoFanObject> ZavoFanObject::parseWithDictionary(const Value& dictionary) {
  auto fan = init();
  const Value* userInfo = Reading::dictionaryMember(dictionary, "userInfo");
  fan->user = UserObject::parseUserObjectWithDitionay(userInfo != nullptr ? *userInfo : dictionary);
  fan->cover_list = Reading::copyArray(dictionary, "cover_list");
  return fan;
}
