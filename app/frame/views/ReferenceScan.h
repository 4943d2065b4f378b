#pragma once
// Finds the @-mentions and #tags# users type into texts, as UTF-16 ranges.
// One pass from the start: an "@" followed by a name starts a mention that
// runs up to the next blank, "@" or line feed (not included); an "@" with no
// name after it (at the end, or before a blank, a line feed or another "@")
// names nobody and is plain text. With tags on, a "#" not followed by
// another "#" starts a tag that runs up to the next "#", blank or line feed.
// The character that ends a reference is examined next, so the closing "#"
// of "#tag#" becomes a one-character range of its own right after the tag. A
// reference that runs to the end of the text ends the scan.

#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Geometry.h"

namespace ReferenceScan {

enum class Kinds { MentionsOnly, MentionsAndTags };

std::vector<NSRange> scan(std::u16string_view text, Kinds kinds);
std::vector<NSRange> scan(std::string_view utf8, Kinds kinds);

}  // namespace ReferenceScan
