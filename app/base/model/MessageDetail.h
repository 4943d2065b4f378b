#pragma once
// One message of a private conversation.

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

class MessageDetail {
 public:
  std::optional<std::string> message_id;
  bool is_new = false;
  std::optional<std::string> content;
  std::optional<std::string> send_format_time;
  std::optional<std::string> send_time;
  // Sent by the signed-in user.
  bool is_me_send = false;

  // Every field absent, both flags NO.
  static std::shared_ptr<MessageDetail> init();
  static std::shared_ptr<MessageDetail> parseMessageDetailWithDictionary(const Value& dictionary);
};
