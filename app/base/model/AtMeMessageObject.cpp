/*
 * Builds @-mention notices from a server dictionary. init gives a notice whose user, source_user
 * and msgSource already point at empty records, and the parse starts from it. The parse reads the
 * four text fields with Reading::plain, then replaces both users and msgSource with fresh parses.
 * It fills the photo list only when source holds a photo_list array.
 */
#include "app/base/model/AtMeMessageObject.h"

#include "app/base/model/ReadingRules.h"

std::shared_ptr<AtMeMessageObject> AtMeMessageObject::init() {
  auto notice = std::make_shared<AtMeMessageObject>();
  notice->user = UserObject::init();
  notice->source_user = UserObject::init();
  notice->msgSource = MessageSource::init();
  return notice;
}

// Reading::member hands back a shared null value for a missing key, so the lookups under source
// still run when a notice has no source at all.
std::shared_ptr<AtMeMessageObject> AtMeMessageObject::parseAtMeMessageObjectWithdictionary(const Value& dictionary) {
  auto notice = init();
  notice->app_row_table = Reading::plain(dictionary, "app_row_table");
  notice->app_row_id = Reading::plain(dictionary, "app_row_id");
  notice->content = Reading::plain(dictionary, "content");
  notice->create_format_time = Reading::plain(dictionary, "create_format_time");
  notice->user = UserObject::parseUserObjectWithDitionay(Reading::member(dictionary, "user_info"));
  notice->source_user = UserObject::parseUserObjectWithDitionay(Reading::member(dictionary, "source_user_info"));
  const Value& source = Reading::member(dictionary, "source");
  // imageArray stays empty unless photo_list is an array.
  if (Reading::member(source, "photo_list").is_array()) {
    notice->imageArray =
        Reading::list<MessageImage>(source, "photo_list", MessageImage::parseMessageImageWithDictionry);
  }
  notice->msgSource = MessageSource::parseMessageSourceWithDictionary(Reading::member(source, "source_content"));
  return notice;
}
