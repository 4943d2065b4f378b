/*
 * Puts the measurement model into code. classify reads a cluster's code points with ICU properties
 * and sorts it into line break, zero width, narrow or wide. advance turns that kind into a width
 * at a point size, and widthOfText adds the advance of each composed character sequence of a UTF-8
 * text. Line height and ascender are fixed multiples of the point size, with no font consulted.
 */
#include "platform/ui/TextMetrics.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <memory>

#include "platform/foundation/Text.h"

namespace {

constexpr CGFloat kLineHeightFactor = 1.2;
constexpr CGFloat kWideFactor = 1.0;
constexpr CGFloat kNarrowFactor = 0.5;
constexpr char32_t kEmojiVariationSelector = 0xFE0F;

// Tab is a control character, so without this early return it would measure zero; it is kept as a
// narrow blank instead.
bool showsNothing(char32_t c) {
  if (c == u'\t') return false;
  if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) return true;
  const auto category = U_GET_GC_MASK(static_cast<UChar32>(c));
  return (category & (U_GC_CC_MASK | U_GC_CF_MASK | U_GC_MN_MASK | U_GC_ME_MASK)) != 0;
}

// Only wide (W) and full-width (F) count, so ambiguous and half-width characters stay narrow.
bool isWide(char32_t c) {
  const auto width = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH);
  return width == U_EA_WIDE || width == U_EA_FULLWIDTH;
}

}  // namespace

namespace TextMetrics {

CGFloat lineHeight(CGFloat pointSize) { return kLineHeightFactor * pointSize; }

CGFloat ascender(CGFloat pointSize) { return pointSize; }

ClusterKind classify(std::u16string_view cluster) {
  if (cluster.empty()) return ClusterKind::ZeroWidth;
  // "\r\n" is one break; a longer cluster that merely starts with a break unit is measured like
  // any other.
  if (cluster == u"\r\n" || (cluster.size() == 1 && isLineBreakUnit(cluster[0]))) return ClusterKind::LineBreak;
  bool first = true, visible = false, wide = false;
  std::size_t i = 0;
  while (i < cluster.size()) {
    UChar32 c;
    U16_NEXT(cluster.data(), i, cluster.size(), c);
    const auto cp = static_cast<char32_t>(c);
    // Emoji presentation or the variation selector anywhere makes the cluster wide, but East Asian
    // width is read from the first code point only, so marks after a letter do not widen it.
    if (u_hasBinaryProperty(c, UCHAR_EMOJI_PRESENTATION) || cp == kEmojiVariationSelector) wide = true;
    if (first && isWide(cp)) wide = true;
    if (!showsNothing(cp)) visible = true;
    first = false;
  }
  // A cluster of nothing but marks or format characters measures 0.
  if (!visible) return ClusterKind::ZeroWidth;
  return wide ? ClusterKind::Wide : ClusterKind::Narrow;
}

// At 12 points, "中" gives 12, "a" gives 6, and "\n" gives 0.
CGFloat advance(std::u16string_view cluster, CGFloat pointSize) {
  switch (classify(cluster)) {
    case ClusterKind::Wide:
      return kWideFactor * pointSize;
    case ClusterKind::Narrow:
      return kNarrowFactor * pointSize;
    default:
      return 0;
  }
}

CGFloat widthOfText(std::string_view text, CGFloat pointSize) {
  CGFloat width = 0;
  Text::enumerateComposedCharacterSequences(text, [&](const std::string& character, NSRange) {
    width += advance(Text::toUTF16(character), pointSize);
    return true;
  });
  return width;
}

}  // namespace TextMetrics
