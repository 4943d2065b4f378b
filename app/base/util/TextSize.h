#pragma once
// The size a label's text needs, as the shared cells take their row heights:
// measured, not rounded up.

#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UITypes.h"

class UILabel;
class UITextView;

namespace TextSize {
// At the label's width, with its font, line-break mode and alignment; a
// label without text answers the zero size.
CGSize textSize(const UILabel& label);
// The same for a text a label would show with these settings, without making
// the label.
CGSize textSize(const std::string& text, const UIFont& font, NSLineBreakMode lineBreakMode,
                NSTextAlignment alignment, CGFloat width);
// Drops any styling of the view's text (it keeps only the view's font), then
// answers the text's width at the view's width and the height the view's
// layout uses for it. An empty view answers width 0 and the one line its
// cursor stands on.
CGSize textSize(UITextView& view);
}  // namespace TextSize
