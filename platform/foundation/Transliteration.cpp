/*
 * Turns Han text into ASCII Latin letters and derives an index letter from the result. One
 * transform per thread, built on first use, serves each call on that thread. firstLetter depends
 * on latinFromMandarin's output being ASCII.
 */
#include "platform/foundation/Transliteration.h"

#include <memory>

#include <unicode/translit.h>
#include <unicode/unistr.h>

namespace Transliteration {

std::string latinFromMandarin(std::string_view text) {
  // Transforms are costly to make and not to be shared between threads.
  thread_local std::unique_ptr<icu::Transliterator> transform = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> t(
        icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
    return U_SUCCESS(status) ? std::move(t) : nullptr;
  }();
  // If the transform cannot be made, the text is returned unchanged.
  if (!transform) return std::string(text);
  icu::UnicodeString s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  transform->transliterate(s);
  std::string out;
  s.toUTF8String(out);
  return out;
}

std::string firstLetter(std::string_view text) {
  // Example: "张三" becomes "zhang san", giving "Z". Any first byte after the blanks that is not an
  // ASCII letter gives "#", including a byte of a character the transform left as it was.
  for (const char c : latinFromMandarin(text)) {
    if (c == ' ') continue;
    if (c >= 'a' && c <= 'z') return std::string(1, static_cast<char>(c - 'a' + 'A'));
    if (c >= 'A' && c <= 'Z') return std::string(1, c);
    break;
  }
  return "#";
}

}  // namespace Transliteration
