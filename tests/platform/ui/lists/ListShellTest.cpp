#include <functional>
#include <set>
#include <sstream>

#include "ListTestSupport.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/DeviceShell.h"
#include "platform/ui/Refresh.h"

namespace {

class FeedScreen : public UIViewController {
 public:
  std::shared_ptr<RowSource> source = std::make_shared<RowSource>();
  std::shared_ptr<UITableView> table;
  int pulls = 0;
  int pushes = 0;

  void viewDidLoad() override {
    source->sections.emplace_back();
    for (int i = 0; i < 30; ++i) source->sections[0].push_back({"row " + std::to_string(i), 44});
    table = makeTable(source, view()->bounds());
    view()->addSubview(table);
    auto self = std::static_pointer_cast<FeedScreen>(shared_from_this());
    Refresh::addHeaderWithTarget_action(*table, self, &FeedScreen::PullDown);
    Refresh::addFooterWithTarget_action(*table, self, &FeedScreen::PushUp);
  }
  void PullDown() { ++pulls; }
  void PushUp() { ++pushes; }
};

}  // namespace

TEST_F(ListTest, DeviceShellScrollsPullsAndSelectsTheListOnScreen) {
  auto screen = std::make_shared<FeedScreen>();
  auto window = showWindow(screen);
  pump();
  std::istringstream in;
  std::ostringstream out;
  DeviceShell shell(in, out, false);

  shell.execute("scroll 100");
  EXPECT_EQ(screen->table->contentOffset().y, 100);
  EXPECT_NE(out.str().find("UITableView (0,0,320,568) offset=0,100"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("\"row 3\" row=0.3"), std::string::npos) << "the visible rows are on screen";

  shell.execute("select 25");
  EXPECT_EQ(screen->source->selectedRows, (std::vector<NSIndexPath>{{0, 25}})) << "scrolled into view, then tapped";
  shell.execute("pull down");
  EXPECT_EQ(screen->pulls, 1);
  EXPECT_TRUE(Refresh::isHeaderRefreshing(*screen->table));
  shell.execute("pull up");
  EXPECT_EQ(screen->pushes, 1);

  out.str("");
  shell.execute("select 1.0");
  shell.execute("scroll far");
  shell.execute("pull sideways");
  EXPECT_NE(out.str().find("! there is no row 1.0 a finger can reach"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("! scroll takes a number of points"), std::string::npos);
  EXPECT_NE(out.str().find("! pull down or pull up"), std::string::npos);
}

namespace {

// A feed of 60 rows in pages of 20, whose last row ("更多") asks for the next
// page when it shows, as the square's feeds do; the page comes back on the
// next turn of the main loop, as a reply would.
class PagedFeed : public RowSource {
 public:
  int pagesAsked = 0;
  bool loading = false;
  // Pages asked stay on their way until land() (a slow server).
  bool holdPages = false;
  std::weak_ptr<UITableView> table;
  // Run as a page is asked, and as it lands.
  std::function<void()> onAsk;
  std::function<void()> onLanded;

  PagedFeed() {
    sections.emplace_back();
    addPage();
  }
  void addPage() {
    auto& rows = sections[0];
    if (!rows.empty() && rows.back().name == "更多") rows.pop_back();
    const std::size_t first = rows.size();
    for (std::size_t i = first; i < first + 20; ++i) rows.push_back({"work " + std::to_string(i), 150});
    if (rows.size() < 60) rows.push_back({"更多", 30});
  }
  void tableView_willDisplayCell_forRowAtIndexPath(UITableView& t, const std::shared_ptr<UITableViewCell>& cell,
                                                   const NSIndexPath& p) override {
    RowSource::tableView_willDisplayCell_forRowAtIndexPath(t, cell, p);
    if (row(p).name != "更多" || loading) return;
    loading = true;
    ++pagesAsked;
    if (onAsk) onAsk();
    if (holdPages) return;
    DispatchQueue::main()->async([this] { land(); });
  }
  // The page asked last comes in.
  void land() {
    addPage();
    loading = false;
    if (auto t = table.lock()) t->reloadData();
    if (onLanded) onLanded();
  }
};

class PagedFeedScreen : public UIViewController {
 public:
  std::shared_ptr<PagedFeed> source = std::make_shared<PagedFeed>();
  std::shared_ptr<UITableView> table;
  void viewDidLoad() override {
    table = makeTable(source, view()->bounds());
    source->table = table;
    view()->addSubview(table);
  }
};

// Counts a page asked as a request sent, as the app's shell counts posts.
class CountingShell : public DeviceShell {
 public:
  CountingShell(std::istream& in, std::ostream& out, const PagedFeed& feed) : DeviceShell(in, out, false), feed_(feed) {}

 protected:
  std::size_t requestsSent() const override { return static_cast<std::size_t>(feed_.pagesAsked); }

 private:
  const PagedFeed& feed_;
};

// A page on its way counts as a reply the shell waits for (it waits no time).
class WaitingShell : public CountingShell {
 public:
  using CountingShell::CountingShell;
  const PagedFeed* feed = nullptr;

 protected:
  bool awaitingReplies() const override { return feed && feed->loading; }
};

class PagedFeedTest : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    window_ = showWindow(screen_);
    pump();
  }
  // Runs one command; answers what it printed.
  std::string run(const std::string& command) {
    out_.str("");
    shell_.execute(command);
    return out_.str();
  }
  PagedFeed& feed() { return *screen_->source; }
  UITableView& table() { return *screen_->table; }

  std::shared_ptr<PagedFeedScreen> screen_ = std::make_shared<PagedFeedScreen>();
  std::shared_ptr<UIWindow> window_;
  std::istringstream in_;
  std::ostringstream out_;
  CountingShell shell_{in_, out_, *screen_->source};
};

TEST_F(PagedFeedTest, ScrollMovesInFingerStrokesSoEveryRowShowsAndEveryNextPageLoadsOnTheWay) {
  const std::string printed = run("scroll 100000");
  EXPECT_EQ(printed.find("! "), std::string::npos) << printed;
  EXPECT_EQ(feed().pagesAsked, 2) << "pages 2 and 3, each as its last row showed";
  ASSERT_EQ(feed().sections[0].size(), 60u);
  std::set<NSInteger> shown;
  for (const auto& p : feed().displayed) shown.insert(p.row);
  for (NSInteger row = 0; row < 60; ++row) EXPECT_TRUE(shown.contains(row)) << "row " << row << " never showed";
  EXPECT_EQ(table().contentOffset().y, table().maximumContentOffset().y) << "at the end of all pages";

  const CGFloat end = table().contentOffset().y;
  run("scroll -400");
  EXPECT_EQ(table().contentOffset().y, end - 400) << "back by exactly the distance asked";
}

// A page that does not come while the strokes wait: they stop at the end of
// what has come, and the shell says a reply is on its way rather than
// passing the stop off as the list's end. Once it lands the strokes go on.
TEST_F(PagedFeedTest, ScrollThatStopsWhileThePageIsOnItsWaySaysSo) {
  std::istringstream in;
  std::ostringstream out;
  WaitingShell shell(in, out, feed());
  shell.feed = &feed();
  const std::string kNote =
      "note: the strokes stopped at the end of what has come while a reply is still on its way: "
      "wait, then scroll again to go on\n";
  feed().holdPages = true;
  shell.execute("scroll 100000");
  EXPECT_EQ(feed().pagesAsked, 1);
  EXPECT_EQ(feed().sections[0].size(), 21u) << "the first page and its 更多 row";
  EXPECT_EQ(table().contentOffset().y, table().maximumContentOffset().y);
  EXPECT_NE(out.str().find(kNote), std::string::npos) << out.str();

  feed().land();
  out.str("");
  feed().holdPages = false;
  shell.execute("scroll 100000");
  EXPECT_EQ(feed().sections[0].size(), 60u);
  EXPECT_EQ(out.str().find("note:"), std::string::npos) << "all came\n" << out.str();
}

TEST_F(PagedFeedTest, PullUpStartsTheLoadMoreRowOfAListWithoutAFooterAndSaysWhenNoneIsLeft) {
  for (int page = 2; page <= 3; ++page) {
    const std::string printed = run("pull up");
    EXPECT_EQ(printed.find("! "), std::string::npos) << printed;
    EXPECT_EQ(feed().pagesAsked, page - 1) << "one page a pull";
    EXPECT_EQ(feed().sections[0].size(), page == 3 ? 60u : 41u) << "the page came in while settling";
  }
  EXPECT_NE(run("pull up").find("! the list on screen has no load-more it can start (its last page shows)"),
            std::string::npos);
  EXPECT_EQ(feed().pagesAsked, 2);
}

// A list with a load-more footer that also asks its next page by itself
// when its end shows, and takes no touches while that page is on its way
// (the personal centre's grid): the strokes of `pull up` already asked it,
// which is no problem, and the footer asks nothing more.
TEST_F(PagedFeedTest, PullUpOnAListThatAskedItsNextPageOnTheWayIsNoProblem) {
  int footerPulls = 0;
  Refresh::addFooterWithCallback(table(), screen_, [&footerPulls] { ++footerPulls; });
  feed().onAsk = [this] { table().setUserInteractionEnabled(false); };
  feed().onLanded = [this] { table().setUserInteractionEnabled(true); };
  const std::string printed = run("pull up");
  EXPECT_EQ(printed.find("! "), std::string::npos) << printed;
  EXPECT_EQ(feed().pagesAsked, 1);
  EXPECT_EQ(footerPulls, 0) << "a list that takes no touches is not pulled";
}

}  // namespace
