#pragma once
// The input rules the account screens share: the length caps applied while
// typing, the digits-only filter of phone fields and the mainland mobile
// number rule.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Geometry.h"

class UITextField;

namespace AccountInputRules {

// Whole-text match, as the server's sign-up and binding expect: an optional
// leading 0, one of the three-digit prefixes, eight more digits.
inline constexpr const char* kMainlandMobilePattern =
    "^0{0,1}(13[0-9]|145|147|15[0-9]|14[5-7]|170|17[6-8]|18[0-9])[0-9]{8}$";

bool isMainlandMobileNumber(std::string_view text);

// Every character is one of 0-9; the empty text (a deletion) passes.
bool validateNumber(std::string_view text);

// The text with `range` (UTF-16 units) replaced; nothing for a range outside it.
std::optional<std::u16string> changedText(std::string_view text, NSRange range, std::string_view replacement);

// The cap applied while typing: when the change would leave more than `cap`
// UTF-16 units, the field gets the first `cap` units of that result and the
// change is refused (false); otherwise the change may go ahead (true).
bool applyCap(UITextField& field, NSRange range, std::string_view replacement, std::size_t cap);

}  // namespace AccountInputRules
