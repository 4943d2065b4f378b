/*
 * Turns a relative image path into a full address: the shared Settings image host, a separator,
 * the percent-escaped path, then a style suffix. An absent path yields no address. Escaping keeps
 * letters, digits, URL marks and existing %XX escapes, and writes every other byte as % plus two
 * uppercase hex digits.
 */
#include <cctype>

#include "app/base/server/PublicMethod.h"
#include "app/base/util/SafeStringForKey.h"
#include "platform/foundation/Settings.h"

namespace {

bool isHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Characters an address may hold as they are: letters, digits and the
// reserved and unreserved marks of URLs. A "%" stays when it already starts
// an escape.
bool keptAsIs(std::string_view path, std::size_t i) {
  const char c = path[i];
  if (std::isalnum(static_cast<unsigned char>(c)) != 0) return true;
  // A % is kept only when two hex digits follow it: in "a%2F" it stays, while a lone or trailing %
  // becomes "%25".
  if (c == '%') return i + 2 < path.size() && isHexDigit(path[i + 1]) && isHexDigit(path[i + 2]);
  static constexpr std::string_view kMarks = "-._~!$&'()*+,;=:@/?#";
  return kMarks.find(c) != std::string_view::npos;
}

std::string escaped(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (keptAsIs(path, i)) {
      out += path[i];
    } else {
      // Each byte is escaped on its own, so a space becomes %20 and a two-byte UTF-8 letter
      // becomes two %HH groups.
      const auto byte = static_cast<unsigned char>(path[i]);
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

std::optional<std::string> address(std::string_view separator, std::string_view path, std::string_view style) {
  // A path that SafeStringForKey::isPresent rejects gives std::nullopt rather than a bare host
  // address.
  if (!SafeStringForKey::isPresent(path)) return std::nullopt;
  std::string url = Settings::shared().imageHost;
  url += separator;
  url += escaped(path);
  url += style;
  return url;
}

}  // namespace

std::optional<std::string> PublicMethod::getImageP720AddressShareWithSuburl(std::string_view path) {
  return address("/", path, "!w720.jpg");
}

std::optional<std::string> PublicMethod::getImageP720AddressWithSuburl(std::string_view path) {
  return address("/", path, "!w720.webp");
}

std::optional<std::string> PublicMethod::getImageP1080AddressWithSuburl(std::string_view path) {
  return address("/", path, "!w720.webp");
}

std::optional<std::string> PublicMethod::getImageP350AddressWithSuburl(std::string_view path) {
  return address("/", path, "!w720.webp");
}

std::optional<std::string> PublicMethod::getImageP168AddressWithSuburl(std::string_view path) {
  return address("/", path, "!168x168.webp");
}

std::optional<std::string> PublicMethod::getImageP100AddressWithSuburl(std::string_view path) {
  return address("", path, "!168x168.webp");
}
