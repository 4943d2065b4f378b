/*
 * Reads a person's four counters from a reply as plain texts, so a count sent as 12 is kept as
 * "12", and writes and restores the same four through the archive coder. The static registration
 * of the class name lets an archive naming "UserData" be restored through initWithCoder.
 */
#include "app/base/model/UserData.h"

#include "app/base/model/ArchiveText.h"
#include "app/base/model/ReadingRules.h"
#include "platform/foundation/NSKeyedUnarchiver.h"

namespace {
constexpr const char* kClassName = "UserData";
// Encoding and decoding share this one constant, so the photo count is written and read under the
// same key.
constexpr const char* kPhotoCountKey = "Uphoto_countRL";
[[maybe_unused]] const bool registered = (NSKeyedUnarchiver::registerClass<UserData>(kClassName), true);
}  // namespace

std::shared_ptr<UserData> UserData::init() { return std::make_shared<UserData>(); }

// A counter whose key is missing, null or a collection stays absent, the same as init leaves it.
std::shared_ptr<UserData> UserData::parseuserDataWithDitionay(const Value& dictionary) {
  auto data = init();
  data->following_count = Reading::plain(dictionary, "following_count");
  data->followed_count = Reading::plain(dictionary, "followed_count");
  data->photo_count = Reading::plain(dictionary, "photo_count");
  data->activity_count = Reading::plain(dictionary, "activity_count");
  return data;
}

std::string UserData::classForCoder() const { return kClassName; }

void UserData::encodeWithCoder(NSCoder& coder) const {
  ArchiveText::encode(coder, followed_count, "followed_count");
  ArchiveText::encode(coder, following_count, "following_count");
  ArchiveText::encode(coder, photo_count, kPhotoCountKey);
  ArchiveText::encode(coder, activity_count, "activity_count");
}

// A counter missing from the archive stays absent, so restoring an archive written with absent
// counters gives them back absent.
std::shared_ptr<UserData> UserData::initWithCoder(NSCoder& coder) {
  auto data = std::make_shared<UserData>();
  data->followed_count = ArchiveText::decode(coder, "followed_count");
  data->following_count = ArchiveText::decode(coder, "following_count");
  data->photo_count = ArchiveText::decode(coder, kPhotoCountKey);
  data->activity_count = ArchiveText::decode(coder, "activity_count");
  return data;
}
