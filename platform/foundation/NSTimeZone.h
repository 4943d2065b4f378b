#pragma once
// The device's time zone, as date formatters take it. It follows the system's
// unless set (tests set "UTC" or "Asia/Shanghai" to get fixed texts).

#include <string>

class NSTimeZone {
 public:
  // The zone new formatters use: the one set, else the system's.
  static std::string defaultTimeZoneName();
  // False, leaving the default as it was, for an unknown zone name.
  static bool setDefaultTimeZone(const std::string& name);
  // Back to the system's zone.
  static void resetDefaultTimeZone();
  static bool isKnownTimeZone(const std::string& name);
};
