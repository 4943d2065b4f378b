#pragma once
// How the sample server reads a text it is sent: as the app shows it. Blanks
// at either end (Unicode white space and line breaks, the full-width space
// too, and the characters that draw nothing though they are neither: the
// braille pattern blank U+2800 and its like) show as nothing, so a name is
// kept without them and two names that differ only by them are one name; a
// text of blanks alone is an empty one. Inside a name such a character is
// compared as a space, which it shows as.
// Invisible format characters (ICU's Default_Ignorable_Code_Point: the
// zero-width space, non-joiner and joiner, the word joiner, the byte-order
// mark, soft hyphens, fillers, variation selectors...) show as nothing
// either: a name is kept without them, names are compared without them (so
// "阿<zero-width space>青" is 阿青's name), and a text of them and blanks
// alone is empty. What an emoji is made of stays: the joiner inside an emoji
// sequence (👩‍🎨 is one picture, 👩🎨 two), a variation selector after an
// emoji (❤️), a flag's tags. The direction marks and controls (left-to-right,
// right-to-left and Arabic letter marks, embeddings, overrides, isolates)
// are invisible too but turn what follows around: a name holds none.
// Letter case counts: "Luna" and "luna" are two names, as the app shows two.
// Spellings that show alike are one name: names are compared in their
// compatibility form (Unicode NFKC: a precomposed "é" and "e" with its
// accent, full-width "Ｌｕｎａ" and "Luna", "①" and "1"), and inside a name
// every run of blanks (the ordinary space, the no-break, en and ideographic
// spaces and every other kind of white space, and what draws nothing) reads
// as one space: "阿 青", "阿\u00a0青", "阿\u3000青" and "阿  青" are one name.
// Bytes that are no UTF-8, and control characters, show as no character at
// all (a NUL shows as nothing, or cuts the text): a name holds none, another
// text none but tabs and line breaks. A name holds no unassigned code point
// either (it shows as a box), and is not made of combining marks alone
// (accents with no letter under them). SampleLimits applies these to every
// field of every call that takes a name or a free text.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace SampleTexts {

// How many characters the text shows as a person counts them: an emoji with
// its modifiers, or a letter with its accents, is one; so is each run of
// bytes that is no UTF-8. What a password's length is counted in.
std::size_t characterCount(std::string_view text);
// The text without the blanks at its ends.
std::string trimmed(std::string_view text);
// Whether nothing of the text shows: blanks and invisible format characters alone.
bool isBlank(std::string_view text);
// A name as it is kept: without the invisible format characters that are no
// part of an emoji and without the blanks at its ends. Direction marks stay,
// for showsWhole to refuse; bytes that are no UTF-8 leave it as sent, trimmed.
std::string shownName(std::string_view name);
// Whether two names read as one name.
bool sameName(std::string_view a, std::string_view b);
// Whether a name holds `words` as both show (a search by name); blank words
// are held by none.
bool nameHolds(std::string_view name, std::string_view words);
// The names the "@" mentions of a text name, as the app links them where it
// shows the text: "@" followed by a name up to a space, another "@", a line
// feed or the end ("abc@阿青.com" names "阿青.com"; an "@" with nothing after
// it names no one), none inside a #tag#.
std::vector<std::string> mentionedNames(std::string_view text);
// Whether `text` mentions the name: one of its mentioned names reads as it.
bool mentions(std::string_view text, std::string_view name);

enum class Kind {
  // A user's name: kept as it shows (shownName); no control character at all.
  Name,
  // A free text (a work's, a comment, a message, an intro): tabs and line
  // breaks are its own.
  Text,
  // Search words: a free text judged without the blanks at its ends.
  Words,
};
// Whether every byte of `text` shows as the character it is: valid UTF-8
// without a control character the kind does not take; a name also without
// an unassigned code point, and not of combining marks alone.
bool showsWhole(std::string_view text, Kind kind);

}  // namespace SampleTexts
