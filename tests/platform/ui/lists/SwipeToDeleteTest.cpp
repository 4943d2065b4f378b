// Swipe-to-delete as a finger makes it: a left swipe across a row that can be
// deleted shows the row's delete button, a tap on the button deletes that
// row through the data source, and while the button shows any other touch in
// the table, a scroll or a reload only puts it away.

#include "ListTestSupport.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UIButton.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace SwipeToDeleteTests {

namespace {

// Two sections: "a" rows that cannot be edited and "b" rows that can, except
// "b-fixed", whose editing style is none. Every row holds a 回复 button on
// its right half. Deletes are committed as the app does: the row leaves the
// data and the table.
class EditableRows : public RowSource, public UITableViewEditingDataSource {
 public:
  // Index paths handed to the commit callback, in order; tests compare it to learn which deletes
  // went through and that nothing else committed.
  std::vector<NSIndexPath> committed;
  // Names of rows whose 回复 button fired; it must stay empty whenever a swipe or a dismissing tap
  // should not reach the row's button.
  std::vector<std::string> pressed;
  // Returned as the delete button's title; the first test sees 删除 while this is unset and 移除 once
  // it is set.
  std::optional<std::string> deleteTitle;

  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& table, const NSIndexPath& p) override {
    auto cell = RowSource::tableView_cellForRowAtIndexPath(table, p);
    // Cells are reused, so a button left from an earlier row is removed first; otherwise a reused
    // cell would hold two buttons and its last subview might not be this row's.
    for (const auto& old : cell->contentView()->subviews())
      if (std::dynamic_pointer_cast<UIButton>(old)) old->removeFromSuperview();
    auto reply = UIButton::buttonWithType(UIButtonType::Custom);
    reply->setTitle_forState("回复", UIControlStateNormal);
    // At x 250 to 310 the button sits on the row's right, clear of the label point onRow uses at x
    // 60.
    reply->setFrame(CGRectMake(250, 7, 60, 30));
    const std::string name = row(p).name;
    // The name is captured when the cell is configured, so a press records the row this cell was
    // made for.
    reply->addTarget_action_forControlEvents(nullptr, "reply", UIControlEventTouchUpInside,
                                             [this, name](UIControl&) { pressed.push_back(name); });
    cell->contentView()->addSubview(reply);
    return cell;
  }
  std::optional<bool> tableView_canEditRowAtIndexPath(UITableView&, const NSIndexPath& p) override {
    // Only section 1, the b rows, may be edited; the a rows of section 0 offer no swipe.
    return p.section == 1;
  }
  std::optional<UITableViewCellEditingStyle> tableView_editingStyleForRowAtIndexPath(UITableView&,
                                                                                      const NSIndexPath& p) override {
    // b-fixed, at {1, 3} before any delete, is editable but styled None, so it too shows no
    // button.
    return row(p).name == "b-fixed" ? UITableViewCellEditingStyle::None : UITableViewCellEditingStyle::Delete;
  }
  std::optional<std::string> tableView_titleForDeleteConfirmationButtonForRowAtIndexPath(UITableView&,
                                                                                         const NSIndexPath&) override {
    return deleteTitle;
  }
  void tableView_commitEditingStyle_forRowAtIndexPath(UITableView& table, UITableViewCellEditingStyle style,
                                                      const NSIndexPath& p) override {
    EXPECT_EQ(style, UITableViewCellEditingStyle::Delete);
    committed.push_back(p);
    auto& rows = sections[static_cast<std::size_t>(p.section)];
    rows.erase(rows.begin() + p.row);
    // The model row is erased before the table is told, so the table's count check passes: section
    // 1 goes from 6 rows to 5 with one deleted.
    table.deleteRowsAtIndexPaths_withRowAnimation({p}, UITableViewRowAnimation::Fade);
  }
};

class SwipeToDeleteTest : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    source = std::make_shared<EditableRows>();
    // Section 0 holds three rows that cannot be edited; section 1 holds six, with b-fixed at row
    // 3.
    source->sections = RowSource::named({{"a1", "a2", "a3"}, {"b1", "b2", "b3", "b-fixed", "b5", "b6"}});
    screen = std::make_shared<UIViewController>();
    window = showWindow(screen);
    // The table sits below a 64-point top strip and reaches 568 points down (64 + 504).
    table = makeTable(source, CGRectMake(0, 64, 320, 504));
    screen->view()->addSubview(table);
    pump();
  }

  std::shared_ptr<UITableViewCell> cell(const NSIndexPath& p) { return table->cellForRowAtIndexPath(p); }
  // Where a finger lands on the row's label (its left half), in the window.
  CGPoint onRow(const NSIndexPath& p) {
    const auto c = cell(p);
    EXPECT_TRUE(c) << p.description();
    // x 60 on the cell's vertical centre, converted to window coordinates by passing nullptr; a
    // missing cell has already failed the EXPECT above and yields the zero point.
    return c ? c->convertPoint_toView(CGPointMake(60, c->bounds().size.height / 2), nullptr) : CGPointZero;
  }
  bool showing(const NSIndexPath& p) {
    // Needs three things to agree: the table's record of which row shows the button, the cell
    // being on screen, and that cell actually holding the button.
    return table->indexPathForDeleteConfirmation() == p && cell(p) && cell(p)->deleteConfirmationButton();
  }

  std::shared_ptr<EditableRows> source;
  std::shared_ptr<UIViewController> screen;
  std::shared_ptr<UIWindow> window;
  std::shared_ptr<UITableView> table;
};

TEST_F(SwipeToDeleteTest, ALeftSwipeShowsTheRowsDeleteButtonAndAFingerOnItDeletesThatRow) {
  ASSERT_TRUE(table->swipeLeftOnRowAtIndexPath({1, 1}));
  ASSERT_TRUE(showing({1, 1}));
  const auto row = cell({1, 1});
  const auto button = row->deleteConfirmationButton();
  EXPECT_EQ(button->currentTitle(), "删除");
  const CGRect frame = button->frame();
  EXPECT_EQ(CGRectGetMaxX(frame), 320) << "at the row's right end";
  EXPECT_EQ(frame.size.height, 44);
  EXPECT_EQ(row->contentView()->frame().origin.x, -frame.size.width) << "the content slid left by its width";
  EXPECT_NE(ScreenDump::describe(window).find("\"删除\""), std::string::npos) << "the screen shows it";
  EXPECT_TRUE(source->selectedRows.empty()) << "a swipe chooses no row";

  ASSERT_TRUE(Finger::tap("删除")) << Finger::lastError();
  EXPECT_EQ(source->committed, (std::vector<NSIndexPath>{{1, 1}}));
  EXPECT_FALSE(table->indexPathForDeleteConfirmation());
  EXPECT_EQ(table->numberOfRowsInSection(1), 5);
  // With b2 gone, b3 moves up into row 1.
  EXPECT_EQ(cell({1, 1})->textLabel()->text(), "b3");
  EXPECT_FALSE(cell({1, 1})->deleteConfirmationButton()) << "the cell that takes the row's place shows no button";
  EXPECT_TRUE(source->pressed.empty());
  EXPECT_TRUE(source->selectedRows.empty());

  // The delegate names the button; a row further down is scrolled to first.
  source->deleteTitle = "移除";
  // {1, 4} now holds b6, because b2 was deleted and the section reads b1, b3, b-fixed, b5, b6.
  table->scrollTo(CGPointMake(0, 0));
  ASSERT_TRUE(table->swipeLeftOnRowAtIndexPath({1, 4}));
  ASSERT_TRUE(showing({1, 4}));
  EXPECT_EQ(cell({1, 4})->deleteConfirmationButton()->currentTitle(), "移除");
  ASSERT_TRUE(Finger::tap(cell({1, 4})->deleteConfirmationButton())) << Finger::lastError();
  // Paths are recorded as passed at commit time, so the second is {1, 4} of the five-row section.
  EXPECT_EQ(source->committed, (std::vector<NSIndexPath>{{1, 1}, {1, 4}}));
}

TEST_F(SwipeToDeleteTest, OnlyALeftSwipeAcrossARowThatCanBeDeletedShowsTheButton) {
  const struct {
    const char* what;
    NSIndexPath row;
    CGFloat dx, dy;
    bool shows;
  } cases[] = {
      {"a left swipe", {1, 0}, -200, 0, true},
      {"a short left swipe still slanting left", {1, 2}, -40, 12, true},
      {"a row of a section that cannot be edited", {0, 1}, -200, 0, false},
      {"a row whose editing style is none", {1, 3}, -200, 0, false},
      {"a right swipe", {1, 0}, 200, 0, false},
      {"a finger moving down: scrolling", {1, 0}, -20, 60, false},
      {"a finger moving too little", {1, 0}, -20, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with no button showing, so a button left by an earlier case cannot satisfy
    // this one's check.
    table->hideDeleteConfirmation();
    // The finger starts at x 200, right of the label point but left of the 回复 button, on the row's
    // vertical centre.
    const CGPoint from = CGPointMake(200, onRow(c.row).y);
    ASSERT_TRUE(Finger::swipe(from, CGPointMake(from.x + c.dx, from.y + c.dy))) << Finger::lastError();
    EXPECT_EQ(table->indexPathForDeleteConfirmation().has_value(), c.shows);
    if (c.shows) {
      EXPECT_TRUE(showing(c.row));
    }
    EXPECT_TRUE(source->selectedRows.empty()) << "a moving finger chooses no row";
    EXPECT_TRUE(source->pressed.empty()) << "nor presses the row's button it started on";
  }
  EXPECT_TRUE(source->committed.empty()) << "only the button deletes";
}

TEST_F(SwipeToDeleteTest, WhileTheButtonShowsATouchElsewhereAScrollOrAReloadOnlyPutsItAway) {
  // Each step shows the button on {1, 1} again before acting, so every action starts from the same
  // state; an ASSERT inside returns only from this lambda, so later steps still run.
  const auto hideBy = [&](const char* what, const std::function<void()>& act) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(table->swipeLeftOnRowAtIndexPath({1, 1}));
    ASSERT_TRUE(showing({1, 1}));
    act();
    EXPECT_FALSE(table->indexPathForDeleteConfirmation());
    EXPECT_FALSE(cell({1, 1})->deleteConfirmationButton());
    EXPECT_EQ(cell({1, 1})->contentView()->frame().origin.x, 0) << "the content back in place";
  };
  hideBy("a tap on another row", [&] { ASSERT_TRUE(Finger::tap(onRow({1, 4}))); });
  hideBy("a tap on the row itself", [&] { ASSERT_TRUE(Finger::tap(onRow({1, 1}))); });
  hideBy("a tap on another row's button", [&] {
    // The last subview of the content view is the 回复 button, added last in cellForRow after older
    // buttons were removed.
    ASSERT_TRUE(Finger::tap(cell({1, 4})->contentView()->subviews().back())) << Finger::lastError();
  });
  hideBy("a swipe on another row", [&] { ASSERT_TRUE(table->swipeLeftOnRowAtIndexPath({1, 4})); });
  hideBy("the shell's select", [&] {
    // Drives the table's touch hooks directly, as the shell's select does, instead of a finger.
    table->cellTouchBegan(*cell({1, 4}));
    table->cellTouchEnded(*cell({1, 4}), true);
  });
  hideBy("a scroll", [&] { ASSERT_TRUE(table->scrollTo(CGPointMake(0, 20))); });
  hideBy("a reload", [&] { table->reloadData(); });
  EXPECT_TRUE(source->selectedRows.empty()) << "none of those touches chose a row";
  EXPECT_TRUE(source->pressed.empty()) << "nor pressed a button in one";
  EXPECT_TRUE(source->committed.empty());

  // After it is put away the rows take touches as before.
  ASSERT_TRUE(Finger::tap(onRow({1, 4})));
  // A plain tap now selects b5 at {1, 4}, so the empty selection above came from the button being
  // shown, not from taps failing.
  EXPECT_EQ(source->selectedRows, (std::vector<NSIndexPath>{{1, 4}}));
}

TEST_F(SwipeToDeleteTest, ADataSourceThatCommitsNoEditsOffersNoSwipe) {
  auto plain = std::make_shared<RowSource>();
  plain->sections = RowSource::named({{"p1", "p2", "p3"}});
  // Swaps in a source without EditableRows' editing methods, delegate included, and lets the table
  // settle.
  table->setDataSource(plain);
  table->setDelegate(plain);
  pump();
  EXPECT_TRUE(table->gestureRecognizers().empty()) << "nothing in the table waits for a swipe";
  // The swipe call still reports success even though no button appears.
  EXPECT_TRUE(table->swipeLeftOnRowAtIndexPath({0, 1}));
  EXPECT_FALSE(table->indexPathForDeleteConfirmation());

  // Restoring the editing source brings the swipe back after a pump; b1 at {1, 0} can be deleted.
  table->setDataSource(source);
  table->setDelegate(source);
  pump();
  ASSERT_TRUE(table->swipeLeftOnRowAtIndexPath({1, 0}));
  EXPECT_TRUE(showing({1, 0})) << "given one that commits edits, it offers the swipe again";
}

}  // namespace

}  // namespace SwipeToDeleteTests
