#pragma once
// The Latin initial of the common Mandarin reading of each CJK Unified
// Ideograph from U+4E00 to U+9FA5: one lower-case letter per character, read
// once from the app data file "MandarinFirstLetters.txt" among the resources.

#include <optional>
#include <string_view>

namespace MandarinFirstLetter {

inline constexpr char16_t kFirst = 0x4E00;
inline constexpr char16_t kLast = 0x9FA5;
inline constexpr std::size_t kCount = kLast - kFirst + 1;
inline constexpr const char* kResourceName = "MandarinFirstLetters";

// The letter for a UTF-16 unit in the table's range; nothing outside it, or
// when the table could not be read (logged once).
std::optional<char> letterFor(char16_t unit);
// Whether the table file holds exactly one letter a-z per character.
bool isWellFormed(std::string_view table);

}  // namespace MandarinFirstLetter
