/*
 * Formats and parses dates by building a fresh ICU SimpleDateFormat from the current pattern, zone
 * and locale on every call. Setters therefore take effect at once, and no ICU object is kept
 * between calls. Callers use seconds since 1970, while ICU works in milliseconds.
 */
#include "platform/foundation/NSDateFormatter.h"

#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "platform/foundation/NSTimeZone.h"

namespace {

std::unique_ptr<icu::SimpleDateFormat> makeFormat(const std::string& pattern, const std::string& zone,
                                                  const std::string& locale) {
  UErrorCode status = U_ZERO_ERROR;
  auto format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern),
                                                        icu::Locale::createFromName(locale.c_str()), status);
  if (U_FAILURE(status)) return nullptr;
  // adoptTimeZone takes ownership of the zone created here.
  format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)));
  // Parsing is strict, so text such as month 13 fails instead of rolling into the next year.
  format->setLenient(false);
  return format;
}

}  // namespace

// The default zone is read once, here; later changes to the default do not reach an existing
// formatter.
NSDateFormatter::NSDateFormatter() : zone_(NSTimeZone::defaultTimeZoneName()) {}

std::shared_ptr<NSDateFormatter> NSDateFormatter::init() { return std::make_shared<NSDateFormatter>(); }

void NSDateFormatter::setDateFormat(const std::string& pattern) { pattern_ = pattern; }

bool NSDateFormatter::setTimeZone(const std::string& name) {
  // Unknown names are rejected here, so makeFormat is only given zones that setTimeZone checked or
  // the default zone.
  if (!NSTimeZone::isKnownTimeZone(name)) return false;
  zone_ = name;
  return true;
}

void NSDateFormatter::setLocale(const std::string& name) { locale_ = name; }

std::string NSDateFormatter::stringFromDate(double date) const {
  const auto format = makeFormat(pattern_, zone_, locale_);
  // A pattern ICU rejects gives empty text.
  if (!format) return {};
  icu::UnicodeString text;
  // Seconds become ICU milliseconds: 1.5 gives 1500.
  format->format(static_cast<UDate>(date * 1000.0), text);
  std::string out;
  text.toUTF8String(out);
  return out;
}

std::optional<double> NSDateFormatter::dateFromString(const std::string& text) const {
  const auto format = makeFormat(pattern_, zone_, locale_);
  if (!format) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  const UDate date = format->parse(icu::UnicodeString::fromUTF8(text), status);
  if (U_FAILURE(status)) return std::nullopt;
  return date / 1000.0;
}
