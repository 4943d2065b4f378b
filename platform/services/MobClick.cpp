/*
 * Keeps the analytics client's state in one process-wide record guarded by a mutex. Every call is
 * first logged through ServiceCalls; page begins and ends are also appended to a list, and start
 * sets a flag. The query calls return copies taken under the lock. resetForTesting empties the
 * list and the flag but leaves the ServiceCalls log as it is.
 */
#include "platform/services/MobClick.h"

#include <mutex>

#include "platform/services/ServiceCalls.h"

namespace {

struct MobClickState {
  std::mutex mutex;
  std::vector<PageEvent> pages;
  bool started = false;
};

MobClickState& mobClickState() {
  static MobClickState s;
  return s;
}

// The call is logged to ServiceCalls before this record's own lock is taken, so each log keeps its
// own order, and two threads may land in the two lists in different orders.
void page(bool begin, const std::string& name) {
  ServiceCalls::record(MobClick::kService, begin ? "beginLogPageView" : "endLogPageView", Value{{"page", name}});
  auto& s = mobClickState();
  std::lock_guard lock(s.mutex);
  s.pages.push_back({begin, name});
}

}  // namespace

void MobClick::setCrashReportEnabled(bool on) {
  ServiceCalls::record(kService, "setCrashReportEnabled", Value{{"on", on}});
}

void MobClick::setLogEnabled(bool on) { ServiceCalls::record(kService, "setLogEnabled", Value{{"on", on}}); }

void MobClick::setAppVersion(const std::string& version) {
  ServiceCalls::record(kService, "setAppVersion", Value{{"version", version}});
}

void MobClick::startWithAppkey_reportPolicy_channelId(const std::string& appKey, ReportPolicy policy,
                                                      const std::optional<std::string>& channelId) {
  // An absent channel is written as a null argument rather than left out, so the entry always has
  // all three keys.
  ServiceCalls::record(kService, "startWithAppkey",
                       Value{{"appKey", appKey},
                             {"reportPolicy", static_cast<int>(policy)},
                             {"channelId", channelId ? Value(*channelId) : Value(nullptr)}});
  auto& s = mobClickState();
  std::lock_guard lock(s.mutex);
  s.started = true;
}

void MobClick::beginLogPageView(const std::string& name) { page(true, name); }
void MobClick::endLogPageView(const std::string& name) { page(false, name); }

std::vector<PageEvent> MobClick::pageEvents() {
  auto& s = mobClickState();
  std::lock_guard lock(s.mutex);
  return s.pages;
}

bool MobClick::isStarted() {
  auto& s = mobClickState();
  std::lock_guard lock(s.mutex);
  return s.started;
}

void MobClick::resetForTesting() {
  auto& s = mobClickState();
  std::lock_guard lock(s.mutex);
  s.pages.clear();
  s.started = false;
}
