/*
 * Applies the compose screen's text rules to UTF-16 units converted through Text, so each length
 * and cursor here is a unit count and not a byte count. Length capping and backward deletion go
 * through TextCap, while tag removal searches the UTF-8 bytes. stringContainsEmoji walks composed
 * character sequences and tests each against fixed code ranges.
 */
#include "app/base/util/TextCap.h"
#include "app/publishing/ComposeTextRules.h"

#include "platform/foundation/Text.h"

namespace {

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// Decides from at most the first two units. For a pair 0xD83D 0xDE00 the code is 0x3D*0x400 +
// 0x200 + 0x10000 = 0x1F600, which falls in the range and counts.
bool isEmojiSequence(const std::u16string& sequence) {
  if (sequence.empty()) return false;
  const char16_t first = sequence[0];
  if (isHighSurrogate(first)) {
    if (sequence.size() < 2) return false;
    const char32_t code = ((first - 0xD800) * 0x400) + (sequence[1] - 0xDC00) + 0x10000;
    return code >= 0x1D000 && code <= 0x1F77F;
  }
  // A multi-unit sequence that does not start with a high surrogate counts only by its second
  // unit; the single-unit ranges below are never checked for it.
  if (sequence.size() > 1) return sequence[1] == 0x20E3;
  const char16_t unit = first;
  return (unit >= 0x2100 && unit <= 0x27FF) || (unit >= 0x2934 && unit <= 0x2935) ||
         (unit >= 0x2B05 && unit <= 0x2B07) || (unit >= 0x2B1B && unit <= 0x2B1C) ||
         (unit >= 0x3297 && unit <= 0x3299) || unit == 0x2B50 || unit == 0x2B55 || unit == 0x3030 ||
         unit == 0x303D || unit == 0x00A9 || unit == 0x00AE;
}


}  // namespace

std::optional<std::string> ComposeTextRules::limitTypedChange(const std::string& text, NSRange range,
                                                              const std::string& replacement) {
  const std::u16string units = Text::toUTF16(text);
  // A full text refuses any insertion, but a deletion still passes because its replacement is
  // empty.
  if (units.size() >= kMaxLength && !replacement.empty()) return text;
  const unsigned long start = std::min<unsigned long>(range.location, units.size());
  // Clamps the range to the text, so an out-of-range location or length only touches what exists.
  const unsigned long length = std::min<unsigned long>(range.length, units.size() - start);
  const std::u16string result =
      units.substr(0, start) + Text::toUTF16(replacement) + units.substr(start + length);
  // For example, 138 units plus a typed "abc" gives 141, and the first 140 units are returned to
  // set instead.
  if (result.size() <= kMaxLength) return std::nullopt;
  return TextCap::capped(Text::fromUTF16(result), kMaxLength);
}

std::string ComposeTextRules::cutToLimit(const std::string& text) {
  return TextCap::capped(text, kMaxLength);
}

std::optional<ComposeTextRules::Edit> ComposeTextRules::insertAtCursor(const std::string& text,
                                                                       unsigned long location,
                                                                       const std::string& insert) {
  const std::u16string units = Text::toUTF16(text);
  const std::u16string added = Text::toUTF16(insert);
  // A location past the end appends; for "ab" at 5 plus "c" the result is "abc" with the cursor at
  // 3.
  const unsigned long at = std::min<unsigned long>(location, units.size());
  const std::u16string result = units.substr(0, at) + added + units.substr(at);
  if (result.size() > kMaxLength) return std::nullopt;
  return Edit{Text::fromUTF16(result), at + added.size()};
}

std::string ComposeTextRules::removeFirstTag(const std::string& text, const std::string& tag) {
  // Without this check an empty tag would match at 0 and the text would be rebuilt as it is.
  if (tag.empty()) return text;
  const auto at = text.find(tag);
  if (at == std::string::npos) return text;
  std::size_t end = at + tag.size();
  // Only one blank is removed, so "#a# hi" without "#a#" becomes "hi".
  if (end < text.size() && text[end] == ' ') ++end;
  return text.substr(0, at) + text.substr(end);
}

std::optional<ComposeTextRules::Edit> ComposeTextRules::deleteBackward(const std::string& text,
                                                                       unsigned long cursor) {
  const auto deletion = TextCap::deleteBackward(text, cursor);
  if (!deletion) return std::nullopt;
  return Edit{deletion->text, deletion->cursor};
}

bool ComposeTextRules::stringContainsEmoji(const std::string& text) {
  bool found = false;
  Text::enumerateComposedCharacterSequences(text, [&found](const std::string& character, NSRange) {
    found = isEmojiSequence(Text::toUTF16(character));
    // Returning false stops the walk at the first emoji, so found keeps true.
    return !found;
  });
  return found;
}

bool ComposeTextRules::hasTopicMarks(const std::string& text) {
  return Text::componentsSeparatedByString(text, "#").size() > 2;
}

std::string ComposeTextRules::tagsText(const std::vector<std::string>& topics, const std::vector<bool>& selected) {
  std::string tags;
  for (std::size_t i = 0; i < topics.size() && i < selected.size(); ++i) {
    if (!selected[i]) continue;
    const std::u16string units = Text::toUTF16(topics[i]);
    // Drops the first and last unit; a topic shorter than 2 units still adds a lone "|".
    if (units.size() >= 2) tags += Text::fromUTF16(units.substr(1, units.size() - 2));
    tags += "|";
  }
  return tags;
}
