/*
 * Tests the Refresh helpers that give a table a pull-to-refresh header and a load-more footer.
 * Each helper is given a target object and a member function; a pull or a begin sets the control
 * refreshing, and the member runs on the next run-loop turn, so the tests call pump to let it run.
 * A control that is ended before its turn comes calls nothing, and it holds its target weakly. The
 * last test lets a finger go at offsets around RefreshControl::pullDistance past either edge of
 * the list.
 */
#include "ListTestSupport.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/RefreshControl.h"

namespace {

// Counts header calls (PullDown) and footer calls (PushUp) so the tests can check how often each
// ran.
class Feed {
 public:
  void PullDown() { ++pulls; }
  void PushUp() { ++pushes; }
  int pulls = 0;
  int pushes = 0;
};

}  // namespace

TEST_F(ListTest, PullToRefreshCallsItsHandlerOncePerPullOnTheNextTurn) {
  auto source = std::make_shared<RowSource>();
  source->sections = RowSource::named({{"a", "b", "c"}});
  auto table = makeTable(source, CGRectMake(0, 0, 320, 480));
  auto feed = std::make_shared<Feed>();
  Refresh::addHeaderWithTarget_action(*table, feed, &Feed::PullDown);
  Refresh::addFooterWithTarget_action(*table, feed, &Feed::PushUp);

  // pullDown returns whether a finger's pull could start the header.
  ASSERT_TRUE(Refresh::pullDown(*table));
  EXPECT_TRUE(Refresh::isHeaderRefreshing(*table));
  EXPECT_EQ(feed->pulls, 0) << "the handler runs on the next run-loop turn";
  pump();
  EXPECT_EQ(feed->pulls, 1);
  DumpLine line;
  table->describeForDump(line);
  EXPECT_EQ(line.flags, (std::vector<std::string>{"refreshing"})) << "the screen dump shows it";

  // Both the pull and the begin come while the first refresh is still running, so neither queues
  // another call.
  Refresh::pullDown(*table);
  Refresh::headerBeginRefreshing(*table);
  pump();
  EXPECT_EQ(feed->pulls, 1) << "beginning while refreshing does nothing";
  Refresh::headerEndRefreshing(*table);
  EXPECT_FALSE(Refresh::isHeaderRefreshing(*table));
  Refresh::pullDown(*table);
  pump();
  EXPECT_EQ(feed->pulls, 2);
  // Once the refresh starts the list is back at its top offset, 0 here with no insets.
  EXPECT_EQ(table->contentOffset().y, 0) << "the list springs back";

  Refresh::headerEndRefreshing(*table);
  // Begun and ended within one turn: the call queued for the next turn is dropped.
  Refresh::headerBeginRefreshing(*table);
  Refresh::headerEndRefreshing(*table);
  pump();
  EXPECT_EQ(feed->pulls, 2) << "ended before its turn came: no call";

  ASSERT_TRUE(Refresh::pullUp(*table));
  pump();
  EXPECT_EQ(feed->pushes, 1);
  Refresh::footerEndRefreshing(*table);
  // Hides the footer, and a pull past the end then returns false.
  Refresh::setFooterHidden(*table, true);
  EXPECT_FALSE(Refresh::pullUp(*table)) << "a hidden footer does not load more";
}

TEST_F(ListTest, RefreshHandlersAreHeldWeaklyAndStillRunWhenTheListCannotScroll) {
  auto source = std::make_shared<RowSource>();
  source->sections = RowSource::named({{"a"}});
  auto table = makeTable(source, CGRectMake(0, 0, 320, 480));
  auto feed = std::make_shared<Feed>();
  std::weak_ptr<Feed> weak = feed;
  Refresh::addHeaderWithTarget_action(*table, feed, &Feed::PullDown);

  // Turning scrolling off blocks the finger, but headerBeginRefreshing still starts the control
  // from code.
  table->setScrollEnabled(false);
  EXPECT_FALSE(Refresh::pullDown(*table)) << "a finger cannot pull a list that does not scroll";
  Refresh::headerBeginRefreshing(*table);
  pump();
  EXPECT_EQ(feed->pulls, 1) << "code still starts it";

  Refresh::headerEndRefreshing(*table);
  Refresh::headerBeginRefreshing(*table);
  // Drops the only strong reference; the weak pointer expiring shows that the control owns no
  // share of the target.
  feed.reset();
  EXPECT_TRUE(weak.expired()) << "the control does not keep its target";
  pump();
  // On the turn the target is gone, so the control ends refreshing by itself.
  EXPECT_FALSE(Refresh::isHeaderRefreshing(*table)) << "nobody left to answer: it stops";
}

// A finger starts the load-more footer (the pull-to-refresh header) by
// letting go with the content pulled past its end (top) by the control's
// pull distance; an edge within half a point counts, as content heights
// carry fractions of a point.
TEST_F(ListTest, AFingerLettingGoPastTheEdgeByThePullDistanceStartsTheControlThere) {
  const struct {
    const char* what;
    CGFloat past;  // beyond the end (negative: before the top)
    bool footer;
    bool header;
  } cases[] = {
      {"a pull past the end", RefreshControl::pullDistance, true, false},
      {"within half a point of the distance", RefreshControl::pullDistance - 0.4, true, false},
      {"short of the distance", RefreshControl::pullDistance - 1, false, false},
      {"a stroke that stops at the end", 0, false, false},
      {"a pull past the top", -RefreshControl::pullDistance, false, true},
      {"short of it at the top", -RefreshControl::pullDistance + 1, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto source = std::make_shared<RowSource>();
    source->sections.emplace_back();
    // 20 rows and a fraction of a point: the end is not a whole number.
    for (int i = 0; i < 20; ++i) source->sections[0].push_back({"row", i == 0 ? 44.001 : 44});
    auto table = makeTable(source, CGRectMake(0, 0, 320, 480));
    auto feed = std::make_shared<Feed>();
    Refresh::addHeaderWithTarget_action(*table, feed, &Feed::PullDown);
    Refresh::addFooterWithTarget_action(*table, feed, &Feed::PushUp);
    table->layoutIfNeeded();
    // The top edge for negative cases, the end edge otherwise; past is measured from it.
    const CGFloat edge = c.past < 0 ? table->minimumContentOffset().y : table->maximumContentOffset().y;
    // The finger starts from a whole-point offset partway down.
    ASSERT_TRUE(table->scrollTo(CGPointMake(0, 100)));
    // A zero-velocity drag lets go at the edge plus past, so nothing glides further after the
    // finger is gone.
    ASSERT_TRUE(table->drag(CGPointMake(0, edge + c.past), CGPointZero));
    pump();
    EXPECT_EQ(feed->pushes, c.footer ? 1 : 0);
    EXPECT_EQ(feed->pulls, c.header ? 1 : 0);
    // Whether or not a control started, the list comes back to the edge it was pulled past.
    EXPECT_EQ(table->contentOffset().y, c.past < 0 ? table->minimumContentOffset().y : table->maximumContentOffset().y)
        << "the list springs back";
  }
}
