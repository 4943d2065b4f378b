#pragma once
// The crash-report client: installed once with the app's id on the shared
// reporter. Every call is recorded (ServiceCalls, service "CrashReporter").

#include <memory>
#include <string>

class CrashReporter {
 public:
  static inline const std::string kService = "CrashReporter";

  static std::shared_ptr<CrashReporter> sharedReporter();
  void installWithAppId(const std::string& appId);
  void enableLog(bool on);

  bool isInstalled() const { return installed_; }
  const std::string& appId() const { return appId_; }
  static void resetForTesting();

 private:
  bool installed_ = false;
  std::string appId_;
};
