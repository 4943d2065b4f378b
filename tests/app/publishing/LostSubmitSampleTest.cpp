// A work whose submit's reply is lost, against the built sample server, by
// finger: 小明 publishes from the camera tab, or into his activity 山野晨光
// from its "上传作品", and the submit (submitPost, or postAct) is carried out
// with its reply lost, or lost on its way in; the read of the works that
// follows answers, or fails too. Before the app says anything it reads what
// the server holds: the square's top row says "发送成功!" for a work the
// server made, "发送失败!" with "重发" for one it did not make or when the
// read failed too. Then the app starts again, or "重发" is tapped, or a new
// work is sent (with "替换" when the question comes): the server holds
// exactly one copy of each work, and the screen says what it holds. A work
// with the same text and photo count published just before is never taken
// for the lost one.

#include <gtest/gtest.h>

#include "app/publishing/PendingWork.h"
#include "app/publishing/PublishViewController.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/ui/Finger.h"
#include "tests/app/publishing/LostSubmitJourney.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace LostSubmitSampleTests {

namespace {

constexpr const char* kText = "#人像# 回复丢了的作品";
constexpr const char* kNewText = "#街拍# 下一个作品";
constexpr std::size_t kPhotos = 2;

enum class Then { Relaunch, Retry, Replace };

struct LostSubmit {
  const char* name;
  // The server made the work before the reply was lost; else the submit was
  // lost on its way in.
  bool made;
  // The same work (text and photo count) was published just before.
  bool sameWorkBefore;
  // The read of the works after the lost reply fails too.
  bool readFails;
  Then then;
};

const LostSubmit kCases[] = {
    {"MadeThenRelaunch", true, false, false, Then::Relaunch},
    {"NotMadeThenRelaunchAndRetry", false, false, false, Then::Relaunch},
    {"SameWorkBeforeMadeThenRelaunch", true, true, false, Then::Relaunch},
    {"SameWorkBeforeNotMadeThenReplace", false, true, false, Then::Replace},
    {"MadeReadFailsThenRelaunch", true, false, true, Then::Relaunch},
    {"MadeReadFailsThenRetry", true, false, true, Then::Retry},
    {"MadeReadFailsThenReplace", true, false, true, Then::Replace},
    {"NotMadeReadFailsThenRelaunchAndRetry", false, false, true, Then::Relaunch},
    {"NotMadeReadFailsThenRetry", false, false, true, Then::Retry},
    {"NotMadeReadFailsThenReplace", false, false, true, Then::Replace},
};

void PrintTo(const LostSubmit& c, std::ostream* out) { *out << c.name; }

class LostSubmitSampleTest : public LostSubmitCases<LostSubmit> {
 protected:
  // The new work sent from a new compose screen; "替换" when the question comes.
  void sendANewWork(bool questionComes) {
    const auto compose = openCompose(intoActivity());
    ASSERT_TRUE(compose);
    fillAndSend(compose, 1, kNewText);
    settle();
    if (questionComes) {
      ASSERT_NE(shown().find(PublishViewController::kReplaceQuestionTitle), std::string::npos) << shown();
      ASSERT_TRUE(Finger::tap(PublishViewController::kReplaceFailedWork)) << Finger::lastError();
      settle();
    } else {
      EXPECT_EQ(shown().find(PublishViewController::kReplaceQuestionTitle), std::string::npos)
          << "nothing waits that a new work could replace\n"
          << shown();
    }
    ASSERT_FALSE(navigation->presentedViewController()) << "the compose screen closed\n" << shown();
    ASSERT_TRUE(tickUntil([this] { return worksOfXiaoMingWith(kNewText) == 1; })) << shown();
  }
};

TEST_P(LostSubmitSampleTest, TheServerHoldsOneCopyAndTheScreenSaysSo) {
  const LostSubmit& c = theCase();
  logIn("13800000001", "sample1");
  std::size_t earlier = 0;
  if (c.sameWorkBefore) {
    publish(kPhotos, kText, intoActivity());
    ASSERT_TRUE(tickUntil([this] { return worksOfXiaoMingWith(kText) == 1; }));
    earlier = 1;
    settle();
  }
  const std::size_t submitsBefore = submits();

  const std::string delay = c.readFails ? "delay:" + std::to_string(static_cast<int>(kSubmitDelay)) + "+" : "";
  ASSERT_TRUE(sampleServer.fail(submitAct(), "once+" + delay + (c.made ? "drop" : "lose")));
  publish(kPhotos, kText, intoActivity());
  if (c.readFails) {
    // The submit put off; then the read after it is lost (twice: a read is
    // asked again once), and the submit ends.
    ASSERT_NO_FATAL_FAILURE(waitUntilTheSubmitIsPutOff());
    ASSERT_TRUE(sampleServer.fail(readCall(), "times:2+lose"));
    ASSERT_TRUE(sampleServer.advanceClock(kSubmitDelay));
  }
  ASSERT_NO_FATAL_FAILURE(waitForSubmits(submitsBefore + 1));
  settle();
  const bool published = c.made && !c.readFails;
  EXPECT_EQ(topRowNow(), published ? "发送成功!" : "发送失败! 重发") << shown();
  EXPECT_EQ(worksOfXiaoMingWith(kText), earlier + (c.made ? 1 : 0));

  switch (c.then) {
    case Then::Relaunch:
      relaunch();
      settle();
      if (c.made) {
        EXPECT_EQ(shown().find("发送失败!"), std::string::npos) << "a published work is never shown failed\n"
                                                                 << shown();
        EXPECT_EQ(shown().find("重发"), std::string::npos) << shown();
        EXPECT_EQ(PendingWork::shared()->status(), UploadStatusFinished);
      } else {
        EXPECT_EQ(topRowNow(), "发送失败! 重发") << shown();
        tapRetry();
      }
      break;
    case Then::Retry:
      tapRetry();
      break;
    case Then::Replace:
      // The question comes only when the server holds nothing of the work.
      sendANewWork(!c.made);
      break;
  }
  settle();
  const bool replaced = c.then == Then::Replace && !c.made;
  EXPECT_EQ(worksOfXiaoMingWith(kText), earlier + (replaced ? 0 : 1)) << "one copy of the work";
  // Another submit only for a work the server did not make, or for the new work.
  const std::size_t more = c.then == Then::Replace ? 1 : (c.made ? 0 : 1);
  EXPECT_EQ(submits(), submitsBefore + 1 + more);
  expectNothingWaits();
}

INSTANTIATE_TEST_SUITE_P(Endings, LostSubmitSampleTest, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         LostSubmitSampleTest::caseName);

}  // namespace

}  // namespace LostSubmitSampleTests
