#pragma once
// The usage-analytics client. Every call is recorded (ServiceCalls, service
// "MobClick"); page views are also kept as an ordered list of begin and end
// events. Balance is not checked: a page may begin and never end.

#include <optional>
#include <string>
#include <vector>

enum ReportPolicy { REALTIME = 0, BATCH = 1, SEND_INTERVAL = 6, SEND_ON_EXIT = 7 };

struct PageEvent {
  bool begin;
  std::string page;
  bool operator==(const PageEvent&) const = default;
};

class MobClick {
 public:
  static inline const std::string kService = "MobClick";

  static void setCrashReportEnabled(bool on);
  static void setLogEnabled(bool on);
  static void setAppVersion(const std::string& version);
  // No channel: the store build.
  static void startWithAppkey_reportPolicy_channelId(const std::string& appKey, ReportPolicy policy,
                                                     const std::optional<std::string>& channelId);
  static void beginLogPageView(const std::string& page);
  static void endLogPageView(const std::string& page);

  // ---- The stand-in's record
  static std::vector<PageEvent> pageEvents();
  static bool isStarted();
  static void resetForTesting();
};
