/*
 * Parses a comment or like notice, starting from init's empty user, source_user and msgSource.
 * Unlike the @-me parse, it replaces source_user and msgSource only when their keys are present.
 * When a key is absent, init's empty record stays.
 */
#include "app/base/model/MessageObject.h"

#include "app/base/model/ReadingRules.h"

std::shared_ptr<MessageObject> MessageObject::init() {
  auto notice = std::make_shared<MessageObject>();
  notice->user = UserObject::init();
  notice->source_user = UserObject::init();
  notice->msgSource = MessageSource::init();
  return notice;
}

std::shared_ptr<MessageObject> MessageObject::parseMessageSourceWithDivtionary(const Value& dictionary) {
  auto notice = init();
  notice->comment_id = Reading::plain(dictionary, "comment_id");
  notice->content = Reading::plain(dictionary, "content");
  notice->create_format_time = Reading::plain(dictionary, "create_format_time");
  notice->user = UserObject::parseUserObjectWithDitionay(Reading::member(dictionary, "user_info"));
  // findKey tests only that the key is present, not its type.
  if (const Value* sourceUser = findKey(dictionary, "source_user_info")) {
    notice->source_user = UserObject::parseUserObjectWithDitionay(*sourceUser);
  }
  // The source is looked up twice on purpose. Photos need a source that is a dictionary, while
  // msgSource is parsed from any source that is present.
  if (const Value* source = Reading::dictionaryMember(dictionary, "source")) {
    notice->imageArray =
        Reading::list<MessageImage>(*source, "photo_list", MessageImage::parseMessageImageWithDictionry);
  }
  if (const Value* source = findKey(dictionary, "source")) {
    notice->msgSource = MessageSource::parseMessageSourceWithDictionary(Reading::member(*source, "source_content"));
  }
  return notice;
}
