/*
 * Implements the per-loop state that NSRunLoop and the Scheduler drive. Any thread may add blocks,
 * delayed blocks or timers under mutex_, and each change bumps the Scheduler's generation and
 * wakes the parked thread through notifyLocked. The owning thread calls run() or runUntil(), which
 * repeat runDue until a pass runs nothing and then park in waitLocked, on the condition variable
 * or in poll() once read sources exist. runDue always runs callbacks outside mutex_, so they may
 * post, schedule or remove entries on this same loop. The const queries let the Scheduler's
 * barriers tell whether this thread is parked with nothing due.
 */
#include "platform/foundation/runloop/LoopCore.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "platform/foundation/RunLoopDiagnostics.h"
#include "platform/foundation/runloop/Scheduler.h"
#include "platform/foundation/runloop/TimerImpl.h"

namespace {

// Longest single wait; loops look again after it even if nobody woke them.
constexpr double kMaxWaitSeconds = 3600;

// Set and called on the main thread only.
RunLoopDiagnostics::TaskObserver& mainTaskObserver() {
  // A function-local static, built on first use and reassigned by setMainTaskObserver.
  static RunLoopDiagnostics::TaskObserver observer;
  return observer;
}

}  // namespace

// An empty function turns timing off, because runTask tests the observer before it reads any
// clock.
void RunLoopDiagnostics::setMainTaskObserver(TaskObserver observer) { mainTaskObserver() = std::move(observer); }

double RunLoopDiagnostics::threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

template <typename Task>
void LoopCore::runTask(Task&& task) {
  // Only main-loop tasks with an observer set are timed; every other task costs a single call.
  if (!isMain_ || !mainTaskObserver()) {
    task();
    return;
  }
  // Wall time comes from steady_clock, so clock adjustments do not distort it, while thread CPU
  // time leaves out time spent blocked or preempted. The observer receives wall seconds first,
  // then CPU seconds.
  const auto start = std::chrono::steady_clock::now();
  const double startThread = RunLoopDiagnostics::threadSeconds();
  task();
  const double thread = RunLoopDiagnostics::threadSeconds() - startThread;
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  // The task may have removed the observer.
  if (const auto& observer = mainTaskObserver()) observer(took.count(), thread);
}

LoopCore::~LoopCore() {
  // wakeFd_ stays -1 until addReadSource creates the eventfd.
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

std::shared_ptr<LoopCore> LoopCore::make(bool isMain) {
  auto core = std::make_shared<LoopCore>(isMain);
  // The main loop is held by the Scheduler itself. Other loops are registered weakly, so their
  // lifetime stays with their NSRunLoop handle.
  if (!isMain) Scheduler::instance().registerLoop(core);
  return core;
}

void LoopCore::post(Block block) {
  std::lock_guard lock(mutex_);
  blocks_.push_back(std::move(block));
  // The bump comes before the wake-up, so a barrier watching the generation notices the new block.
  Scheduler::instance().bump();
  notifyLocked();
}

void LoopCore::addDelayed(NSTimeInterval due, Block block) {
  std::lock_guard lock(mutex_);
  delayed_.push_back(
      {due, Scheduler::instance().nextSequence(), std::move(block), std::max(0.0, due - Scheduler::instance().now())});
  Scheduler::instance().bump();
  notifyLocked();
}

void LoopCore::addTimer(const std::shared_ptr<NSTimer>& timer) {
  auto& t = timer->impl();
  {
    std::lock_guard timerLock(t.mutex);
    // The check and the flag share the timer's own mutex, so when two loops race to add one timer,
    // only one schedules it; invalidated timers are ignored.
    if (t.scheduled || !t.valid.load()) return;
    t.scheduled = true;
    // Held weakly, so a timer does not keep its loop alive.
    t.loop = weak_from_this();
  }
  std::lock_guard lock(mutex_);
  // Repeating fire dates are computed as anchor + firings * interval, so the count restarts at
  // zero from the current fire date.
  t.anchor = t.fireDate.load();
  t.firings = 0;
  t.sequence = Scheduler::instance().nextSequence();
  timers_.push_back(timer);
  Scheduler::instance().bump();
  notifyLocked();
}

std::shared_ptr<NSTimer> LoopCore::removeTimer(const NSTimer* timer) {
  std::lock_guard lock(mutex_);
  const auto it = std::find_if(timers_.begin(), timers_.end(), [&](const auto& t) { return t.get() == timer; });
  if (it == timers_.end()) return nullptr;
  // Moved out and returned, so the last reference, and whatever the timer's block holds, is
  // dropped by the caller after the lock is released.
  auto removed = std::move(*it);
  timers_.erase(it);
  Scheduler::instance().bump();
  notifyLocked();
  return removed;
}

void LoopCore::wake() {
  std::lock_guard lock(mutex_);
  notifyLocked();
}

void LoopCore::discardAll() {
  // The lists are swapped into locals under the lock and destroyed when the function returns,
  // outside it, so destructors of captured objects never run with mutex_ held.
  std::vector<std::shared_ptr<NSTimer>> timers;
  std::deque<Block> blocks;
  std::vector<Delayed> delayed;
  std::vector<ReadSource> sources;
  {
    std::lock_guard lock(mutex_);
    timers.swap(timers_);
    blocks.swap(blocks_);
    delayed.swap(delayed_);
    sources.swap(readSources_);
    Scheduler::instance().bump();
    notifyLocked();
  }
  // invalidate runs after mutex_ is released, so whatever it reaches may lock this loop again.
  for (const auto& t : timers) t->invalidate();
}

void LoopCore::notifyLocked() {
  // Covers both ways of parking: the condition variable for a loop without read sources, and the
  // eventfd for one blocked in poll(). The eventfd is written only while the thread is parked, and
  // waitLocked drains it after each poll.
  cv_.notify_all();
  if (wakeFd_ >= 0 && waiting_) {
    const std::uint64_t one = 1;
    // A full counter is already a wake-up.
    [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
  }
}

void LoopCore::addReadSource(int fd, Block onReadable) {
  std::lock_guard lock(mutex_);
  // Created with the first source and nonblocking, so the drain in waitLocked returns at once when
  // nothing was written.
  if (wakeFd_ < 0) wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  // Adding a second source for the same descriptor replaces its callback.
  std::erase_if(readSources_, [fd](const ReadSource& s) { return s.fd == fd; });
  readSources_.push_back({fd, std::make_shared<Block>(std::move(onReadable))});
  Scheduler::instance().bump();
}

void LoopCore::removeReadSource(int fd) {
  // Declared before the lock_guard, so it is destroyed after the lock is released; the callback's
  // captures die outside mutex_.
  std::shared_ptr<Block> released;
  std::lock_guard lock(mutex_);
  const auto it = std::find_if(readSources_.begin(), readSources_.end(), [fd](const ReadSource& s) { return s.fd == fd; });
  if (it == readSources_.end()) return;
  released = std::move(it->onReadable);
  readSources_.erase(it);
  Scheduler::instance().bump();
}

bool LoopCore::runReadableSources() {
  std::vector<ReadSource> sources;
  {
    std::lock_guard lock(mutex_);
    // A snapshot, so the callbacks run unlocked and may add or remove sources.
    sources = readSources_;
  }
  if (sources.empty()) return false;
  std::vector<pollfd> fds;
  for (const auto& source : sources) fds.push_back({source.fd, POLLIN, 0});
  // A zero timeout only checks readiness and never waits; an error or nothing ready gives false.
  if (::poll(fds.data(), fds.size(), 0) <= 0) return false;
  bool ran = false;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const short events = fds[i].revents;
    if (events == 0) continue;
    {
      std::lock_guard lock(mutex_);
      // Matched by callback pointer rather than descriptor, so a source removed and re-added for
      // the same fd by an earlier callback is not run with the old callback.
      const auto it = std::find_if(readSources_.begin(), readSources_.end(),
                                   [&](const ReadSource& s) { return s.onReadable == sources[i].onReadable; });
      // Removed by an earlier callback.
      if (it == readSources_.end()) continue;
      // A descriptor closed under its source can never be read: drop it
      // rather than call it on every turn.
      if (events & POLLNVAL) {
        readSources_.erase(it);
        continue;
      }
    }
    // Any other readiness bit (POLLIN, POLLHUP, POLLERR) runs the callback. The snapshot's shared
    // pointer keeps it alive even if it removes its own source.
    runTask([&] { (*sources[i].onReadable)(); });
    ran = true;
  }
  return ran;
}

bool LoopCore::runDue() {
  bool ran = false;
  // Only blocks queued before this swap run in this call. Blocks that they post wait for the next
  // runDue, which run() and runUntil call again while runDue returns true.
  std::deque<Block> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(blocks_);
  }
  for (auto& block : batch) {
    runTask([&] {
      block();
      // Clearing the block inside runTask destroys its captures within the timed task and before
      // the next block starts.
      block = nullptr;
    });
    ran = true;
  }
  if (runReadableSources()) ran = true;

  // Each turn reads the clock again and takes a single entry under the lock. A timer or block that
  // schedules something already due therefore has it run in this same pass.
  for (;;) {
    const NSTimeInterval now = Scheduler::instance().now();
    std::shared_ptr<NSTimer> timer;
    Block block;
    {
      std::lock_guard lock(mutex_);
      auto bestTimer = timers_.end();
      auto bestDelayed = delayed_.end();
      NSTimeInterval bestDue = Scheduler::kNever;
      std::uint64_t bestSeq = 0;
      // Orders candidates by due time, then sequence. For example, a delayed block due at 10.0
      // with sequence 5 runs before a timer due at 10.0 with sequence 7.
      const auto better = [&](NSTimeInterval due, std::uint64_t seq) {
        return due < bestDue || (due == bestDue && seq < bestSeq);
      };
      for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        auto& t = (*it)->impl();
        if (!t.valid.load()) continue;
        const NSTimeInterval due = t.fireDate.load();
        // kEpsilon lets an entry due a hair after now count as due.
        if (due <= now + Scheduler::kEpsilon && better(due, t.sequence)) {
          bestTimer = it;
          // Clearing the other list's candidate keeps exactly one winner across both lists.
          bestDelayed = delayed_.end();
          bestDue = due;
          bestSeq = t.sequence;
        }
      }
      for (auto it = delayed_.begin(); it != delayed_.end(); ++it) {
        if (it->due <= now + Scheduler::kEpsilon && better(it->due, it->sequence)) {
          bestDelayed = it;
          bestTimer = timers_.end();
          bestDue = it->due;
          bestSeq = it->sequence;
        }
      }
      if (bestTimer != timers_.end()) {
        timer = *bestTimer;
        auto& t = timer->impl();
        // A repeating timer stays in timers_ with its fire date moved forward. With anchor 100,
        // interval 2 and firings 0, next is 102. If the clock reads 107.5 after a stall, firings
        // becomes floor(7.5 / 2) + 1 = 4 and next is 108, so the ticks at 102, 104 and 106
        // collapse into this one firing.
        if (t.repeats) {
          // Keep the original schedule; after a stall skip the missed ticks.
          ++t.firings;
          NSTimeInterval next = t.anchor + static_cast<double>(t.firings) * t.interval;
          if (next <= now + Scheduler::kEpsilon) {
            t.firings = static_cast<long long>(std::floor((now - t.anchor) / t.interval)) + 1;
            next = t.anchor + static_cast<double>(t.firings) * t.interval;
          }
          t.fireDate.store(next);
        } else {
          // A one-shot timer leaves the list before it runs; it is invalidated after its block
          // returns.
          timers_.erase(bestTimer);
        }
        Scheduler::instance().bump();
      } else if (bestDelayed != delayed_.end()) {
        block = std::move(bestDelayed->block);
        delayed_.erase(bestDelayed);
        Scheduler::instance().bump();
      } else {
        break;
      }
    }
    ran = true;
    runTask([&] {
      if (timer) {
        // The shared_ptr copy keeps the timer alive while its block runs, even if the block
        // removes it from this loop.
        timer->impl().runBlock(*timer);
        if (!timer->repeats()) timer->invalidate();
      } else {
        block();
      }
    });
  }
  return ran;
}

void LoopCore::run() {
  std::unique_lock lock(mutex_);
  // depth_ counts nested runs. endsWhenEmpty_ is saved and restored, so a run() nested inside
  // runUntil does not change how the outer call ends.
  ++depth_;
  const bool savedEnds = endsWhenEmpty_;
  endsWhenEmpty_ = true;
  for (;;) {
    lock.unlock();
    while (runDue()) {
    }
    lock.lock();
    // Leaves once no blocks, no delayed blocks and no valid timers remain; read sources alone do
    // not keep run() going.
    if (!hasWorkLocked()) break;
    // Work that was posted or became due between the last pass and relocking is run at once
    // instead of parking.
    if (!blocks_.empty() || earliestLocked() <= Scheduler::instance().now() + Scheduler::kEpsilon) continue;
    // Zero means no real-time limit, so the wait is capped only by the next due time or
    // kMaxWaitSeconds.
    waitLocked(lock, 0);
  }
  endsWhenEmpty_ = savedEnds;
  --depth_;
  Scheduler::instance().bump();
}

bool LoopCore::runUntil(const std::function<bool()>& done, NSTimeInterval timeout, double realSeconds) {
  auto& scheduler = Scheduler::instance();
  // timeout is measured on the Scheduler's clock, which may be manual, while realSeconds is
  // measured on steady_clock; zero disables the real limit.
  const auto realDeadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
  std::unique_lock lock(mutex_);
  ++depth_;
  const bool savedEnds = endsWhenEmpty_;
  const NSTimeInterval savedDeadline = deadline_;
  endsWhenEmpty_ = false;
  deadline_ = scheduler.now() + timeout;
  bool result = false;
  for (;;) {
    lock.unlock();
    while (runDue()) {
      // done is checked after every productive pass, so the call stops as soon as it holds.
      if (done()) break;
    }
    result = done();
    lock.lock();
    // With now at 50 and timeout 2, deadline_ is 52, and the loop leaves once the clock reaches 52
    // minus kEpsilon.
    if (result || scheduler.now() + Scheduler::kEpsilon >= deadline_) break;
    double realLeft = 0;
    if (realSeconds > 0) {
      realLeft = std::chrono::duration<double>(realDeadline - std::chrono::steady_clock::now()).count();
      if (realLeft <= 0) break;
    }
    if (!blocks_.empty() || earliestLocked() <= scheduler.now() + Scheduler::kEpsilon) continue;
    // realLeft stays 0 without a real limit, so waitLocked uses its default cap.
    waitLocked(lock, realLeft);
  }
  endsWhenEmpty_ = savedEnds;
  deadline_ = savedDeadline;
  --depth_;
  scheduler.bump();
  return result;
}

void LoopCore::waitLocked(std::unique_lock<std::mutex>& lock, double realSeconds) {
  auto& scheduler = Scheduler::instance();
  // For example, with no real limit and a timer due 3 s from now under the system clock, the wait
  // shrinks from kMaxWaitSeconds to 3 s. Under the manual clock only a wake-up ends it early.
  double wait = realSeconds > 0 ? realSeconds : kMaxWaitSeconds;
  if (!scheduler.isManual()) {
    // Under the system clock the next due time (or a runUntil deadline) is a
    // real moment to wake at; under the manual clock only advance() moves it.
    NSTimeInterval until = earliestLocked();
    // The runUntil deadline counts only while the innermost running call is runUntil.
    if (!endsWhenEmpty_) until = std::min(until, deadline_);
    if (until != Scheduler::kNever) wait = std::min(wait, std::max(0.0, until - scheduler.now()));
  }
  // Set before the bump, so a barrier that sees the new generation also sees this thread parked;
  // it also makes notifyLocked write the eventfd.
  waiting_ = true;
  scheduler.bump();
  if (readSources_.empty()) {
    // wait_for releases mutex_ while parked. Spurious or early returns are harmless because every
    // caller checks again.
    cv_.wait_for(lock, std::chrono::duration<double>(wait));
  } else {
    // Parked on the descriptors too: a wake-up writes the eventfd.
    std::vector<pollfd> fds{{wakeFd_, POLLIN, 0}};
    for (const auto& source : readSources_) fds.push_back({source.fd, POLLIN, 0});
    // Rounding up turns a sub-millisecond wait into 1 ms instead of 0, which would make poll
    // return at once and spin.
    const int milliseconds = static_cast<int>(std::ceil(wait * 1000));
    // Unlocked during poll, so other threads can post; their notifyLocked then sees waiting_ and
    // writes the eventfd.
    lock.unlock();
    ::poll(fds.data(), fds.size(), milliseconds);
    lock.lock();
    std::uint64_t count = 0;
    // Draining the counter keeps the next poll from returning at once.
    [[maybe_unused]] const auto drained = ::read(wakeFd_, &count, sizeof count);
  }
  waiting_ = false;
  scheduler.bump();
}

bool LoopCore::parkedIdle(NSTimeInterval now) const {
  std::lock_guard lock(mutex_);
  return parkedIdleLocked(now);
}

bool LoopCore::idleOrInactive(NSTimeInterval now) const {
  std::lock_guard lock(mutex_);
  // A loop that is not running can run none of its work, so it does not hold a barrier back.
  return depth_ == 0 || parkedIdleLocked(now);
}

bool LoopCore::parkedIdleLocked(NSTimeInterval now) const {
  if (depth_ == 0 || !waiting_ || !blocks_.empty()) return false;
  if (endsWhenEmpty_ && !hasWorkLocked()) return false;  // about to leave run()
  // A runUntil already at its deadline is about to return, so it does not count as parked.
  if (!endsWhenEmpty_ && deadline_ <= now + Scheduler::kEpsilon) return false;
  return earliestLocked() > now + Scheduler::kEpsilon;
}

bool LoopCore::isActive() const {
  std::lock_guard lock(mutex_);
  return depth_ > 0;
}

bool LoopCore::hasWork() const {
  std::lock_guard lock(mutex_);
  return hasWorkLocked();
}

bool LoopCore::hasDue(NSTimeInterval now) const {
  std::lock_guard lock(mutex_);
  return !blocks_.empty() || earliestLocked() <= now + Scheduler::kEpsilon;
}

NSTimeInterval LoopCore::earliestDue() const {
  std::lock_guard lock(mutex_);
  NSTimeInterval due = earliestLocked();
  // The runUntil deadline is reported too, so a manual-clock advance steps to it and lets the call
  // end.
  if (depth_ > 0 && !endsWhenEmpty_) due = std::min(due, deadline_);
  return due;
}

NSTimeInterval LoopCore::earliestOneShotDue(NSTimeInterval longestDelay) const {
  std::lock_guard lock(mutex_);
  NSTimeInterval due = Scheduler::kNever;
  for (const auto& t : timers_) {
    const auto& impl = t->impl();
    // Timers are filtered by their interval, delayed blocks by the delay recorded in addDelayed.
    if (!impl.repeats && impl.interval <= longestDelay && impl.valid.load()) due = std::min(due, impl.fireDate.load());
  }
  for (const auto& d : delayed_)
    if (d.delay <= longestDelay) due = std::min(due, d.due);
  return due;
}

bool LoopCore::hasWorkLocked() const {
  if (!blocks_.empty() || !delayed_.empty()) return true;
  // Invalidated timers still in the list do not count as work.
  return std::any_of(timers_.begin(), timers_.end(), [](const auto& t) { return t->impl().valid.load(); });
}

// Only timers and delayed blocks are considered; queued blocks are checked separately by each
// caller.
NSTimeInterval LoopCore::earliestLocked() const {
  NSTimeInterval due = Scheduler::kNever;
  for (const auto& t : timers_) {
    if (t->impl().valid.load()) due = std::min(due, t->impl().fireDate.load());
  }
  for (const auto& d : delayed_) due = std::min(due, d.due);
  return due;
}
