#include "app/publishing/NameIndex.h"

#include "app/publishing/MandarinFirstLetter.h"
#include "platform/foundation/Text.h"

std::string NameIndex::sortKey(std::string_view name) {
  if (Text::canBeConvertedToASCII(name)) return std::string(name);
  // Only the first UTF-16 unit counts: half of a surrogate pair, or any
  // character outside the table, is "#".
  const auto letter = MandarinFirstLetter::letterFor(Text::characterAtIndex(name, 0));
  return letter ? std::string(1, *letter) : std::string("#");
}
