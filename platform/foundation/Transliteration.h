#pragma once
// Mandarin to Latin letters for A-Z indexes, on ICU's "Han-Latin; Latin-ASCII"
// transform: "张三" -> "zhang san" (syllables separated by blanks, no tone
// marks); Latin letters with diacritics lose them ("Émile" -> "Emile").

#include <string>
#include <string_view>

namespace Transliteration {
std::string latinFromMandarin(std::string_view text);
// The index letter of a name: transliterated, blanks removed, first character
// upper-cased; "A" to "Z", or "#" for anything else (a digit, a symbol, "").
std::string firstLetter(std::string_view text);
}  // namespace Transliteration
