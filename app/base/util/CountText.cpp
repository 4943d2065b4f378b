/*
 * Treats counts as decimal digit strings, so any size can be read, compared and stepped. digits
 * turns a text or JSON value into digits without leading zeros, and every other function starts
 * from it. value parses into long long only when the number fits. full, brief and badge choose
 * between the digits and PublicMethod's short form. adding works on the digits with long-hand sum
 * and difference, so nothing overflows.
 */
#include "app/base/util/CountText.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "app/base/server/PublicMethod.h"

namespace CountText {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal digits without leading zeros: a + b, and a - b for a >= b.
std::string sum(const std::string& a, const std::string& b) {
  std::string out;
  int carry = 0;
  for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
    const int x = i < a.size() ? a[a.size() - 1 - i] - '0' : 0;
    const int y = i < b.size() ? b[b.size() - 1 - i] - '0' : 0;
    const int d = x + y + carry;
    out.push_back(static_cast<char>('0' + d % 10));
    carry = d / 10;
  }
  std::reverse(out.begin(), out.end());
  return out;
}

// Needs a >= b, which adding checks with lessThan first. Zeros popped from the back before the
// reverse are leading zeros. Example: "100" - "1" builds 9, 9, 0 and ends as "99".
std::string difference(const std::string& a, const std::string& b) {
  std::string out;
  int borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    int d = (a[a.size() - 1 - i] - '0') - (i < b.size() ? b[b.size() - 1 - i] - '0' : 0) - borrow;
    borrow = d < 0 ? 1 : 0;
    if (d < 0) d += 10;
    out.push_back(static_cast<char>('0' + d));
  }
  while (out.size() > 1 && out.back() == '0') out.pop_back();
  std::reverse(out.begin(), out.end());
  return out;
}

bool lessThan(const std::string& a, const std::string& b) {
  // This holds only for digits without leading zeros: a longer text is the larger number, and
  // equal lengths compare character by character.
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

}  // namespace

std::optional<std::string> digits(std::string_view text) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), isDigit)) return std::nullopt;
  const auto first = text.find_first_not_of('0');
  // An all-zero text such as "000" reads as "0".
  return first == std::string_view::npos ? std::string("0") : std::string(text.substr(first));
}

std::optional<std::string> digits(const std::optional<std::string>& text) {
  return text ? digits(std::string_view(*text)) : std::nullopt;
}

std::optional<std::string> digits(const Value& value) {
  if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
  if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    // A negative JSON integer is no count.
    return number >= 0 ? std::optional<std::string>(std::to_string(number)) : std::nullopt;
  }
  if (value.is_string()) return digits(std::string_view(value.get_ref<const std::string&>()));
  return std::nullopt;
}

std::optional<long long> value(const std::optional<std::string>& text) {
  const auto count = digits(text);
  if (!count) return std::nullopt;
  long long number = 0;
  // A count past LLONG_MAX, such as 9223372036854775808, fails with out of range and gives
  // nullopt.
  const auto [end, error] = std::from_chars(count->data(), count->data() + count->size(), number);
  if (error != std::errc() || end != count->data() + count->size()) return std::nullopt;
  return number;
}

std::string full(const std::optional<std::string>& text, std::string_view absent) {
  const auto count = digits(text);
  if (!count) return std::string(absent);
  // Reading digits again from digits changes nothing; the value is checked only to learn whether
  // the count fits in 64 bits.
  return value(count) ? *count : PublicMethod::getSuffixStringNum(*count);
}

std::string brief(const std::optional<std::string>& text, std::string_view absent) {
  const auto count = digits(text);
  return count ? PublicMethod::getSuffixStringNum(*count) : std::string(absent);
}

bool isEmpty(const std::optional<std::string>& text) {
  const auto count = digits(text);
  return !count || *count == "0";
}

std::string badge(const std::optional<std::string>& text, long long most) {
  if (isEmpty(text)) return "0";
  const auto number = value(text);
  // A count too large for 64 bits also shows as the capped form. Example: most 9 and "12" give
  // "9+".
  if (!number || *number > most) return std::to_string(most) + "+";
  return std::to_string(*number);
}

std::string adding(const std::optional<std::string>& text, long long delta) {
  const std::string count = digits(text).value_or("0");
  // The delta's magnitude as digits, whatever its sign (LLONG_MIN included).
  const auto magnitude = delta < 0 ? 0ULL - static_cast<unsigned long long>(delta) : static_cast<unsigned long long>(delta);
  const std::string step = std::to_string(magnitude);
  if (delta >= 0) return sum(count, step);
  // A step larger than the count stops at "0" rather than going negative.
  return lessThan(count, step) ? "0" : difference(count, step);
}

}  // namespace CountText
