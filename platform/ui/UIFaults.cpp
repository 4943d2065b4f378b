/*
 * Logs every reported fault. While collecting is on, it also keeps a copy under one mutex. Turning
 * collecting off discards the kept faults, and take() hands them over and starts a fresh list.
 */
#include "platform/ui/UIFaults.h"

#include <mutex>

#include "platform/foundation/Log.h"

namespace {

struct State {
  std::mutex mutex;
  bool collecting = false;
  std::vector<UIFaults::Fault> kept;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

namespace UIFaults {

void report(const std::string& kind, const std::string& message) {
  LOG_ERROR("{}: {}", kind, message);
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (s.collecting) s.kept.push_back({kind, message});
}

void setCollecting(bool on) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.collecting = on;
  if (!on) s.kept.clear();
}

bool isCollecting() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.collecting;
}

std::vector<Fault> take() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  auto out = std::move(s.kept);
  // A moved-from vector has no guaranteed contents, so it is cleared explicitly.
  s.kept.clear();
  return out;
}

}  // namespace UIFaults
