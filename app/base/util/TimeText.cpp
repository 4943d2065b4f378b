#include "app/base/util/TimeText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iterator>

#include "app/base/server/ReplyEnvelope.h"
#include "platform/foundation/Text.h"

namespace {

// Words a server writes for a recent time, without a figure.
constexpr std::array<std::string_view, 5> kTimeWords = {"刚刚", "刚才", "今天", "昨天", "前天"};

// 9999-12-31 23:59:59 UTC: later "moments" are no time a person sent.
constexpr NSTimeInterval kLastMoment = 253402300799;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

namespace TimeText {

std::string shown(const std::optional<std::string>& formatted) {
  if (!formatted) return {};
  std::string text = Text::stringByTrimmingWhitespaceAndNewlines(*formatted);
  if (std::find(kTimeWords.begin(), kTimeWords.end(), text) != kTimeWords.end()) return text;
  std::string figures;
  std::copy_if(text.begin(), text.end(), std::back_inserter(figures), isDigit);
  // "0", "-12", "+3.5": a count or a moment, not a time formatted for reading.
  if (figures.empty() || ReplyEnvelope::isBareNumber(text)) return {};
  // A zero moment, as a server formats it.
  if (figures.find_first_not_of('0') == std::string::npos) return {};
  if (text.starts_with("1970") && figures.starts_with("19700101")) return {};
  return text;
}

std::optional<NSTimeInterval> moment(const std::optional<std::string>& seconds) {
  if (!seconds) return std::nullopt;
  const std::string text = Text::stringByTrimmingWhitespaceAndNewlines(*seconds);
  double value = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  if (!std::isfinite(value) || value <= 0 || value > kLastMoment) return std::nullopt;
  return value;
}

std::string span(const std::optional<std::string>& start, const std::optional<std::string>& end,
                 std::string_view separator) {
  const std::string first = shown(start);
  const std::string last = shown(end);
  if (first.empty() && last.empty()) return {};
  return first + std::string(separator) + last;
}

}  // namespace TimeText
