#pragma once
// Blank tests and trimming of texts typed by the user.

#include <string>
#include <string_view>

namespace Additions {
// YES when nothing but white space and line breaks is left after trimming.
bool isEmpty(std::string_view text);
// Without white space and line breaks at both ends.
std::string trim(std::string_view text);
}  // namespace Additions
