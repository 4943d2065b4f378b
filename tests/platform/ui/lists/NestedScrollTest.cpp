// Which scroll view a finger's stroke moves when it starts on a view inside a
// row of a list: a text view, a strip or a grid moves only when it can move
// along the stroke; otherwise the list does.

#include <algorithm>
#include <functional>
#include <sstream>

#include "ListTestSupport.h"
#include "platform/ui/DeviceShell.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UICollectionViewFlowLayout.h"
#include "platform/ui/UITextView.h"

namespace {

// Each of the list's thirty rows is 150 points tall, so row 2 begins 300 points into the content;
// after the 60-point scroll in show it sits 240 points down the table, on screen, and the nested
// views placed 10 points into it start at 250.
constexpr CGFloat kRowHeight = 150;
constexpr NSInteger kNestedRow = 2;
constexpr CGFloat kNestedWidth = 200;

// Repeats one phrase eight times, so that at 16 points in a 200-point width the text wraps over
// several lines.
std::string longText() {
  std::string text;
  for (int i = 0; i < 8; ++i) text += "一行又一行的字";
  return text;
}

// A text view of `text`, `height` points tall (its fitting height when 0,
// less `shortBy`): the long text takes a few lines, within its row.
std::shared_ptr<UIView> textView(const std::string& text, CGFloat height, CGFloat shortBy = 0,
                                 bool scrolling = true) {
  // The 10-point height is only a start: the frame is set again below, and only the width matters
  // to sizeThatFits.
  auto view = UITextView::initWithFrame(CGRectMake(0, 0, kNestedWidth, 10));
  view->setEditable(false);
  view->setFont(UIFont::systemFontOfSize(16));
  view->setText(text);
  // With height 0 the view takes the height sizeThatFits reports for the 200-point width, less
  // shortBy; the cases pass 16 to leave the view just short of what its text needs, so it has room
  // to scroll.
  if (height == 0) height = view->sizeThatFits(CGSizeMake(kNestedWidth, 0)).height - shortBy;
  view->setFrame(CGRectMake(20, 10, kNestedWidth, height));
  // With scrolling off the text can overflow the view and the view still does not move, so the
  // list takes the stroke.
  view->setScrollEnabled(scrolling);
  return view;
}

// Serves `count` items in each section, all dequeued under the one id "item" that grid registers.
class Items : public UICollectionViewDataSource {
 public:
  explicit Items(NSInteger count) : count_(count) {}
  NSInteger collectionView_numberOfItemsInSection(UICollectionView&, NSInteger) override { return count_; }
  std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& view,
                                                                              const NSIndexPath& p) override {
    return view.dequeueReusableCellWithReuseIdentifier_forIndexPath("item", p);
  }

 private:
  NSInteger count_;
};

// A collection view of `count` 60-point items (it keeps their source).
class Grid : public UICollectionView {
 public:
  Grid(const CGRect& frame, std::shared_ptr<UICollectionViewLayout> layout, NSInteger count)
      : UICollectionView(frame, std::move(layout)), items(std::make_shared<Items>(count)) {}
  // Held by the grid, so the data source lives exactly as long as the view it feeds.
  std::shared_ptr<Items> items;
};

// `height` points tall; sideways makes it a strip.
std::shared_ptr<UIView> grid(NSInteger count, CGFloat height, bool sideways, bool bouncesUpAndDown = false) {
  auto layout = std::make_shared<UICollectionViewFlowLayout>();
  layout->setItemSize(CGSizeMake(60, 60));
  layout->setScrollDirection(sideways ? UICollectionViewScrollDirection::Horizontal
                                      : UICollectionViewScrollDirection::Vertical);
  auto view = std::make_shared<Grid>(CGRectMake(20, 10, kNestedWidth, height), layout, count);
  view->attachLayout();
  view->registerClass_forCellWithReuseIdentifier<UICollectionViewCell>("item");
  view->setDataSource(view->items);
  // Only the up-and-down bounce is set; a sideways strip with it on takes an upward stroke
  // although it has nothing to show that way.
  view->setAlwaysBounceVertical(bouncesUpAndDown);
  return view;
}

// A table of `rows` 44-point rows in a row of the list (it keeps their source).
class InnerTable : public UITableView {
 public:
  explicit InnerTable(int rows) : UITableView(CGRectMake(20, 10, kNestedWidth, 130)) {
    // One section of `rows` identical 44-point rows: in the 130-point frame 2 rows (88 points) all
    // show, while 10 rows (440 points) run past its bottom.
    source->sections.emplace_back(static_cast<std::size_t>(rows), RowSource::Row{"inner", 44});
    // The id matches the "row" that RowSource's cell method dequeues; this table is given a data
    // source only.
    registerClass_forCellReuseIdentifier<UITableViewCell>("row");
    setDataSource(source);
  }
  std::shared_ptr<RowSource> source = std::make_shared<RowSource>();
};

std::shared_ptr<UIView> innerTable(int rows, bool bouncesUpAndDown = true) {
  auto view = std::make_shared<InnerTable>(rows);
  // Defaults to bouncing, so a table whose rows all show still takes vertical strokes unless a
  // case turns it off.
  view->setAlwaysBounceVertical(bouncesUpAndDown);
  return view;
}

// Thirty rows; row 2 holds the view under test.
class NestedSource : public RowSource {
 public:
  // The one view under test; the same object is put into whichever cell row 2 dequeues.
  std::shared_ptr<UIView> nested;

  NestedSource() {
    sections.emplace_back();
    // 30 rows of 150 points make 4500 points of content, so the list can move up or down from its
    // 60-point offset.
    for (int i = 0; i < 30; ++i) sections[0].push_back({"row " + std::to_string(i), kRowHeight});
  }
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& p) override {
    // Every other row goes through the base class, which records the request and fills a "row"
    // cell with the row's name.
    if (p.row != kNestedRow) return RowSource::tableView_cellForRowAtIndexPath(table, p);
    auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath("nested", p);
    // The check keeps the view from being added again when the dequeued cell already holds it.
    if (nested->superview() != cell->contentView()) cell->contentView()->addSubview(nested);
    return cell;
  }
};

class ListScreen : public UIViewController {
 public:
  explicit ListScreen(std::shared_ptr<UIView> nested) { source->nested = std::move(nested); }
  std::shared_ptr<NestedSource> source = std::make_shared<NestedSource>();
  std::shared_ptr<UITableView> table;

  void viewDidLoad() override {
    // makeTable registers "row", sets the source as both data source and delegate and resets the
    // cell counters; the table fills the screen's view.
    table = makeTable(source, view()->bounds());
    // Registered after makeTable so that row 2's "nested" id also dequeues CountingCell.
    table->registerClass_forCellReuseIdentifier<CountingCell>("nested");
    view()->addSubview(table);
  }
};

// Nothing: the drag reports no scroll view and neither offset changes.
enum class Mover { List, Nested, Nothing };

struct Case {
  const char* what;
  std::function<std::shared_ptr<UIView>()> make;
  CGPoint by;  // how the finger moves
  Mover moves;
};

// 50-point strokes; kUp moves the finger up, which moves an offset down the content by 50.
const CGPoint kUp{0, -50}, kDown{0, 50}, kLeft{-50, 0};

class NestedScrollTest : public ListTest {
 protected:
  struct Shown {
    std::shared_ptr<ListScreen> screen;
    std::shared_ptr<UIWindow> window;
  };
  // The list, scrolled 60 points down, with `nested` in its row 2.
  Shown show(std::shared_ptr<UIView> nested) {
    auto screen = std::make_shared<ListScreen>(std::move(nested));
    auto window = showWindow(screen);
    // Lets the screen load and lay out its table before the offset is set.
    pump();
    // Relayout after the scroll so the cells for the rows now in view, row 2 among them, exist
    // before the finger lands.
    screen->table->setContentOffset(CGPointMake(0, 60));
    window->layoutIfNeeded();
    return {screen, window};
  }
};

TEST_F(NestedScrollTest, AStrokeMovesTheViewItStartsOnOnlyWhenThatCanMoveAlongItElseTheList) {
  const std::vector<Case> cases = {
      {"a text that fits its text view, insets included", [] { return textView("短短一句", 0); }, kUp, Mover::List},
      {"the same, stroked down", [] { return textView("短短一句", 0); }, kDown, Mover::List},
      {"a long text in a text view as tall as it", [] { return textView(longText(), 0); }, kUp, Mover::List},
      {"a text view as tall as its text but for its insets", [] { return textView(longText(), 0, 16); }, kUp,
       Mover::Nested},
      {"a text taller than its text view", [] { return textView(longText(), 60); }, kUp, Mover::Nested},
      {"a taller text at its top, stroked down: it springs back, the list stays",
       [] { return textView(longText(), 60); }, kDown, Mover::Nested},
      {"a taller text in a text view that does not scroll", [] { return textView(longText(), 60, 0, false); }, kUp,
       Mover::List},
      {"a text stroked sideways", [] { return textView(longText(), 60); }, kLeft, Mover::Nothing},
      {"a strip wider than it, stroked up", [] { return grid(10, 60, true); }, kUp, Mover::List},
      {"a strip wider than it, stroked sideways", [] { return grid(10, 60, true); }, kLeft, Mover::Nested},
      {"a strip that always bounces up and down", [] { return grid(10, 60, true, true); }, kUp, Mover::Nested},
      {"a grid that shows all it holds, stroked up", [] { return grid(3, 60, false); }, kUp, Mover::List},
      {"a grid that shows all it holds, stroked sideways", [] { return grid(3, 60, false); }, kLeft, Mover::Nothing},
      {"a grid taller than it", [] { return grid(20, 100, false); }, kUp, Mover::Nested},
      // A table bounces up and down even when all its rows show, as on the phone.
      {"a table showing all its rows", [] { return innerTable(2); }, kUp, Mover::Nested},
      {"a table showing all its rows, stroked down", [] { return innerTable(2); }, kDown, Mover::Nested},
      {"a table showing all its rows, stroked sideways", [] { return innerTable(2); }, kLeft, Mover::Nothing},
      {"a table showing all its rows that is told not to bounce", [] { return innerTable(2, false); }, kUp,
       Mover::List},
      {"a table longer than it", [] { return innerTable(10); }, kUp, Mover::Nested},
  };
  // Each case builds its own screen and window, so no offset is carried from one case to the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto shown = show(c.make());
    const auto& table = shown.screen->table;
    // Every view the cases make is a scroll view (text view, collection view or table), which is
    // what the offset checks below need.
    const auto nested = std::dynamic_pointer_cast<UIScrollView>(shown.screen->source->nested);
    ASSERT_TRUE(nested);
    ASSERT_TRUE(nested->window()) << "the row holding it is on screen";
    CGPoint from;
    // Finds a point on screen where a touch lands on the nested view, failing the case when there
    // is none.
    ASSERT_TRUE(Finger::touchPoint(nested, from));
    const CGPoint listBefore = table->contentOffset(), nestedBefore = nested->contentOffset();

    // drag returns the scroll view that took the stroke, or nothing when none did.
    const auto moved = Finger::drag(from, CGPointMake(from.x + c.by.x, from.y + c.by.y), shown.window);

    switch (c.moves) {
      case Mover::List:
        EXPECT_EQ(moved, table);
        // The list's offset moves against the finger: kUp {0, -50} from 60 gives 110.
        EXPECT_EQ(table->contentOffset(), CGPointMake(listBefore.x - c.by.x, listBefore.y - c.by.y));
        EXPECT_EQ(nested->contentOffset(), nestedBefore);
        break;
      case Mover::Nested:
        EXPECT_EQ(moved, nested);
        EXPECT_EQ(table->contentOffset(), listBefore);
        {
          // It follows the finger within its range and springs back to the edge past it.
          const CGPoint lo = nested->minimumContentOffset(), hi = nested->maximumContentOffset();
          // A text at its top stroked down: 0 - (+50) = -50, clamped to the minimum offset, so the
          // expected offset is the edge it springs back to.
          EXPECT_EQ(nested->contentOffset(), CGPointMake(std::clamp(nestedBefore.x - c.by.x, lo.x, hi.x),
                                                         std::clamp(nestedBefore.y - c.by.y, lo.y, hi.y)));
        }
        break;
      case Mover::Nothing:
        EXPECT_FALSE(moved);
        EXPECT_EQ(table->contentOffset(), listBefore);
        EXPECT_EQ(nested->contentOffset(), nestedBefore);
        break;
    }
  }
}

TEST_F(NestedScrollTest, TheShellScrollsAndSwipesTheListFromAViewInARowThatCannotMoveThatWay) {
  const struct {
    const char* what;
    std::function<std::shared_ptr<UIView>()> make;
  } cases[] = {
      {"a long text that fits its text view", [] { return textView(longText(), 0); }},
      {"a strip wider than it", [] { return grid(10, 120, true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto shown = show(c.make());
    auto& table = shown.screen->table;
    const auto nested = std::dynamic_pointer_cast<UIScrollView>(shown.screen->source->nested);
    // At offset 100 row 2 starts 200 points down the table, so with its 10-point margin the nested
    // view spans the point (160, 284) checked next.
    table->setContentOffset(CGPointMake(0, 100));
    shown.window->layoutIfNeeded();
    const CGRect onScreen = nested->convertRect_toView(nested->bounds(), nullptr);
    ASSERT_TRUE(CGRectContainsPoint(onScreen, CGPointMake(160, 284))) << "it lies under the middle of the screen";
    std::istringstream in;
    std::ostringstream out;
    DeviceShell shell(in, out, false);

    // The nested view cannot move up and down, so the 200-point scroll reaches the list: 100 + 200
    // = 300.
    shell.execute("scroll 200");
    EXPECT_EQ(table->contentOffset().y, 300);
    // A scroll far past the top leaves the list at 0 and not before it.
    shell.execute("scroll -100000");
    EXPECT_EQ(table->contentOffset().y, 0) << "the strokes go on to the top of the list";
    shell.execute("swipe up");
    EXPECT_GT(table->contentOffset().y, 0);
    // The strip is still at its origin: neither stroke moved it.
    EXPECT_EQ(nested->contentOffset(), CGPointZero);
    // A "! " anywhere in the shell's output fails the case, and the whole output is printed.
    EXPECT_EQ(out.str().find("! "), std::string::npos) << out.str();
  }
}

}  // namespace
