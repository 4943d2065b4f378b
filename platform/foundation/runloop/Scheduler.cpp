/*
 * Process-wide coordination of run loops and queues. It owns the main loop, keeps weak lists of
 * background loops and queues, holds dispatch-after blocks bound for queues, and provides a clock
 * that is either the system clock or a manual one. A generation counter bumped on every state
 * change lets waiters detect progress without holding other components' locks. Under the system
 * clock a detached thread moves due dispatch-after blocks onto their queues; under the manual
 * clock runMainStep does it. settle runs the main loop until all background work is idle, and
 * advance, runMainUntil and runMain step the manual clock from one due time to the next, settling
 * after each step.
 */
#include "platform/foundation/runloop/Scheduler.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/foundation/NoDestructor.h"
#include "platform/foundation/runloop/LoopCore.h"
#include "platform/foundation/runloop/QueueState.h"

namespace {

// A barrier that has not settled after this long is reported and given up,
// so a stuck background block fails a test instead of hanging it.
constexpr auto kBarrierGuard = std::chrono::seconds(60);
// Upper bound of one wait for a state change; every change also wakes it.
constexpr double kPollSeconds = 0.05;

}  // namespace

Scheduler& Scheduler::instance() {
  static NoDestructor<Scheduler> scheduler;
  return *scheduler;
}

// The main thread is whichever thread first calls instance(). make(true) skips registration, which
// would otherwise call instance() again while this object is still being built.
Scheduler::Scheduler() : mainThread_(std::this_thread::get_id()), mainLoop_(LoopCore::make(true)) {}

NSTimeInterval Scheduler::now() const {
  // Manual mode returns the stored time; otherwise the result is seconds since the Unix epoch as a
  // double.
  if (manual_.load()) return manualNow_.load();
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration<double>(since).count();
}

void Scheduler::useManualClock(NSTimeInterval start) {
  manualNow_.store(start);
  // The time is stored before the flag, so a reader that sees manual mode also sees the start
  // time.
  manual_.store(true);
  bump();
  // Parked loops and the timer thread wake to recompute their waits under the new clock.
  wakeAll();
}

void Scheduler::useSystemClock() {
  manual_.store(false);
  bump();
  wakeAll();
}

void Scheduler::registerLoop(const std::shared_ptr<LoopCore>& loop) {
  std::lock_guard lock(registryMutex_);
  // Expired entries are pruned on each registration, so the list does not grow with dead loops.
  std::erase_if(loops_, [](const auto& w) { return w.expired(); });
  loops_.push_back(loop);
}

void Scheduler::registerQueue(const std::shared_ptr<QueueState>& queue) {
  std::lock_guard lock(registryMutex_);
  std::erase_if(queues_, [](const auto& w) { return w.expired(); });
  queues_.push_back(queue);
}

std::vector<std::shared_ptr<LoopCore>> Scheduler::liveLoops() {
  std::lock_guard lock(registryMutex_);
  // Locked copies let callers iterate without holding registryMutex_.
  std::vector<std::shared_ptr<LoopCore>> out;
  for (const auto& w : loops_) {
    if (auto l = w.lock()) out.push_back(std::move(l));
  }
  return out;
}

std::vector<std::shared_ptr<QueueState>> Scheduler::liveQueues() {
  std::lock_guard lock(registryMutex_);
  std::vector<std::shared_ptr<QueueState>> out;
  for (const auto& w : queues_) {
    if (auto q = w.lock()) out.push_back(std::move(q));
  }
  return out;
}

void Scheduler::dispatchAfter(NSTimeInterval due, std::shared_ptr<QueueState> queue, std::function<void()> block) {
  std::lock_guard lock(delayedMutex_);
  delayed_.push_back({due, nextSequence(), std::move(queue), std::move(block)});
  if (!timerThreadStarted_) {
    timerThreadStarted_ = true;
    // Started on the first dispatchAfter and never stopped.
    std::thread([this] { timerThreadMain(); }).detach();
  }
  bump();
  delayedCv_.notify_all();
}

// Moves every delayed block due by `now` onto its queue, in time order.
bool Scheduler::dispatchDueDelayed(NSTimeInterval now) {
  std::vector<Delayed> due;
  {
    std::lock_guard lock(delayedMutex_);
    auto split = std::partition(delayed_.begin(), delayed_.end(),
                                [&](const Delayed& d) { return d.due > now + kEpsilon; });
    std::move(split, delayed_.end(), std::back_inserter(due));
    delayed_.erase(split, delayed_.end());
  }
  if (due.empty()) return false;
  std::sort(due.begin(), due.end(), [](const Delayed& a, const Delayed& b) {
    return a.due < b.due || (a.due == b.due && a.sequence < b.sequence);
  });
  // enqueue runs after delayedMutex_ is released.
  for (auto& d : due) d.queue->enqueue(std::move(d.block));
  return true;
}

void Scheduler::timerThreadMain() {
  std::unique_lock lock(delayedMutex_);
  for (;;) {
    if (manual_.load()) {
      // Under the manual clock the main thread's pumping hands these out.
      delayedCv_.wait_for(lock, std::chrono::hours(1));
      continue;
    }
    const NSTimeInterval current = now();
    const bool anyDue = std::any_of(delayed_.begin(), delayed_.end(),
                                    [&](const Delayed& d) { return d.due <= current + kEpsilon; });
    if (anyDue) {
      lock.unlock();
      dispatchDueDelayed(current);
      lock.lock();
      continue;
    }
    NSTimeInterval earliest = kNever;
    for (const auto& d : delayed_) earliest = std::min(earliest, d.due);
    // Capped at one hour; a new, earlier entry is seen through the notify in dispatchAfter.
    const double wait = earliest == kNever ? 3600.0 : std::min(3600.0, earliest - current);
    delayedCv_.wait_for(lock, std::chrono::duration<double>(wait));
  }
}

void Scheduler::bump() {
  // Notifying under generationMutex_ means a waitForChange that has just tested its predicate
  // under that mutex cannot miss the change.
  generation_.fetch_add(1);
  std::lock_guard lock(generationMutex_);
  generationCv_.notify_all();
}

void Scheduler::waitForChange(std::uint64_t seen, double maxSeconds) {
  std::unique_lock lock(generationMutex_);
  // Returns at once if the generation already moved since `seen`.
  generationCv_.wait_for(lock, std::chrono::duration<double>(maxSeconds), [&] { return generation_.load() != seen; });
}

void Scheduler::wakeAll() {
  mainLoop_->wake();
  for (const auto& loop : liveLoops()) loop->wake();
  std::lock_guard lock(delayedMutex_);
  delayedCv_.notify_all();
}

bool Scheduler::runMainStep() {
  bool ran = mainLoop_->runDue();
  if (manual_.load()) ran = dispatchDueDelayed(now()) || ran;
  return ran;
}

bool Scheduler::mainHasDue(NSTimeInterval now) const {
  if (mainLoop_->hasDue(now)) return true;
  if (!manual_.load()) return false;
  std::lock_guard lock(delayedMutex_);
  // Under the system clock the timer thread owns these entries, so they are not main-thread work.
  return std::any_of(delayed_.begin(), delayed_.end(), [&](const Delayed& d) { return d.due <= now + kEpsilon; });
}

bool Scheduler::backgroundIdle(NSTimeInterval now) {
  for (const auto& queue : liveQueues()) {
    if (!queue->idle(now)) return false;
  }
  for (const auto& loop : liveLoops()) {
    if (!loop->idleOrInactive(now)) return false;
  }
  return true;
}

bool Scheduler::settle() {
  const auto giveUp = std::chrono::steady_clock::now() + kBarrierGuard;
  bool ranOnMain = false;
  for (;;) {
    // Main-loop work runs first, and the loop repeats until a step runs nothing.
    if (runMainStep()) {
      ranOnMain = true;
      continue;
    }
    const std::uint64_t seen = generation();
    const NSTimeInterval current = now();
    if (mainHasDue(current)) continue;
    if (backgroundIdle(current)) {
      // Nothing changed while we looked, so the picture was consistent.
      if (generation() == seen) return ranOnMain;
      continue;
    }
    // Keep serving the main loop while waiting: a background block may be
    // blocked in a sync onto the main queue.
    waitForChange(seen, kPollSeconds);
    // The check follows each wait, so a barrier gives up about kBarrierGuard after it began.
    if (std::chrono::steady_clock::now() > giveUp) {
      std::fprintf(stderr, "run loop barrier: background work still busy after %lld s, giving up\n",
                   static_cast<long long>(kBarrierGuard.count()));
      return ranOnMain;
    }
  }
}

NSTimeInterval Scheduler::nextDue() {
  NSTimeInterval due = mainLoop_->earliestDue();
  for (const auto& loop : liveLoops()) {
    // Inactive background loops are skipped, since nothing would run their timers.
    if (loop->isActive()) due = std::min(due, loop->earliestDue());
  }
  std::lock_guard lock(delayedMutex_);
  for (const auto& d : delayed_) due = std::min(due, d.due);
  return due;
}

void Scheduler::stepClockTo(NSTimeInterval t) {
  manualNow_.store(t);
  bump();
  wakeAll();
}

void Scheduler::advance(NSTimeInterval dt) {
  if (!manual_.load()) {
    std::fprintf(stderr, "RunLoopTesting::advance needs the manual clock; only settling\n");
    settle();
    return;
  }
  // With now 100, dt 5 and timers due at 102 and 104, the loop steps to 102 and settles, then
  // steps to 104 and settles. The next due time, 106, is past 105, so the loop stops, and the
  // clock then steps to 105 and settles once more.
  const NSTimeInterval target = now() + std::max(0.0, dt);
  settle();
  for (;;) {
    const NSTimeInterval due = nextDue();
    if (due > target + kEpsilon) break;
    if (due > now() + kEpsilon) {
      // Never steps past the target, even when the next due time lies beyond it.
      stepClockTo(std::min(due, target));
    } else if (nextDue() <= now() + kEpsilon) {
      // Something due that nobody runs (a barrier that gave up): stop
      // rather than spin.
      settle();
      if (nextDue() <= now() + kEpsilon) break;
      continue;
    }
    settle();
  }
  if (now() < target) {
    stepClockTo(target);
    settle();
  }
}

bool Scheduler::waitMain(const std::function<bool()>& done, double realSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
  for (;;) {
    while (runMainStep()) {
      if (done()) return true;
    }
    if (done()) return true;
    const std::uint64_t seen = generation();
    if (mainHasDue(now())) continue;
    double wait = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
    if (wait <= 0) return done();
    if (!manual_.load()) {
      const NSTimeInterval next = mainLoop_->earliestDue();
      if (next != kNever) wait = std::min(wait, std::max(0.0, next - now()));
    }
    waitForChange(seen, std::min(wait, kPollSeconds));
  }
}

bool Scheduler::runMainUntil(const std::function<bool()>& done, NSTimeInterval timeout) {
  // Under the system clock the main loop really waits.
  if (!manual_.load()) return mainLoop_->runUntil(done, timeout, 0);
  const NSTimeInterval deadline = now() + std::max(0.0, timeout);
  for (;;) {
    settle();
    if (done()) return true;
    const NSTimeInterval due = nextDue();
    // When nothing is due before the deadline, or something overdue was not run by settle, the
    // clock jumps straight to the deadline.
    if (due > deadline + kEpsilon || due <= now() + kEpsilon) {
      if (now() < deadline) {
        stepClockTo(deadline);
        settle();
      }
      return done();
    }
    stepClockTo(due);
  }
}

void Scheduler::runMain() {
  if (!manual_.load()) {
    mainLoop_->run();
    return;
  }
  for (;;) {
    settle();
    if (!mainLoop_->hasWork()) return;
    const NSTimeInterval due = nextDue();
    // Stops when nothing is scheduled, or when an overdue entry would step the clock nowhere.
    if (due == kNever || due <= now() + kEpsilon) return;
    stepClockTo(due);
  }
}

void Scheduler::reset() {
  mainLoop_->discardAll();
  // The dropped blocks are destroyed when the function returns, after delayedMutex_ is released.
  std::vector<Delayed> dropped;
  {
    std::lock_guard lock(delayedMutex_);
    dropped.swap(delayed_);
  }
}
