// Saving without waiting: the changes are visible at once, reach the file on
// a later turn of the main run loop, and the completion runs there once.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/foundation/RunLoop.h"
#include "platform/store/ObjectStore.h"
#include "tests/platform/store/StoreTestSupport.h"

namespace {

using storetest::storedValues;

// Each test runs with the current thread as main thread and a manual clock, so queued saves run
// only when the test turns the run loop.
class ObjectStoreAsyncSaveTest : public storetest::ObjectStoreFixture {
 protected:
  // The main thread and the clock are set before the base SetUp opens the store.
  void SetUp() override {
    setMainThreadToCurrent();
    Clock::useManualClock();
    ObjectStoreFixture::SetUp();
  }
  // Turns the run loop after the base teardown, so queued saves and completions finish before the
  // system clock is restored.
  void TearDown() override {
    ObjectStoreFixture::TearDown();
    RunLoopTesting::runUntilIdle();
    Clock::useSystemClock();
  }

  struct Outcome {
    int calls = 0;
    bool success = false;
    NSError error;
  };
  // Captures outcome by reference, so the Outcome must outlive the completion's run. calls counts
  // invocations, which catches a completion answered twice.
  static NSManagedObjectContext::SaveCompletion recordInto(Outcome& outcome) {
    return [&outcome](bool success, const NSError& error) {
      ++outcome.calls;
      outcome.success = success;
      outcome.error = error;
    };
  }
};

TEST_F(ObjectStoreAsyncSaveTest, WritesOnALaterTurnAndAnswersOnce) {
  create("User", {{"user_id", "u1"}});
  Outcome first;
  Outcome second;
  ObjectStore::saveToPersistentStoreWithCompletion(recordInto(first));
  create("User", {{"user_id", "u2"}});
  // Both saves are queued before either runs. Each completion must still be called exactly once.
  ObjectStore::saveToPersistentStoreWithCompletion(recordInto(second));

  EXPECT_EQ(first.calls, 0) << "returns at once";
  EXPECT_EQ(storetest::valuesOf(ObjectStore::findAll("User"), "user_id"), (std::vector<std::string>{"u1", "u2"}));
  // Finds already see u1 and u2, but the file is still empty until the run loop turns.
  EXPECT_TRUE(storedValues(path_, "User", "user_id").empty());

  RunLoopTesting::runUntilIdle();
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 1);
  EXPECT_TRUE(first.success);
  EXPECT_TRUE(second.success);
  EXPECT_EQ(storedValues(path_, "User", "user_id"), (std::vector<std::string>{"u1", "u2"}));
  EXPECT_FALSE(ObjectStore::defaultContext()->hasChanges());
}

TEST_F(ObjectStoreAsyncSaveTest, CleanUpWritesASaveThatHasNotRunYet) {
  create("User", {{"user_id", "u1"}});
  Outcome outcome;
  ObjectStore::saveToPersistentStoreWithCompletion(recordInto(outcome));
  // cleanUp runs the pending save itself and calls the completion at once. The later turn of the
  // run loop must not call it again.
  ObjectStore::cleanUp();
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_TRUE(outcome.success);
  EXPECT_EQ(storedValues(path_, "User", "user_id"), (std::vector<std::string>{"u1"}));

  RunLoopTesting::runUntilIdle();
  EXPECT_EQ(outcome.calls, 1) << "not answered a second time";
}

TEST_F(ObjectStoreAsyncSaveTest, FailureReachesTheCompletion) {
  create("User", {{"user_id", "u1"}});
  // The trigger is added on a separate connection and aborts every insert into records, so the
  // queued save fails with SQLITE_CONSTRAINT_TRIGGER.
  storetest::executeSeparately(
      path_, "CREATE TRIGGER inject BEFORE INSERT ON records BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
  Outcome outcome;
  ObjectStore::saveToPersistentStoreWithCompletion(recordInto(outcome));
  RunLoopTesting::runUntilIdle();
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_FALSE(outcome.success);
  EXPECT_EQ(outcome.error.code, SQLITE_CONSTRAINT_TRIGGER);
  // The failed save keeps its changes in the context for a later save.
  EXPECT_TRUE(ObjectStore::defaultContext()->hasChanges());

  ObjectStore::cleanUp();
  Outcome orphan;
  // After cleanUp there is no store. The completion still runs once on the next turn, and reports
  // failure.
  ObjectStore::saveToPersistentStoreWithCompletion(recordInto(orphan));
  RunLoopTesting::runUntilIdle();
  EXPECT_EQ(orphan.calls, 1);
  EXPECT_FALSE(orphan.success) << "no store, no save";
}

}  // namespace
