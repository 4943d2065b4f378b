/*
 * Turns URL-encoded form text into an ordered list of name and value pairs, and answers lookups
 * over that list by scanning it from the front. Repeated names are all kept, so field() and form()
 * both let a later value win.
 */
#include "tools/sample-server/Call.h"

namespace {

// Gives -1 for any character that is not a hex digit, and decode() checks for that before using
// the value.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A "%" that is not followed by two hex digits is copied as it is, so "%4" and "%zz" stay literal.
std::string decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out.push_back(' ');
    } else if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
      // "%E4" gives 14 * 16 + 4 = 228, pushed as a single byte, so multi-byte UTF-8 comes out
      // again byte by byte.
      out.push_back(static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

bool Call::has(const std::string& key) const {
  for (const auto& [name, value] : fields) {
    if (name == key) return true;
  }
  return false;
}

std::string Call::field(const std::string& key) const {
  std::string found;
  for (const auto& [name, value] : fields) {
    // Keeps scanning after a match so that the last value given for the key is the one returned.
    if (name == key) found = value;
  }
  return found;
}

Value Call::form() const {
  Value form = Value::object();
  for (const auto& [name, value] : fields) form[name] = value;
  return form;
}

Call::Fields Call::parseForm(std::string_view text) {
  Fields fields;
  while (!text.empty()) {
    // Empty pieces such as the one in "a=1&&b=2" are skipped. Only the first "=" splits a pair, so
    // "a=b=c" gives a: "b=c", and "a" alone gives an empty value.
    const auto end = text.find('&');
    const std::string_view pair = text.substr(0, end);
    if (!pair.empty()) {
      const auto equals = pair.find('=');
      fields.emplace_back(decode(pair.substr(0, equals)),
                          equals == std::string_view::npos ? std::string() : decode(pair.substr(equals + 1)));
    }
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return fields;
}
