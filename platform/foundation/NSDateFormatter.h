#pragma once
// Dates as text with a pattern ("yyyy/MM/dd", "hh:mm:ss", "yyyy/MM/dd
// hh:mm:ss"; "hh" is the 12-hour clock, shown without a day-half marker unless
// the pattern asks for "a"), in a time zone that defaults to
// NSTimeZone::defaultTimeZoneName() when the formatter is made. ICU pattern
// letters.

#include <memory>
#include <optional>
#include <string>

class NSDateFormatter {
 public:
  static std::shared_ptr<NSDateFormatter> init();

  void setDateFormat(const std::string& pattern);
  const std::string& dateFormat() const { return pattern_; }
  // False, keeping the zone, for an unknown zone name.
  bool setTimeZone(const std::string& name);
  const std::string& timeZone() const { return zone_; }
  // A locale name such as "zh_CN" (the default) or "en_US_POSIX".
  void setLocale(const std::string& name);
  const std::string& locale() const { return locale_; }

  // `date` in seconds since 1970.
  std::string stringFromDate(double date) const;
  // Seconds since 1970, or nothing when the text does not follow the pattern.
  std::optional<double> dateFromString(const std::string& text) const;

  NSDateFormatter();

 private:
  std::string pattern_;
  std::string zone_;
  std::string locale_ = "zh_CN";
};
