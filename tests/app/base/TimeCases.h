#pragma once
// The times a server may send a row, and what the row shows for each: the
// one table the screens' tests drive through what their rows draw. A time
// that is no time (absent, null, "", "(null)", words, zero) shows as none.
//
//   for (const auto& c : TimeCases::formatted()) {
//     Value entry = ...;
//     TimeCases::put(entry, "create_format_time", c);
//     ... EXPECT_EQ(row->timeLabel()->text(), c.shown) << c.name;
//   }

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Value.h"

namespace TimeCases {

struct Case {
  const char* name;
  // The member as sent; nullopt leaves it out.
  std::optional<Value> sent;
  // What the row shows ("" for no time).
  std::string shown;
};

// Times formatted by the server for reading (publish_time, create_format_time, ...).
inline const std::vector<Case>& formatted() {
  static const std::vector<Case> cases = {
      {"missing", std::nullopt, ""},
      {"null", Value(), ""},
      {"empty", Value(""), ""},
      {"blanks", Value("  "), ""},
      {"(null)", Value("(null)"), ""},
      {"<null>", Value("<null>"), ""},
      {"text", Value("abc"), ""},
      {"zero", Value("0"), ""},
      {"the number zero", Value(0), ""},
      {"a bare number", Value("1718000000"), ""},
      {"a zero date", Value("0000-00-00 00:00:00"), ""},
      {"the first day of 1970", Value("1970-01-01 08:00"), ""},
      {"minutes ago", Value("5分钟前"), "5分钟前"},
      {"just now", Value("刚刚"), "刚刚"},
      {"a day", Value("2025-12-30"), "2025-12-30"},
  };
  return cases;
}

// Moments sent as seconds since 1970 (a chat message's send_time); `shown`
// is "" for none and "time" for one.
inline const std::vector<Case>& moments() {
  static const std::vector<Case> cases = {
      {"missing", std::nullopt, ""},
      {"null", Value(), ""},
      {"empty", Value(""), ""},
      {"(null)", Value("(null)"), ""},
      {"text", Value("abc"), ""},
      {"figures then text", Value("12abc"), ""},
      {"zero", Value("0"), ""},
      {"below zero", Value("-60"), ""},
      {"a moment", Value("1718000000"), "time"},
      {"a moment as a number", Value(1718000000), "time"},
  };
  return cases;
}

// Sets `key` of `record` as the case sends it (or leaves it out).
inline void put(Value& record, std::string_view key, const Case& c) {
  const std::string name(key);
  if (c.sent) {
    record[name] = *c.sent;
  } else if (record.is_object()) {
    record.erase(name);
  }
}

}  // namespace TimeCases
