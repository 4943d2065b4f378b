#pragma once
// What a server may send where a text meant for the user belongs (a reply's
// error_info or info): none of these is a text to show, so a screen shows its
// own text or nothing, never a number, a dump or a placeholder such as "(null)".

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

struct NotAMessage {
  const char* name;
  // nullopt: the member is absent.
  std::optional<Value> value;
};

inline std::vector<NotAMessage> notAMessageKinds() {
  return {
      {"absent", std::nullopt},
      {"null", Value(nullptr)},
      {"empty text", Value("")},
      {"blank text", Value("  ")},
      {"the nil text", Value("(null)")},
      {"the null description", Value("<null>")},
      {"the word null", Value("null")},
      {"the word null in capitals", Value("NULL")},
      {"a bare number as text", Value("0")},
      {"a negative number as text", Value("-1")},
      {"a code as text", Value("404")},
      {"a real as text", Value("2.5")},
      {"number", Value(1)},
      {"number past the signed 64 bits", Value(9223372036854775808ULL)},
      {"negative number", Value(-1)},
      {"real", Value(0.5)},
      {"boolean", Value(true)},
      {"dictionary", Value::object({{"user_name", -1}})},
      {"list of null", Value::array({nullptr})},
      {"empty list", Value::array()},
  };
}

// `reply` with `key` set to the kind's value, or without `key`.
inline Value withMember(Value reply, const std::string& key, const NotAMessage& kind) {
  if (kind.value) {
    reply[key] = *kind.value;
  } else {
    reply.erase(key);
  }
  return reply;
}

// A refusal whose error_info is of this kind.
inline Value refusalWith(const NotAMessage& kind) {
  return withMember(Value{{"status", 0}, {"data", Value::object()}}, "error_info", kind);
}
