/*
 * Tests the run loop and its timers, mostly under a manual clock where time moves only when the
 * test calls RunLoopTesting::advance or runUntil, which then run whatever falls due. The fixture
 * switches to the manual clock before each RunLoopTest and, after it, drops what the test left on
 * the loops before going back to the system clock. Tests declared with plain TEST get no fixture,
 * so they run under the system clock, check that first, and prove real wake-ups across threads.
 * Queue cases park a serial queue's block in run() on that thread's own loop, and the main thread
 * then drives or ends it.
 */
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "tests/support/Patience.h"
#include "tests/support/TestPipe.h"

namespace {

class RunLoopTest : public ::testing::Test {
 protected:
  void SetUp() override { Clock::useManualClock(); }
  // Drops timers and blocks a test left scheduled, so none can fire inside the next test.
  void TearDown() override {
    RunLoopTesting::reset();
    Clock::useSystemClock();
  }
};

// One row per case: which loop holds the timer, whether it repeats, its interval, whether it is
// invalidated right after scheduling, how far the clock moves, and how many fires that must give.
struct TimerCase {
  const char* name;
  bool onQueueLoop;  // scheduled on a serial queue's own run loop
  bool repeats;
  NSTimeInterval interval;
  bool invalidateFirst;
  NSTimeInterval advanceBy;
  int expectedFires;
};

TEST_F(RunLoopTest, TimersUnderTheManualClock) {
  // Worked rows: 5 s repeating over 15 s fires at 5, 10 and 15, so 3; advancing 4.9 stops short of
  // the first tick at 5, so 0; 0.3 over 0.9 must fire at 0.3, 0.6 and 0.9, so summed due times may
  // not drift past 0.9; a one-shot gives 1 however far the clock runs.
  const TimerCase cases[] = {
      {"repeating 5 s over 15 s", false, true, 5, false, 15, 3},
      {"first tick one interval after scheduling", false, true, 5, false, 4.9, 0},
      {"invalidated never fires", false, true, 5, true, 15, 0},
      {"one-shot fires once", false, false, 5, false, 15, 1},
      {"fractional repeating interval", false, true, 0.3, false, 0.9, 3},
      {"repeating on a queue's run loop", true, true, 2, false, 6, 3},
      {"one-shot on a queue's run loop", true, false, 2, false, 6, 1},
      {"invalidated on a queue's run loop", true, true, 2, true, 6, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Atomics because in queue cases the block writes these on the queue's thread while the main
    // thread reads them.
    std::atomic<int> fires{0};
    std::atomic<bool> wrongThread{false};
    std::atomic<bool> loopEnded{false};
    std::shared_ptr<NSTimer> timer;
    std::shared_ptr<DispatchQueue> queue;

    // The thread that schedules is recorded so the block can check it fires on that same thread,
    // the one whose loop holds it.
    const auto schedule = [&] {
      const auto owner = std::this_thread::get_id();
      timer = NSTimer::scheduledTimerWithTimeInterval_repeats_block(c.interval, c.repeats, [&, owner](NSTimer&) {
        if (std::this_thread::get_id() != owner) wrongThread = true;
        ++fires;
      });
      if (c.invalidateFirst) timer->invalidate();
    };
    // The queue's block schedules the timer on its own thread's loop and then stays in run();
    // runUntilIdle lets that block run before the clock is moved, so the timer exists when advance
    // is called.
    if (c.onQueueLoop) {
      queue = DispatchQueue::serial("timerQueue");
      queue->async([&] {
        schedule();
        NSRunLoop::currentRunLoop().run();
        loopEnded = true;
      });
      RunLoopTesting::runUntilIdle();
    } else {
      schedule();
    }

    RunLoopTesting::advance(c.advanceBy);
    // advance returns only once what fell due has run, on every thread.
    EXPECT_EQ(fires.load(), c.expectedFires);
    EXPECT_FALSE(wrongThread.load());
    // Only a repeating timer that was never invalidated is still valid: a one-shot is spent by its
    // fire.
    EXPECT_EQ(timer->isValid(), c.repeats && !c.invalidateFirst);

    if (c.onQueueLoop) {
      // The queue's run() has returned exactly when its timer is no longer valid: after the
      // one-shot's fire, or at once for a timer invalidated before the loop ran.
      EXPECT_EQ(loopEnded.load(), !timer->isValid());
      // Invalidating from the main thread wakes the queue's loop and ends it.
      timer->invalidate();
      RunLoopTesting::runUntilIdle();
      EXPECT_TRUE(loopEnded.load());
    }
    // A second invalidate on a spent timer must be harmless; three more intervals then prove
    // nothing fires late.
    timer->invalidate();
    RunLoopTesting::advance(c.interval * 3);
    EXPECT_EQ(fires.load(), c.expectedFires) << "fired after invalidation";
  }
}

TEST_F(RunLoopTest, TimersDueTogetherFireInSchedulingOrder) {
  std::vector<std::string> order;
  // Each call yields a block that appends its name; order is captured by reference and outlives
  // every timer here.
  const auto record = [&](std::string name) { return [&order, name](NSTimer&) { order.push_back(name); }; };
  // Made first but scheduled last: scheduling decides, not creation.
  const auto late = NSTimer::timerWithTimeInterval_repeats_block(2, false, record("late"));
  const auto a = NSTimer::scheduledTimerWithTimeInterval_repeats_block(2, true, record("a"));
  const auto b = NSTimer::scheduledTimerWithTimeInterval_repeats_block(1, true, record("b"));
  const auto c = NSTimer::scheduledTimerWithTimeInterval_repeats_block(2, false, record("c"));
  NSRunLoop::mainRunLoop().addTimer(late);
  RunLoopTesting::advance(4);
  // Traced: at 1 b; at 2 a, b, c and late, all due together, in the order they were scheduled; at
  // 3 b; at 4 a and b. The one-shots c and late fire once.
  EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "b", "c", "late", "b", "a", "b"}));
  // The two repeating timers are ended here; c and late are already spent.
  a->invalidate();
  b->invalidate();
}

TEST_F(RunLoopTest, MainLoopItemsRunInTimeOrderAtTheirDueTime) {
  const NSTimeInterval start = Clock::now();
  std::vector<std::pair<std::string, NSTimeInterval>> seen;
  const auto note = [&](const char* what) { seen.emplace_back(what, Clock::now() - start); };
  DispatchQueue::main()->after(3, [&] { note("after 3"); });
  const auto timer = NSTimer::scheduledTimerWithTimeInterval_repeats_block(2, false, [&](NSTimer&) { note("timer 2"); });
  DispatchQueue::main()->after(1, [&] {
    note("after 1");
    // Scheduled while advancing: still runs in the same advance, on time.
    DispatchQueue::main()->after(0.5, [&] { note("after 1.5"); });
  });
  DispatchQueue::main()->async([&] { note("async"); });
  // Expected order: the async block at 0, then after-blocks and the timer interleaved purely by
  // due time, with the block queued at 1 for 0.5 later running at 1.5 within this same advance.
  RunLoopTesting::advance(10);
  const std::vector<std::pair<std::string, NSTimeInterval>> expected = {
      {"async", 0}, {"after 1", 1}, {"after 1.5", 1.5}, {"timer 2", 2}, {"after 3", 3}};
  EXPECT_EQ(seen, expected);
  // The clock ends at the full advance even though the last item was due at 3.
  EXPECT_DOUBLE_EQ(Clock::now() - start, 10);
}

TEST_F(RunLoopTest, InvalidateInsideTheBlockStopsARepeatingTimer) {
  int fires = 0;
  const auto timer = NSTimer::scheduledTimerWithTimeInterval_repeats_block(1, true, [&](NSTimer& t) {
    if (++fires == 2) t.invalidate();
  });
  // Without the invalidate at the second fire, ten seconds would give ten fires.
  RunLoopTesting::advance(10);
  EXPECT_EQ(fires, 2);
  EXPECT_FALSE(timer->isValid());
}

TEST_F(RunLoopTest, LoopKeepsTheTimerAndReleasesItsBlockOnInvalidate) {
  auto target = std::make_shared<int>(0);
  const std::weak_ptr<int> watch = target;
  std::weak_ptr<NSTimer> weakTimer;
  {
    auto timer = NSTimer::scheduledTimerWithTimeInterval_repeats_block(
        1, true, [target](NSTimer&) { ++*target; }, Value{{"n", 1}});
    weakTimer = timer;
  }
  target.reset();
  // Two seconds at a 1 s interval give two increments, read through the weak pointer.
  RunLoopTesting::advance(2);
  // Nobody else holds the timer: the run loop keeps it and what it captured.
  ASSERT_FALSE(watch.expired());
  EXPECT_EQ(*watch.lock(), 2);
  const auto timer = weakTimer.lock();
  ASSERT_TRUE(timer);
  EXPECT_EQ(timer->userInfo()["n"], 1);
  timer->invalidate();
  // Invalidating releases the block and with it the last owner of the int.
  EXPECT_TRUE(watch.expired());
}

TEST_F(RunLoopTest, FireAndFireDate) {
  const NSTimeInterval start = Clock::now();
  int repeatingFires = 0;
  int oneShotFires = 0;
  const auto repeating =
      NSTimer::scheduledTimerWithTimeInterval_repeats_block(5, true, [&](NSTimer&) { ++repeatingFires; });
  const auto oneShot = NSTimer::scheduledTimerWithTimeInterval_repeats_block(5, false, [&](NSTimer&) { ++oneShotFires; });
  // The fire date is the scheduling time plus the interval; a one-shot reports an interval of 0.
  EXPECT_DOUBLE_EQ(repeating->fireDate(), start + 5);
  EXPECT_DOUBLE_EQ(repeating->timeInterval(), 5);
  EXPECT_DOUBLE_EQ(oneShot->timeInterval(), 0);

  // fire() runs the block at once: it spends the one-shot but leaves the repeating timer valid and
  // its due time unchanged.
  repeating->fire();
  oneShot->fire();
  EXPECT_EQ(repeatingFires, 1);
  EXPECT_EQ(oneShotFires, 1);
  EXPECT_TRUE(repeating->isValid());
  EXPECT_FALSE(oneShot->isValid());
  EXPECT_DOUBLE_EQ(repeating->fireDate(), start + 5) << "fire() keeps the schedule";

  // The repeating timer still fires at its scheduled 5 and moves its next fire date to start + 10.
  RunLoopTesting::advance(5);
  EXPECT_EQ(repeatingFires, 2);
  EXPECT_EQ(oneShotFires, 1);
  EXPECT_DOUBLE_EQ(repeating->fireDate(), start + 10);
  repeating->invalidate();
  repeating->fire();
  EXPECT_EQ(repeatingFires, 2) << "an invalid timer does not fire";
}

TEST_F(RunLoopTest, RunUntilStepsTheManualClock) {
  const NSTimeInterval start = Clock::now();
  bool flag = false;
  DispatchQueue::main()->after(7, [&] { flag = true; });
  // Under the manual clock runUntil steps the clock to the next due item instead of waiting: the
  // flag is set at 7, so it returns true with the clock at start + 7.
  EXPECT_TRUE(NSRunLoop::mainRunLoop().runUntil([&] { return flag; }, 60));
  EXPECT_DOUBLE_EQ(Clock::now() - start, 7);

  // A predicate that never holds returns false after the clock has moved by exactly the 3-second
  // limit, to start + 10.
  EXPECT_FALSE(NSRunLoop::mainRunLoop().runUntil([] { return false; }, 3));
  EXPECT_DOUBLE_EQ(Clock::now() - start, 10);
}

TEST_F(RunLoopTest, MainRunReturnsWhenItsLastTimerIsGone) {
  int fires = 0;
  // The returned timer is not kept; the loop holds it. It invalidates itself on the third fire, at
  // 3.
  NSTimer::scheduledTimerWithTimeInterval_repeats_block(1, true, [&](NSTimer& t) {
    if (++fires == 3) t.invalidate();
  });
  const NSTimeInterval start = Clock::now();
  // run() returns once the main loop has no valid timer left, here 3 seconds after the start.
  NSRunLoop::mainRunLoop().run();
  EXPECT_EQ(fires, 3);
  EXPECT_DOUBLE_EQ(Clock::now() - start, 3);
}

TEST_F(RunLoopTest, WaitUntilRunsBlocksPostedFromOtherThreads) {
  std::atomic<bool> ran{false};
  bool onMain = false;
  // The block is handed over from another thread; waitUntil pumps the main loop until the
  // predicate holds or the time runs out.
  std::thread poster([&] {
    NSRunLoop::mainRunLoop().performBlock([&] {
      onMain = isMainThread();
      ran = true;
    });
  });
  EXPECT_TRUE(RunLoopTesting::waitUntil([&] { return ran.load(); }, kPatienceSeconds));
  poster.join();
  // onMain is a plain bool: it is written on the main thread by the block and read there.
  EXPECT_TRUE(onMain);
  // A predicate that never holds makes waitUntil give up and return false after 0.01 s.
  EXPECT_FALSE(RunLoopTesting::waitUntil([] { return false; }, 0.01));
}

TEST_F(RunLoopTest, ResetDropsWhatATestLeftBehind) {
  int fires = 0;
  const auto timer = NSTimer::scheduledTimerWithTimeInterval_repeats_block(1, true, [&](NSTimer&) { ++fires; });
  DispatchQueue::main()->after(1, [&] { ++fires; });
  DispatchQueue::main()->async([&] { ++fires; });
  // Leftovers are dropped: the timer is invalidated and the pending blocks discarded, so five
  // seconds bring no fires.
  RunLoopTesting::reset();
  RunLoopTesting::advance(5);
  EXPECT_EQ(fires, 0);
  EXPECT_FALSE(timer->isValid());
}

// Under the system clock, invalidating from the main thread must wake a
// queue's loop that is parked until a far-off fire date.
TEST(RunLoopSystemClock, InvalidateFromMainWakesAQueueLoop) {
  // No fixture here, so the system clock must be in force.
  ASSERT_FALSE(Clock::isManual());
  const auto queue = DispatchQueue::serial("longTimer");
  std::shared_ptr<NSTimer> timer;
  std::atomic<bool> parked{false};
  std::atomic<bool> loopEnded{false};
  queue->async([&] {
    // A 3600 s interval never fires during the test; the loop parks until that far-off date.
    timer = NSTimer::scheduledTimerWithTimeInterval_repeats_block(3600, true, [](NSTimer&) {});
    // timer is assigned before this atomic store, so the main thread sees it once it sees parked
    // as true.
    parked = true;
    NSRunLoop::currentRunLoop().run();
    loopEnded = true;
  });
  ASSERT_TRUE(RunLoopTesting::waitUntil([&] { return parked.load(); }, kPatienceSeconds));
  timer->invalidate();
  EXPECT_TRUE(RunLoopTesting::waitUntil([&] { return loopEnded.load(); }, kPatienceSeconds));
}

// How the running app pumps: runUntil on the main loop under the system
// clock wakes for work handed over by other threads.
TEST(RunLoopSystemClock, MainRunUntilWakesForWorkFromQueues) {
  ASSERT_FALSE(Clock::isManual());
  bool answered = false;
  // The global queue posts to the main queue; runUntil must wake for that post long before its 10
  // s limit.
  DispatchQueue::global()->async([&] { DispatchQueue::main()->async([&] { answered = true; }); });
  EXPECT_TRUE(NSRunLoop::mainRunLoop().runUntil([&] { return answered; }, 10));
  EXPECT_FALSE(NSRunLoop::mainRunLoop().runUntil([] { return false; }, 0.01));
}

// A read source: what the descriptor has, read on the loop's thread as the
// loop runs; under the manual clock in step with the timers.
TEST_F(RunLoopTest, AReadSourceIsReadInStepWithTheManualClock) {
  TestPipe pipe;
  ASSERT_TRUE(pipe.isOpen());
  std::string read;
  bool ended = false;
  auto& loop = NSRunLoop::mainRunLoop();
  loop.addReadSource(pipe.readEnd(), [&] {
    char chunk[64];
    // Reads at most 64 bytes per call; a count of 0 (end of input after the write end closes) or
    // an error ends the source, which removes itself so the loop stops watching that descriptor.
    const ssize_t count = ::read(pipe.readEnd(), chunk, sizeof chunk);
    if (count > 0) {
      read.append(chunk, static_cast<std::size_t>(count));
    } else {
      ended = true;
      NSRunLoop::mainRunLoop().removeReadSource(pipe.readEnd());
    }
  });
  const NSTimeInterval start = Clock::now();
  int ticks = 0;
  // Ticks at 10, 20 and 30 fall before the write at 35, so ticks must be 3 when the read arrives.
  const auto tick = NSTimer::scheduledTimerWithTimeInterval_repeats_block(10, true, [&](NSTimer&) { ++ticks; });
  DispatchQueue::main()->after(35, [&] {
    pipe.write("screen\n");
    pipe.closeWriteEnd();
  });
  EXPECT_TRUE(loop.runUntil([&] { return !read.empty(); }, 3600));
  EXPECT_EQ(read, "screen\n");
  // The read happens in the same turn as the write at 35, not deferred to the next tick at 40.
  EXPECT_DOUBLE_EQ(Clock::now() - start, 35) << "read on the turn it was written, not one timer later";
  EXPECT_EQ(ticks, 3);
  // With a limit of 0 the clock cannot move, so the end of input must already have been read or be
  // read at once.
  EXPECT_TRUE(loop.runUntil([&] { return ended; }, 0)) << "the end of the input is something to read too";
  tick->invalidate();
}

// How the shell waits at a terminal: the main loop parked with nothing due
// wakes for the descriptor, and for blocks other threads post meanwhile.
TEST(RunLoopSystemClock, AParkedMainLoopWakesForItsReadSourceAndForPosts) {
  ASSERT_FALSE(Clock::isManual());
  TestPipe pipe;
  ASSERT_TRUE(pipe.isOpen());
  std::string read;
  auto& loop = NSRunLoop::mainRunLoop();
  loop.addReadSource(pipe.readEnd(), [&] {
    char chunk[64];
    const ssize_t count = ::read(pipe.readEnd(), chunk, sizeof chunk);
    if (count > 0) read.append(chunk, static_cast<std::size_t>(count));
  });
  bool answered = false;
  DispatchQueue::global()->async([&] { DispatchQueue::main()->async([&] { answered = true; }); });
  // The loop is parked on the descriptor with nothing due; a block posted from another thread must
  // wake it.
  EXPECT_TRUE(loop.runUntil([&] { return answered; }, kPatienceSeconds)) << "a post wakes the poll";
  std::thread typist([&] { pipe.write("tab 1\n"); });
  EXPECT_TRUE(loop.runUntil([&] { return read == "tab 1\n"; }, kPatienceSeconds));
  typist.join();
  // After removal the written bytes stay unread in the pipe, so read stays unchanged through the
  // 0.05 s limit.
  loop.removeReadSource(pipe.readEnd());
  pipe.write("more\n");
  EXPECT_FALSE(loop.runUntil([&] { return read != "tab 1\n"; }, 0.05)) << "a removed source is not read";
}

TEST(RunLoopThreads, EachThreadHasItsOwnLoop) {
  EXPECT_TRUE(isMainThread());
  // The thread running the tests is the main thread, and its current loop is the main loop.
  EXPECT_TRUE(NSRunLoop::currentRunLoop().isMain());
  EXPECT_EQ(&NSRunLoop::currentRunLoop(), &NSRunLoop::mainRunLoop());
  const NSRunLoop* other = nullptr;
  bool otherIsMain = true;
  std::thread([&] {
    other = &NSRunLoop::currentRunLoop();
    // A fresh thread gets a loop of its own, which is not the main loop.
    otherIsMain = isMainThread() || other->isMain();
  }).join();
  EXPECT_NE(other, &NSRunLoop::mainRunLoop());
  EXPECT_FALSE(otherIsMain);
}

}  // namespace
