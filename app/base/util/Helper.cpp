/*
 * Sets a font attribute on attributed text from a fresh font made from the given font's name and
 * point size.
 */
#include "app/base/util/Helper.h"

namespace Helper {

void addFontAttribute_range(NSMutableAttributedString& text, const UIFont& font, NSRange range) {
  text.addAttribute_value_range(NSFontAttributeName, UIFont::fontWithName_size(font.fontName(), font.pointSize()),
                                range);
}

}  // namespace Helper
