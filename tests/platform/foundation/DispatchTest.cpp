/*
 * Tests DispatchQueue on the main, serial and global queues under a manual clock that
 * RunLoopTesting::advance moves. Delayed blocks run only when the clock reaches them, and serial
 * queues keep order off the main thread. Sync calls wait without deadlocking, and runUntilIdle
 * waits for background work and for what it posts back to main. The fixture switches to the manual
 * clock in SetUp and, after resetting the run loops, returns to the system clock, which the last
 * test checks.
 */
#include "platform/foundation/Dispatch.h"
#include "tests/support/Patience.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override { Clock::useManualClock(); }
  void TearDown() override {
    RunLoopTesting::reset();
    Clock::useSystemClock();
  }
};

TEST_F(DispatchTest, AfterWaitsForTheClockOnEveryKindOfQueue) {
  const NSTimeInterval start = Clock::now();
  struct Row {
    const char* name;
    std::shared_ptr<DispatchQueue> queue;
    bool expectMain;
  };
  const Row rows[] = {
      {"main", DispatchQueue::main(), true},
      {"serial", DispatchQueue::serial("afterQueue"), false},
      {"global", DispatchQueue::global(), false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::atomic<bool> ran{false};
    // Starts at the opposite of the expected value, so the check below fails if the block never
    // ran.
    std::atomic<bool> onMain{!row.expectMain};
    std::atomic<NSTimeInterval> ranAt{0};
    const NSTimeInterval base = Clock::now();
    row.queue->after(2, [&] {
      onMain = isMainThread();
      ranAt = Clock::now();
      ran = true;
    });
    // 1.9 seconds is short of the 2-second delay, so the block must not have run yet.
    RunLoopTesting::advance(1.9);
    EXPECT_FALSE(ran.load());
    RunLoopTesting::advance(0.1);
    // The barrier means no waiting here, even for background queues.
    EXPECT_TRUE(ran.load());
    EXPECT_EQ(onMain.load(), row.expectMain);
    EXPECT_DOUBLE_EQ(ranAt.load() - base, 2);
  }
  // Each of the three rows advances 2 seconds, so 6 in all.
  EXPECT_DOUBLE_EQ(Clock::now() - start, 6);
}

TEST_F(DispatchTest, SerialQueueRunsBlocksInOrderOffTheMainThread) {
  const auto queue = DispatchQueue::serial("orderQueue");
  EXPECT_EQ(queue->label(), "orderQueue");
  EXPECT_FALSE(queue->isMain());
  std::vector<int> order;
  std::atomic<bool> anyOnMain{false};
  std::atomic<int> concurrent{0};
  std::atomic<bool> overlapped{false};
  for (int i = 0; i < 200; ++i) {
    queue->async([&, i] {
      // The counter exceeds 1 only if two blocks run at once; the unsynchronized order vector also
      // depends on the queue being serial.
      if (++concurrent > 1) overlapped = true;
      if (isMainThread()) anyOnMain = true;
      order.push_back(i);
      --concurrent;
    });
  }
  RunLoopTesting::runUntilIdle();
  ASSERT_EQ(order.size(), 200u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
  EXPECT_FALSE(anyOnMain.load());
  EXPECT_FALSE(overlapped.load());
}

TEST_F(DispatchTest, SyncOntoMainFromAQueueDuringAdvanceDoesNotDeadlock) {
  const auto queue = DispatchQueue::serial("uploadQueue");
  std::vector<std::string> steps;  // touched on main only
  std::atomic<bool> finished{false};
  std::shared_ptr<NSTimer> timer;
  queue->async([&] {
    // A tick on the queue's own loop that hands each update to main and waits.
    int ticks = 0;
    // Repeats every 2 seconds; ticks is a mutable by-value copy, so it counts across calls of this
    // one block, and on the second tick invalidate removes the loop's only timer so run() below
    // can return.
    timer = NSTimer::scheduledTimerWithTimeInterval_repeats_block(2, true, [&, ticks](NSTimer& t) mutable {
      ++ticks;
      DispatchQueue::main()->sync([&] { steps.push_back(isMainThread() ? "tick on main" : "tick elsewhere"); });
      if (ticks == 2) t.invalidate();
    });
    NSRunLoop::currentRunLoop().run();
    DispatchQueue::main()->sync([&] { steps.push_back("done"); });
    finished = true;
  });
  // Four seconds give ticks at 2 and 4, and main must keep serving the queue's sync calls while it
  // advances.
  RunLoopTesting::advance(4);
  EXPECT_TRUE(finished.load());
  // Both ticks ran on main, and "done" came only after them.
  EXPECT_EQ(steps, (std::vector<std::string>{"tick on main", "tick on main", "done"}));
}

TEST_F(DispatchTest, SyncRunsOnTheTargetAndWaits) {
  const auto queue = DispatchQueue::serial("syncQueue");
  std::thread::id ranOn;
  bool innerRan = false;
  queue->sync([&] {
    ranOn = std::this_thread::get_id();
    // sync onto the queue already running runs inline instead of waiting on itself
    queue->sync([&] { innerRan = true; });
  });
  // The outer block ran on the queue's thread, not on the caller's.
  EXPECT_NE(ranOn, std::this_thread::get_id());
  EXPECT_TRUE(innerRan);

  bool mainInline = false;
  // Sync onto main from the main thread runs the block inline.
  DispatchQueue::main()->sync([&] { mainInline = isMainThread(); });
  EXPECT_TRUE(mainInline);

  int globalValue = 0;
  DispatchQueue::global()->sync([&] { globalValue = 42; });
  EXPECT_EQ(globalValue, 42);
}

TEST_F(DispatchTest, RunUntilIdleWaitsForTheGlobalQueueAndWhatItHandsToMain) {
  std::atomic<int> background{0};
  int onMain = 0;
  // Sixteen global blocks each post one more block to main, so both counters must reach 16.
  for (int i = 0; i < 16; ++i) {
    DispatchQueue::global()->async([&] {
      ++background;
      DispatchQueue::main()->async([&] { ++onMain; });
    });
  }
  RunLoopTesting::runUntilIdle();
  EXPECT_EQ(background.load(), 16);
  // onMain is a plain int because only main touches it.
  EXPECT_EQ(onMain, 16);
}

TEST_F(DispatchTest, AReleasedQueueStillRunsWhatItWasGiven) {
  std::atomic<int> ran{0};
  {
    const auto queue = DispatchQueue::serial("shortLived");
    queue->async([&] { ++ran; });
    queue->after(1, [&] { ++ran; });
  }
  // One second reaches the 1-second delayed block; the async block must have run as well.
  RunLoopTesting::advance(1);
  EXPECT_EQ(ran.load(), 2);
}

TEST_F(DispatchTest, AQueueBusyInItsRunLoopHoldsLaterBlocksUntilTheLoopEnds) {
  const auto queue = DispatchQueue::serial("busyQueue");
  std::shared_ptr<NSTimer> timer;
  std::atomic<bool> laterRan{false};
  queue->async([&] {
    // A repeating timer keeps the queue's run loop going, so run() does not return and the queue
    // stays busy.
    timer = NSTimer::scheduledTimerWithTimeInterval_repeats_block(1, true, [](NSTimer&) {});
    NSRunLoop::currentRunLoop().run();
  });
  RunLoopTesting::runUntilIdle();
  queue->async([&] { laterRan = true; });
  // Three timer ticks pass, but the later block stays queued behind the running loop.
  RunLoopTesting::advance(3);
  EXPECT_FALSE(laterRan.load());
  // Invalidating the only timer lets run() return, which frees the queue for the held block.
  timer->invalidate();
  RunLoopTesting::runUntilIdle();
  EXPECT_TRUE(laterRan.load());
}

TEST(DispatchSystemClock, AfterOnABackgroundQueueUnderTheSystemClock) {
  // A plain TEST has no manual-clock fixture, so this also checks that the fixtures above switched
  // the clock back.
  ASSERT_FALSE(Clock::isManual());
  std::atomic<bool> ran{false};
  const auto queue = DispatchQueue::serial("systemAfter");
  queue->after(0, [&] { ran = true; });
  // Waits in real time, bounded by kPatienceSeconds, for a zero-delay block.
  EXPECT_TRUE(RunLoopTesting::waitUntil([&] { return ran.load(); }, kPatienceSeconds));
}

}  // namespace
