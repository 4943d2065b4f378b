/*
 * Brings a phone number to one form so that different spellings of it compare equal: blanks,
 * dashes, line breaks and ideographic spaces go first, then one country prefix, then the leading
 * zeros of an all-digit text.
 */
#include "tools/sample-server/SamplePhone.h"

#include <algorithm>
#include <string_view>

namespace SamplePhone {

namespace {

bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string normalised(const std::string& number) {
  std::string out;
  out.reserve(number.size());
  for (std::size_t i = 0; i < number.size(); ++i) {
    const char c = number[i];
    if (c == ' ' || c == '\t' || c == '-' || c == '\r' || c == '\n') continue;
    // The ideographic space U+3000 that Chinese input methods type.
    if (number.compare(i, 3, "\xE3\x80\x80") == 0) {
      // Skips the other two bytes of the three-byte space.
      i += 2;
      continue;
    }
    out.push_back(c);
  }
  for (const std::string_view prefix : {"+86", "0086", "86"}) {
    const std::string_view rest = std::string_view(out).substr(std::min(out.size(), prefix.size()));
    // A bare "86" goes only before eleven digits starting with 1: "8613800000001" loses it, but
    // "86123" keeps it.
    if (out.starts_with(prefix) && (prefix != "86" || (rest.size() == 11 && rest.front() == '1'))) {
      out.erase(0, prefix.size());
      break;
    }
  }
  // Zeros are dropped only from all-digit text, so "013800000001" becomes "13800000001".
  if (allDigits(out)) {
    const auto first = out.find_first_not_of('0');
    out.erase(0, first == std::string::npos ? out.size() : first);
  }
  return out;
}

bool isMobile(const std::string& normalisedNumber) {
  return normalisedNumber.size() == 11 && normalisedNumber.front() == '1' && allDigits(normalisedNumber);
}

}  // namespace SamplePhone
