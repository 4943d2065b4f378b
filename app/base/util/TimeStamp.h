#pragma once
// The span between two server timestamps (texts of seconds since 1970 UTC)
// as "<start> - <end>", in the device's time zone. "hh" is the 12-hour
// clock without a day-half marker, as the activity pages show it.
// Timestamps are read as 64-bit numbers, so dates after 2038 come out right.

#include <string>
#include <string_view>

namespace TimeStamp {
// "yyyy/MM/dd - yyyy/MM/dd"
std::string DateFromTimestamp_endTimestamp(std::string_view start, std::string_view end);
// "hh:mm:ss - hh:mm:ss"
std::string TimeFromTimestamp_endTimestamp(std::string_view start, std::string_view end);
// "yyyy/MM/dd hh:mm:ss - yyyy/MM/dd hh:mm:ss"
std::string DateAndTimeFromTimestamp_endTimestamp(std::string_view start, std::string_view end);
}  // namespace TimeStamp
