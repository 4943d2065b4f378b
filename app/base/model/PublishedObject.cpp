/*
 * Archives a published work; it has no parse. The class is registered by name for unarchiving.
 * Encoding writes the texts through ArchiveText under upper-case keys, the photos as coded
 * ImageObjects, and the avatar bytes only when present. initWithCoder reads the same keys back.
 */
#include "app/base/model/PublishedObject.h"

#include "app/base/model/ArchiveText.h"
#include "platform/foundation/NSKeyedUnarchiver.h"

namespace {
constexpr const char* kClassName = "PublishedObject";
[[maybe_unused]] const bool registered = (NSKeyedUnarchiver::registerClass<PublishedObject>(kClassName), true);
}  // namespace

std::shared_ptr<PublishedObject> PublishedObject::init() { return std::make_shared<PublishedObject>(); }

std::string PublishedObject::classForCoder() const { return kClassName; }

void PublishedObject::encodeWithCoder(NSCoder& coder) const {
  ArchiveText::encode(coder, userName, "USERNAME");
  ArchiveText::encode(coder, time, "TIME");
  coder.encodeObject_forKey(CodedObject(photoArray), "PHOTOARRAY");
  // With no avatar the key is not written, and decoding then leaves avatarData empty.
  if (avatarData) coder.encodeObject_forKey(bytesValue(*avatarData), "AVATARDATA");
  ArchiveText::encode(coder, context, "CONTEXT");
}

std::shared_ptr<PublishedObject> PublishedObject::initWithCoder(NSCoder& coder) {
  auto work = init();
  work->userName = ArchiveText::decode(coder, "USERNAME");
  work->time = ArchiveText::decode(coder, "TIME");
  // photoArray is replaced only when the array of ImageObjects decodes; otherwise it stays empty.
  if (auto photos = coder.decodeArrayOfObjectsOfClass_forKey<ImageObject>("PHOTOARRAY")) work->photoArray = *photos;
  // Avatar data is taken only when the stored value holds bytes.
  if (auto avatar = coder.decodeValueForKey("AVATARDATA"); avatar && isBytes(*avatar)) work->avatarData = bytesOf(*avatar);
  work->context = ArchiveText::decode(coder, "CONTEXT");
  return work;
}
