// The writes whose ending is unknown are read from the data root in force
// only: a change of root (as from one test to the next, or to another data
// folder) never reads, keeps or settles them in the earlier root's file, and
// the account they are kept for is the new root's signed-in one.

#include <gtest/gtest.h>

#include "app/base/server/WritesInFlight.h"
#include "app/base/storage/SignedInAccount.h"
#include "platform/foundation/NSFileManager.h"
#include "tests/app/frame/FrameTestSupport.h"

namespace {

class WritesInFlightDataRootTest : public FrameTest {
 protected:
  // Puts `root` in force, nothing else reset, as a settings change does.
  static void useRoot(const std::string& root) {
    Settings settings = Settings::shared();
    settings.dataRoot = root;
    Settings::set(settings);
  }
};

TEST_F(WritesInFlightDataRootTest, TheLedgerIsTheDataRootsInForceOnly) {
  const std::string first = Settings::shared().dataRoot;
  const std::string like = WritesInFlight::like("f1", false);
  const std::string follow = WritesInFlight::follow("5");
  signIn("token-1", "1");
  WritesInFlight::keepUnknown(like, {{"feed_id", "f1"}, {"group_id", "g1"}, {"liked", true}});
  const std::string firstFile = WritesInFlight::unknownWritesFile();
  ASSERT_TRUE(firstFile.starts_with(first + "/")) << firstFile;

  TempFolder second;
  useRoot(second.path());
  EXPECT_FALSE(SignedInAccount::userId()) << "no one is signed in under the other root";
  EXPECT_TRUE(WritesInFlight::unknownWritesFile().empty());
  EXPECT_TRUE(WritesInFlight::unknownWrites().empty()) << "the earlier root's ledger is not read";
  signIn("token-1", "1");
  EXPECT_TRUE(WritesInFlight::unknownWritesFile().starts_with(second.path() + "/"));
  EXPECT_TRUE(WritesInFlight::unknownWrites().empty()) << "the same account, another data folder";
  WritesInFlight::keepUnknown(follow, {{"user_id", "5"}, {"follow", true}});
  WritesInFlight::settleUnknown(like);

  useRoot(first);
  ASSERT_EQ(SignedInAccount::userId(), "1");
  const auto writes = WritesInFlight::unknownWrites();
  ASSERT_EQ(writes.size(), 1u) << "the first root's own ledger, as it was";
  EXPECT_EQ(writes[0].item, like) << "not settled by what happened under the other root";
  EXPECT_TRUE(NSFileManager::defaultManager()->fileExistsAtPath(firstFile));
}

}  // namespace
