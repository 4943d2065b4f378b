#pragma once
// The shared state of one run loop: queued blocks, delayed blocks, timers and
// read sources (file descriptors), and whether its thread is parked waiting
// for them. Other threads post to it and invalidate its timers; only the
// owning thread runs it. A loop without read sources parks on a condition
// variable; with them it parks in poll(), on the descriptors and an eventfd
// that every wake-up writes.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/foundation/RunLoop.h"

class LoopCore : public std::enable_shared_from_this<LoopCore> {
 public:
  using Block = std::function<void()>;

  static std::shared_ptr<LoopCore> make(bool isMain);
  explicit LoopCore(bool isMain) : isMain_(isMain) {}
  ~LoopCore();
  LoopCore(const LoopCore&) = delete;
  LoopCore& operator=(const LoopCore&) = delete;

  bool isMain() const { return isMain_; }

  // Any thread.
  void post(Block block);
  void addDelayed(NSTimeInterval due, Block block);
  void addTimer(const std::shared_ptr<NSTimer>& timer);
  // Returns the loop's reference so the caller drops it outside the lock.
  std::shared_ptr<NSTimer> removeTimer(const NSTimer* timer);
  void wake();
  // Invalidates every timer and drops every block and read source (thread
  // exit, test reset).
  void discardAll();
  // Owning thread (see NSRunLoop::addReadSource).
  void addReadSource(int fd, Block onReadable);
  void removeReadSource(int fd);

  // Owning thread. Runs what is queued, then each due timer or delayed block
  // in (due time, scheduling order); answers whether anything ran.
  bool runDue();
  // Runs until there is nothing left to wait for (no timers, no blocks).
  void run();
  // Runs until `done`, until `timeout` seconds of clock time pass, or (when
  // realSeconds is positive) until that much real time passes.
  bool runUntil(const std::function<bool()>& done, NSTimeInterval timeout, double realSeconds);

  // Barrier and stepping queries.
  // True when the loop's thread is parked inside run()/runUntil() with
  // nothing due at `now` and a reason to stay parked.
  bool parkedIdle(NSTimeInterval now) const;
  // True unless the loop is running and has work due or under way.
  bool idleOrInactive(NSTimeInterval now) const;
  bool isActive() const;
  bool hasWork() const;
  bool hasDue(NSTimeInterval now) const;
  // Earliest due time of a timer or delayed block; +inf when none.
  NSTimeInterval earliestDue() const;
  // The same for what runs once (one-shot timers and delayed blocks) and
  // was put off by at most `longestDelay`.
  NSTimeInterval earliestOneShotDue(NSTimeInterval longestDelay) const;

 private:
  struct Delayed {
    NSTimeInterval due;
    std::uint64_t sequence;
    Block block;
    // How long it was put off when it was added.
    NSTimeInterval delay;
  };

  struct ReadSource {
    int fd;
    // Shared so that a callback that removes its own source keeps running.
    std::shared_ptr<Block> onReadable;
  };

  // Runs the callback of each read source whose descriptor has something to
  // read now; answers whether any ran.
  bool runReadableSources();
  // Wakes the thread parked in waitLocked. Called with the lock held.
  void notifyLocked();
  bool hasWorkLocked() const;
  bool parkedIdleLocked(NSTimeInterval now) const;
  NSTimeInterval earliestLocked() const;
  // Waits for a post, a clock change or the next due time (at most until
  // `realDeadlineSeconds` from now when positive). Called with the lock held.
  void waitLocked(std::unique_lock<std::mutex>& lock, double realSeconds);

  // Runs one block or timer firing, timed for the main-task observer.
  template <typename Task>
  void runTask(Task&& task);

  const bool isMain_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<Block> blocks_;
  std::vector<Delayed> delayed_;
  std::vector<std::shared_ptr<NSTimer>> timers_;
  std::vector<ReadSource> readSources_;
  // An eventfd written to wake a poll() on the read sources; made with the
  // first source, for the loop's life.
  int wakeFd_ = -1;
  int depth_ = 0;
  bool waiting_ = false;
  // How the innermost running call ends: run() when nothing is left,
  // runUntil() at its clock deadline.
  bool endsWhenEmpty_ = true;
  NSTimeInterval deadline_ = 0;
};
