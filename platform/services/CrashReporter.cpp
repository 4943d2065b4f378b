/*
 * One lazily created shared reporter that records each call through ServiceCalls; installing also
 * keeps the app id and marks it installed.
 */
#include "platform/services/CrashReporter.h"

#include "platform/services/ServiceCalls.h"

namespace {
std::shared_ptr<CrashReporter>& slot() {
  static std::shared_ptr<CrashReporter> reporter;
  return reporter;
}
}  // namespace

// Created on first call; after resetForTesting the next call builds a fresh, uninstalled reporter.
std::shared_ptr<CrashReporter> CrashReporter::sharedReporter() {
  if (!slot()) slot() = std::make_shared<CrashReporter>();
  return slot();
}

void CrashReporter::installWithAppId(const std::string& appId) {
  ServiceCalls::record(kService, "installWithAppId", Value{{"appId", appId}});
  installed_ = true;
  appId_ = appId;
}

void CrashReporter::enableLog(bool on) { ServiceCalls::record(kService, "enableLog", Value{{"on", on}}); }

void CrashReporter::resetForTesting() { slot().reset(); }
