/*
 * Parses one activity participant: its status integer from userStatus and the user from the nested
 * userInfo.
 */
#include "app/base/model/HuodongMFObject.h"

#include "app/base/model/ReadingRules.h"

std::shared_ptr<HuodongMFObject> HuodongMFObject::init() {
  auto participant = std::make_shared<HuodongMFObject>();
  participant->user = UserObject::init();
  return participant;
}

std::shared_ptr<HuodongMFObject> HuodongMFObject::parsehuodongMFObjectWithDictionary(const Value& dictionary) {
  // Every default of init is replaced below.
  auto participant = std::make_shared<HuodongMFObject>();
  // A missing userStatus reads as 0, which is ParticipantStatusPending.
  participant->userStatus = Reading::integer(dictionary, "userStatus");
  participant->user = UserObject::parseUserObjectWithDitionay(Reading::member(dictionary, "userInfo"));
  return participant;
}
