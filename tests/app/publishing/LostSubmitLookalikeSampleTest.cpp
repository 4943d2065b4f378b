// A work whose submit's reply is lost while a work like it is published
// where it goes, against the built sample server, by finger: 小明 publishes
// from the camera tab, or into his activity 山野晨光 from its "上传作品"; the
// server puts his submit off, and meanwhile Luna publishes a work with the
// very same text and photo count there, or 小明 himself (from another phone)
// one with the same text and another number of photos. Then his submit is
// carried out with its reply lost, or is lost on its way in. The read that
// follows finds the other work, which is not his lost one: the square's top
// row says what the server holds of his ("发送成功!" for a work it made,
// "发送失败!" with "重发" for one it did not, and "重发" then submits once),
// and the other work stays as it was.

#include <gtest/gtest.h>

#include "app/publishing/PendingWork.h"
#include "platform/foundation/NSFileManager.h"
#include "tests/app/publishing/LostSubmitJourney.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace LostSubmitLookalikeSampleTests {

namespace {

constexpr const char* kText = "#人像# 同样的文字";
constexpr std::size_t kPhotos = 2;
constexpr const char* kLuna = "4";

enum class Lookalike {
  // Luna's, with the same text and photo count.
  AnotherUsers,
  // 小明's own, with the same text and one photo more.
  OtherPhotoCount,
};

struct LookalikeCase {
  const char* name;
  Lookalike lookalike;
  // The server made 小明's work before the reply was lost; else his submit
  // was lost on its way in.
  bool made;
};

const LookalikeCase kCases[] = {
    {"AnotherUsersWorkNotMade", Lookalike::AnotherUsers, false},
    {"AnotherUsersWorkMade", Lookalike::AnotherUsers, true},
    {"OwnWorkWithOtherPhotoCountNotMade", Lookalike::OtherPhotoCount, false},
    {"OwnWorkWithOtherPhotoCountMade", Lookalike::OtherPhotoCount, true},
};

void PrintTo(const LookalikeCase& c, std::ostream* out) { *out << c.name; }

using LostSubmitLookalikeSampleTest = LostSubmitCases<LookalikeCase>;

TEST_P(LostSubmitLookalikeSampleTest, OnlyTheSendersWorkOfItsPhotoCountIsTakenForTheLostOne) {
  const LookalikeCase& c = theCase();
  const bool anotherUsers = c.lookalike == Lookalike::AnotherUsers;
  const auto lookalikeSession =
      anotherUsers ? sampleServer.signIn("13800000004", "sample4") : sampleServer.signIn("13800000001", "sample1");
  ASSERT_TRUE(lookalikeSession);
  const std::string lookalikeOwner = anotherUsers ? kLuna : kXiaoMing;
  const std::size_t lookalikePhotos = anotherUsers ? kPhotos : kPhotos + 1;
  logIn("13800000001", "sample1");
  const std::size_t submitsBefore = submits();

  ASSERT_NO_FATAL_FAILURE(publishWithTheSubmitPutOff(kPhotos, kText, kSubmitDelay, c.made));
  ASSERT_FALSE(publishAs(lookalikeSession->token, lookalikePhotos, kText).empty());
  ASSERT_EQ(worksHeld(lookalikeOwner, kText, lookalikePhotos), 1u);
  ASSERT_TRUE(sampleServer.advanceClock(kSubmitDelay));
  // The app's submit and the other work's.
  ASSERT_NO_FATAL_FAILURE(waitForSubmits(submitsBefore + 2));
  settle();

  EXPECT_EQ(topRowNow(), c.made ? "发送成功!" : "发送失败! 重发") << shown();
  EXPECT_EQ(worksHeld(kXiaoMing, kText, kPhotos), c.made ? 1u : 0u);
  if (!c.made) {
    ASSERT_NO_FATAL_FAILURE(tapRetry());
    settle();
  }
  EXPECT_EQ(submits(), submitsBefore + 2 + (c.made ? 0 : 1)) << "\"重发\" submits once, and only when it was not made";
  EXPECT_EQ(worksHeld(kXiaoMing, kText, kPhotos), 1u) << "one copy of the work";
  EXPECT_EQ(worksHeld(lookalikeOwner, kText, lookalikePhotos), 1u) << "the other work as it was";
  expectNothingWaits();
}

INSTANTIATE_TEST_SUITE_P(Lookalikes, LostSubmitLookalikeSampleTest, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         LostSubmitLookalikeSampleTest::caseName);

}  // namespace

}  // namespace LostSubmitLookalikeSampleTests
