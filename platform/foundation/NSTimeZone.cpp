/*
 * Keeps an optional process-wide zone name that overrides the host's zone, guarded by one mutex.
 * Reads return the chosen name when one is set, else the detected host zone, or "UTC" when that
 * cannot be recognised. Names are checked with ICU before they are stored, so an unknown name
 * never becomes the default.
 */
#include "platform/foundation/NSTimeZone.h"

#include <memory>
#include <mutex>
#include <optional>

#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace {

std::mutex& zoneMutex() {
  static std::mutex m;
  return m;
}

std::optional<std::string>& chosenZone() {
  static std::optional<std::string> zone;
  return zone;
}

std::string systemZone() {
  const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
  icu::UnicodeString id;
  if (zone) zone->getID(id);
  std::string out;
  id.toUTF8String(out);
  // A failed detection leaves the ID empty, which isKnownTimeZone rejects, so both that and an
  // unrecognised host ID read as "UTC".
  return NSTimeZone::isKnownTimeZone(out) ? out : "UTC";
}

}  // namespace

std::string NSTimeZone::defaultTimeZoneName() {
  {
    const std::lock_guard lock(zoneMutex());
    if (chosenZone()) return *chosenZone();
  }
  // Detection runs outside the lock and anew on every call while no zone is chosen.
  return systemZone();
}

bool NSTimeZone::setDefaultTimeZone(const std::string& name) {
  if (!isKnownTimeZone(name)) return false;
  const std::lock_guard lock(zoneMutex());
  chosenZone() = name;
  return true;
}

void NSTimeZone::resetDefaultTimeZone() {
  const std::lock_guard lock(zoneMutex());
  chosenZone().reset();
}

bool NSTimeZone::isKnownTimeZone(const std::string& name) {
  // An empty name is rejected before ICU is asked.
  if (name.empty()) return false;
  const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(name)));
  // ICU answers an unrecognised ID with a copy of its unknown zone rather than null, so comparing
  // against getUnknown() is what rejects bad names.
  return zone && *zone != icu::TimeZone::getUnknown();
}
