// The request manager's retry queue under the manual clock: tries, the
// 5-second retry timer, one task in flight at a time.

#include "app/base/server/NetworkRequestQueue.h"

#include <gtest/gtest.h>

#include <atomic>

#include "app/base/server/ZavoHTTPRequestManager.h"
#include "platform/foundation/Dispatch.h"
#include "tests/app/base/AppTestSupport.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Patience.h"

namespace {

using Reply = LoopbackServer::Reply;

// Filled by add's blocks: how often each block fired, the target it was given back, and the last
// reply or error.
struct Outcome {
  int successes = 0;
  int failures = 0;
  std::string target;
  Value reply;
  NSError error;
};

class NetworkRequestQueueTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    server.installSettings();
    manager = ZavoHTTPRequestManager::manager();
    // Empties the shared queue so that tasks left by an earlier test are not retried here.
    NetworkRequestQueue::clearQueue();
  }
  void TearDown() override {
    // Stops the retry timer before clearing the queue, so the timer cannot fire into the next
    // test.
    manager->stopTimer();
    NetworkRequestQueue::clearQueue();
    AppTest::TearDown();
  }

  std::shared_ptr<Outcome> add(const std::string& act, const std::string& target) {
    auto outcome = std::make_shared<Outcome>();
    manager->addTaskWithParameter_address_target_success_fail(
        Value{{"access_token", "t"}, {"n", act}}, server.address("SjTask", act), target,
        [outcome](const std::any& t, const Value& reply) {
          ++outcome->successes;
          // The target comes back as the std::any given to add, which holds a std::string here.
          outcome->target = std::any_cast<std::string>(t);
          outcome->reply = reply;
        },
        [outcome](const std::any& t, const NSError& error) {
          ++outcome->failures;
          outcome->target = std::any_cast<std::string>(t);
          outcome->error = error;
        });
    return outcome;
  }

  // Waits until `count` posts of `act` arrived and the last one was answered.
  void waitForTry(const std::string& act, std::size_t count) {
    ASSERT_TRUE(server.waitForRequests("SjTask", act, count));
    // A post arriving is not enough; the try is over only once the manager is no longer executing,
    // so the counts below see its success or fail block.
    ASSERT_TRUE(RunLoopTesting::waitUntil([&] { return !manager->isExecuting(); }, kPatienceSeconds));
    settle();
  }

  std::size_t posts(const std::string& act) const { return server.requests("SjTask", act).size(); }

  LoopbackServer server;
  std::shared_ptr<ZavoHTTPRequestManager> manager;
};

TEST_F(NetworkRequestQueueTest, ThreeFailedTriesFailOnceAfterTheThird) {
  server.replyByDefault("SjTask", "a", Reply::status(500));
  const auto outcome = add("a", "first");
  EXPECT_TRUE(manager->isTiming()) << "adding a task starts the retry timer";
  waitForTry("a", 1);
  EXPECT_EQ(outcome->failures, 0);
  // After one failed try, the head task has "2" tries left.
  EXPECT_EQ(NetworkRequestQueue::firstObject()->life, "2");

  // At 4.9 seconds the timer has not fired; the next 0.1 seconds reach the 5-second retry.
  RunLoopTesting::advance(4.9);
  EXPECT_EQ(posts("a"), 1u) << "retries wait for the timer";
  RunLoopTesting::advance(0.1);
  waitForTry("a", 2);
  EXPECT_EQ(outcome->failures, 0);

  RunLoopTesting::advance(5);
  waitForTry("a", 3);
  // The third failure is the last try: fail fires once, with NSURLErrorBadServerResponse for the
  // 500, and the task leaves the queue.
  EXPECT_EQ(outcome->failures, 1);
  EXPECT_EQ(outcome->successes, 0);
  EXPECT_EQ(outcome->target, "first");
  EXPECT_EQ(outcome->error.code, NSURLErrorBadServerResponse);
  EXPECT_TRUE(NetworkRequestQueue::isEmpty());

  // Fifteen more seconds, three timer periods, bring no post, so an empty queue sends nothing.
  RunLoopTesting::advance(15);
  settle();
  EXPECT_EQ(posts("a"), 3u);
  EXPECT_EQ(outcome->failures, 1);
}

TEST_F(NetworkRequestQueueTest, SuccessOnTheSecondTryCallsOnlySuccess) {
  // Replies queue in order: the first try gets the 500 and the retry gets status 1.
  server.reply("SjTask", "a", Reply::status(500));
  server.reply("SjTask", "a", Value{{"status", 1}, {"info", "ok"}});
  const auto outcome = add("a", "first");
  waitForTry("a", 1);
  RunLoopTesting::advance(5);
  waitForTry("a", 2);
  EXPECT_EQ(outcome->successes, 1);
  EXPECT_EQ(outcome->failures, 0);
  EXPECT_EQ(outcome->target, "first");
  EXPECT_EQ(outcome->reply["info"], "ok");
  EXPECT_TRUE(NetworkRequestQueue::isEmpty());
  // Two more timer periods post nothing, so a task that succeeded is not retried.
  RunLoopTesting::advance(10);
  settle();
  EXPECT_EQ(posts("a"), 2u);
}

TEST_F(NetworkRequestQueueTest, ATaskAddedWhileOneIsInFlightWaitsItsTurn) {
  // The answer to "a" is held, which keeps the first task in flight until release.
  server.reply("SjTask", "a", Reply::json({{"status", 1}}).heldUntil("a"));
  server.reply("SjTask", "b", Value{{"status", 1}});
  const auto first = add("a", "first");
  ASSERT_TRUE(server.waitForRequests("SjTask", "a", 1));
  const auto second = add("b", "second");
  settle();
  EXPECT_EQ(posts("a"), 1u);
  // While "a" is in flight, the task added after it is not posted.
  EXPECT_EQ(posts("b"), 0u);

  server.release("a");
  ASSERT_TRUE(RunLoopTesting::waitUntil([&] { return first->successes > 0; }, kPatienceSeconds));
  settle();
  EXPECT_EQ(posts("a"), 1u) << "the head task is posted once";
  EXPECT_EQ(posts("b"), 0u);

  // Finishing "a" does not start "b"; "b" waits for the next timer tick, 5 seconds later.
  RunLoopTesting::advance(5);
  waitForTry("b", 1);
  EXPECT_EQ(second->successes, 1);
  EXPECT_EQ(posts("a"), 1u);
  EXPECT_EQ(posts("b"), 1u);
}

TEST_F(NetworkRequestQueueTest, ATaskAddedFromASuccessCallbackDoesNotRepostTheFinishedOne) {
  server.reply("SjTask", "a", Value{{"status", 1}});
  server.reply("SjTask", "b", Value{{"status", 1}});
  // Filled inside the first task's success block, so the test reaches the second Outcome through
  // this shared pointer.
  auto second = std::make_shared<std::shared_ptr<Outcome>>();
  manager->addTaskWithParameter_address_target_success_fail(
      Value::object(), server.address("SjTask", "a"), std::string("first"),
      [this, second](const std::any&, const Value&) { *second = add("b", "second"); }, nullptr);
  waitForTry("a", 1);
  waitForTry("b", 1);
  ASSERT_TRUE(*second);
  EXPECT_EQ((*second)->successes, 1);
  // Adding "b" during "a"'s success block must not cause "a" to be posted again.
  EXPECT_EQ(posts("a"), 1u);
}

TEST_F(NetworkRequestQueueTest, ATaskWithNoTriesLeftFailsAndLeaves) {
  auto failures = std::make_shared<int>(0);
  auto task = std::make_shared<NetworkTask>();
  task->address = server.address("SjTask", "spent");
  // With no tries left, executeTask fails the task without posting it.
  task->life = "0";
  task->target = std::string("spent");
  task->fail = [failures](const std::any&, const NSError&) { ++*failures; };
  NetworkRequestQueue::enqueueWithOBJ(task);
  manager->executeTask();
  settle();
  EXPECT_EQ(*failures, 1);
  EXPECT_TRUE(NetworkRequestQueue::isEmpty());
  EXPECT_FALSE(manager->isExecuting());
  EXPECT_EQ(posts("spent"), 0u);
}

TEST_F(NetworkRequestQueueTest, TasksAddedFromAnotherThreadRunOnMain) {
  server.replyByDefault("SjTask", "upload", Reply::json({{"status", 1}}));
  auto onMain = std::make_shared<std::atomic<int>>(0);
  const auto queue = DispatchQueue::serial("uploadQueue");
  // Three adds come from a serial background queue; runUntilIdle lets their hops to the main
  // thread land.
  for (int i = 0; i < 3; ++i) {
    queue->async([this, onMain] {
      manager->addTaskWithParameter_address_target_success_fail(
          Value::object(), server.address("SjTask", "upload"), 0,
          [onMain](const std::any&, const Value&) { *onMain += isMainThread() ? 1 : 0; }, nullptr);
    });
  }
  RunLoopTesting::runUntilIdle();
  waitForTry("upload", 1);
  RunLoopTesting::advance(5);
  // Each try posts one task, so the three tasks go out one per 5-second tick.
  waitForTry("upload", 2);
  RunLoopTesting::advance(5);
  waitForTry("upload", 3);
  // Every success block ran on the main thread.
  EXPECT_EQ(onMain->load(), 3);
  EXPECT_EQ(posts("upload"), 3u);
  EXPECT_TRUE(NetworkRequestQueue::isEmpty());
}

TEST(NetworkRequestQueueOperationsTest, QueueOperations) {
  NetworkRequestQueue::initQueue();
  NetworkRequestQueue::clearQueue();
  EXPECT_EQ(NetworkRequestQueue::dequeue(), nullptr);
  EXPECT_EQ(NetworkRequestQueue::firstObject(), nullptr);
  // loop and enqueueWithOBJ(nullptr) on an empty queue change nothing.
  NetworkRequestQueue::loop();
  NetworkRequestQueue::enqueueWithOBJ(nullptr);
  EXPECT_TRUE(NetworkRequestQueue::isEmpty());

  auto a = std::make_shared<NetworkTask>();
  auto b = std::make_shared<NetworkTask>();
  NetworkRequestQueue::enqueueWithOBJ(a);
  NetworkRequestQueue::enqueueWithOBJ(b);
  EXPECT_EQ(NetworkRequestQueue::queueSize(), 2u);
  EXPECT_EQ(NetworkRequestQueue::firstObject(), a);
  // loop moves the head to the tail, so a, b becomes b, a.
  NetworkRequestQueue::loop();
  EXPECT_EQ(NetworkRequestQueue::firstObject(), b);
  // dequeue takes from the head, so b comes out before a.
  EXPECT_EQ(NetworkRequestQueue::dequeue(), b);
  EXPECT_EQ(NetworkRequestQueue::dequeue(), a);
  EXPECT_TRUE(NetworkRequestQueue::isEmpty());
  NetworkRequestQueue::destoryQueue();
  EXPECT_EQ(NetworkRequestQueue::queueSize(), 0u);
  // Re-initialises the queue after destoryQueue so that later tests find it ready.
  NetworkRequestQueue::initQueue();
}

}  // namespace
