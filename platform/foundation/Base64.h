#pragma once
// Base64 with the standard alphabet ("+", "/", "=" padding) and no line
// breaks: the form of encrypted preferences and of pictures sent as form fields.

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace Base64 {
std::string encode(const Bytes& bytes);
std::string encode(std::string_view bytes);
// Nothing for text that is not strict Base64 (a character outside the
// alphabet, a blank or line break, a length not a multiple of 4, misplaced "=").
std::optional<Bytes> decode(std::string_view text);
}  // namespace Base64
