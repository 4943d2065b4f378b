/*
 * Provides string operations on UTF-8 text whose positions and lengths are counted in UTF-16
 * units. Most functions convert the whole text to an ICU UnicodeString through unicode(), work on
 * it, and convert results back through utf8(). Case-insensitive search folds copies of both texts
 * and maps match positions back through an offset table. Character boundaries come from a break
 * iterator prepared once per thread and cloned for each call. The two prefix functions read only a
 * window around the cut rather than the whole text.
 */
#include "platform/foundation/Text.h"

#include <algorithm>
#include <limits>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/coll.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

namespace Text {
namespace {

// Each UTF-16 position that the public functions take or return is an index into this converted
// string, so its length is the length that ranges are measured against.
icu::UnicodeString unicode(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

// Lone surrogates become U+FFFD.
std::string utf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

// The text with each code point simply case-folded, and for each folded unit
// the offset of the original unit it came from (plus one entry for the end).
struct Folded {
  icu::UnicodeString text;
  std::vector<int32_t> origin;
};

// Example: "AB" gives the text "ab" with origin [0, 1, 2]. A code point stored as a surrogate pair
// at offset 4 gives two origin entries, both 4. Because u_foldCase maps one code point to one code
// point, the folded text has the same code points as the original.
Folded simpleFold(const icu::UnicodeString& s) {
  Folded out;
  for (int32_t i = 0; i < s.length();) {
    const UChar32 c = s.char32At(i);
    const int32_t before = out.text.length();
    out.text.append(u_foldCase(c, U_FOLD_CASE_DEFAULT));
    // Every unit of a folded code point points at the start of its source code point, so a match
    // never maps to an offset inside a pair.
    for (int32_t k = before; k < out.text.length(); ++k) out.origin.push_back(i);
    i += U16_LENGTH(c);
  }
  // A match that ends at the end of the folded text looks up origin[length], so this entry must
  // exist.
  out.origin.push_back(s.length());
  return out;
}

NSRange notFound() { return {NSNotFound, 0}; }

// A character-break iterator with no text yet. Creating one converts ICU's
// rules: each thread prepares one and clones it.
std::unique_ptr<icu::BreakIterator> newCharacterBreaks() {
  // The iterator is built once per thread. If creation fails, `prepared` stays null, every later
  // call on that thread returns null, and callers fall back to one-unit answers.
  thread_local const std::unique_ptr<icu::BreakIterator> prepared = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    return U_SUCCESS(status) ? std::move(it) : nullptr;
  }();
  return std::unique_ptr<icu::BreakIterator>(prepared ? prepared->clone() : nullptr);
}

std::unique_ptr<icu::BreakIterator> characterBreaks(const icu::UnicodeString& s) {
  auto it = newCharacterBreaks();
  // The iterator reads `s` where it stands, so `s` must outlive the iterator. Both callers keep it
  // in a local for the iterator's whole life.
  if (it) it->setText(s);
  return it;
}

// Decomposed, without combining marks, fully case-folded.
icu::UnicodeString withoutCaseAndDiacritics(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  icu::UnicodeString decomposed = unicode(text);
  // If the NFD instance cannot be had, the text is used undecomposed. Accents written as
  // precomposed letters then survive the stripping below.
  if (U_SUCCESS(status) && nfd != nullptr) decomposed = nfd->normalize(decomposed, status);
  icu::UnicodeString stripped;
  for (int32_t i = 0; i < decomposed.length();) {
    const UChar32 c = decomposed.char32At(i);
    if (u_charType(c) != U_NON_SPACING_MARK) stripped.append(c);
    i += U16_LENGTH(c);
  }
  // Example: "É" decomposes to "E" followed by U+0301, the mark is dropped, and folding gives "e".
  // This uses full folding, so "ß" becomes "ss".
  return stripped.foldCase(U_FOLD_CASE_DEFAULT);
}

// Where, in the UTF-8 bytes `s` read from `from` up to `end`, `units` UTF-16
// units have been passed (or `end`, when it comes first); in `passed`, the
// units read.
int32_t byteAfterUnits(const uint8_t* s, int32_t from, int32_t end, unsigned long units,
                       unsigned long* passed = nullptr) {
  // Example: in "a😀b" (bytes 1+4+1) with units = 2, reading stops after the emoji, at byte 5 with
  // 3 units passed. The count can therefore pass `units` by one when a pair straddles it, and
  // `passed` reports this. A bad sequence counts as one unit, as the U+FFFD that conversion gives
  // it.
  int32_t bytes = from;
  unsigned long u = 0;
  while (bytes < end && u < units) {
    UChar32 c = 0;
    U8_NEXT(s, bytes, end, c);
    u += c > 0xFFFF ? 2 : 1;
  }
  if (passed) *passed = u;
  return bytes;
}

}  // namespace

std::u16string toUTF16(std::string_view text) {
  const icu::UnicodeString s = unicode(text);
  return std::u16string(s.getBuffer(), static_cast<std::size_t>(s.length()));
}

std::string fromUTF16(std::u16string_view text) {
  return utf8(icu::UnicodeString(text.data(), static_cast<int32_t>(text.size())));
}

// U8_NEXT sets c negative for an ill-formed sequence, and the first one found gives false. An
// empty text is valid.
bool isValidUTF8(std::string_view bytes) {
  const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
  const auto n = static_cast<int32_t>(bytes.size());
  for (int32_t i = 0; i < n;) {
    UChar32 c = 0;
    U8_NEXT(s, i, n, c);
    if (c < 0) return false;
  }
  return true;
}

// Converts the whole text on every call, so the cost grows with the text's length.
unsigned long length(std::string_view text) { return static_cast<unsigned long>(unicode(text).length()); }

// The unit returned may be either half of a surrogate pair.
char16_t characterAtIndex(std::string_view text, unsigned long index) {
  const icu::UnicodeString s = unicode(text);
  return index < static_cast<unsigned long>(s.length()) ? s.charAt(static_cast<int32_t>(index)) : u'\0';
}

// Example: with "héllo" (5 units) and {3, 10}, start is 3 and count is min(10, 2) = 2, giving
// "lo". Both values end up no greater than the length, so the int32_t casts keep them.
std::string substringWithRange(std::string_view text, NSRange range) {
  const icu::UnicodeString s = unicode(text);
  const auto size = static_cast<unsigned long>(s.length());
  const unsigned long start = std::min(range.location, size);
  const unsigned long count = std::min(range.length, size - start);
  return utf8(s.tempSubString(static_cast<int32_t>(start), static_cast<int32_t>(count)));
}

std::string substringFromIndex(std::string_view text, unsigned long index) {
  // NSNotFound as a length means "to the end": it is clipped to size - start.
  return substringWithRange(text, {index, NSNotFound});
}

std::string substringToIndex(std::string_view text, unsigned long index) { return substringWithRange(text, {0, index}); }

NSRange rangeOfString(std::string_view text, std::string_view search, unsigned options) {
  // An empty search is never found.
  if (search.empty()) return notFound();
  const icu::UnicodeString s = unicode(text);
  const icu::UnicodeString needle = unicode(search);
  const bool backwards = (options & NSBackwardsSearch) != 0;
  // The case-sensitive path compares UTF-16 units exactly, so the needle's own length is the
  // length of the match.
  if ((options & NSCaseInsensitiveSearch) == 0) {
    const int32_t at = backwards ? s.lastIndexOf(needle) : s.indexOf(needle);
    if (at < 0) return notFound();
    return {static_cast<unsigned long>(at), static_cast<unsigned long>(needle.length())};
  }
  // Simple folding maps one code point to one code point: "ß" stays "ß", so "SS" does not find it
  // here. containsIgnoringCaseAndDiacritics, which folds fully, matches it.
  const Folded hay = simpleFold(s);
  const Folded pin = simpleFold(needle);
  const int32_t at = backwards ? hay.text.lastIndexOf(pin.text) : hay.text.indexOf(pin.text);
  if (at < 0) return notFound();
  // Example: "ABC" searched for "b" folds to "abc" with origin [0, 1, 2, 3]. The match is at 1,
  // start is origin[1] = 1, end is origin[2] = 2, giving {1, 1}. The length comes from original
  // offsets, so it can differ from the needle's.
  const int32_t start = hay.origin[static_cast<std::size_t>(at)];
  const int32_t end = hay.origin[static_cast<std::size_t>(at + pin.text.length())];
  return {static_cast<unsigned long>(start), static_cast<unsigned long>(end - start)};
}

bool containsString(std::string_view text, std::string_view search, unsigned options) {
  return rangeOfString(text, search, options).location != NSNotFound;
}

bool containsIgnoringCaseAndDiacritics(std::string_view text, std::string_view search) {
  // Only a yes or no is given, because stripping marks shifts positions and no map back is kept.
  if (search.empty()) return false;
  return withoutCaseAndDiacritics(text).indexOf(withoutCaseAndDiacritics(search)) >= 0;
}

std::string stringByReplacingOccurrencesOfString(std::string_view text, std::string_view target,
                                                 std::string_view replacement) {
  // Works on bytes and replaces non-overlapping matches left to right. Example: "aaa" with "aa"
  // replaced by "b" gives "ba".
  if (target.empty()) return std::string(text);
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = text.find(target); at != std::string_view::npos; at = text.find(target, from)) {
    out.append(text.substr(from, at - from));
    out.append(replacement);
    from = at + target.size();
  }
  out.append(text.substr(from));
  return out;
}

// Splits on bytes. An empty text gives one empty part, and a trailing separator gives a trailing
// empty part: "a#" gives "a" and "".
std::vector<std::string> componentsSeparatedByString(std::string_view text, std::string_view separator) {
  if (separator.empty()) return {std::string(text)};
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, from)) {
    parts.emplace_back(text.substr(from, at - from));
    from = at + separator.size();
  }
  parts.emplace_back(text.substr(from));
  return parts;
}

std::string stringByTrimmingWhitespaceAndNewlines(std::string_view text) {
  // u_isUWhiteSpace covers line breaks as well, so one predicate trims both.
  return stringByTrimmingCharacters(text, [](char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)) != 0; });
}

std::string stringByTrimmingCharacters(std::string_view text, const std::function<bool(char32_t)>& trims) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto n = static_cast<int32_t>(text.size());
  int32_t start = 0;
  while (start < n) {
    int32_t next = start;
    UChar32 c = 0;
    U8_NEXT(s, next, n, c);
    if (c < 0 || !trims(static_cast<char32_t>(c))) break;
    start = next;
  }
  int32_t end = n;
  // The back scan stops at `start`, so a text that is all trimmed gives "" and the two scans never
  // cross.
  while (end > start) {
    int32_t previous = end;
    UChar32 c = 0;
    U8_PREV(s, 0, previous, c);
    if (c < 0 || !trims(static_cast<char32_t>(c))) break;
    end = previous;
  }
  return std::string(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

std::vector<std::string> wordsSeparatedByWhitespace(std::string_view text) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto n = static_cast<int32_t>(text.size());
  std::vector<std::string> words;
  int32_t start = 0;
  int32_t i = 0;
  while (i < n) {
    const int32_t at = i;
    UChar32 c = 0;
    U8_NEXT(s, i, n, c);
    // Bad bytes are kept inside words. Only a white-space code point ends a word, and the `at >
    // start` test drops the empty words between adjacent spaces.
    if (c < 0 || !u_isUWhiteSpace(c)) continue;
    if (at > start) words.emplace_back(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(at - start)));
    start = i;
  }
  if (n > start) words.emplace_back(text.substr(static_cast<std::size_t>(start)));
  return words;
}

// substr clips at the text's end, so a prefix longer than the text compares unequal. An empty
// prefix always matches.
bool hasPrefix(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool hasSuffix(std::string_view text, std::string_view suffix) {
  // The size test is needed because substr with a start past the end throws.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool canBeConvertedToASCII(std::string_view text) {
  // Any byte of 0x80 or more gives false, whether or not it is valid UTF-8.
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The root locale gives full mappings with no locale rules: "ß" upper-cases to "SS", so lengths
// can change.
std::string uppercaseString(std::string_view text) { return utf8(unicode(text).toUpper(icu::Locale::getRoot())); }

std::string lowercaseString(std::string_view text) { return utf8(unicode(text).toLower(icu::Locale::getRoot())); }

NSRange rangeOfComposedCharacterSequenceAtIndex(std::string_view text, unsigned long index) {
  const icu::UnicodeString s = unicode(text);
  const auto size = static_cast<unsigned long>(s.length());
  if (index >= size) return {size, 0};
  const auto breaks = characterBreaks(s);
  if (!breaks) return {index, 1};
  // following() gives the first boundary after `index`, and previous() then steps back to the
  // boundary at or before it. Example: in "e" + U+0301 + "x", index 1 gives end 2 and start 0, so
  // {0, 2}.
  const int32_t end = breaks->following(static_cast<int32_t>(index));
  const int32_t start = breaks->previous();
  return {static_cast<unsigned long>(start), static_cast<unsigned long>(end - start)};
}

NSRange rangeOfComposedCharacterSequenceAtIndex(std::u16string_view text, unsigned long index) {
  const auto size = static_cast<unsigned long>(text.size());
  if (index >= size) return {size, 0};
  auto breaks = newCharacterBreaks();
  UErrorCode status = U_ZERO_ERROR;
  // The iterator keeps a shallow clone of the UText over the caller's units.
  icu::LocalUTextPointer units(utext_openUChars(nullptr, text.data(), static_cast<int64_t>(size), &status));
  if (breaks && U_SUCCESS(status)) breaks->setText(units.getAlias(), status);
  if (!breaks || U_FAILURE(status)) return {index, 1};
  const int32_t end = breaks->following(static_cast<int32_t>(index));
  const int32_t start = breaks->previous();
  // A lone surrogate reads as U+FFFD in UTF-8 text, which may join a mark
  // after it where the surrogate does not: one in or beside the character
  // found takes the converting way. (Neither ever joins a run of flags or an
  // emoji sequence, so one further away changes nothing here.)
  const auto lone = [&text](std::size_t i) {
    const char16_t unit = text[i];
    if (U16_IS_LEAD(unit)) return i + 1 >= text.size() || !U16_IS_TRAIL(text[i + 1]);
    if (U16_IS_TRAIL(unit)) return i == 0 || !U16_IS_LEAD(text[i - 1]);
    return false;
  };
  // The window runs from one unit before the character to one unit after it.
  const auto from = static_cast<std::size_t>(start > 0 ? start - 1 : 0);
  const auto to = std::min(static_cast<std::size_t>(end) + 1, text.size());
  for (std::size_t i = from; i < to; ++i) {
    // The recursion stays aligned because each lone surrogate becomes one U+FFFD, which is one
    // unit, so `index` means the same place in both texts.
    if (lone(i)) return rangeOfComposedCharacterSequenceAtIndex(fromUTF16(text), index);
  }
  return {static_cast<unsigned long>(start), static_cast<unsigned long>(end - start)};
}

unsigned long prefixLengthWithinUnits(std::u16string_view text, unsigned long units) {
  if (text.size() <= units) return static_cast<unsigned long>(text.size());
  if (units == 0) return 0;
  // Whether a break falls at `units` depends on the code point after it at
  // most; a few more units are plenty.
  constexpr std::size_t kLookAhead = 32;
  // Because size > units here, `seen` is greater than `units`, so the position tested always lies
  // inside the window.
  const std::size_t seen = std::min<std::size_t>(text.size(), units + kLookAhead);
  auto breaks = newCharacterBreaks();
  UErrorCode status = U_ZERO_ERROR;
  icu::LocalUTextPointer shown(utext_openUChars(nullptr, text.data(), static_cast<int64_t>(seen), &status));
  if (breaks && U_SUCCESS(status)) breaks->setText(shown.getAlias(), status);
  if (breaks && U_SUCCESS(status)) {
    const auto at = static_cast<int32_t>(units);
    // A cut of 0 means no boundary lies before `units` inside the first character.
    const int32_t cut = breaks->isBoundary(at) ? at : breaks->preceding(at);
    if (cut > 0) return static_cast<unsigned long>(cut);
  }
  // One composed character longer than the whole allowance: cut between code points.
  return U16_IS_TRAIL(text[units]) && U16_IS_LEAD(text[units - 1]) ? units - 1 : units;
}

std::string_view prefixWithinUnits(std::string_view text, unsigned long units) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  // Byte offsets are int32_t for ICU's macros, so at most INT32_MAX bytes are read. A longer text
  // fails the size test below even when it fits.
  const auto n = static_cast<int32_t>(std::min<std::size_t>(text.size(), std::numeric_limits<int32_t>::max()));
  unsigned long counted = 0;
  const int32_t i = byteAfterUnits(s, 0, n, units, &counted);
  // The text fits: all of it was read and no pair overshot the allowance.
  if (i >= n && counted <= units && text.size() <= static_cast<std::size_t>(n)) return text;
  // Only the stretch around the cut is read again: from a character after
  // which no break rule looks back (an ordinary letter or ideograph: no
  // mark, joiner, flag half or emoji), or from the start.
  constexpr int kLookBack = 64;
  constexpr int kLookBackFurthest = 1024;
  constexpr int kLookAhead = 16;
  int32_t from = i;
  unsigned long fromUnits = counted;
  // At least 64 code points are stepped back, and then stepping continues until a plain one. After
  // 1024 it gives up and measures from the start. fromUnits tracks the units before `from` the
  // same way byteAfterUnits counted them.
  for (int k = 0; from > 0; ++k) {
    UChar32 c = 0;
    U8_PREV(s, 0, from, c);
    fromUnits -= c > 0xFFFF ? 2 : 1;
    const auto kind = u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK);
    const bool plain = c >= 0 && kind == U_GCB_OTHER && !u_hasBinaryProperty(c, UCHAR_EXTENDED_PICTOGRAPHIC);
    if (k >= kLookBack && plain) break;
    if (k >= kLookBackFurthest) {
      from = 0;
      fromUnits = 0;
      break;
    }
  }
  int32_t ahead = i;
  // Up to 16 code points past the cut give the break rules the context that follows it.
  for (int k = 0; k < kLookAhead && ahead < n; ++k) {
    UChar32 c = 0;
    U8_NEXT(s, ahead, n, c);
  }
  const std::string_view stretch = text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(ahead - from));
  // Example: with "ab👍🏽" and units = 3, the first pass stops at byte 6 after 4 units. Stepping
  // back reaches `from` = 0, and the stretch is the whole text. Its prefix length is 2, which maps
  // back to byte 2, giving "ab".
  const unsigned long keep = prefixLengthWithinUnits(toUTF16(stretch), units - fromUnits);
  // A stretch with no break in it before the cut (one very long character)
  // is measured from the start.
  if (keep == 0 && from > 0) {
    const unsigned long whole = prefixLengthWithinUnits(toUTF16(text.substr(0, static_cast<std::size_t>(ahead))), units);
    // `whole` counts from the text's start, so it is converted to bytes from byte 0.
    return text.substr(0, static_cast<std::size_t>(byteAfterUnits(s, 0, ahead, whole)));
  }
  // Back from units to bytes.
  return text.substr(0, static_cast<std::size_t>(byteAfterUnits(s, from, ahead, keep)));
}

void enumerateComposedCharacterSequences(std::string_view text,
                                         const std::function<bool(const std::string&, NSRange)>& visit) {
  const icu::UnicodeString s = unicode(text);
  const auto breaks = characterBreaks(s);
  // Without an iterator no character is visited at all. An empty text also visits none, since
  // next() is DONE at once.
  if (!breaks) return;
  int32_t start = breaks->first();
  for (int32_t end = breaks->next(); end != icu::BreakIterator::DONE; start = end, end = breaks->next()) {
    const NSRange range{static_cast<unsigned long>(start), static_cast<unsigned long>(end - start)};
    if (!visit(utf8(s.tempSubString(start, end - start)), range)) return;
  }
}

int localizedCompare(std::string_view a, std::string_view b) {
  // The collator is built once per thread and kept for that thread's life.
  thread_local std::unique_ptr<icu::Collator> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    return U_SUCCESS(status) ? std::move(c) : nullptr;
  }();
  // If no collator could be made, the comparison is by bytes, where "Tom" < "tina" because 'T'
  // (0x54) is less than 't' (0x74). That order differs from the collation order.
  if (!collator) return a < b ? -1 : (a == b ? 0 : 1);
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult r = collator->compare(unicode(a), unicode(b), status);
  return r == UCOL_LESS ? -1 : (r == UCOL_EQUAL ? 0 : 1);
}

}  // namespace Text
