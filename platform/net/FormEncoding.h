#pragma once
// The body of a form POST (application/x-www-form-urlencoded, UTF-8).
//
// Everything but the unreserved characters (A-Z a-z 0-9 - . _ ~) is
// percent-encoded, so "[" "]" in keys such as photos[0][file_code] and "+",
// "/", "=" in Base64 values reach the server unchanged: a raw "+" would be read
// there as a blank.

#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace FormEncoding {
std::string percentEscape(std::string_view text);
// "key=value&key=value" in the dictionary's order; each value is written as
// its "%@" description (numbers as decimal text, YES as "1"). Anything but a
// dictionary gives an empty body.
std::string queryString(const Value& parameters);
}  // namespace FormEncoding
