#pragma once
// Fonts on attributed text built by hand.

#include "platform/ui/NSAttributedString.h"
#include "platform/ui/UIFont.h"

namespace Helper {
// The font (by its name and point size) as the font attribute over the range.
void addFontAttribute_range(NSMutableAttributedString& text, const UIFont& font, NSRange range);
}  // namespace Helper
