#pragma once
// Process-wide state behind run loops and queues: the clock, the registry of
// run loops and queues that the test barrier inspects, delayed dispatch onto
// background queues, and a generation counter that every state change bumps
// (while holding the changed object's lock) so waiters know when to look
// again and a barrier pass can tell it saw a stable picture.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/RunLoop.h"

class LoopCore;
class QueueState;

class Scheduler {
 public:
  // Items due within this much of a moment count as due then, so sums of
  // fractional intervals land on the step they were meant for.
  static constexpr NSTimeInterval kEpsilon = 1e-6;
  // The due time of what is never due.
  static constexpr NSTimeInterval kNever = std::numeric_limits<NSTimeInterval>::infinity();

  static Scheduler& instance();
  Scheduler();

  NSTimeInterval now() const;
  bool isManual() const { return manual_.load(); }
  void useManualClock(NSTimeInterval start);
  void useSystemClock();

  std::thread::id mainThread() const { return mainThread_.load(); }
  void setMainThread(std::thread::id id) { mainThread_.store(id); }
  std::uint64_t nextSequence() { return sequence_.fetch_add(1) + 1; }

  const std::shared_ptr<LoopCore>& mainLoop() const { return mainLoop_; }
  void registerLoop(const std::shared_ptr<LoopCore>& loop);
  void registerQueue(const std::shared_ptr<QueueState>& queue);

  // Hands `block` to `queue` at `due`: under the manual clock the main
  // thread's pumping does it, under the system clock a timer thread.
  void dispatchAfter(NSTimeInterval due, std::shared_ptr<QueueState> queue, std::function<void()> block);

  void bump();
  std::uint64_t generation() const { return generation_.load(); }
  void waitForChange(std::uint64_t seen, double maxSeconds);
  void wakeAll();

  // Main-thread drivers.
  bool runMainStep();
  // Answers whether the main thread ran anything (RunLoopTesting::runUntilIdle).
  bool settle();
  void advance(NSTimeInterval dt);
  bool waitMain(const std::function<bool()>& done, double realSeconds);
  bool runMainUntil(const std::function<bool()>& done, NSTimeInterval timeout);
  void runMain();
  void reset();
  // Earliest due time of the main loop, the active queue loops and the
  // delayed dispatches; +inf when nothing waits.
  NSTimeInterval nextDue();

 private:
  struct Delayed {
    NSTimeInterval due;
    std::uint64_t sequence;
    std::shared_ptr<QueueState> queue;
    std::function<void()> block;
  };

  bool dispatchDueDelayed(NSTimeInterval now);
  bool backgroundIdle(NSTimeInterval now);
  bool mainHasDue(NSTimeInterval now) const;
  void stepClockTo(NSTimeInterval t);
  void timerThreadMain();
  std::vector<std::shared_ptr<LoopCore>> liveLoops();
  std::vector<std::shared_ptr<QueueState>> liveQueues();

  std::atomic<bool> manual_{false};
  std::atomic<NSTimeInterval> manualNow_{0};
  std::atomic<std::thread::id> mainThread_;
  std::atomic<std::uint64_t> sequence_{0};
  std::shared_ptr<LoopCore> mainLoop_;

  std::mutex registryMutex_;
  std::vector<std::weak_ptr<LoopCore>> loops_;
  std::vector<std::weak_ptr<QueueState>> queues_;

  mutable std::mutex delayedMutex_;
  std::condition_variable delayedCv_;
  std::vector<Delayed> delayed_;
  bool timerThreadStarted_ = false;

  std::atomic<std::uint64_t> generation_{0};
  std::mutex generationMutex_;
  std::condition_variable generationCv_;
};
