/*
 * Builds 27 sections, A to Z and then "#". sectionForKey looks at the first composed character of
 * a key. A single-byte letter maps to 0 to 25 whatever its case, a longer character is compared
 * with each base letter ignoring case and diacritics, and anything else, including an empty key,
 * goes to "#".
 */
#include "platform/ui/UILocalizedIndexedCollation.h"

std::shared_ptr<UILocalizedIndexedCollation> UILocalizedIndexedCollation::currentCollation() {
  static const auto collation = std::make_shared<UILocalizedIndexedCollation>();
  return collation;
}

UILocalizedIndexedCollation::UILocalizedIndexedCollation() {
  for (char letter = 'A'; letter <= 'Z'; ++letter) sectionTitles_.emplace_back(1, letter);
  sectionTitles_.emplace_back("#");
}

NSInteger UILocalizedIndexedCollation::sectionForSectionIndexTitleAtIndex(NSInteger indexTitleIndex) const {
  const auto last = static_cast<NSInteger>(sectionTitles_.size()) - 1;
  // An index below 0 maps to 0, and one past the end maps to the "#" section, 26.
  return std::clamp<NSInteger>(indexTitleIndex, 0, last);
}

NSInteger UILocalizedIndexedCollation::sectionForKey(std::string_view key) const {
  const auto other = static_cast<NSInteger>(sectionTitles_.size()) - 1;
  std::string first;
  Text::enumerateComposedCharacterSequences(key, [&first](const std::string& character, NSRange) {
    first = character;
    return false;
  });
  // An empty key has no first character and files under "#".
  if (first.empty()) return other;
  if (first.size() == 1) {
    const char c = first[0];
    if (c >= 'a' && c <= 'z') return c - 'a';
    if (c >= 'A' && c <= 'Z') return c - 'A';
    // Other single-byte characters, such as the digit in "7up", go to "#", section 26.
    return other;
  }
  // A Latin letter with accents ("É") goes with its base letter.
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    // "É" matches 'e' and lands in section 4; a multi-byte character with no base letter falls
    // through to "#".
    if (Text::containsIgnoringCaseAndDiacritics(first, std::string(1, letter))) return letter - 'a';
  }
  return other;
}
