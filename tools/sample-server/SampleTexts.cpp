#include "tools/sample-server/SampleTexts.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/foundation/Text.h"

namespace SampleTexts {

namespace {

constexpr UChar32 kJoiner = 0x200D;
constexpr UChar32 kBlackFlag = 0x1F3F4;

// The code points of a text; a byte that is no UTF-8 reads as U+FFFD, which shows.
std::vector<UChar32> codePoints(std::string_view text) {
  std::vector<UChar32> points;
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t at = 0;
  while (at < length) {
    UChar32 point = 0;
    U8_NEXT(text.data(), at, length, point);
    points.push_back(point < 0 ? 0xFFFD : point);
  }
  return points;
}

bool has(UChar32 point, UProperty property) { return u_hasBinaryProperty(point, property) != 0; }
bool isInvisible(UChar32 point) { return has(point, UCHAR_DEFAULT_IGNORABLE_CODE_POINT); }

// Characters that draw nothing, though ICU counts them neither as white space
// nor as ignorable: the braille pattern blank (a cell without dots), the
// musical null notehead and the Khitan filler. They read as blanks.
bool drawsNothing(UChar32 point) { return point == 0x2800 || point == 0x1D159 || point == 0x16FE4; }
bool isBlankPoint(UChar32 point) { return u_isUWhiteSpace(point) || drawsNothing(point); }
bool isTag(UChar32 point) { return point >= 0xE0020 && point <= 0xE007F; }

// Whether the joiner at `at` joins two pictographs into one emoji (👩‍🎨): the
// one before it, perhaps followed by its modifiers and selectors, and the one
// after it (the rule by which the two make one character).
bool joinsEmoji(const std::vector<UChar32>& points, std::size_t at) {
  if (at + 1 >= points.size() || !has(points[at + 1], UCHAR_EXTENDED_PICTOGRAPHIC)) return false;
  std::size_t before = at;
  while (before > 0 && u_getIntPropertyValue(points[before - 1], UCHAR_GRAPHEME_CLUSTER_BREAK) == U_GCB_EXTEND) {
    --before;
  }
  return before > 0 && has(points[before - 1], UCHAR_EXTENDED_PICTOGRAPHIC);
}

// Whether the invisible character at `at` is part of an emoji as it shows: a
// joiner between two pictographs, a variation selector right after an emoji
// (❤️), a tag of a flag (🏴 and its tags).
bool partOfEmoji(const std::vector<UChar32>& points, std::size_t at) {
  const UChar32 point = points[at];
  if (point == kJoiner) return joinsEmoji(points, at);
  if (at == 0) return false;
  if (has(point, UCHAR_VARIATION_SELECTOR)) return has(points[at - 1], UCHAR_EMOJI);
  if (isTag(point)) {
    std::size_t before = at;
    while (before > 0 && isTag(points[before - 1])) --before;
    return before > 0 && points[before - 1] == kBlackFlag;
  }
  return false;
}

enum class Keep {
  // As a name is kept: what an emoji is made of, and the direction marks
  // (for showsWhole to refuse).
  Shown,
  // As names are compared: only the joiners of emoji (❤️ and ❤ read alike,
  // a direction mark shows as nothing).
  Compared,
};

icu::UnicodeString withoutInvisibles(std::string_view text, Keep keep) {
  const auto points = codePoints(text);
  icu::UnicodeString kept;
  for (std::size_t at = 0; at < points.size(); ++at) {
    const UChar32 point = points[at];
    bool stays = !isInvisible(point);
    if (!stays && keep == Keep::Shown) stays = has(point, UCHAR_BIDI_CONTROL) || partOfEmoji(points, at);
    if (!stays && keep == Keep::Compared) stays = point == kJoiner && joinsEmoji(points, at);
    if (!stays) continue;
    // Compared, a character that draws nothing is a blank like any other.
    kept.append(keep == Keep::Compared && drawsNothing(point) ? UChar32{u' '} : point);
  }
  return kept;
}

std::string utf8(const icu::UnicodeString& text) {
  std::string bytes;
  text.toUTF8String(bytes);
  return bytes;
}

icu::UnicodeString compatibilityForm(const icu::UnicodeString& text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* compatible = icu::Normalizer2::getNFKCInstance(status);
  if (U_FAILURE(status)) return text;
  icu::UnicodeString normal = compatible->normalize(text, status);
  return U_SUCCESS(status) ? normal : text;
}

// A text as names are compared: what shows, in its compatibility form (a
// precomposed "é" reads as "e" with its accent, full-width "Ｌｕｎａ" as
// "Luna"), every run of blanks (any kind of space, and what draws nothing)
// one space, without the blanks at its ends.
std::string comparedForm(std::string_view text) {
  // First in its compatibility form, since that may spell a character with
  // an invisible one (a half-width Hangul filler is a filler); composed again
  // once the invisible characters are out, as one between a letter and its
  // accent kept them apart.
  const std::string compatible = utf8(compatibilityForm(icu::UnicodeString::fromUTF8(text)));
  const icu::UnicodeString visible = compatibilityForm(withoutInvisibles(compatible, Keep::Compared));
  std::string form;
  bool blank = false;
  for (int32_t at = 0; at < visible.length(); at = visible.moveIndex32(at, 1)) {
    const UChar32 point = visible.char32At(at);
    if (isBlankPoint(point)) {
      blank = true;
      continue;
    }
    if (blank && !form.empty()) form += ' ';
    blank = false;
    icu::UnicodeString(point).toUTF8String(form);
  }
  return form;
}

// C0, DEL and C1 controls; in a name also the line and paragraph separators
// and the marks that turn the direction of what follows (a name "@evil" shown
// backwards reads as another): the embeddings, overrides and isolates and the
// left-to-right, right-to-left and Arabic letter marks.
bool isControl(UChar32 point, Kind kind) {
  const auto type = u_charType(point);
  if (type == U_CONTROL_CHAR) return kind == Kind::Name || (point != u'\t' && point != u'\n' && point != u'\r');
  if (kind != Kind::Name) return false;
  return type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR || has(point, UCHAR_BIDI_CONTROL);
}

}  // namespace

std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  Text::enumerateComposedCharacterSequences(text, [&count](const std::string&, NSRange) {
    ++count;
    return true;
  });
  return count;
}

std::string trimmed(std::string_view text) {
  return Text::stringByTrimmingCharacters(text, [](char32_t point) { return isBlankPoint(static_cast<UChar32>(point)); });
}

bool isBlank(std::string_view text) { return comparedForm(text).empty(); }

std::string shownName(std::string_view name) {
  if (!Text::isValidUTF8(name)) return trimmed(name);
  return trimmed(utf8(withoutInvisibles(name, Keep::Shown)));
}

bool sameName(std::string_view a, std::string_view b) { return comparedForm(a) == comparedForm(b); }

bool nameHolds(std::string_view name, std::string_view words) {
  const std::string held = comparedForm(words);
  return !held.empty() && comparedForm(name).find(held) != std::string::npos;
}

std::vector<std::string> mentionedNames(std::string_view text) {
  // The app's own scan, mark for mark: its enders are ASCII, so the bytes of
  // UTF-8 text read as its UTF-16 units do.
  constexpr std::string_view kMentionEnders = " @\n";
  constexpr std::string_view kTagEnders = "# \n";
  const auto endOf = [&](std::size_t start, std::string_view enders) {
    const std::size_t found = text.find_first_of(enders, start + 1);
    return found == std::string_view::npos ? text.size() : found;
  };
  std::vector<std::string> names;
  const std::size_t length = text.size();
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] == '@' && i + 1 < length && kMentionEnders.find(text[i + 1]) == std::string_view::npos) {
      const std::size_t end = endOf(i, kMentionEnders);
      names.emplace_back(text.substr(i + 1, end - i - 1));
      if (end == length) break;
      i = end - 1;
    }
    // A tag takes in an "@" before its closing mark: "#光@影#" names no one.
    if (text[i] == '#' && (i + 1 == length || text[i + 1] != '#')) {
      const std::size_t end = endOf(i, kTagEnders);
      if (end == length) break;
      i = end - 1;
    }
  }
  return names;
}

bool mentions(std::string_view text, std::string_view name) {
  const std::string shown = comparedForm(name);
  if (shown.empty()) return false;
  const auto named = mentionedNames(text);
  return std::any_of(named.begin(), named.end(),
                     [&](const std::string& mentioned) { return comparedForm(mentioned) == shown; });
}

bool showsWhole(std::string_view text, Kind kind) {
  if (!Text::isValidUTF8(text)) return false;
  bool marksAlone = true;
  bool anyMark = false;
  for (const UChar32 point : codePoints(text)) {
    if (isControl(point, kind)) return false;
    if (kind != Kind::Name) continue;
    // A character no version of Unicode the server knows has assigned shows
    // as a box, if at all.
    if (u_charType(point) == U_UNASSIGNED) return false;
    if (isBlankPoint(point) || isInvisible(point)) continue;
    const bool mark = (U_GET_GC_MASK(point) & U_GC_M_MASK) != 0;
    anyMark = anyMark || mark;
    marksAlone = marksAlone && mark;
  }
  // Accents with no letter to sit on show as dotted circles, or nothing.
  return !(anyMark && marksAlone);
}

}  // namespace SampleTexts
