/*
 * Writes and reads optional texts in keyed archives, keeping an absent text absent.
 */
#include "app/base/model/ArchiveText.h"

namespace ArchiveText {

void encode(NSCoder& coder, const std::optional<std::string>& text, std::string_view key) {
  if (text) coder.encodeObject_forKey(Value(*text), key);
}

std::optional<std::string> decode(NSCoder& coder, std::string_view key) {
  const auto value = coder.decodeValueForKey(key);
  // A missing or null entry reads as absent.
  if (!value || value->is_null()) return std::nullopt;
  if (value->is_string()) return value->get<std::string>();
  return describe(*value);
}

}  // namespace ArchiveText
