#include "app/base/server/ReplyEnvelope.h"

#include "app/base/util/SafeStringForKey.h"

namespace {
const Value kNull = nullptr;
}

std::optional<ReplyEnvelope> ReplyEnvelope::fromReply(const Value& reply) {
  if (!reply.is_object()) return std::nullopt;
  return ReplyEnvelope(reply);
}

std::optional<ReplyEnvelope> ReplyEnvelope::fromReply(std::shared_ptr<const Value> reply) {
  if (!reply || !reply->is_object()) return std::nullopt;
  const Value& value = *reply;
  return ReplyEnvelope(value, std::move(reply));
}

bool ReplyEnvelope::succeeded() const {
  return integerValue(Value(SafeStringForKey::safeStringForKey(*reply_, "status"))) == 1;
}

const Value& ReplyEnvelope::data() const {
  const Value* data = findKey(*reply_, "data");
  return data != nullptr ? *data : kNull;
}

const Value* ReplyEnvelope::dataDictionary() const {
  const Value& value = data();
  return value.is_object() ? &value : nullptr;
}

std::string ReplyEnvelope::info() const { return messageText(*reply_, "info"); }

std::string ReplyEnvelope::errorInfo() const { return messageText(*reply_, "error_info"); }

std::string ReplyEnvelope::receivedText(const Value& dictionary, std::string_view key) {
  const Value* value = findKey(dictionary, key);
  if (value == nullptr || value->is_null()) return {};
  if (value->is_string()) return value->get<std::string>();
  return describe(*value);
}

std::string ReplyEnvelope::messageText(const Value& dictionary, std::string_view key) {
  const Value* value = findKey(dictionary, key);
  return value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
}
