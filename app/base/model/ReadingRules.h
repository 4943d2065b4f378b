#pragma once
// The reading rules every parse of a server record follows. A record's text
// properties are std::optional<std::string>: nullopt when the reply lacks the
// member, so an absent value stays apart from an empty text.
//
// - plain: the value held as text; a number by its "%@" description (so a
//   count sent as 12 reads "12"), a boolean as "1"/"0", a list or dictionary
//   by its description; absent and JSON null read as absent (nothing a
//   screen shows can hold a null).
// - safe text: SafeStringForKey ("" for null, "(null)" for an absent key).
// - boolean and integer: the platform's number readings of the plain value
//   (absent reads NO and 0).
// - nested record: the member's own parse; a value that is not a dictionary
//   parses as an empty one, so a nested record is never absent.
// - list of records: one record per entry of the array under the key; no
//   array gives the empty list.
// - copy: the dictionary (or array) under the key; any other value gives an
//   empty one.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Value.h"

namespace Reading {

std::optional<std::string> plain(const Value& dictionary, std::string_view key);
std::string safeText(const Value& dictionary, std::string_view key);
bool boolean(const Value& dictionary, std::string_view key);
long long integer(const Value& dictionary, std::string_view key);
// The member, or null when absent (nested parses take any value).
const Value& member(const Value& dictionary, std::string_view key);
// The member when it is a dictionary, else nullptr.
const Value* dictionaryMember(const Value& dictionary, std::string_view key);
Value copyDictionary(const Value& dictionary, std::string_view key);
Value copyArray(const Value& dictionary, std::string_view key);

template <class Record, class Parse>
std::vector<std::shared_ptr<Record>> list(const Value& dictionary, std::string_view key, Parse parse) {
  std::vector<std::shared_ptr<Record>> records;
  const Value& entries = member(dictionary, key);
  if (!entries.is_array()) return records;
  records.reserve(entries.size());
  for (const Value& entry : entries) records.push_back(parse(entry));
  return records;
}

}  // namespace Reading
