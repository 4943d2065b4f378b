#pragma once
// How every time a screen shows is read: a work's, a comment's, a notice's
// and a conversation's time as the server formats it for reading
// ("刚刚", "5分钟前", "04-28", "2025-12-30", "昨天 12:30"), a chat message's
// moment in seconds since 1970, an activity's days.
//
// A formatted time is a text with a figure in it that is not a bare number,
// or one of the words a server writes for a recent time ("刚刚", "刚才",
// "今天", "昨天", "前天"). Anything else is no time and shows as no time
// (the empty text): absent, null, "(null)", "<null>", the empty text,
// blanks, a bare number ("0", "-1", "1718000000"), figures that are all
// zero ("0000-00-00 00:00:00") or the first day of 1970 (a zero moment
// formatted), and other words ("abc"). A moment is a whole text of a decimal
// number of seconds above zero, up to the last second of the year 9999;
// anything else ("", "(null)", "abc", "0", "12abc") is none.
//
//   cell->timeLabel()->setText(TimeText::shown(work.publish_time));   // "" for "(null)"
//   const auto when = TimeText::moment(detail.send_time);              // nullopt: no time line

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/RunLoop.h"

namespace TimeText {

// The formatted time as a screen shows it (without blanks around it); ""
// for no time.
std::string shown(const std::optional<std::string>& formatted);

// The moment of a text of seconds since 1970; nullopt for none.
std::optional<NSTimeInterval> moment(const std::optional<std::string>& seconds);

// Two formatted times as one span ("2025-06-01--2025-06-08" with "--"):
// an end that is no time shows as nothing beside the separator, and with
// neither the span is "".
std::string span(const std::optional<std::string>& start, const std::optional<std::string>& end,
                 std::string_view separator);

}  // namespace TimeText
