// A work whose submit's reply is lost when what the server holds can no
// longer tell whether that submit made it, against the built sample server,
// by finger: 小明 publishes from the camera tab, or into his activity 山野晨光
// from its "上传作品"; his submit is carried out with its reply lost, or lost
// on its way in. What tells its ending is gone:
// - more works come where it goes than a read goes through (his own from
//   another phone for the square, Luna's in the activity) before the works
//   there before his first submit;
// - every one of those works is deleted, and they were not the whole list;
// - the record is an earlier version's, which noted only "earlierWorks".
// The read that finds it (the one after the lost reply, the one at the next
// start, or the one a new work or "重发" makes) never blocks him:
// - a new work from the compose screen asks "保留"/"替换" as for any waiting
//   work, and "替换" publishes it, nothing of the old work sent again;
// - "重发" on the square asks whether to send what may be there already:
//   "取消" keeps the work waiting, nothing sent; "重发" sends it once.
// The screens never read the works again once they could not tell, and a
// start reads them at most once.

#include <gtest/gtest.h>

#include "app/publishing/PendingWork.h"
#include "app/publishing/PendingWorkStore.h"
#include "app/publishing/PublishViewController.h"
#include "app/publishing/UploadRequests.h"
#include "app/works/BaseSquareViewController.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/ui/Finger.h"
#include "tests/app/publishing/LostSubmitJourney.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace LostSubmitUntoldSampleTests {

namespace {

constexpr const char* kText = "#人像# 说不清的作品";
constexpr const char* kNewText = "#街拍# 替换它的作品";
constexpr std::size_t kPhotos = 2;
// The works one page of a read holds, and the most works a read goes through.
constexpr std::size_t kPage = UploadRequests::kWorksReadLimit;
constexpr std::size_t kMostRead = kPage * UploadRequests::kWorksReadPages;

enum class Cause {
  // More works come where the work goes than a read goes through.
  BeyondTheRead,
  // Every work there before the first submit (a full page) is deleted.
  WorksSeenBeforeDeleted,
  // The record is an earlier version's.
  EarlierVersionsRecord,
};

// Which read finds that the ending cannot be told.
enum class Found {
  // The one after the lost reply: the cause came while the submit was out.
  AfterTheLostReply,
  // The one at the next start: that read failed, the cause came, the app started again.
  AtStart,
  // The one the new work or "重发" makes: the read after the lost reply failed.
  OnTheWay,
};

enum class Then { Replace, Retry };

struct Untold {
  const char* name;
  Cause cause;
  Found found;
  // The server made the work before the reply was lost; else the submit was
  // lost on its way in.
  bool made;
  Then then;
};

const Untold kCases[] = {
    {"BeyondTheReadAfterTheLostReplyThenReplace", Cause::BeyondTheRead, Found::AfterTheLostReply, true, Then::Replace},
    {"BeyondTheReadOnTheWayThenRetry", Cause::BeyondTheRead, Found::OnTheWay, false, Then::Retry},
    {"WorksSeenBeforeDeletedAfterTheLostReplyThenRetry", Cause::WorksSeenBeforeDeleted, Found::AfterTheLostReply,
     false, Then::Retry},
    {"WorksSeenBeforeDeletedAtStartThenRetry", Cause::WorksSeenBeforeDeleted, Found::AtStart, true, Then::Retry},
    {"WorksSeenBeforeDeletedOnTheWayThenReplace", Cause::WorksSeenBeforeDeleted, Found::OnTheWay, false,
     Then::Replace},
    {"EarlierVersionsRecordThenReplace", Cause::EarlierVersionsRecord, Found::AtStart, true, Then::Replace},
    {"EarlierVersionsRecordThenRetry", Cause::EarlierVersionsRecord, Found::AtStart, false, Then::Retry},
};

void PrintTo(const Untold& c, std::ostream* out) { *out << c.name; }

class LostSubmitUntoldSampleTest : public LostSubmitCases<Untold> {
 protected:

  // Who fills the list the read looks at: 小明 himself from another phone
  // for the square (his own works), Luna for the activity.
  std::string filler() {
    const auto session = intoActivity() ? sampleServer.signIn("13800000004", "sample4")
                                        : sampleServer.signIn("13800000001", "sample1");
    EXPECT_TRUE(session);
    return session ? session->token : "";
  }
  // `count` works of the filler's, one photo each; their ids.
  std::vector<std::string> fill(std::size_t count, const std::string& what) {
    const std::string token = filler();
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < count; ++i) {
      ids.push_back(publishAs(token, 1, "#风景# " + what + std::to_string(i + 1)));
      EXPECT_FALSE(ids.back().empty());
    }
    return ids;
  }
  // The record rewritten as an earlier version wrote it: no works noted
  // before the first submit, only the sender's works of the same text and
  // photo count seen then.
  static void writeAsAnEarlierVersion() {
    const auto text = NSFileManager::defaultManager()->stringWithContentsOfFile(PendingWork::workFilePath());
    auto record = text ? parseJSON(*text) : std::nullopt;
    ASSERT_TRUE(record && record->is_object());
    ASSERT_TRUE(record->contains(PendingWorkStore::kWorksBeforeKey));
    ASSERT_TRUE(record->value(PendingWorkStore::kEndingUnknownKey, false));
    record->erase(PendingWorkStore::kWorksBeforeKey);
    (*record)["earlierWorks"] = Value::array();
    ASSERT_TRUE(AtomicFile::write(PendingWork::workFilePath(), toJSON(*record)));
  }
  bool questionShown(const char* title) const { return shown().find(title) != std::string::npos; }
  // The reads made to ask the question: one when none found before that the
  // ending cannot be told, else none.
  void expectReadsToAsk(const Untold& c, std::size_t readsBefore) const {
    if (c.found == Found::OnTheWay) {
      EXPECT_GT(worksReads(), readsBefore) << "the read that finds it";
    } else {
      EXPECT_EQ(worksReads(), readsBefore) << "what a read found is not read again";
    }
  }
};

TEST_P(LostSubmitUntoldSampleTest, ThePersonIsNeverBlockedAndChoosesWhatIsSent) {
  const Untold& c = theCase();
  // A full page of works before the first submit, so that it is not the whole list.
  std::vector<std::string> seenBefore;
  if (c.cause == Cause::WorksSeenBeforeDeleted) seenBefore = fill(kPage, "先来的第");
  const auto makeTheCause = [&] {
    switch (c.cause) {
      case Cause::BeyondTheRead:
        fill(kMostRead, "后来的第");
        break;
      case Cause::WorksSeenBeforeDeleted: {
        const std::string token = filler();
        for (const auto& id : seenBefore) deleteAs(token, id);
        break;
      }
      case Cause::EarlierVersionsRecord:
        writeAsAnEarlierVersion();
        break;
    }
  };
  logIn("13800000001", "sample1");
  const std::size_t submitsBefore = submits();

  ASSERT_NO_FATAL_FAILURE(publishWithTheSubmitPutOff(kPhotos, kText, kSubmitDelay, c.made));
  if (c.found == Found::AfterTheLostReply) {
    makeTheCause();
  } else {
    // The read after it is lost (twice: a read is asked again once).
    ASSERT_TRUE(sampleServer.fail(readCall(), "times:2+lose"));
  }
  ASSERT_TRUE(sampleServer.advanceClock(kSubmitDelay));
  // The app's submit (and the fillers' meanwhile) has ended.
  ASSERT_TRUE(tickUntil([this, submitsBefore] {
    return submits() > submitsBefore && PendingWork::shared()->status() != UploadStatusUploading;
  })) << sampleServer.logText();
  settle();
  ASSERT_EQ(topRowNow(), "发送失败! 重发") << shown();
  ASSERT_TRUE(PendingWork::shared()->work() && PendingWork::shared()->work()->endingUnknown);
  ASSERT_EQ(worksHeld(kXiaoMing, kText, kPhotos), c.made ? 1u : 0u);
  if (c.found != Found::AfterTheLostReply) makeTheCause();

  if (c.found == Found::AtStart) {
    const std::size_t readsBeforeStart = worksReads();
    relaunch();
    settle();
    EXPECT_EQ(topRowNow(), "发送失败! 重发") << shown();
    const std::size_t readsAtStart = worksReads() - readsBeforeStart;
    if (c.cause == Cause::EarlierVersionsRecord) {
      EXPECT_EQ(readsAtStart, 0u) << "nothing a read finds can tell an earlier version's record";
    } else {
      EXPECT_GE(readsAtStart, 1u);
    }
    // The clock moves on: the start's read is not made again.
    for (int round = 0; round < 5; ++round) {
      RunLoopTesting::advance(UploadRequests::kTickInterval);
      settle();
    }
    EXPECT_EQ(worksReads() - readsBeforeStart, readsAtStart) << "one read at start";
    EXPECT_EQ(topRowNow(), "发送失败! 重发") << shown();
  }
  const std::size_t readsBefore = worksReads();
  const std::size_t submitsBeforeChoice = submits();

  switch (c.then) {
    case Then::Replace: {
      const auto compose = openCompose(intoActivity());
      ASSERT_TRUE(compose);
      fillAndSend(compose, 1, kNewText);
      settle();
      ASSERT_TRUE(questionShown(PublishViewController::kReplaceQuestionTitle))
          << "the new work asks before it replaces the waiting one\n"
          << testing::PrintToString(toasts()) << "\n"
          << shown();
      EXPECT_EQ(submits(), submitsBeforeChoice) << "nothing sent before the answer";
      expectReadsToAsk(c, readsBefore);
      ASSERT_TRUE(Finger::tapAlertButton(PublishViewController::kReplaceFailedWork)) << Finger::lastError();
      settle();
      ASSERT_FALSE(navigation->presentedViewController()) << "the compose screen closed\n" << shown();
      ASSERT_TRUE(tickUntil([this] { return worksHeld(kXiaoMing, kNewText, 1) == 1; })) << shown();
      settle();
      EXPECT_EQ(submits(), submitsBeforeChoice + 1) << "the new work, once; nothing of the old one again";
      EXPECT_EQ(worksHeld(kXiaoMing, kText, kPhotos), c.made ? 1u : 0u) << "the old work as the server held it";
      break;
    }
    case Then::Retry: {
      showSquare();
      ASSERT_TRUE(Finger::tap("重发")) << Finger::lastError() << "\n" << shown();
      settle();
      ASSERT_TRUE(questionShown(BaseSquareViewController::kResendQuestionTitle))
          << "\"重发\" asks before it sends what may be there already\n"
          << testing::PrintToString(toasts()) << "\n"
          << shown();
      EXPECT_NE(shown().find(BaseSquareViewController::kResendQuestionMessage), std::string::npos) << shown();
      expectReadsToAsk(c, readsBefore);
      const std::size_t readsAsked = worksReads();
      ASSERT_TRUE(Finger::tapAlertButton(BaseSquareViewController::kKeepWaiting)) << Finger::lastError();
      settle();
      EXPECT_FALSE(questionShown(BaseSquareViewController::kResendQuestionTitle)) << shown();
      EXPECT_EQ(topRowNow(), "发送失败! 重发") << "kept, waiting\n" << shown();
      EXPECT_EQ(submits(), submitsBeforeChoice) << "nothing sent";

      ASSERT_TRUE(Finger::tap("重发")) << Finger::lastError() << "\n" << shown();
      settle();
      ASSERT_TRUE(questionShown(BaseSquareViewController::kResendQuestionTitle)) << shown();
      EXPECT_EQ(worksReads(), readsAsked) << "asked again without reading again";
      ASSERT_TRUE(Finger::tapAlertButton(BaseSquareViewController::kResendAnyway)) << Finger::lastError();
      settle();
      ASSERT_TRUE(tickUntil([this] { return topRow() == "发送成功!"; })) << topRow() << "\n" << shown();
      settle();
      EXPECT_EQ(submits(), submitsBeforeChoice + 1) << "sent once";
      // The sample server answers a submit of photos it has published with
      // their work, so a made work is not made twice here.
      EXPECT_EQ(worksHeld(kXiaoMing, kText, kPhotos), 1u);
      break;
    }
  }
  expectNothingWaits();
}

INSTANTIATE_TEST_SUITE_P(Untold, LostSubmitUntoldSampleTest, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         LostSubmitUntoldSampleTest::caseName);

}  // namespace

}  // namespace LostSubmitUntoldSampleTests
