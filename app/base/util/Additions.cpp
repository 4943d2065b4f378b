/*
 * isEmpty trims first, so a text of only spaces and line breaks counts as empty.
 */
#include "app/base/util/Additions.h"

#include "platform/foundation/Text.h"

namespace Additions {

bool isEmpty(std::string_view text) { return trim(text).empty(); }

std::string trim(std::string_view text) { return Text::stringByTrimmingWhitespaceAndNewlines(text); }

}  // namespace Additions
