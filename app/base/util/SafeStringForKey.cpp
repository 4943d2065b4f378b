/*
 * Reads one value of a reply dictionary as text, telling a missing key apart from a JSON null.
 */
#include "app/base/util/SafeStringForKey.h"

namespace SafeStringForKey {

std::string safeStringForKey(const Value& dictionary, std::string_view key) {
  const Value* value = findKey(dictionary, key);
  // A missing key answers "(null)", not the empty text, so callers test with isPresent.
  if (value == nullptr) return std::string(kNilDescription);
  if (value->is_null()) return {};
  if (value->is_string()) return value->get<std::string>();
  return describe(*value);
}

}  // namespace SafeStringForKey
