#pragma once
// What the shared cells measure with: the widths they read from the display
// when a subview is made, and the text size of a label made the way the
// cells' class-level height operations make one.

#include <string>

#include "platform/foundation/Geometry.h"

namespace CellMeasure {

// The main screen's width.
CGFloat mainScreenWidth();
// The key window's width; the main screen's when no window is key yet.
CGFloat keyWindowWidth();
// A label at x `indentation`, `width` wide and unbounded in height, system
// font of `fontSize`, unlimited lines, word wrap, holding `text`: the size
// its text takes (zero for the empty text, one line for blanks).
CGSize textSize(const std::string& text, CGFloat fontSize, CGFloat indentation, CGFloat width);

}  // namespace CellMeasure
