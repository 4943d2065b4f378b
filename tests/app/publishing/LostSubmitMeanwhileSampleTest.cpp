// A work whose submit's reply is lost, and what changes where it goes before
// the server is read again, against the built sample server, by finger: 小明
// publishes from the camera tab, or into his activity 山野晨光 from its
// "上传作品"; his submit is carried out with its reply lost, or lost on its
// way in, and the read after it is lost too, so the square's top row says
// "发送失败! 重发" with the ending unknown. Meanwhile, where the read looks
// (his own works for the square, the activity's works for the activity):
// - 31 other works come (his own from another phone, or Luna's in the
//   activity), so his work, when it was made, is no longer on the first page;
// - a work of his with the same text and photo count, published before 30
//   others and so beyond the works the first read saw, moves up among them
//   as 3 of those are deleted;
// - he publishes, from another phone, a work with the same text and photo
//   count filed elsewhere (into the activity for a square work, to the
//   square for an activity work).
// Then "重发" is tapped: it submits only a work the server did not make, the
// server holds one copy of the work, the row says "发送成功!", and the other
// works stay as they were.

#include <gtest/gtest.h>

#include "app/publishing/PendingWork.h"
#include "platform/foundation/NSFileManager.h"
#include "tests/app/publishing/LostSubmitJourney.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace LostSubmitMeanwhileSampleTests {

namespace {

constexpr const char* kText = "#人像# 等回音的作品";
constexpr std::size_t kPhotos = 2;
// The works a read of the works asks for at once.
constexpr std::size_t kPage = 30;
// The works above the old identical one deleted, so that it moves among the
// first kPage.
constexpr std::size_t kDeleted = 3;

enum class Meanwhile {
  ThirtyOneOtherWorks,
  OldIdenticalWorkMovesUp,
  SameWorkFiledElsewhere,
};

struct MeanwhileCase {
  const char* name;
  Meanwhile meanwhile;
  // The server made 小明's work before the reply was lost; else his submit
  // was lost on its way in.
  bool made;
};

const MeanwhileCase kCases[] = {
    {"ThirtyOneOtherWorksMade", Meanwhile::ThirtyOneOtherWorks, true},
    {"ThirtyOneOtherWorksNotMade", Meanwhile::ThirtyOneOtherWorks, false},
    {"OldIdenticalWorkMovesUpMade", Meanwhile::OldIdenticalWorkMovesUp, true},
    {"OldIdenticalWorkMovesUpNotMade", Meanwhile::OldIdenticalWorkMovesUp, false},
    {"SameWorkFiledElsewhereMade", Meanwhile::SameWorkFiledElsewhere, true},
    {"SameWorkFiledElsewhereNotMade", Meanwhile::SameWorkFiledElsewhere, false},
};

void PrintTo(const MeanwhileCase& c, std::ostream* out) { *out << c.name; }

class LostSubmitMeanwhileSampleTest : public LostSubmitCases<MeanwhileCase> {
 protected:
  // Where the work filed elsewhere goes.
  std::optional<std::string> elsewhere() const {
    return intoActivity() ? std::nullopt : std::optional<std::string>(kActivityId);
  }
};

TEST_P(LostSubmitMeanwhileSampleTest, RetrySubmitsOnlyAWorkTheServerDidNotMake) {
  const MeanwhileCase& c = theCase();
  // 小明 on another phone, and Luna.
  const auto xiaoMing = sampleServer.signIn("13800000001", "sample1");
  const auto luna = sampleServer.signIn("13800000004", "sample4");
  ASSERT_TRUE(xiaoMing && luna);
  // Who fills the list the read looks at: 小明 himself for the square (his
  // own works), Luna for the activity.
  const std::string filler = intoActivity() ? luna->token : xiaoMing->token;
  std::vector<std::string> fillers;
  std::size_t identicalBefore = 0;
  if (c.meanwhile == Meanwhile::OldIdenticalWorkMovesUp) {
    ASSERT_FALSE(publishAs(xiaoMing->token, kPhotos, kText).empty());
    identicalBefore = 1;
    for (std::size_t i = 0; i < kPage; ++i) {
      fillers.push_back(publishAs(filler, 1, "#风景# 先来的第" + std::to_string(i + 1) + "张"));
      ASSERT_FALSE(fillers.back().empty());
    }
  }
  logIn("13800000001", "sample1");
  const std::size_t submitsBefore = submits();

  // The submit put off; then the read after it is lost (twice: a read is
  // asked again once), and the submit ends.
  ASSERT_NO_FATAL_FAILURE(publishWithTheSubmitPutOff(kPhotos, kText, kSubmitDelay, c.made));
  ASSERT_TRUE(sampleServer.fail(readCall(), "times:2+lose"));
  ASSERT_TRUE(sampleServer.advanceClock(kSubmitDelay));
  ASSERT_NO_FATAL_FAILURE(waitForSubmits(submitsBefore + 1));
  settle();
  ASSERT_EQ(topRowNow(), "发送失败! 重发") << shown();
  ASSERT_TRUE(PendingWork::shared()->work() && PendingWork::shared()->work()->endingUnknown);
  ASSERT_EQ(worksHeld(kXiaoMing, kText, kPhotos), identicalBefore + (c.made ? 1 : 0));

  switch (c.meanwhile) {
    case Meanwhile::ThirtyOneOtherWorks:
      for (std::size_t i = 0; i <= kPage; ++i) {
        ASSERT_FALSE(publishAs(filler, 1, "#风景# 后来的第" + std::to_string(i + 1) + "张").empty());
      }
      break;
    case Meanwhile::OldIdenticalWorkMovesUp:
      // The newest ones: the first read's page loses its top too.
      for (std::size_t i = 0; i < kDeleted; ++i) deleteAs(filler, fillers[fillers.size() - 1 - i]);
      break;
    case Meanwhile::SameWorkFiledElsewhere:
      ASSERT_FALSE(publishIn(elsewhere(), xiaoMing->token, kPhotos, kText).empty());
      break;
  }
  const std::size_t submitsBeforeRetry = submits();

  ASSERT_NO_FATAL_FAILURE(tapRetry());
  settle();
  EXPECT_EQ(submits(), submitsBeforeRetry + (c.made ? 0 : 1))
      << "\"重发\" submits only a work the server did not make";
  EXPECT_EQ(worksHeld(kXiaoMing, kText, kPhotos), identicalBefore + 1)
      << "one copy of the work, beside the one published before it";
  if (c.meanwhile == Meanwhile::SameWorkFiledElsewhere) {
    EXPECT_EQ(worksHeldIn(elsewhere(), kXiaoMing, kText, kPhotos), 1u) << "the work filed elsewhere as it was";
  }
  expectNothingWaits();
}

INSTANTIATE_TEST_SUITE_P(Meanwhile, LostSubmitMeanwhileSampleTest, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         LostSubmitMeanwhileSampleTest::caseName);

}  // namespace

}  // namespace LostSubmitMeanwhileSampleTests
