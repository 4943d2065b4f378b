/*
 * Percent-encodes text byte by byte and joins a dictionary's key/value pairs into a form body,
 * escaping both keys and values.
 */
#include "platform/net/FormEncoding.h"

namespace {
bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}
}  // namespace

namespace FormEncoding {

std::string percentEscape(std::string_view text) {
  // Uppercase hex: "+" (0x2B) becomes "%2B", and the UTF-8 bytes C3 A9 become "%C3%A9".
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Reserves for a typical mix; the string still grows when most bytes need escaping.
  out.reserve(text.size() * 3 / 2);
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (isUnreserved(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

std::string queryString(const Value& parameters) {
  std::string out;
  if (!parameters.is_object()) return out;
  for (const auto& [key, value] : parameters.items()) {
    if (!out.empty()) out.push_back('&');
    out += percentEscape(key);
    out.push_back('=');
    // Non-string values go through describe, and the result is escaped like any other text.
    out += percentEscape(value.is_string() ? value.get_ref<const std::string&>() : describe(value));
  }
  return out;
}

}  // namespace FormEncoding
