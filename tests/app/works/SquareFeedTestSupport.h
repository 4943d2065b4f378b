#pragma once
// What the square feed tests share: the works test set-up (signed in as user
// 1 "我自己", loopback server, UI faults collected), a feed of the hot style
// shown as the first tab of a tab bar whose navigation item carries the
// container's refresh button, feed entries as the server sends them, and
// readers for the rows the feed draws.

#include <memory>
#include <string>
#include <vector>

#include "app/works/SquareSegmentFeed.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITableView.h"
#include "tests/app/works/WorksTestSupport.h"

class AllSquareViewController;
class UITableViewCell;

// The drawn cell of a row as a `Cell`, scrolled into view first; null when
// the table has no such row or draws another kind there.
template <class Cell>
std::shared_ptr<Cell> rowIn(const std::shared_ptr<UITableView>& table, NSInteger section, NSInteger row) {
  if (!table || section >= table->numberOfSections() || row >= table->numberOfRowsInSection(section)) return nullptr;
  const auto path = NSIndexPath::indexPathForRow_inSection(row, section);
  table->scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::Middle, false);
  table->layoutIfNeeded();
  return std::dynamic_pointer_cast<Cell>(table->cellForRowAtIndexPath(path));
}

// The hot feed as the square shows it: style 14, and while on screen the
// keyboard moves its comment bar.
class SquareFeedUnderTest : public SquareSegmentFeed {
 public:
  SquareFeedUnderTest() : SquareSegmentFeed(14, "热门", "热门图片") {}
};

struct WorkFixture {
  std::string id;
  std::string uid = "2";
  int likers = 0;
  int comments = 0;
  std::string table = "squgrouppic";
  int photos = 1;
};

class SquareFeedTest : public WorksTest {
 protected:
  static constexpr const char* kUserName = "我自己";

  void SetUp() override;

  // A work entry of the feed list; the publisher is user `uid`.
  static Value work(const WorkFixture& fixture);
  static Value works(int first, int count);
  static Value banner(const std::string& activityId);
  static Value feedPage(const Value& list, int totalPage);
  // The next `reads` reads of the signed-in user's own works (flagStyle 5,
  // which a work's submit makes first) find none.
  void noOwnWorks(int reads = 4);
  // An activity of the launch broadcast.
  static std::shared_ptr<HuoDongObject> activity(const std::string& id, const std::string& joined = "0");
  static void broadcastActivities(std::vector<std::shared_ptr<HuoDongObject>> activities);

  // Shows the feed (its first page, and a next page it asks as that lands,
  // answered by what the test scripted);
  // `activities` are broadcast once its view has loaded, before it appears.
  // The navigation bar's refresh button refreshes it, as the square's does.
  std::shared_ptr<SquareFeedUnderTest> showFeed(std::vector<std::shared_ptr<HuoDongObject>> activities = {});
  // The same without waiting for the replies: for a test that holds some.
  // `feed` may be one made (and its view loaded) beforehand.
  std::shared_ptr<SquareFeedUnderTest> presentFeed(std::shared_ptr<SquareFeedUnderTest> feed = nullptr,
                                                   std::vector<std::shared_ptr<HuoDongObject>> activities = {});
  // The latest feed, the square's second, as a tab on the root stack, its
  // first page read.
  std::shared_ptr<AllSquareViewController> showLatest();
  // The group ids (works) and "activity:<id>" (banners) of the feed, in order.
  static std::vector<std::string> listed(const BaseSquareViewController& feed);
  // The drawn cell of a row, scrolled into view first.
  static std::shared_ptr<UITableViewCell> cell(const BaseSquareViewController& feed, long section, long row);

  std::shared_ptr<UITabBarController> tabs;
  std::shared_ptr<UIBarButtonItem> refreshButton;
};

// For tables of cases over many screens: each case's driver shows its screen
// (or the square), scripts the server and reads the answer through these.
// The address book and find friends' list start empty.
class ScreenDriversTest : public SquareFeedTest {
 public:
  using SquareFeedTest::feedPage;
  using SquareFeedTest::kUserName;
  using SquareFeedTest::work;
  using WorksTest::kToken;
  using WorksTest::kUserId;
  using WorksTest::person;
  using WorksTest::refusal;
  using WorksTest::success;
  using AppTest::toastTexts;
  using AppTest::waitForReplies;

  LoopbackServer& scripted() { return server; }
  std::shared_ptr<UIViewController> shown() const { return screen; }
  std::shared_ptr<UIWindow> keyWindow() const { return window; }
  std::shared_ptr<UINavigationController> rootStack() const { return navigation; }
  std::string dataFolder() const;
  void show(const std::shared_ptr<UIViewController>& page) {
    screen = page;
    push(page);
  }
  void showSquare() { screen = showFeed(); }
  // `page` as the second tab of a tab bar (the personal centre's place).
  std::shared_ptr<UITabBarController> showSecondTab(const std::shared_ptr<UIViewController>& page);
  // The shown screen as a `Page`, or null.
  template <class Page>
  std::shared_ptr<Page> shownAs() const {
    return std::dynamic_pointer_cast<Page>(screen);
  }
  // Every answer in, also to requests the answers sent.
  static void answered();
  static LoopbackServer::Reply ok(const Value& data) { return success(data); }
  // Back to the root screen, with everything the shown screen asked for answered.
  void leave();
  // A finger on the way back of the screen on top (the bar's back button, the
  // screen's own in the bar's left side, or the page's own button where it
  // hides the bar), and the screen below shown.
  void goBack();

 protected:
  void SetUp() override;
  void TearDown() override;

  std::shared_ptr<UIViewController> screen;
};
