/*
 * Holds the reading helpers that the model parses share. Each helper looks a key up with findKey
 * and turns a missing or wrongly typed value into a fixed fallback instead of failing. The
 * fallbacks are an absent optional, "", false, 0, a shared null value, an empty object or an empty
 * array. plain, name and identifier differ in which value types count as text.
 */
#include "app/base/model/ReadingRules.h"

#include "app/base/server/ReplyEnvelope.h"
#include "app/base/util/SafeStringForKey.h"
#include "platform/foundation/Text.h"

namespace Reading {

namespace {
// kNull lives for the whole program, so member can return a reference to it when a key is missing.
const Value kNull = nullptr;
}

// Strings come back as they are, and other scalars are turned into text through describe. Null,
// arrays and objects give nullopt.
std::optional<std::string> plain(const Value& dictionary, std::string_view key) {
  const Value* value = findKey(dictionary, key);
  if (value == nullptr || value->is_null() || value->is_array() || value->is_object()) return std::nullopt;
  if (value->is_string()) return value->get<std::string>();
  return describe(*value);
}

// Only strings are accepted, so a number that plain would turn into text gives nullopt here.
std::optional<std::string> name(const Value& dictionary, std::string_view key) {
  const Value* value = findKey(dictionary, key);
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

// Strings and numbers are accepted; a number is turned into text first.
std::optional<std::string> identifier(const Value& dictionary, std::string_view key) {
  const Value* value = findKey(dictionary, key);
  if (value == nullptr || !(value->is_string() || value->is_number())) return std::nullopt;
  std::string text = value->is_string() ? value->get<std::string>() : describe(*value);
  // A bare number is an id; any other text names something unless it is
  // blank or a placeholder, which is what a message must not be either.
  const std::string trimmed = Text::stringByTrimmingWhitespaceAndNewlines(text);
  // The check runs on the trimmed text, but the untrimmed text is returned, so " 42 " passes and
  // comes back with its spaces.
  if (!ReplyEnvelope::isBareNumber(trimmed) && !ReplyEnvelope::isMessage(trimmed)) return std::nullopt;
  return text;
}

// Any missing or non-string value becomes "", never nullopt.
std::string editableText(const Value& dictionary, std::string_view key) {
  return name(dictionary, key).value_or("");
}

std::string safeText(const Value& dictionary, std::string_view key) {
  return SafeStringForKey::safeStringForKey(dictionary, key);
}

// A missing key gives false; a present one goes through boolValue.
bool boolean(const Value& dictionary, std::string_view key) {
  const Value* value = findKey(dictionary, key);
  return value != nullptr && boolValue(*value);
}

// A missing key gives 0; a present one goes through integerValue.
long long integer(const Value& dictionary, std::string_view key) {
  const Value* value = findKey(dictionary, key);
  return value != nullptr ? integerValue(*value) : 0;
}

// The result is a reference into the dictionary, or to kNull when the key is missing, so callers
// can chain lookups without null checks.
const Value& member(const Value& dictionary, std::string_view key) {
  const Value* value = findKey(dictionary, key);
  return value != nullptr ? *value : kNull;
}

// The result is a pointer so callers can tell an absent or non-object value apart: both give null.
const Value* dictionaryMember(const Value& dictionary, std::string_view key) {
  const Value* value = findKey(dictionary, key);
  return value != nullptr && value->is_object() ? value : nullptr;
}

// The result is a copy, so the caller's object does not alias the reply.
Value copyDictionary(const Value& dictionary, std::string_view key) {
  const Value* value = dictionaryMember(dictionary, key);
  return value != nullptr ? *value : Value::object();
}

// A missing or non-array value gives an empty array, so callers can iterate the result without a
// type check.
Value copyArray(const Value& dictionary, std::string_view key) {
  const Value& value = member(dictionary, key);
  return value.is_array() ? value : Value::array();
}

}  // namespace Reading
