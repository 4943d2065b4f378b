// The square feed screen: its page requests, the activity banner mixed in,
// paging and repeats across pages, failures, deleted works and the push
// device token report.

#include <gtest/gtest.h>

#include "app/base/storage/EncryptedPreferences.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/frame/views/DeleteItem.h"
#include "app/frame/views/UITableViewCellWithAvatarFollowButton.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSUserDefaults.h"
#include "app/frame/views/MoreTableViewCell.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "tests/app/base/TimeCases.h"
#include "tests/app/works/SquareFeedTestSupport.h"

namespace {

using Ids = std::vector<std::string>;

// The fixture adds nothing of its own; the server stub, showFeed, listed, sent, cell and the other
// helpers come from SquareFeedTest.
class BaseSquareViewControllerTest : public SquareFeedTest {};

TEST_F(BaseSquareViewControllerTest, FirstPageAsksForItsStyleAndReplacesTheList) {
  // Replies queued for one call are used in the order given, so the first request gets this page.
  server.reply("SjIndex", "index", success(feedPage(works(1, 2), 3)));
  // Two works leave the end of the list in view: the next page is asked at
  // once, at the same size.
  server.reply("SjIndex", "index", success(feedPage(Value::array(), 3)));
  const auto feed = showFeed();
  EXPECT_EQ(server.requests("SjIndex", "index").front().form(),
            (Value{{"access_token", kToken}, {"flagStyle", "14"}, {"page", "1"}, {"limit", "10"}}));
  EXPECT_EQ(sent("SjIndex", "index", "page"), (Ids{"1", "2"}));
  EXPECT_EQ(sent("SjIndex", "index", "limit"), (Ids{"10", "10"}));
  EXPECT_EQ(listed(*feed), (Ids{"1", "2"}));
  EXPECT_EQ(feed->totalPage(), 3);
  EXPECT_TRUE(refreshButton->isEnabled());
  EXPECT_TRUE(feed->view()->isUserInteractionEnabled());
  EXPECT_FALSE(Refresh::isHeaderRefreshing(*feed->tableView()));
  // An empty page ends the list: two works and no "more" section.
  EXPECT_EQ(feed->tableView()->numberOfSections(), 2);

  server.reply("SjIndex", "index", success(feedPage(works(5, 1), 1)));
  // A pull-down asks for page 1 again and replaces the list rather than adding to it: "1" and "2"
  // give way to "5".
  pullDown(*feed->tableView());
  EXPECT_EQ(listed(*feed), (Ids{"5"}));
  EXPECT_EQ(feed->tableView()->numberOfSections(), 1) << "no more section when there is one page";
}

TEST_F(BaseSquareViewControllerTest, AWorksRowShowsItsTimeOnlyWhenItIsATime) {
  const auto& cases = TimeCases::formatted();
  Value list = Value::array();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Each work's id is its case number plus one, so the work in section i is case i.
    Value entry = work({std::to_string(i + 1)});
    TimeCases::put(entry, "publish_time", cases[i]);
    list.push_back(entry);
  }
  server.reply("SjIndex", "index", success(feedPage(list, 1)));
  const auto feed = showFeed();
  ASSERT_EQ(listed(*feed).size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const auto row =
        std::dynamic_pointer_cast<UITableViewCellWithAvatarFollowButton>(cell(*feed, static_cast<long>(i), 0));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->timeLabel()->text(), cases[i].shown);
  }
}

// The data shows the activity's place depends on when it arrives. With three works, an activity
// broadcast before the page ends the list, while one broadcast after the page sits third. With
// five works it sits third, and with two it lands third, which is also the end.
TEST_F(BaseSquareViewControllerTest, TheChosenActivityBecomesTheThirdSectionOrEndsAShortList) {
  const struct {
    const char* name;
    int works;
    bool activitiesFirst;
    Ids expected;
  } cases[] = {
      {"short page, activities first", 3, true, {"1", "2", "3", "activity:9"}},
      {"short page, activities later", 3, false, {"1", "2", "activity:9", "3"}},
      {"long page, activities first", 5, true, {"1", "2", "activity:9", "3", "4", "5"}},
      {"two works, activities later", 2, false, {"1", "2", "activity:9"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.reset();
    server.reply("SjIndex", "index", success(feedPage(works(1, c.works), 1)));
    // The feed is built directly instead of through showFeed, so an activity can be broadcast
    // between loading the view and the pull-down.
    auto feed = std::make_shared<SquareFeedUnderTest>();
    feed->view();
    if (c.activitiesFirst) broadcastActivities({activity("9")});
    feed->PullDown();
    waitForReplies();
    if (!c.activitiesFirst) broadcastActivities({activity("9")});
    EXPECT_EQ(listed(*feed), c.expected);
    // The count includes the activity row.
    EXPECT_EQ(feed->groupListCount(), static_cast<long long>(c.expected.size()));
  }
}

// The launch activity goes third whatever banner the server's page carries
// (the sample feed puts one second), even right beside it; only an activity
// the page already shows gives its place to the next one of the list.
TEST_F(BaseSquareViewControllerTest, TheActivityOfTheLaunchGoesThirdBesideTheFeedsOwnBanner) {
  // The server's page carries a banner of its own, as the hot feed's first page does.
  const auto page = [](int bannerAt, const std::string& activityId) {
    Value list = works(1, 5);
    // For example, bannerAt 1 gives 1, banner 9, 2, 3, 4, 5.
    list.insert(list.begin() + bannerAt, banner(activityId));
    return list;
  };
  const struct {
    const char* name;
    int bannerAt;
    std::vector<std::string> launchActivities;
    bool activitiesFirst;
    Ids expected;
  } cases[] = {
      {"another activity beside it", 1, {"7"}, true, {"1", "activity:9", "activity:7", "2", "3", "4", "5"}},
      {"another activity beside it, later", 1, {"7"}, false, {"1", "activity:9", "activity:7", "2", "3", "4", "5"}},
      {"the feed's banner third", 2, {"7"}, true, {"1", "2", "activity:7", "activity:9", "3", "4", "5"}},
      {"the feed's banner third, later", 2, {"7"}, false, {"1", "2", "activity:7", "activity:9", "3", "4", "5"}},
      {"another activity further down", 4, {"7"}, true, {"1", "2", "activity:7", "3", "4", "activity:9", "5"}},
      {"the same activity, the only one", 1, {"9"}, true, {"1", "activity:9", "2", "3", "4", "5"}},
      {"the same activity, later", 1, {"9"}, false, {"1", "activity:9", "2", "3", "4", "5"}},
      {"the same activity or the next", 1, {"9", "7"}, true, {"1", "activity:9", "activity:7", "2", "3", "4", "5"}},
      {"the same activity or the next, later", 1, {"9", "7"}, false,
       {"1", "activity:9", "activity:7", "2", "3", "4", "5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.reset();
    server.reply("SjIndex", "index", success(feedPage(page(c.bannerAt, "9"), 1)));
    std::vector<std::shared_ptr<HuoDongObject>> launch;
    for (const auto& id : c.launchActivities) launch.push_back(activity(id));
    // Either the launch activities go in when the feed is shown, or they are broadcast after its
    // first page has arrived.
    const auto feed = c.activitiesFirst ? showFeed(launch) : showFeed();
    if (!c.activitiesFirst) broadcastActivities(launch);
    EXPECT_EQ(listed(*feed), c.expected);
    EXPECT_EQ(feed->tableView()->numberOfSections(), static_cast<NSInteger>(c.expected.size()));
    // Popping the feed and waiting keeps any late request from reaching the next case's reset
    // server.
    navigation->popViewControllerAnimated(false);
    waitForReplies();
  }
}

TEST_F(BaseSquareViewControllerTest, EmptyOrFailedFirstPageKeepsTheList) {
  server.reply("SjIndex", "index", success(feedPage(works(1, 2), 1)));
  const auto feed = showFeed();

  // The page says there are 4 pages but carries no works; the list and current page stay as they
  // were.
  server.reply("SjIndex", "index", success(feedPage(Value::array(), 4)));
  pullDown(*feed->tableView());
  EXPECT_EQ(listed(*feed), (Ids{"1", "2"}));
  EXPECT_EQ(feed->currentPage(), 1);

  server.reply("SjIndex", "index", refusal("服务器忙"));
  pullDown(*feed->tableView());
  EXPECT_EQ(listed(*feed), (Ids{"1", "2"}));
  EXPECT_EQ(toastTexts(window), (std::vector<std::string>{"服务器忙"}));
  // The three page-1 requests are the first load and the two pull-downs, with no page 2 even
  // though 4 pages were announced.
  EXPECT_EQ(sent("SjIndex", "index", "page"), (Ids{"1", "1", "1"}))
      << "no automatic paging after an empty or a failed first page";
  EXPECT_TRUE(refreshButton->isEnabled()) << "the refresh button asks again";
  EXPECT_TRUE(feed->view()->isUserInteractionEnabled());
  EXPECT_FALSE(Refresh::isHeaderRefreshing(*feed->tableView()));
}

// A reply without a list is a failed read: nothing stays locked, the feed
// says so, and the next read that brings works takes the line away.
TEST_F(BaseSquareViewControllerTest, AReplyWithoutAListDoesNotLockTheScreen) {
  // A success whose body has no list is treated as a failed read.
  server.reply("SjIndex", "index", success(Value::object()));
  const auto feed = showFeed();
  EXPECT_TRUE(feed->view()->isUserInteractionEnabled());
  EXPECT_FALSE(Refresh::isHeaderRefreshing(*feed->tableView()));
  EXPECT_TRUE(refreshButton->isEnabled());
  EXPECT_TRUE(feed->showsReadFailure());
  EXPECT_EQ(toastTexts(window), (std::vector<std::string>{"网络连接失败!"}));
  RunLoopTesting::advance(2);
  server.reply("SjIndex", "index", success(feedPage(works(1, 2), 1)));
  pullDown(*feed->tableView());
  EXPECT_EQ(listed(*feed), (Ids{"1", "2"}));
  EXPECT_FALSE(feed->showsReadFailure());
}

TEST_F(BaseSquareViewControllerTest, NextPagesLoadNearTheEndAndDropARepeatAcrossTheBoundary) {
  Value first = works(1, 10);
  // Ten works fill the page, so a cell partway down counts as nearing the end.
  server.reply("SjIndex", "index", success(feedPage(first, 2)));
  const auto feed = showFeed();
  // Page 2 starts with the last work of page 1 (a new work pushed it down);
  // 3 comes again further on (it was listed again meanwhile): each work shows once.
  Value second = Value::array({work({"10"}), work({"11"}), work({"3"})});
  server.reply("SjIndex", "index", success(feedPage(second, 2)));
  // Asking for section 5's cell is what triggers the request for page 2.
  cell(*feed, 5, 0);
  waitForReplies();
  EXPECT_EQ(sent("SjIndex", "index", "page"), (Ids{"1", "2"}));
  // Of page 2's 10, 11 and 3, only 11 is new, so the list grows by one.
  EXPECT_EQ(listed(*feed), (Ids{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));
  EXPECT_EQ(feed->totalPage(), 2);
  EXPECT_EQ(feed->currentPage(), 2);
  // The current page already equals the total of 2, so no request is sent.
  feed->PushUp();
  waitForReplies();
  EXPECT_EQ(sent("SjIndex", "index", "page").size(), 2u) << "nothing past the last page";
}

TEST_F(BaseSquareViewControllerTest, AFailedNextPageStepsBackStopsTheSpinnerAndIsAskedAgain) {
  const struct {
    const char* name;
    Reply reply;
    std::vector<std::string> toasts;
  } cases[] = {
      {"refused", refusal("稍后再试"), {"稍后再试"}},
      {"offline", Reply::status(500), {"网络连接失败!"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.reset();
    server.reply("SjIndex", "index", success(feedPage(works(1, 10), 3)));
    const auto feed = showFeed();
    server.reply("SjIndex", "index", c.reply);
    cell(*feed, 5, 0);
    waitForReplies();
    // The second page was asked for once and failed.
    EXPECT_EQ(sent("SjIndex", "index", "page"), (Ids{"1", "2"}));
    // The failed page is not counted, so the current page steps back to 1.
    EXPECT_EQ(feed->currentPage(), 1);
    EXPECT_EQ(toastTexts(window), c.toasts) << "one toast, never an empty one";
    EXPECT_TRUE(feed->isRequestDone()) << "the more spinner stops";
    const auto more = std::dynamic_pointer_cast<MoreTableViewCell>(
        feed->tableView_cellForRowAtIndexPath(*feed->tableView(), NSIndexPath::indexPathForRow_inSection(0, 10)));
    ASSERT_TRUE(more);
    EXPECT_FALSE(more->indicator()->isAnimating());

    // A later scroll to the end asks for the page again.
    server.reply("SjIndex", "index", success(feedPage(works(11, 2), 3)));
    // Scrolling back to the top and then near the end again asks for page 2 once more.
    cell(*feed, 0, 0);
    cell(*feed, 5, 0);
    waitForReplies();
    EXPECT_EQ(sent("SjIndex", "index", "page"), (Ids{"1", "2", "2"}));
    EXPECT_EQ(feed->currentPage(), 2);
    // The 10 works of page 1 plus the 2 of page 2 make 12.
    EXPECT_EQ(listed(*feed).size(), 12u);
    navigation->popViewControllerAnimated(false);
    waitForReplies();
    // The toasts fade out.
    RunLoopTesting::advance(5);
  }
}

TEST_F(BaseSquareViewControllerTest, AnOfflineFirstPageShowsOneToast) {
  server.reply("SjIndex", "index", Reply::status(500));
  showFeed();
  EXPECT_EQ(toastTexts(window), (std::vector<std::string>{"网络连接失败!"}));
}

TEST_F(BaseSquareViewControllerTest, WorksWithoutAGroupIdAreNeverTakenForRepeats) {
  Value first = works(1, 10);
  Value bare = work({"x"});
  // Removing source.id leaves the work without a group id.
  bare["source"].erase("id");
  first.push_back(bare);
  server.reply("SjIndex", "index", success(feedPage(first, 2)));
  const auto feed = showFeed();
  Value other = work({"y"});
  other["source"].erase("id");
  other["feed_id"] = "fy";
  server.reply("SjIndex", "index", success(feedPage(Value::array({other, work({"12"})}), 2)));
  cell(*feed, 6, 0);
  waitForReplies();
  // A work without a group id is no work to open: left out, never a row.
  ASSERT_EQ(feed->groupListArray().size(), 11u) << "both works without a group id are left out";
}

TEST_F(BaseSquareViewControllerTest, ADeletedWorkLeavesEveryFeedButTheBannerStays) {
  // Each index request, the second feed's included, gets this same page. Work "1" appears twice
  // within it and both rows are listed, so only repeats across pages are dropped.
  server.replyByDefault("SjIndex", "index",
                        success(feedPage(Value::array({work({"1"}), work({"2"}), work({"1"}), work({"3"})}), 1)));
  const auto feed = showFeed();
  auto other = std::make_shared<SquareFeedUnderTest>();
  other->view();
  other->PullDown();
  waitForReplies();
  broadcastActivities({activity("9")});
  EXPECT_EQ(listed(*feed), (Ids{"1", "2", "activity:9", "1", "3"}));
  // A deletion of "1" takes out both of its rows, in both feeds, while the activity stays.
  NSNotificationCenter::defaultCenter().postNotificationName(DeleteItem::kDeleteSucceededNotification, "1");
  EXPECT_EQ(listed(*feed), (Ids{"2", "activity:9", "3"}));
  EXPECT_EQ(listed(*other), (Ids{"2", "activity:9", "3"}));
  // groupListCount still reports 5 although only three entries remain.
  EXPECT_EQ(feed->groupListCount(), 5) << "the recorded length stays";
}

TEST_F(BaseSquareViewControllerTest, ReportsTheDeviceTokenWhileItIsNotKnownToBeTheSame) {
  const struct {
    const char* name;
    std::optional<Value> sameToken;
    std::optional<Value> deviceToken;
    Ids sentTokens;
  } cases[] = {
      {"never reported", std::nullopt, Value("<0a1b2c3d 4e5f>"), {"0a1b2c3d4e5f"}},
      {"flag false", Value(0), Value("<ab cd>"), {"abcd"}},
      {"same token", Value(1), Value("<ab cd>"), {}},
      {"no token", std::nullopt, std::nullopt, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.reset();
    server.replyByDefault("SjIndex", "index", success(feedPage(Value::array(), 1)));
    server.replyByDefault("SjUser", "reDeviceTokens", success(Value::object()));
    const auto defaults = NSUserDefaults::standardUserDefaults();
    // Both keys are cleared first, so each case starts only from the values it sets.
    defaults->removeObjectForKey(PreferenceKeys::kIsSameToken);
    defaults->removeObjectForKey(PreferenceKeys::kDeviceToken);
    if (c.sameToken) defaults->setObject_forKey(*c.sameToken, PreferenceKeys::kIsSameToken);
    if (c.deviceToken) defaults->setObject_forKey(*c.deviceToken, PreferenceKeys::kDeviceToken);
    auto feed = std::make_shared<SquareFeedUnderTest>();
    feed->view();
    // Loading the view is enough to send the report; no pull-down is needed.
    waitForReplies();
    EXPECT_EQ(sent("SjUser", "reDeviceTokens", "mobile_token"), c.sentTokens);
    if (!c.sentTokens.empty()) {
      EXPECT_EQ(lastFields("SjUser", "reDeviceTokens").at("access_token"), kToken);
    }
  }
  // Checked once after every case: no case showed a toast.
  EXPECT_TRUE(toastTexts(window).empty());
}

TEST_F(BaseSquareViewControllerTest, GoToSquareSelectsTheFirstTab) {
  server.replyByDefault("SjIndex", "index", success(feedPage(works(1, 1), 1)));
  const auto feed = showFeed();
  tabs->setViewControllers({feed, std::make_shared<UIViewController>()});
  tabs->setSelectedIndex(1);
  // Posting the notification selects the first tab even though tab 1 was selected before.
  NSNotificationCenter::defaultCenter().postNotificationName(BaseSquareViewController::kGoToSquareNotification);
  EXPECT_EQ(tabs->selectedIndex(), 0u);
}

}  // namespace
