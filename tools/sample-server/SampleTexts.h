#pragma once
// How the sample server reads a text it is sent: as the app shows it. Blanks
// at either end (Unicode white space and line breaks, the full-width space
// too) show as nothing, so a name is kept without them and two names that
// differ only by them are one name; a text of blanks alone is an empty one.
// Letter case counts: "Luna" and "luna" are two names, as the app shows two.
// Bytes that are no UTF-8, and control characters, show as no character at
// all (a NUL shows as nothing, or cuts the text): a name holds none, another
// text none but tabs and line breaks. SampleLimits applies these to every
// field of every call that takes a name or a free text.

#include <string>
#include <string_view>

namespace SampleTexts {

// The text without the blanks at its ends.
std::string trimmed(std::string_view text);
bool isBlank(std::string_view text);
// Whether two names read as one name.
bool sameName(std::string_view a, std::string_view b);

enum class Kind {
  // A user's name: kept trimmed; no control character at all.
  Name,
  // A free text (a work's, a comment, a message, an intro, search words):
  // tabs and line breaks are its own.
  Text,
};
// Whether every byte of `text` shows as the character it is: valid UTF-8
// without a control character the kind does not take.
bool showsWhole(std::string_view text, Kind kind);

}  // namespace SampleTexts
