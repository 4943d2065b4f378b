#include "tools/sample-server/SampleTexts.h"

#include "platform/foundation/Text.h"

namespace SampleTexts {

namespace {

// C0, DEL and C1 controls; in a name also the line and paragraph separators
// and the marks that turn the direction of what follows (a name "@evil" shown
// backwards reads as another).
bool isControl(char16_t unit, Kind kind) {
  if (unit < 0x20) return kind == Kind::Name || (unit != u'\t' && unit != u'\n' && unit != u'\r');
  if (unit >= 0x7F && unit <= 0x9F) return true;
  if (kind == Kind::Text) return false;
  return unit == 0x2028 || unit == 0x2029 || (unit >= 0x202A && unit <= 0x202E) || (unit >= 0x2066 && unit <= 0x2069);
}

}  // namespace

std::string trimmed(std::string_view text) { return Text::stringByTrimmingWhitespaceAndNewlines(text); }

bool isBlank(std::string_view text) { return trimmed(text).empty(); }

bool sameName(std::string_view a, std::string_view b) { return trimmed(a) == trimmed(b); }

bool showsWhole(std::string_view text, Kind kind) {
  if (!Text::isValidUTF8(text)) return false;
  // Every control character lies in the basic plane: one UTF-16 unit each.
  for (const char16_t unit : Text::toUTF16(text)) {
    if (isControl(unit, kind)) return false;
  }
  return true;
}

}  // namespace SampleTexts
