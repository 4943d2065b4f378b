/*
 * Formats a pair of second-count texts as one span of two dates, times or both, each end with the
 * same pattern.
 */
#include "app/base/util/TimeStamp.h"

#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/Value.h"

namespace {

// A fresh formatter is made for each call and set to the pattern, and both ends use it.
std::string span(const char* pattern, std::string_view start, std::string_view end) {
  const auto formatter = NSDateFormatter::init();
  formatter->setDateFormat(pattern);
  const auto seconds = [](std::string_view text) {
    // Each text is read as an integer through Value and turned into the seconds the formatter
    // takes.
    return static_cast<double>(integerValue(Value(std::string(text))));
  };
  // The two formatted ends are joined with " - ", so a date pattern gives the form "yyyy/MM/dd -
  // yyyy/MM/dd".
  return formatter->stringFromDate(seconds(start)) + " - " + formatter->stringFromDate(seconds(end));
}

}  // namespace

namespace TimeStamp {

std::string DateFromTimestamp_endTimestamp(std::string_view start, std::string_view end) {
  return span("yyyy/MM/dd", start, end);
}

std::string TimeFromTimestamp_endTimestamp(std::string_view start, std::string_view end) {
  return span("hh:mm:ss", start, end);
}

std::string DateAndTimeFromTimestamp_endTimestamp(std::string_view start, std::string_view end) {
  return span("yyyy/MM/dd hh:mm:ss", start, end);
}

}  // namespace TimeStamp
