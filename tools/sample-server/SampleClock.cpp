/*
 * Keeps one process-wide state under a mutex: whether the clock is manual, and the time it stands
 * at. now() reads either that standing time or the system clock. advance() moves the standing time
 * and notifies the condition variable, and waitUntil sleeps on that variable, re-checking both the
 * moment and its cancel test on each wake.
 */
#include "tools/sample-server/SampleClock.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace SampleClock {

namespace {

struct State {
  std::mutex mutex;
  // Told when the manual clock moves and when waiters are to look again.
  std::condition_variable moved;
  bool manual = false;
  // Only meaningful while manual is true.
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

// Truncates toward zero.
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
  // A second call keeps the time already standing instead of jumping to the system time.
  if (!s.manual) s.standing = systemNow();
  s.manual = true;
}

void advance(double seconds) {
  State& s = state();
  {
    const std::lock_guard lock(s.mutex);
    // The negated test also rejects NaN along with zero and negative steps.
    if (!s.manual || !(seconds > 0)) return;
    s.standing += seconds;
  }
  s.moved.notify_all();
}

bool waitUntil(double moment, const std::function<bool()>& cancelled) {
  State& s = state();
  std::unique_lock lock(s.mutex);
  const auto reached = [&] { return (s.manual ? s.standing : systemNow()) >= moment; };
  // Re-checks after every wake, whether spurious, from advance() or from wakeAll().
  while (!reached()) {
    if (cancelled && cancelled()) return false;
    if (s.manual) {
      // Under the manual clock there is no deadline, so only a notify wakes the waiter.
      s.moved.wait(lock);
    } else {
      const auto at = std::chrono::system_clock::time_point(
          std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(moment)));
      // Under the system clock, the wait times out at the moment itself, expressed as a
      // system_clock time point.
      s.moved.wait_until(lock, at);
    }
  }
  return true;
}

void wakeAll() {
  State& s = state();
  {
    // A waiter between asking `cancelled` and waiting holds the lock: taking
    // it here makes sure the notice reaches it.
    const std::lock_guard lock(s.mutex);
  }
  s.moved.notify_all();
}

}  // namespace SampleClock
