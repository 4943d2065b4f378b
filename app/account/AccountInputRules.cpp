/*
 * Shared input checks for the account screens: a whole-text regular-expression match for mainland
 * numbers, a filter that lets only ASCII digits through, and the typing cap. The cap rebuilds the
 * proposed text in UTF-16 units with changedText. When that text runs over the cap, applyCap
 * writes the shortened text into the field itself and refuses the edit.
 */
#include "app/account/AccountInputRules.h"
#include "app/base/util/TextCap.h"

#include "platform/foundation/NSRegularExpression.h"
#include "platform/foundation/Text.h"
#include "platform/ui/UITextField.h"

namespace AccountInputRules {

bool isMainlandMobileNumber(std::string_view text) {
  return NSRegularExpression::evaluateWholeMatch(text, kMainlandMobilePattern);
}

bool validateNumber(std::string_view text) {
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::optional<std::u16string> changedText(std::string_view text, NSRange range, std::string_view replacement) {
  std::u16string units = Text::toUTF16(text);
  // Written as a subtraction so the sum cannot overflow: with 5 units, location 3 and length 3 is
  // rejected because 3 > 5 - 3. A range with nothing returned is let through by applyCap
  // unchanged.
  if (range.location > units.size() || range.length > units.size() - range.location) return std::nullopt;
  units.replace(range.location, range.length, Text::toUTF16(replacement));
  return units;
}

bool applyCap(UITextField& field, NSRange range, std::string_view replacement, std::size_t cap) {
  const auto result = changedText(field.text(), range, replacement);
  if (!result || result->size() <= cap) return true;
  field.setText(TextCap::capped(Text::fromUTF16(*result), cap));
  return false;
}

}  // namespace AccountInputRules
