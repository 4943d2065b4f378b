#pragma once
// The reading rules every parse of a server record follows. A record's text
// properties are std::optional<std::string>: nullopt when the reply lacks the
// member, so an absent value stays apart from an empty text.
//
// - plain: the value held as text; a number by its "%@" description (so a
//   count sent as 12 reads "12"), a boolean as "1"/"0"; absent, JSON null, a
//   list and a dictionary read as absent (nothing a screen shows, a file
//   keeps or a form sends can hold a null or the dump of a collection).
// - name: a person's name, read only from a text; any other value is absent,
//   so a number or a dump never stands for someone.
// - editable text: what a person edits or what goes back to the server as
//   their words (a nickname, an intro): the text, or "" for any other value,
//   absent included.
// - identifier: a token or an id handed back to the server as it came (a
//   sign-in's token and user id, a sign-up's token): a text or a number,
//   neither empty nor blank nor a placeholder ("(null)", "<null>", "null");
//   anything else (absent, null, a boolean, a list, a dictionary) is absent,
//   so no step goes on with a token or an id that names nothing.
// - safe text: SafeStringForKey ("" for null, "(null)" for an absent key),
//   for what is matched or counted, never for what a person reads or edits.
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
std::optional<std::string> name(const Value& dictionary, std::string_view key);
std::optional<std::string> identifier(const Value& dictionary, std::string_view key);
std::string editableText(const Value& dictionary, std::string_view key);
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
