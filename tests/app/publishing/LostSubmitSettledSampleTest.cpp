// A work whose submit's reply is lost and whose read after it is lost too,
// so that the square's top row says "发送失败! 重发" with its ending unknown,
// settled by the read another screen makes, against the built sample server,
// by finger: 小明 publishes from the camera tab, or into his activity 山野晨光
// from its "上传作品"; his submit is carried out with its reply lost, or lost
// on its way in. Then he pulls down the square's 最新, opens 我的, or opens
// 山野晨光's page (its works). A read that lists the work as the read after
// the lost reply would have (his own, filed there, with its text and photo
// count, above the works there before its first submit) publishes it: no
// "重发" is left, and the list that read it shows the work once. A read that
// reaches below the works there before without it says it was not made:
// "重发" stays and sends it at once, with no question. A read of another
// place tells nothing: "重发" reads first, as before. Also with a full page of
// works there before, so that only a work above them counts.
//
// And a work made by a lost submit and deleted since (from another phone)
// before any read found it: "重发" is refused by the server as deleted, and
// the work ends there, its row gone, instead of waiting for a "重发" that
// can never be taken; one found by 我的 and deleted there leaves no row.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/activities/DetailViewController.h"
#include "app/frame/ZavoTabBarController.h"
#include "app/frame/views/SelfTableViewCell.h"
#include "app/people/PersonalCenterViewController.h"
#include "app/publishing/PendingWork.h"
#include "app/publishing/PublishViewController.h"
#include "app/publishing/UploadRequests.h"
#include "app/works/BaseSquareViewController.h"
#include "app/works/ContentViewController.h"
#include "app/works/SquareListItem.h"
#include "app/works/SquareTMViewController.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBar.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/publishing/LostSubmitJourney.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace LostSubmitSettledSampleTests {

namespace {

constexpr const char* kText = "#人像# 别处读到的作品";
constexpr std::size_t kPhotos = 2;
// A full first page of a read of the works where the submit goes.
constexpr std::size_t kFullPage = UploadRequests::kWorksReadLimit;

// The screen whose read comes after the ending was lost.
enum class Read {
  // The square's 最新, pulled down.
  Latest,
  // 我的, his own works.
  Mine,
  // 山野晨光's page, its works.
  ActivityWorks,
};

struct Settled {
  const char* name;
  Read read;
  // The server made the work before the reply was lost; else the submit was
  // lost on its way in.
  bool made;
  // A full page of works lay where the work goes before its first submit
  // (his own from another phone for the square, Luna's in the activity).
  bool fullPageBefore;
};

const Settled kCases[] = {
    {"LatestMade", Read::Latest, true, false},
    {"LatestNotMade", Read::Latest, false, false},
    {"MineMade", Read::Mine, true, false},
    {"MineNotMade", Read::Mine, false, false},
    {"ActivityWorksMade", Read::ActivityWorks, true, false},
    {"ActivityWorksNotMade", Read::ActivityWorks, false, false},
    {"LatestMadeAfterAFullPage", Read::Latest, true, true},
    {"LatestNotMadeAfterAFullPage", Read::Latest, false, true},
    {"MineMadeAfterAFullPage", Read::Mine, true, true},
};

void PrintTo(const Settled& c, std::ostream* out) { *out << c.name; }

bool isTheWork(const std::shared_ptr<SquareObject>& work) {
  if (!work) return false;
  // The placeholder, or the work as the server lists it.
  if (work->isFake) return true;
  return work->source && Text::stringByTrimmingWhitespaceAndNewlines(work->source->content.value_or("")) == kText;
}

// The lost submit's journey up to "发送失败! 重发" with its ending unknown.
class LostSubmitSettling : public LostSubmitJourney {
 protected:
  // Who fills the list the read after a lost reply looks at: 小明 from
  // another phone for the square (his own works), Luna for the activity.
  void fillAFullPage() {
    const auto filler = intoActivity() ? sampleServer.signIn("13800000004", "sample4")
                                       : sampleServer.signIn("13800000001", "sample1");
    ASSERT_TRUE(filler);
    for (std::size_t i = 0; i < kFullPage; ++i) {
      ASSERT_FALSE(publishAs(filler->token, 1, "#风景# 先来的第" + std::to_string(i + 1) + "张").empty());
    }
  }

  // Publishes the work with its submit carried out with its reply lost
  // (`made`) or lost on its way in, and the read after it lost too.
  void publishWithTheEndingLost(bool made) {
    const std::size_t submitsBefore = submits();
    ASSERT_NO_FATAL_FAILURE(publishWithTheSubmitPutOff(kPhotos, kText, kSubmitDelay, made));
    // A read is asked again once when its connection closes unanswered.
    ASSERT_TRUE(sampleServer.fail(readCall(), "times:2+lose"));
    ASSERT_TRUE(sampleServer.advanceClock(kSubmitDelay));
    ASSERT_NO_FATAL_FAILURE(waitForSubmits(submitsBefore + 1));
    settle();
    ASSERT_EQ(topRowNow(), "发送失败! 重发") << shown();
    ASSERT_TRUE(endingUnknown());
    ASSERT_EQ(worksHeld(kXiaoMing, kText, kPhotos), made ? 1u : 0u);
  }

  static bool endingUnknown() {
    const auto work = PendingWork::shared()->work();
    return work && work->endingUnknown;
  }

  // The id of 小明's work with the text, as the server holds it.
  std::string heldWorkId() const {
    const auto session = sampleServer.signIn("13800000001", "sample1");
    if (!session) return "";
    const Value feed = sampleServer.postAs(session->token, "SjIndex", "index",
                                           {{"flagStyle", "5"}, {"other_uid", kXiaoMing}, {"page", "1"},
                                            {"limit", "100"}});
    for (const auto& entry : SampleServerProcess::dataOf(feed).value("feedList", Value::array())) {
      if (entry.value("group_descr", "") == kText) return entry.value("group_id", "");
    }
    return "";
  }

  // The square's feed in front.
  std::shared_ptr<BaseSquareViewController> squareFeed() const {
    const auto square = std::dynamic_pointer_cast<SquareTMViewController>(tabs->selectedViewController());
    return square ? std::dynamic_pointer_cast<BaseSquareViewController>(square->selectedViewController()) : nullptr;
  }

  // The square's 最新 chosen (its first page read).
  void chooseLatest() {
    showSquare();
    ASSERT_TRUE(Finger::tap("最新")) << Finger::lastError() << "\n" << shown();
    RunLoopTesting::advance(1);
    settle();
  }

  // The square's 最新 (chosen before the work was sent) pulled down; how
  // often it shows the work (its placeholder and the work as listed).
  std::size_t readLatest() {
    showSquare();
    const auto feed = squareFeed();
    EXPECT_EQ(feed, latestFeed_) << "最新 still chosen";
    EXPECT_TRUE(feed);
    if (!feed) return 0;
    EXPECT_TRUE(Refresh::pullDown(*feed->tableView())) << shown();
    settle();
    std::size_t shows = 0;
    for (const auto& item : feed->groupListArray()) shows += isTheWork(SquareListItems::work(item)) ? 1 : 0;
    return shows;
  }

  // 我的 chosen; how often its works show the work.
  std::size_t readMine() {
    letToastsGo();
    EXPECT_TRUE(Finger::tap(tabs->tabBar()->buttonAtIndex(ZavoTabBarController::MeTab))) << Finger::lastError();
    RunLoopTesting::advance(1);
    settle();
    const auto centre = std::dynamic_pointer_cast<PersonalCenterViewController>(tabs->selectedViewController());
    EXPECT_TRUE(centre) << shown();
    if (!centre) return 0;
    std::size_t shows = 0;
    for (const auto& work : centre->groupListArray()) shows += isTheWork(work) ? 1 : 0;
    return shows;
  }

  // 山野晨光's page opened from its tile (its works tab shows first); how
  // often its works show the work. Back to the activities tab after.
  std::size_t readActivityWorks() {
    const auto page = openActivityPage();
    EXPECT_TRUE(page) << shown();
    if (!page || !page->huodong()) return 0;
    std::size_t shows = 0;
    for (const auto& work : page->huodong()->groupListArray) shows += isTheWork(work) ? 1 : 0;
    letToastsGo();
    EXPECT_TRUE(Finger::tap(navigation->navigationBar()->backButton())) << Finger::lastError();
    settle();
    return shows;
  }

  // What comes before the work is sent: 最新 is read before, so that its
  // pull-down is the read that tells.
  void prepare(Read read) {
    if (read != Read::Latest) return;
    ASSERT_NO_FATAL_FAILURE(chooseLatest());
    latestFeed_ = squareFeed();
    ASSERT_TRUE(latestFeed_);
  }

  std::size_t readBy(Read read) {
    switch (read) {
      case Read::Latest:
        return readLatest();
      case Read::Mine:
        return readMine();
      case Read::ActivityWorks:
        return readActivityWorks();
    }
    return 0;
  }

  std::shared_ptr<BaseSquareViewController> latestFeed_;
};

class LostSubmitSettledSampleTest : public LostSubmitSettling,
                                    public ::testing::WithParamInterface<std::tuple<Settled, bool>> {
 public:
  static std::string caseName(const ::testing::TestParamInfo<std::tuple<Settled, bool>>& info) {
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "IntoAnActivity" : "ToTheSquare");
  }

 protected:
  bool intoActivity() const override { return std::get<1>(GetParam()); }
  const Settled& theCase() const { return std::get<0>(GetParam()); }

  // Whether the read lists every work the submit could have made, newest
  // first, down to the works there before its first submit (or to its end,
  // when those were the whole list): only then does it tell.
  bool readTells() const {
    const Settled& c = theCase();
    switch (c.read) {
      case Read::Latest:
        return true;
      case Read::Mine:
        // His own works hold none of Luna's works there before.
        return !(intoActivity() && c.fullPageBefore);
      case Read::ActivityWorks:
        return intoActivity();
    }
    return false;
  }
};

TEST_P(LostSubmitSettledSampleTest, AnotherScreensReadSettlesIt) {
  const Settled& c = theCase();
  if (c.fullPageBefore) {
    ASSERT_NO_FATAL_FAILURE(fillAFullPage());
  }
  logIn("13800000001", "sample1");
  ASSERT_NO_FATAL_FAILURE(prepare(c.read));
  const std::size_t submitsBefore = submits();
  ASSERT_NO_FATAL_FAILURE(publishWithTheEndingLost(c.made));
  const std::size_t worksReadsBefore = worksReads();

  const std::size_t shows = readBy(c.read);
  EXPECT_EQ(worksReads(), worksReadsBefore) << "the screen's own read told it";
  const bool tells = readTells();
  if (c.made && tells) {
    EXPECT_EQ(shows, 1u) << "the list that read it shows the work once";
    // The square's rows say it was sent, the placeholder gone from a feed that lists the work.
    const std::string top = topRowNow();
    EXPECT_TRUE(top.empty() || top == "发送成功!") << top << "\n" << shown();
    EXPECT_EQ(submits(), submitsBefore + 1) << "nothing sent again";
  } else if (tells) {
    EXPECT_EQ(shows, c.read == Read::Latest ? 1u : 0u) << "its placeholder only";
    EXPECT_EQ(topRowNow(), "发送失败! 重发") << shown();
    EXPECT_FALSE(endingUnknown()) << "not made, for certain";
    // Sent at once: nothing asks, nothing is read first.
    const std::size_t readsBeforeRetry = worksReads();
    ASSERT_NO_FATAL_FAILURE(tapRetry());
    EXPECT_EQ(worksReads(), readsBeforeRetry);
    EXPECT_EQ(submits(), submitsBefore + 2);
  } else {
    EXPECT_EQ(topRowNow(), "发送失败! 重发") << "a read of another place tells nothing\n" << shown();
    EXPECT_TRUE(endingUnknown());
    ASSERT_NO_FATAL_FAILURE(tapRetry());
    EXPECT_EQ(submits(), submitsBefore + (c.made ? 1 : 2)) << "\"重发\" reads first and sends only what was not made";
  }
  settle();
  EXPECT_EQ(worksHeld(kXiaoMing, kText, kPhotos), 1u) << "one copy of the work";
  expectNothingWaits();
}

INSTANTIATE_TEST_SUITE_P(Reads, LostSubmitSettledSampleTest,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         LostSubmitSettledSampleTest::caseName);

// A work the lost submit made, deleted from another phone before any read
// found it: "重发" ends it.
class LostSubmitDeletedSampleTest : public LostSubmitSettling, public ::testing::WithParamInterface<bool> {
 protected:
  bool intoActivity() const override { return GetParam(); }
};

TEST_P(LostSubmitDeletedSampleTest, RetryEndsAWorkMadeAndDeletedSince) {
  logIn("13800000001", "sample1");
  const std::size_t submitsBefore = submits();
  ASSERT_NO_FATAL_FAILURE(publishWithTheEndingLost(true));
  const std::string made = heldWorkId();
  ASSERT_FALSE(made.empty());
  const auto xiaoMing = sampleServer.signIn("13800000001", "sample1");
  ASSERT_TRUE(xiaoMing);
  deleteAs(xiaoMing->token, made);

  showSquare();
  ASSERT_TRUE(Finger::tap("重发")) << Finger::lastError() << "\n" << shown();
  settle();
  ASSERT_TRUE(tickUntil([this] { return PendingWork::shared()->status() == UploadStatusFinished; })) << shown();
  const auto toasted = toasts();
  EXPECT_NE(std::find(toasted.begin(), toasted.end(), "作品已被删除"), toasted.end())
      << testing::PrintToString(toasted);
  EXPECT_EQ(shown().find("重发"), std::string::npos) << "nothing is left to send\n" << shown();
  EXPECT_EQ(submits(), submitsBefore + 2) << "sent once more, refused as deleted";
  EXPECT_EQ(worksHeld(kXiaoMing, kText, kPhotos), 0u) << "the deletion stands";
  expectNothingWaits();

  // Nothing is being published: the camera opens the compose screen.
  letToastsGo();
  ASSERT_TRUE(Finger::tap(tabs->tabBar()->buttonAtIndex(ZavoTabBarController::CameraTab))) << Finger::lastError();
  RunLoopTesting::advance(1);
  settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<UINavigationController>(navigation->presentedViewController()))
      << "the compose screen is up " << testing::PrintToString(toasts());
}

// The issue's own journey: the work found by 我的, then deleted there by
// finger; the square keeps no row of it, and nothing asks for "重发".
TEST_P(LostSubmitDeletedSampleTest, SettledByMineThenDeletedThereLeavesNoRow) {
  logIn("13800000001", "sample1");
  const std::size_t submitsBefore = submits();
  ASSERT_NO_FATAL_FAILURE(publishWithTheEndingLost(true));
  ASSERT_EQ(readMine(), 1u);
  EXPECT_EQ(topRowNow(), "发送成功!") << shown();

  // 我的: the work's tile, its page's "..." menu, 删除, 确认.
  letToastsGo();
  ASSERT_TRUE(Finger::tap(tabs->tabBar()->buttonAtIndex(ZavoTabBarController::MeTab))) << Finger::lastError();
  settle();
  const auto centre = std::dynamic_pointer_cast<PersonalCenterViewController>(tabs->selectedViewController());
  ASSERT_TRUE(centre);
  const auto& works = centre->groupListArray();
  const auto work = std::find_if(works.begin(), works.end(), isTheWork);
  ASSERT_NE(work, works.end());
  centre->tableView()->layoutIfNeeded();
  const auto grid = std::dynamic_pointer_cast<SelfTableViewCell>(
      centre->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 1)));
  ASSERT_TRUE(grid) << shown();
  ASSERT_TRUE(grid->collectionView()->tapItemAtIndexPath(
      NSIndexPath::indexPathForItem_inSection(static_cast<NSInteger>(work - works.begin()), 0)))
      << Finger::lastError();
  RunLoopTesting::advance(1);
  settle();
  ASSERT_TRUE(std::dynamic_pointer_cast<ContentViewController>(navigation->topViewController())) << shown();
  ASSERT_TRUE(UserInput::tapPicture("3dot"));
  ASSERT_TRUE(Finger::tap("删除")) << Finger::lastError();
  RunLoopTesting::advance(1);
  ASSERT_TRUE(Finger::tapAlertButton("确认")) << Finger::lastError();
  settle();
  RunLoopTesting::advance(1);
  settle();
  ASSERT_EQ(worksHeld(kXiaoMing, kText, kPhotos), 0u) << "deleted";

  EXPECT_EQ(topRowNow(), "") << "the square keeps no row of a deleted work\n" << shown();
  EXPECT_EQ(shown().find("重发"), std::string::npos) << shown();
  EXPECT_EQ(submits(), submitsBefore + 1);
  expectNothingWaits();
}

INSTANTIATE_TEST_SUITE_P(Places, LostSubmitDeletedSampleTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "IntoAnActivity" : "ToTheSquare";
                         });

}  // namespace

}  // namespace LostSubmitSettledSampleTests
