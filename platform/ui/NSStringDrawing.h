#pragma once
// Measuring plain text with attributes, as the platform's string drawing
// additions do; the attributes apply to the whole text (a font, a paragraph
// style). See TextLayout.h for the model.

#include <string>

#include "platform/ui/NSAttributedString.h"

namespace NSStringDrawing {

// Within `size` (0 or less: no limit); without UsesLineFragmentOrigin the
// text is measured as one line.
CGRect boundingRectWithSize_options_attributes_context(const std::string& text, CGSize size, unsigned options,
                                                      const NSAttributes& attributes);
// One line, no limit.
CGSize sizeWithAttributes(const std::string& text, const NSAttributes& attributes);

}  // namespace NSStringDrawing
