#pragma once
// Text operations on the UTF-8 texts the code holds, counted the way the
// platform counts: in UTF-16 code units (an emoji outside the BMP is 2).
// Built on ICU; app/ reaches ICU only through these helpers.
//
// Cutting inside a surrogate pair: a range that starts or ends between the
// two halves of a pair yields U+FFFD for the cut half (one unit, as the half
// was), never a crash and never invalid UTF-8. Ranges past the end are clipped
// to the text. Invalid UTF-8 input reads as U+FFFD per bad sequence.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Geometry.h"

namespace Text {
// Options of rangeOfString.
enum SearchOptions : unsigned {
  NSCaseInsensitiveSearch = 1,
  NSBackwardsSearch = 4,
};

std::u16string toUTF16(std::string_view utf8);
std::string fromUTF16(std::u16string_view utf16);
bool isValidUTF8(std::string_view bytes);

// Length in UTF-16 units.
unsigned long length(std::string_view text);
// The UTF-16 unit at `index`; 0 when the index is past the end.
char16_t characterAtIndex(std::string_view text, unsigned long index);
std::string substringWithRange(std::string_view text, NSRange range);
std::string substringFromIndex(std::string_view text, unsigned long index);
std::string substringToIndex(std::string_view text, unsigned long index);

// The first (or, with NSBackwardsSearch, last) occurrence as a UTF-16 range;
// {NSNotFound, 0} when absent or when `search` is empty. Case-insensitive
// search compares simple case foldings, independent of any locale.
NSRange rangeOfString(std::string_view text, std::string_view search, unsigned options = 0);
bool containsString(std::string_view text, std::string_view search, unsigned options = 0);
// Ignoring case and diacritics ("é" matches "E"): the predicate CONTAINS[cd].
bool containsIgnoringCaseAndDiacritics(std::string_view text, std::string_view search);

std::string stringByReplacingOccurrencesOfString(std::string_view text, std::string_view target,
                                                 std::string_view replacement);
// "a##b" split by "#" gives "a", "", "b"; an empty separator gives the text.
std::vector<std::string> componentsSeparatedByString(std::string_view text, std::string_view separator);
// The words between runs of Unicode white space ("a　b  c" gives "a", "b",
// "c"); a text of white space alone gives none.
std::vector<std::string> wordsSeparatedByWhitespace(std::string_view text);
// Trims Unicode white space and line breaks at both ends.
std::string stringByTrimmingWhitespaceAndNewlines(std::string_view text);
// Trims the characters `trims` answers true for at both ends; bytes that are
// no UTF-8 stop the trimming there.
std::string stringByTrimmingCharacters(std::string_view text, const std::function<bool(char32_t)>& trims);
bool hasPrefix(std::string_view text, std::string_view prefix);
bool hasSuffix(std::string_view text, std::string_view suffix);
bool canBeConvertedToASCII(std::string_view text);
// Locale-independent case mapping.
std::string uppercaseString(std::string_view text);
std::string lowercaseString(std::string_view text);

// The UTF-16 range of the user-perceived character (grapheme cluster: an
// emoji with its modifiers, a letter with its accents) that holds `index`;
// {length, 0} past the end.
NSRange rangeOfComposedCharacterSequenceAtIndex(std::string_view text, unsigned long index);
// The same in UTF-16 text, read where it stands (a lone surrogate counts as
// U+FFFD, as in UTF-8 text): no conversion of the whole text.
NSRange rangeOfComposedCharacterSequenceAtIndex(std::u16string_view text, unsigned long index);
// The length of the longest start of `text` that has at most `units` UTF-16
// units and ends between composed characters (never inside an emoji with its
// modifiers or a letter with its marks): the whole length when the text is
// no longer. A first composed character longer than `units` on its own is
// cut between code points. Looks only at the start, so it costs by `units`,
// not by the text's length.
unsigned long prefixLengthWithinUnits(std::u16string_view text, unsigned long units);
// The same start of a UTF-8 text (a view into it).
std::string_view prefixWithinUnits(std::string_view text, unsigned long units);
// Calls `visit` with each composed character and its UTF-16 range, in order;
// `visit` answers false to stop.
void enumerateComposedCharacterSequences(std::string_view text,
                                         const std::function<bool(const std::string& character, NSRange range)>& visit);

// -1, 0 or 1 by the root collation order ("tina" < "tom" < "Tom" < "zoe").
int localizedCompare(std::string_view a, std::string_view b);
}  // namespace Text
