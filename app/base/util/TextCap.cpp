#include "app/base/util/TextCap.h"

#include <algorithm>

#include "platform/foundation/Text.h"

namespace TextCap {

std::string capped(std::string_view text, std::size_t cap) {
  const std::u16string units = Text::toUTF16(text);
  if (units.size() <= cap) return std::string(text);
  if (cap == 0) return {};
  // The composed character holding the last unit that fits: kept whole when it
  // ends within the cap, dropped whole when it runs past it.
  const NSRange last = Text::rangeOfComposedCharacterSequenceAtIndex(text, cap - 1);
  const std::size_t end = last.location + last.length > cap ? last.location : cap;
  return Text::fromUTF16(std::u16string_view(units).substr(0, end));
}

std::optional<Deletion> deleteBackward(std::string_view text, unsigned long cursor) {
  const std::u16string units = Text::toUTF16(text);
  const unsigned long at = std::min<unsigned long>(cursor, units.size());
  if (at == 0) return std::nullopt;
  const NSRange character = Text::rangeOfComposedCharacterSequenceAtIndex(text, at - 1);
  const unsigned long start = std::min<unsigned long>(character.location, at - 1);
  const unsigned long end = std::max<unsigned long>(at, character.location + character.length);
  return Deletion{Text::fromUTF16(units.substr(0, start) + units.substr(end)), start};
}

}  // namespace TextCap
