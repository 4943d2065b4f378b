/*
 * Gives timers and run loops their public face over the shared Scheduler and per-loop LoopCore. A
 * timer's state lives in a shared Impl guarded by its mutex, so the timer, the loop holding it and
 * a running block can each outlive the others. The main run loop drives its work through the
 * Scheduler, which also owns the clock and the main-thread identity. Every other thread gets its
 * own loop that runs its core directly.
 */
#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <thread>

#include "platform/foundation/NoDestructor.h"
#include "platform/foundation/runloop/LoopCore.h"
#include "platform/foundation/runloop/RunLoopImpl.h"
#include "platform/foundation/runloop/Scheduler.h"
#include "platform/foundation/runloop/TimerImpl.h"

namespace {

// Made during static initialisation, on the process's main thread, so that
// this thread is the main thread unless setMainThreadToCurrent says otherwise.
[[maybe_unused]] const bool schedulerReady = (Scheduler::instance(), true);

// The platform's floor for non-positive intervals (0.1 ms).
constexpr NSTimeInterval kMinimumInterval = 0.0001;

}  // namespace

namespace Clock {
// Every clock call forwards to the one Scheduler, so all loops share a single notion of time.
NSTimeInterval now() { return Scheduler::instance().now(); }
void useManualClock(NSTimeInterval start) { Scheduler::instance().useManualClock(start); }
void useSystemClock() { Scheduler::instance().useSystemClock(); }
bool isManual() { return Scheduler::instance().isManual(); }
}  // namespace Clock

NSTimer::Impl::Impl(NSTimeInterval i, bool r, Block b, Value info)
    : interval(i > 0 ? i : kMinimumInterval), repeats(r), userInfo(std::move(info)), block(std::move(b)) {
  fireDate.store(Clock::now() + interval);
}

void NSTimer::Impl::runBlock(NSTimer& timer) {
  Block running;
  {
    std::lock_guard lock(mutex);
    if (!valid.load() || !block) return;
    // The block is moved out and run without the lock, so it may call invalidate(), which takes
    // the same mutex, without deadlocking.
    running = std::move(block);
  }
  running(timer);
  std::lock_guard lock(mutex);
  // The block is put back only if the timer is still valid and nothing refilled the slot. An
  // invalidation during the run leaves the slot empty.
  if (valid.load() && !block) block = std::move(running);
  // Otherwise `running` (invalidated meanwhile) is released on return,
  // after the lock: its captures may do anything when they go.
}

NSTimer::NSTimer(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
NSTimer::~NSTimer() = default;

std::shared_ptr<NSTimer> NSTimer::timerWithTimeInterval_repeats_block(NSTimeInterval interval, bool repeats,
                                                                      Block block, Value userInfo) {
  // Not added to any loop. It fires only once passed to addTimer.
  return std::make_shared<NSTimer>(std::make_shared<Impl>(interval, repeats, std::move(block), std::move(userInfo)));
}

std::shared_ptr<NSTimer> NSTimer::scheduledTimerWithTimeInterval_repeats_block(NSTimeInterval interval, bool repeats,
                                                                               Block block, Value userInfo) {
  auto timer = timerWithTimeInterval_repeats_block(interval, repeats, std::move(block), std::move(userInfo));
  // Scheduled on the calling thread's loop, which keeps the returned timer alive until it is
  // invalidated.
  NSRunLoop::currentRunLoop().addTimer(timer);
  return timer;
}

void NSTimer::invalidate() {
  // Keep the implementation alive: dropping the loop's reference below may
  // destroy this timer.
  const auto impl = impl_;
  // exchange makes only the first invalidate act. Later calls, from any thread, return at once.
  if (!impl->valid.exchange(false)) return;
  Block released;
  std::shared_ptr<LoopCore> loop;
  {
    std::lock_guard lock(impl->mutex);
    // The block is moved to a local, so its captures are destroyed after the lock is released,
    // when invalidate returns.
    released = std::move(impl->block);
    loop = impl->loop.lock();
  }
  if (loop) {
    const auto dropped = loop->removeTimer(this);
  }
}

bool NSTimer::isValid() const { return impl_->valid.load(); }
NSTimeInterval NSTimer::fireDate() const { return impl_->fireDate.load(); }
// As on the platform, a one-shot timer reports no interval.
NSTimeInterval NSTimer::timeInterval() const { return impl_->repeats ? impl_->interval : 0; }
bool NSTimer::repeats() const { return impl_->repeats; }
const Value& NSTimer::userInfo() const { return impl_->userInfo; }

void NSTimer::fire() {
  // Holds the timer alive while its block runs. It stays empty for a timer not owned by a
  // shared_ptr.
  const auto keep = weak_from_this().lock();
  impl_->runBlock(*this);
  // A one-shot is invalidated after its block, which drops it from its loop.
  if (!impl_->repeats) invalidate();
}

NSRunLoop::NSRunLoop(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NSRunLoop::~NSRunLoop() = default;

NSRunLoop& NSRunLoop::mainRunLoop() {
  // The main loop wraps the Scheduler's main core and is never destroyed, so worker threads may
  // still reach it during exit.
  static NoDestructor<NSRunLoop> loop(std::make_unique<Impl>(Scheduler::instance().mainLoop()));
  return *loop;
}

NSRunLoop& NSRunLoop::currentRunLoop() {
  // The main thread always gets mainRunLoop. Every other thread lazily makes one loop of its own,
  // destroyed with that thread.
  if (isMainThread()) return mainRunLoop();
  thread_local std::unique_ptr<NSRunLoop> loop;
  if (!loop) loop = std::make_unique<NSRunLoop>(std::make_unique<Impl>(LoopCore::make(false)));
  return *loop;
}

void NSRunLoop::addTimer(const std::shared_ptr<NSTimer>& timer) {
  // A null timer is ignored.
  if (timer) impl_->core->addTimer(timer);
}

void NSRunLoop::performBlock(std::function<void()> block) { impl_->core->post(std::move(block)); }

void NSRunLoop::addReadSource(int fd, std::function<void()> onReadable) {
  impl_->core->addReadSource(fd, std::move(onReadable));
}

void NSRunLoop::removeReadSource(int fd) { impl_->core->removeReadSource(fd); }

void NSRunLoop::run() {
  // The main loop runs through the Scheduler, so its clock and the queues it coordinates advance
  // together. Other loops drive their own core.
  if (isMain()) {
    Scheduler::instance().runMain();
  } else {
    impl_->core->run();
  }
}

bool NSRunLoop::runUntil(const std::function<bool()>& done, NSTimeInterval timeout) {
  if (isMain()) return Scheduler::instance().runMainUntil(done, timeout);
  return impl_->core->runUntil(done, timeout, 0);
}

void NSRunLoop::runOnce() {
  if (isMain()) {
    Scheduler::instance().runMainStep();
  } else {
    impl_->core->runDue();
  }
}

NSTimeInterval NSRunLoop::nextOneShotDue(NSTimeInterval longestDelay) const {
  return impl_->core->earliestOneShotDue(longestDelay);
}

bool NSRunLoop::isMain() const { return impl_->core->isMain(); }

// The Scheduler records the main thread during static initialisation, via schedulerReady, so this
// holds from the first call.
bool isMainThread() { return std::this_thread::get_id() == Scheduler::instance().mainThread(); }

void setMainThreadToCurrent() { Scheduler::instance().setMainThread(std::this_thread::get_id()); }

namespace RunLoopTesting {
void advance(NSTimeInterval dt) { Scheduler::instance().advance(dt); }
bool runUntilIdle() { return Scheduler::instance().settle(); }
bool waitUntil(const std::function<bool()>& done, double timeoutSeconds) {
  return Scheduler::instance().waitMain(done, timeoutSeconds);
}
void reset() { Scheduler::instance().reset(); }
NSTimeInterval nextDue() { return Scheduler::instance().nextDue(); }
}  // namespace RunLoopTesting
