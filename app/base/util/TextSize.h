#pragma once
// The size a label's text needs, as the shared cells take their row heights:
// measured, not rounded up.

#include "platform/foundation/Geometry.h"

class UILabel;

namespace TextSize {
// At the label's width, with its font, line-break mode and alignment; a
// label without text answers the zero size.
CGSize textSize(const UILabel& label);
}  // namespace TextSize
