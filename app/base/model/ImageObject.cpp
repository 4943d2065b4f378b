/*
 * Parses and archives one photo record. The class is registered by name with NSKeyedUnarchiver
 * during static initialisation, so archived photos decode back into this type. The parse fills six
 * text fields and data_count. Encoding and decoding carry eight text fields through ArchiveText
 * plus data_count. attatch_id and image_id therefore pass through the archive but are never read
 * by the parse.
 */
#include "app/base/model/ImageObject.h"

#include "app/base/model/ArchiveText.h"
#include "app/base/model/ReadingRules.h"
#include "platform/foundation/NSKeyedUnarchiver.h"

namespace {
constexpr const char* kClassName = "ImageObject";
// The comma expression runs the registration once when this file's statics are initialised; the
// bool only exists to trigger it.
[[maybe_unused]] const bool registered = (NSKeyedUnarchiver::registerClass<ImageObject>(kClassName), true);
}  // namespace

std::shared_ptr<ImageObject> ImageObject::init() { return std::make_shared<ImageObject>(); }

std::shared_ptr<ImageObject> ImageObject::parseimageObjectWithDictionay(const Value& dictionary) {
  auto image = init();
  image->rec_id = Reading::plain(dictionary, "rec_id");
  image->squ_id = Reading::plain(dictionary, "squ_id");
  image->title = Reading::plain(dictionary, "title");
  image->content = Reading::plain(dictionary, "content");
  image->img_url = Reading::plain(dictionary, "img_url");
  image->group_name = Reading::plain(dictionary, "group_name");
  // copyDictionary gives an empty object when data_count is missing or not a dictionary.
  image->data_count = Reading::copyDictionary(dictionary, "data_count");
  return image;
}

// This is the same constant the registration used, so the coder writes the name the unarchiver
// looks up.
std::string ImageObject::classForCoder() const { return kClassName; }

void ImageObject::encodeWithCoder(NSCoder& coder) const {
  ArchiveText::encode(coder, rec_id, "rec_id");
  ArchiveText::encode(coder, squ_id, "squ_id");
  ArchiveText::encode(coder, title, "title");
  ArchiveText::encode(coder, content, "content");
  ArchiveText::encode(coder, img_url, "img_url");
  ArchiveText::encode(coder, group_name, "group_name");
  ArchiveText::encode(coder, attatch_id, "attatch_id");
  ArchiveText::encode(coder, image_id, "image_id");
  // data_count is written as the stored value.
  coder.encodeObject_forKey(data_count, "data_count");
}

// Each field is read under the same key encodeWithCoder wrote.
std::shared_ptr<ImageObject> ImageObject::initWithCoder(NSCoder& coder) {
  auto image = init();
  image->rec_id = ArchiveText::decode(coder, "rec_id");
  image->squ_id = ArchiveText::decode(coder, "squ_id");
  image->title = ArchiveText::decode(coder, "title");
  image->content = ArchiveText::decode(coder, "content");
  image->img_url = ArchiveText::decode(coder, "img_url");
  image->group_name = ArchiveText::decode(coder, "group_name");
  image->attatch_id = ArchiveText::decode(coder, "attatch_id");
  image->image_id = ArchiveText::decode(coder, "image_id");
  // A missing or non-object data_count keeps the empty-object default.
  if (auto counts = coder.decodeValueForKey("data_count"); counts && counts->is_object()) image->data_count = *counts;
  return image;
}
