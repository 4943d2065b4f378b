#include "tools/sample-server/SampleClock.h"

#include <chrono>
#include <mutex>

namespace SampleClock {

namespace {

struct State {
  std::mutex mutex;
  bool manual = false;
  double standing = 0;
};

State& state() {
  static State instance;
  return instance;
}

double systemNow() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

double now() {
  State& s = state();
  const std::lock_guard lock(s.mutex);
  return s.manual ? s.standing : systemNow();
}

std::int64_t seconds() { return static_cast<std::int64_t>(now()); }

void useManualAt(double seconds) {
  State& s = state();
  const std::lock_guard lock(s.mutex);
  s.standing = seconds;
  s.manual = true;
}

void useManual() {
  State& s = state();
  const std::lock_guard lock(s.mutex);
  if (!s.manual) s.standing = systemNow();
  s.manual = true;
}

void advance(double seconds) {
  State& s = state();
  const std::lock_guard lock(s.mutex);
  if (s.manual && seconds > 0) s.standing += seconds;
}

}  // namespace SampleClock
