#pragma once
// How every count a screen shows is read and written: follows, fans, works,
// likes, comments, participants, badges, totals.
//
// A count is a whole number from 0 up written in decimal digits alone: a
// text of digits or a JSON integer ("007" reads 7). Anything else is no
// count and shows as that screen shows an absent count: nothing, null,
// "(null)", the empty text, a sign ("-7"), a fraction or an exponent
// ("2.5", "1e+30"), letters, blanks, a list. A count has no upper limit: one
// too large for 64 bits (9223372036854775808, 99999999999999999999) is
// shortened from its digits with 万 and 亿, never clamped.
//
//   label->setText(CountText::full(user.following_count, ""));      // "12", or "" for "-7" or "abc"
//   title = " " + CountText::brief(work.likeCount, "0");             // "1.2万"
//   counts["digg_count"] = CountText::adding(counts["digg_count"], 1);

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace CountText {

// The count's digits, leading zeros dropped; nullopt for no count.
std::optional<std::string> digits(std::string_view text);
std::optional<std::string> digits(const std::optional<std::string>& text);
// Integers and texts of digits; null, booleans, reals, lists and
// dictionaries are no count.
std::optional<std::string> digits(const Value& value);

// The count's value when it is one and fits in 64 bits.
std::optional<long long> value(const std::optional<std::string>& text);

// The digits as they stand while they fit in 64 bits (a count a screen
// shows in full, as "累计作品: 12张"); past that, the short form.
std::string full(const std::optional<std::string>& text, std::string_view absent);
// The short form of the digits (up to four as they stand, then 万 and 亿,
// cut, never rounded).
std::string brief(const std::optional<std::string>& text, std::string_view absent);

// Whether a count shows as empty: no count, or 0.
bool isEmpty(const std::optional<std::string>& text);
// A red badge's text: "0" for an empty count (the badge hides), the digits
// up to `most`, past it `most` and "+" ("9+").
std::string badge(const std::optional<std::string>& text, long long most);

// The count moved by `delta` (a like taken back, a comment added), worked
// out on its digits: no count reads as 0, and the result is never below 0.
std::string adding(const std::optional<std::string>& text, long long delta);

}  // namespace CountText
