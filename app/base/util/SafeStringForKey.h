#pragma once
// How reply values are read as text wherever a text is wanted: a text comes
// back unchanged, JSON null gives the empty text, any other value its "%@"
// description (5 -> "5", 65.28 -> "65.28", true -> "1"), and a key the
// dictionary does not hold gives "(null)", the way the platform formats nil.

#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace SafeStringForKey {
// `dictionary` that is not a dictionary holds no keys.
std::string safeStringForKey(const Value& dictionary, std::string_view key);
// The text the platform prints for a missing object.
inline constexpr std::string_view kNilDescription = "(null)";
// Whether a text read this way names something: neither empty nor "(null)".
inline bool isPresent(std::string_view text) { return !text.empty() && text != kNilDescription; }
}  // namespace SafeStringForKey
