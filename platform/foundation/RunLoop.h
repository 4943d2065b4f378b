#pragma once
// Run loops, timers and the one clock they all read.
//
// Time is seconds since 1970 as a double (the platform's time interval). In the
// running app it follows the system clock; a test (or the device shell)
// installs the manual clock, and then nothing happens in time until advance()
// moves it: timers, delayed calls, animation completions and toasts all fire
// deterministically, on the thread that owns their run loop.

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"

using NSTimeInterval = double;

namespace Clock {
// Current time, seconds since 1970.
NSTimeInterval now();
// Switches every run loop to a manual clock standing at `start`.
void useManualClock(NSTimeInterval start = 1798761600.0 /* 2027-01-01 00:00 UTC */);
// Back to the system clock (tests that installed the manual clock call this in TearDown).
void useSystemClock();
bool isManual();
}  // namespace Clock

class NSRunLoop;

class NSTimer : public std::enable_shared_from_this<NSTimer> {
 public:
  using Block = std::function<void(NSTimer&)>;

  // Made and scheduled on the calling thread's run loop; the first firing comes
  // one interval after now. The run loop keeps the timer (and so the block and
  // whatever it captures) until it is invalidated or, for a one-shot, has fired.
  static std::shared_ptr<NSTimer> scheduledTimerWithTimeInterval_repeats_block(NSTimeInterval interval, bool repeats,
                                                                               Block block, Value userInfo = nullptr);
  // Made but not scheduled; add it with NSRunLoop::addTimer.
  static std::shared_ptr<NSTimer> timerWithTimeInterval_repeats_block(NSTimeInterval interval, bool repeats,
                                                                      Block block, Value userInfo = nullptr);

  // Safe from any thread and from inside the block; wakes the owning run loop.
  void invalidate();
  bool isValid() const;
  NSTimeInterval fireDate() const;
  // The repeat interval; 0 for a one-shot timer, as the platform answers.
  // A non-positive interval is taken as 0.1 ms.
  NSTimeInterval timeInterval() const;
  bool repeats() const;
  const Value& userInfo() const;
  // Runs the block now; a one-shot timer is then invalidated, a repeating one
  // keeps its schedule.
  void fire();

  struct Impl;
  explicit NSTimer(std::shared_ptr<Impl> impl);
  ~NSTimer();
  Impl& impl() { return *impl_; }

 private:
  std::shared_ptr<Impl> impl_;
};

class NSRunLoop {
 public:
  // The main thread's run loop, where screens, server callbacks and
  // notifications run.
  static NSRunLoop& mainRunLoop();
  // The calling thread's run loop (made on first use).
  static NSRunLoop& currentRunLoop();

  void addTimer(const std::shared_ptr<NSTimer>& timer);
  // Queues a block to run on this loop's thread on its next turn.
  void performBlock(std::function<void()> block);
  // A file descriptor as a source of this loop (the platform's file
  // descriptor run-loop source): while the loop runs or waits, `onReadable`
  // runs on its thread whenever `fd` has something to read (data, or its
  // end). It reads what it takes; what it leaves calls it again on the next
  // turn. One source a descriptor (adding again replaces it); remove it,
  // also from inside its callback, before closing the descriptor. Owning
  // thread only. A source alone does not keep run() going.
  void addReadSource(int fd, std::function<void()> onReadable);
  void removeReadSource(int fd);

  // Runs this loop on the calling thread until it has neither valid timers nor
  // queued blocks (the platform's `run`): a serial queue's upload runs its
  // 2-second timer this way until the timer is invalidated.
  void run();
  // Runs due work until `done` answers true or `timeout` seconds pass (of real
  // time under the system clock; under the manual clock the clock is advanced
  // step by step to the next due item, at most by `timeout`). Answers whether
  // `done` became true.
  bool runUntil(const std::function<bool()>& done, NSTimeInterval timeout);
  // Runs whatever is queued or already due, without waiting.
  void runOnce();
  // When the next item of this loop that runs once and was put off by at
  // most `longestDelay` falls due (a one-shot timer by its interval, a
  // delayed block by its delay when it was added; repeating timers left
  // out); infinity when none waits. Any clock.
  NSTimeInterval nextOneShotDue(NSTimeInterval longestDelay) const;

  bool isMain() const;

  struct Impl;
  explicit NSRunLoop(std::unique_ptr<Impl> impl);
  ~NSRunLoop();
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

bool isMainThread();

// The application's main thread is the thread that first calls into the
// foundation (or the one that calls this); tests call it from their own thread.
void setMainThreadToCurrent();

namespace RunLoopTesting {
// Manual clock only: moves time forward by dt seconds. Every main-loop item
// and timer that falls due runs in time order, and before returning, every
// dispatch queue and every queue-owned run loop has finished what is due at
// the new time (a barrier), so tests of background work are not flaky.
void advance(NSTimeInterval dt);
// Runs what is queued now on the main loop and every queue, without moving the
// clock, until all are idle; answers whether the main thread ran anything (a
// block, a timer, or a delayed dispatch handed to its queue).
bool runUntilIdle();
// Pumps the main loop (and waits on the queues) until `done` is true or `timeout`
// seconds of real time pass; for replies that arrive from real sockets.
bool waitUntil(const std::function<bool()>& done, double timeoutSeconds = 5.0);
// Manual clock: when the next timer, delayed block or delayed dispatch of any
// loop falls due (infinity when none waits).
NSTimeInterval nextDue();
// Drops what a test left on the main loop: invalidates its timers and
// discards its queued and delayed blocks, and delayed dispatches onto queues.
void reset();
}  // namespace RunLoopTesting
