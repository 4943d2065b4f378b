#pragma once
// The text-measurement model of the stand-in. It is deterministic and has no
// font files behind it, so that row heights and label sizes are exact numbers
// tests can compute by hand:
//
//   line height      1.2 x the point size (ascender 1.0 x, descender -0.2 x)
//   wide cluster     1.0 x the point size: East Asian wide and full-width
//                    characters (Chinese, full-width punctuation) and emoji
//   narrow cluster   0.5 x the point size: everything else that shows
//                    (Latin letters, digits, blanks, "…")
//   zero width       line breaks, controls, format characters and lone marks
//
// A cluster is a user-perceived character (ICU character breaks), so "👍🏽" or
// a flag is one emoji and "é" written with a combining accent is one letter.
// Bold text measures as regular text. TextLayout.h breaks lines with it.

#include <string_view>

#include "platform/foundation/Geometry.h"

namespace TextMetrics {

enum class ClusterKind { LineBreak, ZeroWidth, Narrow, Wide };

// A unit that breaks a line and ends a paragraph (a cluster of its own, but
// for "\r\n", which starts with one).
constexpr bool isLineBreakUnit(char16_t unit) {
  switch (unit) {
    case u'\n':
    case u'\r':
    case 0x0B:
    case 0x0C:
    case 0x85:
    case 0x2028:
    case 0x2029:
      return true;
    default:
      return false;
  }
}

CGFloat lineHeight(CGFloat pointSize);
CGFloat ascender(CGFloat pointSize);
ClusterKind classify(std::u16string_view cluster);
// The width of one cluster at a point size.
CGFloat advance(std::u16string_view cluster, CGFloat pointSize);
// The width of a UTF-8 text set on one line (line breaks count nothing).
CGFloat widthOfText(std::string_view text, CGFloat pointSize);

}  // namespace TextMetrics
