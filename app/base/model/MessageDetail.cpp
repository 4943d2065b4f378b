/*
 * Parses one private message. Its text fields go through Reading::plain, and is_new and is_me_send
 * go through Reading::boolean, which gives false when the key is missing.
 */
#include "app/base/model/MessageDetail.h"

#include "app/base/model/ReadingRules.h"

std::shared_ptr<MessageDetail> MessageDetail::init() { return std::make_shared<MessageDetail>(); }

std::shared_ptr<MessageDetail> MessageDetail::parseMessageDetailWithDictionary(const Value& dictionary) {
  auto message = init();
  message->message_id = Reading::plain(dictionary, "message_id");
  message->is_new = Reading::boolean(dictionary, "is_new");
  message->content = Reading::plain(dictionary, "content");
  message->send_format_time = Reading::plain(dictionary, "send_format_time");
  message->send_time = Reading::plain(dictionary, "send_time");
  message->is_me_send = Reading::boolean(dictionary, "is_me_send");
  return message;
}
