#pragma once
// Text properties in keyed archives: an absent property writes nothing, so
// it is absent again after restoring.

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/NSCoder.h"

namespace ArchiveText {
void encode(NSCoder& coder, const std::optional<std::string>& text, std::string_view key);
// A text under the key; a number (an archive of an older build) by its description.
std::optional<std::string> decode(NSCoder& coder, std::string_view key);
}  // namespace ArchiveText
