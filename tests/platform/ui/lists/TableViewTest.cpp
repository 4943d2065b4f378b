/*
 * Checks a table view driven by a RowSource. It asks the source only for rows entering the window
 * and reuses cells. It keeps its offset on reload and sizes and pins section headers by style. It
 * also turns touches into select calls, scrolls to rows and reports faults for bad paths. The
 * helpers compare the table against an independent model: longList builds a fixed 1,000-row
 * source, expectedRows derives the visible set from the heights alone, and visibleRows reads what
 * the table reports. Tests that count requests depend on the source's cellRequests and displayed
 * logs starting empty.
 */
#include <algorithm>
#include <map>
#include <set>

#include "ListTestSupport.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIFaults.h"

namespace {

constexpr CGFloat kTableHeight = 480;

// 1,000 rows of 30 to 90 points.
std::shared_ptr<RowSource> longList() {
  auto source = std::make_shared<RowSource>();
  source->sections.emplace_back();
  // Heights cycle through 30, 40, …, 90 with i % 7, so row 6 is 90 and row 7 is 30 again; each
  // row's title is its index, which the scroll test reads back from the cell label.
  for (int i = 0; i < 1000; ++i) source->sections[0].push_back({std::to_string(i), 30.0 + (i % 7) * 10});
  return source;
}

// The rows a window [top, top + height) shows, worked out from the heights alone.
std::set<NSInteger> expectedRows(const RowSource& source, CGFloat top, CGFloat height) {
  std::set<NSInteger> rows;
  CGFloat y = 0;
  for (std::size_t i = 0; i < source.sections[0].size(); ++i) {
    const CGFloat h = source.sections[0][i].height;
    // Half-open overlap: a row ending exactly at top, or starting exactly at top + height, is left
    // out. With top 0 and height 480, a row at y 450 of height 30 is in, and one starting at 480
    // is not.
    if (y + h > top && y < top + height) rows.insert(static_cast<NSInteger>(i));
    y += h;
  }
  return rows;
}

std::set<NSInteger> visibleRows(UITableView& table) {
  std::set<NSInteger> rows;
  for (const auto& p : table.indexPathsForVisibleRows()) rows.insert(p.row);
  return rows;
}

}  // namespace

TEST_F(ListTest, ScrollingALongTableAsksOnlyForRowsEnteringTheWindowAndReusesCells) {
  auto source = longList();
  auto table = makeTable(source, CGRectMake(0, 0, 320, kTableHeight));
  table->layoutIfNeeded();
  EXPECT_EQ(visibleRows(*table), expectedRows(*source, 0, kTableHeight));
  // On the first layout there is exactly one cell request per visible row, none for rows past the
  // window.
  ASSERT_EQ(source->cellRequests.size(), expectedRows(*source, 0, kTableHeight).size());

  std::map<NSInteger, int> entries;  // how often each row came into the window
  for (const auto r : visibleRows(*table)) ++entries[r];
  std::set<NSInteger> before = visibleRows(*table);
  const CGFloat bottom = table->maximumContentOffset().y;
  // A 37-point step never lines up with the 10-point height steps, so window edges fall inside
  // rows. The bound bottom + 37 with the min below makes the last offset land exactly on the
  // maximum: with bottom 1000, y 999 is used as is, then 1036 is clamped to 1000.
  for (CGFloat y = 37; y < bottom + 37; y += 37) {
    const CGFloat offset = std::min(y, bottom);
    ASSERT_TRUE(table->scrollTo(CGPointMake(0, offset)));
    const auto now = visibleRows(*table);
    ASSERT_EQ(now, expectedRows(*source, offset, kTableHeight)) << "at offset " << offset;
    // A row is counted only when it was absent from the previous window. Rows that stay on screen
    // across steps are not counted again. Since offsets only grow, no row re-enters, so every
    // count should end at 1.
    for (const auto r : now)
      if (!before.count(r)) ++entries[r];
    before = now;
    for (const auto& cell : table->visibleCells()) {
      const auto path = table->indexPathForCell(*cell);
      ASSERT_TRUE(path);
      // The cell's frame must match the layout rect, so a cell handed out again is repositioned
      // for its new row.
      EXPECT_EQ(cell->frame(), table->rectForRowAtIndexPath(*path));
      EXPECT_EQ(cell->textLabel()->text(), std::to_string(path->row));
    }
  }
  EXPECT_EQ(entries.size(), 1000u) << "every row came into view on the way down";

  std::map<NSInteger, int> requested, shown;
  for (const auto& p : source->cellRequests) ++requested[p.row];
  for (const auto& p : source->displayed) ++shown[p.row];
  // Comparing whole maps catches both a missing request and a second request for a row that never
  // left the window.
  EXPECT_EQ(requested, entries) << "cell-for-row exactly once per entry into the window";
  EXPECT_EQ(shown, entries) << "will-display exactly once per entry into the window";

  // A window's worth of cells, handed out again and again.
  EXPECT_LE(CountingCell::made, 20);
  // Every request is served either by a new cell or by a reused one, and the counts add up to the
  // number of requests.
  EXPECT_EQ(CountingCell::made + CountingCell::reused, static_cast<int>(source->cellRequests.size()));
}

TEST_F(ListTest, ReloadDataShowsEveryVisibleRowAgainAndStaysPut) {
  auto source = longList();
  auto table = makeTable(source, CGRectMake(0, 0, 320, kTableHeight));
  table->scrollTo(CGPointMake(0, 1000));
  const auto shownBefore = visibleRows(*table);
  // The logs are cleared so only the requests made by reloadData are counted.
  source->cellRequests.clear();
  source->displayed.clear();
  table->reloadData();
  EXPECT_EQ(visibleRows(*table), shownBefore);
  EXPECT_EQ(source->cellRequests.size(), shownBefore.size());
  EXPECT_EQ(source->displayed.size(), shownBefore.size());
  // Reload keeps the offset scrolled to before it, rather than returning to the top.
  EXPECT_EQ(table->contentOffset().y, 1000);
}

TEST_F(ListTest, SectionHeaderHeightsFollowTheStyleAndTheAnswer) {
  struct HeaderSource : RowSource {
    std::optional<CGFloat> answer;
    std::optional<std::string> title;
    // An empty optional means the source gives no answer, so the table falls back on its style's
    // default.
    std::optional<CGFloat> tableView_heightForHeaderInSection(UITableView&, NSInteger) override { return answer; }
    std::optional<std::string> tableView_titleForHeaderInSection(UITableView&, NSInteger) override { return title; }
  };
  struct Case {
    const char* name;
    UITableViewStyle style;
    std::optional<CGFloat> answer;
    std::optional<std::string> title;
    CGFloat height;
  };
  // Plain style treats an answered 0 as no header; grouped treats 0 as no answer and keeps the
  // 18-point default, while 0.1 is honoured.
  const Case cases[] = {
      {"plain, no answer, no title: no header", UITableViewStyle::Plain, std::nullopt, std::nullopt, 0},
      {"plain, no answer, a title: the default", UITableViewStyle::Plain, std::nullopt, "A", 22},
      {"plain, answered 0: none", UITableViewStyle::Plain, 0.0, "A", 0},
      {"grouped, no answer: the default", UITableViewStyle::Grouped, std::nullopt, std::nullopt, 18},
      {"grouped, answered 0: still the default", UITableViewStyle::Grouped, 0.0, std::nullopt, 18},
      {"grouped, answered 0.1: next to nothing", UITableViewStyle::Grouped, 0.1, std::nullopt, 0.1},
      {"answered 40", UITableViewStyle::Plain, 40.0, std::nullopt, 40},
  };
  for (const auto& c : cases) {
    auto source = std::make_shared<HeaderSource>();
    // Two sections of one row each; section 1's header is checked so that section 0's header and
    // footer sit above it.
    source->sections = RowSource::named({{"a"}, {"b"}});
    source->answer = c.answer;
    source->title = c.title;
    auto table = makeTable(source, CGRectMake(0, 0, 320, 400), c.style);
    EXPECT_DOUBLE_EQ(table->rectForHeaderInSection(1).size.height, c.height) << c.name;
    // The headers feed the rows' positions.
    const CGFloat footer = c.style == UITableViewStyle::Grouped ? 18 : 0;
    // Row {1, 0} sits below section 0's header, its single 44-point row, section 0's footer and
    // section 1's header. For grouped with no answer that is 18 + 44 + 18 + 18 = 98; for plain
    // with a title, 22 + 44 + 0 + 22 = 88.
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath({1, 0}).origin.y, c.height + 44 + footer + c.height) << c.name;
  }
}

TEST_F(ListTest, PlainHeadersStayPinnedWhileTheirSectionPassesUnder) {
  struct TitledSource : RowSource {
    // Every section has a title, so in plain style each gets a header of the 22-point default.
    std::optional<std::string> tableView_titleForHeaderInSection(UITableView&, NSInteger s) override {
      return "S" + std::to_string(s);
    }
  };
  auto source = std::make_shared<TitledSource>();
  source->sections = RowSource::named({{"a", "b", "c", "d", "e"}, {"f", "g", "h", "i", "j", "k", "l", "m"}});
  auto table = makeTable(source, CGRectMake(0, 0, 320, 200));
  // Layout: header 0 covers 0–22, its five rows 22–242, and header 1 starts at 242. At offset 100,
  // header 0 is still inside its section.
  table->scrollTo(CGPointMake(0, 100));
  auto header = table->headerViewForSection(0);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->frame().origin.y, 100) << "pinned to the top of the window";
  // Section 0 ends at 22 + 5 x 44 = 242: its header is pushed up by the next one.
  table->scrollTo(CGPointMake(0, 230));
  EXPECT_EQ(table->headerViewForSection(0)->frame().origin.y, 242 - 22);
  EXPECT_EQ(table->headerViewForSection(1)->frame().origin.y, 242);
  EXPECT_EQ(table->rectForHeaderInSection(0).origin.y, 0) << "the rect stays where the layout put it";
}

TEST_F(ListTest, AFingerOnARowHighlightsAndSelectsItThroughTheHitTest) {
  auto source = std::make_shared<RowSource>();
  source->sections = RowSource::named({{"a", "b", "c"}});
  auto screen = std::make_shared<UIViewController>();
  auto window = showWindow(screen);
  auto table = makeTable(source, screen->view()->bounds());
  screen->view()->addSubview(table);
  // The finger finds its target by the text "b", so the table's cells must be laid out in the
  // window first.
  pump();

  ASSERT_TRUE(Finger::tap("b"));
  EXPECT_EQ(table->indexPathForSelectedRow(), NSIndexPath({0, 1}));
  EXPECT_TRUE(table->cellForRowAtIndexPath({0, 1})->isSelected());
  ASSERT_TRUE(table->tapRowAtIndexPath({0, 2}));
  // With one selection allowed, tapping another row deselects the current one before selecting the
  // new one. Each entry reads as section.row.
  EXPECT_EQ(source->calls, (std::vector<std::string>{"select 0.1", "deselect 0.1", "select 0.2"}));
  EXPECT_FALSE(table->cellForRowAtIndexPath({0, 1})->isSelected());

  // A finger that moves is scrolling: nothing is chosen.
  source->calls.clear();
  CGPoint p;
  // touchPoint fills p with a point on row 0's cell, the start of the swipe.
  ASSERT_TRUE(Finger::touchPoint(table->cellForRowAtIndexPath({0, 0}), p));
  Finger::swipe(p, CGPointMake(p.x, p.y + 40));
  EXPECT_TRUE(source->calls.empty());

  // With selection turned off, a tap on a row reaches neither select nor deselect.
  table->setAllowsSelection(false);
  table->tapRowAtIndexPath({0, 0});
  EXPECT_TRUE(source->calls.empty());
}

TEST_F(ListTest, DequeueHandsOutRegisteredCellsOnly) {
  auto source = std::make_shared<RowSource>();
  source->sections = RowSource::named({{"a"}});
  auto table = makeTable(source, CGRectMake(0, 0, 320, 100));
  // The test expects that "row" is registered to CountingCell and "unknown" is not registered.
  EXPECT_FALSE(table->dequeueReusableCellWithIdentifier("unknown")) << "no registration: none, the caller makes one";
  EXPECT_TRUE(std::dynamic_pointer_cast<CountingCell>(table->dequeueReusableCellWithIdentifier("row")));

  // The index-path variant still returns a cell for an unregistered identifier, and records one
  // InternalInconsistency fault that names the identifier.
  auto cell = table->dequeueReusableCellWithIdentifier_forIndexPath("unknown", {0, 0});
  ASSERT_TRUE(cell) << "with an index path the caller always gets a cell";
  const auto faults = takeFaults();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].kind, UIFaults::InternalInconsistency);
  EXPECT_NE(faults[0].message.find("unknown"), std::string::npos);
}

TEST_F(ListTest, ScrollToRowPlacesItAndRejectsRowsThatDoNotExist) {
  auto source = longList();
  auto table = makeTable(source, CGRectMake(0, 0, 320, kTableHeight));
  const CGRect row = table->rectForRowAtIndexPath({0, 100});
  table->scrollToRowAtIndexPath_atScrollPosition_animated({0, 100}, UITableViewScrollPosition::Top, false);
  EXPECT_EQ(table->contentOffset().y, row.origin.y);
  // Bottom places the row's bottom edge at the window's bottom: CGRectGetMaxY(row) - 480.
  table->scrollToRowAtIndexPath_atScrollPosition_animated({0, 100}, UITableViewScrollPosition::Bottom, false);
  EXPECT_EQ(table->contentOffset().y, CGRectGetMaxY(row) - kTableHeight);
  // Row 0 at Bottom would need 30 - 480 = -450; the offset is held at 0.
  table->scrollToRowAtIndexPath_atScrollPosition_animated({0, 0}, UITableViewScrollPosition::Bottom, false);
  EXPECT_EQ(table->contentOffset().y, 0) << "never before the start of the content";
  EXPECT_TRUE(takeFaults().empty());

  // Row 1000 is past the last row (999), and section 3 does not exist. Each call records one fault
  // and leaves the offset at 0.
  table->scrollToRowAtIndexPath_atScrollPosition_animated({0, 1000}, UITableViewScrollPosition::Top, false);
  table->scrollToRowAtIndexPath_atScrollPosition_animated({3, 0}, UITableViewScrollPosition::Top, false);
  EXPECT_EQ(takeFaults().size(), 2u);
  EXPECT_EQ(table->contentOffset().y, 0);
  EXPECT_FALSE(table->cellForRowAtIndexPath({0, 1000}));
}

TEST_F(ListTest, SectionIndexAsksTheDataSource) {
  struct IndexedSource : RowSource {
    std::optional<std::vector<std::string>> sectionIndexTitlesForTableView(UITableView&) override {
      return std::vector<std::string>{"A", "B", "C"};
    }
    std::optional<NSInteger> tableView_sectionForSectionIndexTitle_atIndex(UITableView&, const std::string& t,
                                                                           NSInteger) override {
      return t == "C" ? 1 : 0;  // no section of its own: the one before
    }
  };
  auto source = std::make_shared<IndexedSource>();
  source->sections = RowSource::named({{"a1", "a2", "a3", "a4", "a5"}, {"b1", "b2", "b3", "b4", "b5", "b6"}});
  auto table = makeTable(source, CGRectMake(0, 0, 320, 100));
  EXPECT_EQ(table->sectionIndexTitles(), (std::vector<std::string>{"A", "B", "C"}));
  // Title index 2 is "C", which the source maps to section 1, so the table scrolls to that
  // section's first row.
  ASSERT_TRUE(table->tapSectionIndexTitleAtIndex(2));
  EXPECT_EQ(table->contentOffset().y, table->rectForRowAtIndexPath({1, 0}).origin.y);
  // Only three titles exist, so index 3 is rejected and nothing is scrolled.
  EXPECT_FALSE(table->tapSectionIndexTitleAtIndex(3));
}
