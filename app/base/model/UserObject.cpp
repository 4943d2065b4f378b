/*
 * Reads a person from a server reply and archives the fields the server gave. The name follows the
 * name rule, so only a text names someone, while the other texts are plain. The two flags read as
 * booleans, and the counters come from the nested user_data through UserData's own parse. The
 * archive holds the name, id, avatar URL, description and counters, and the counters are restored
 * through UserData's registered decoder.
 */
#include "app/base/model/UserObject.h"

#include "app/base/model/ArchiveText.h"
#include "app/base/model/ReadingRules.h"
#include "platform/foundation/NSKeyedUnarchiver.h"

namespace {
constexpr const char* kClassName = "UserObject";
[[maybe_unused]] const bool registered = (NSKeyedUnarchiver::registerClass<UserObject>(kClassName), true);
}  // namespace

std::shared_ptr<UserObject> UserObject::init() {
  auto user = std::make_shared<UserObject>();
  user->userdata = UserData::init();
  return user;
}

std::shared_ptr<UserObject> UserObject::parseUserObjectWithDitionay(const Value& dictionary) {
  // Every default of init is replaced below.
  auto user = std::make_shared<UserObject>();
  user->userName = Reading::name(dictionary, "user_name");
  user->descr = Reading::plain(dictionary, "descr");
  user->avatarURL = Reading::plain(dictionary, "user_avatar");
  user->user_id = Reading::plain(dictionary, "user_id");
  // A missing flag reads false, and so does a missing is_follow on the next line.
  user->isFollowed = Reading::boolean(dictionary, "is_followed");
  user->isFollow = Reading::boolean(dictionary, "is_follow");
  // A user_data that is missing or not a dictionary still gives a UserData record, with every
  // counter absent.
  user->userdata = UserData::parseuserDataWithDitionay(Reading::member(dictionary, "user_data"));
  return user;
}

std::string UserObject::classForCoder() const { return kClassName; }

void UserObject::encodeWithCoder(NSCoder& coder) const {
  ArchiveText::encode(coder, userName, "NAME");
  ArchiveText::encode(coder, user_id, "NUM");
  ArchiveText::encode(coder, avatarURL, "URL");
  ArchiveText::encode(coder, descr, "DESC");
  coder.encodeObject_forKey(CodedObject(userdata), "USERDATA");
}

std::shared_ptr<UserObject> UserObject::initWithCoder(NSCoder& coder) {
  // Restoring starts from a bare record, not from init, so userdata is whatever the archive
  // decodes.
  auto user = std::make_shared<UserObject>();
  user->userName = ArchiveText::decode(coder, "NAME");
  user->user_id = ArchiveText::decode(coder, "NUM");
  user->avatarURL = ArchiveText::decode(coder, "URL");
  user->descr = ArchiveText::decode(coder, "DESC");
  user->userdata = coder.decodeObjectOfClass_forKey<UserData>("USERDATA");
  return user;
}
