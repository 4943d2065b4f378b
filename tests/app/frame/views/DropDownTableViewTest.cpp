// The drop-down filter list: its two forms, showing over a dimming layer,
// closing by a row or a touch outside, the owner's veto and choice, and its
// outline.

#include <gtest/gtest.h>

#include <sstream>

#include "app/frame/AccusationViewController.h"
#include "app/frame/views/DropDownTableView.h"
#include "app/frame/views/UITableViewWithAngle.h"
#include "platform/image/CGContext.h"
#include "platform/image/UIGraphics.h"
#include "platform/ui/DeviceShell.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIFaults.h"
#include "platform/ui/UILabel.h"
#include "tests/app/base/AppTestSupport.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace DropDownTableViewTests {

namespace {

// Test owner that counts each veto question and answers with the value it was built with, where an
// empty answer means it does not answer. For each chosen row it records the path and whether the
// list still said it was dropping at that moment. listShownWhenTold starts true, so a false proves
// the list closed before the owner was told.
class Owner : public DropDownDelegate {
 public:
  explicit Owner(std::optional<bool> allow) : allow_(allow) {}
  std::optional<bool> shouldShowDropDownTableView(DropDownTableView&) override {
    ++asked;
    return allow_;
  }
  void dropDownDelegateMethod_didSelectedIndex(DropDownTableView& list, const NSIndexPath& path) override {
    chosen.push_back(path);
    listShownWhenTold = list.isDroping();
  }
  int asked = 0;
  std::vector<NSIndexPath> chosen;
  bool listShownWhenTold = true;

 private:
  std::optional<bool> allow_;
};

class DropDownTableViewTest : public AppTest {
 protected:
  // UI faults are collected from the start of each test, and the key window is shown before any
  // list is made, so the lists have a window to add themselves to.
  void SetUp() override {
    AppTest::SetUp();
    UIFaults::setCollecting(true);
    window = showKeyWindow();
  }
  void TearDown() override {
    // Each fault the list raised during the test becomes a separate failure. The faults are taken
    // before collecting is switched off and before the window is dropped.
    for (const auto& fault : UIFaults::take()) ADD_FAILURE() << "UI fault: " << fault.kind << ": " << fault.message;
    UIFaults::setCollecting(false);
    window.reset();
    AppTest::TearDown();
  }
  // One animation duration is enough to finish a show or hide fade, so after this the views have
  // reached their final alpha and any removal has happened.
  void fade() { RunLoopTesting::advance(DropDownTableView::kAnimationDuration); }
  // Counts how often the view appears among the window's direct subviews: 1 means added once, and
  // 0 means not on the window or already removed.
  std::size_t onWindow(const std::shared_ptr<UIView>& view) const {
    return static_cast<std::size_t>(std::count(window->subviews().begin(), window->subviews().end(), view));
  }

  std::shared_ptr<UIWindow> window;
};

TEST_F(DropDownTableViewTest, TheTwoFormsAndTheirRows) {
  const struct {
    bool square;
    CGFloat height;
    std::vector<std::string> rows;
  } forms[] = {{true, 179, {"全部", "热门图片", "编辑推荐", "我的关注 "}}, {false, 135, {"活动", "往期回顾", "我的活动"}}};
  for (const auto& form : forms) {
    SCOPED_TRACE(form.square);
    const auto list = DropDownTableView::initDropDownTableViewWithType(form.square);
    EXPECT_EQ(list->squareOrNot(), form.square);
    // Centred on a window 320 points wide: x = 160 - 79 = 81 and width 158, so it spans 81 to 239.
    // It sits 54 points from the top and starts invisible and off any window.
    EXPECT_EQ(list->frame(), CGRectMake(320 / 2 - 79, 54, 158, form.height));
    EXPECT_EQ(list->alpha(), 0);
    EXPECT_FALSE(list->window());
    EXPECT_TRUE(list->clipsToBounds());
    EXPECT_EQ(list->cellArray(), form.rows);
    const auto table = list->tableView();
    // The table sits 6 points down, below the pointer, and 0.5 in from each side. For the square
    // form its height is 179 - 6.5 = 172.5.
    EXPECT_EQ(table->frame(), CGRectMake(0.5, 6, 157, form.height - 6.5));
    EXPECT_EQ(table->style(), UITableViewStyle::Plain);
    ASSERT_TRUE(table->tableFooterView()) << "no separators below the last row";

    // Rows are read only after showing and fading, once the table is on screen.
    list->showDropDownTableView();
    fade();
    ASSERT_EQ(table->numberOfRowsInSection(0), static_cast<NSInteger>(form.rows.size()));
    for (std::size_t row = 0; row < form.rows.size(); ++row) {
      const auto cell = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(static_cast<NSInteger>(row), 0));
      ASSERT_TRUE(cell);
      EXPECT_EQ(cell->textLabel()->text(), form.rows[row]);
      EXPECT_EQ(cell->textLabel()->font(), UIFont::systemFontOfSize(14));
      EXPECT_EQ(cell->textLabel()->textAlignment(), NSTextAlignment::Center);
      EXPECT_EQ(cell->layoutMargins(), UIEdgeInsets{});
    }
    // Hidden and faded, so the next form starts with an empty window.
    list->hideDropDownTableView();
    fade();
  }
}

TEST_F(DropDownTableViewTest, ShowingTwiceAddsOnceAndHidingTwiceFadesOnce) {
  const auto list = DropDownTableView::initDropDownTableViewWithType(true);
  list->showDropDownTableView();
  list->showDropDownTableView();
  EXPECT_TRUE(list->isDroping());
  // The second show neither adds a second copy nor a second dimming layer. The dimming layer sits
  // directly below the list and covers the whole window.
  ASSERT_EQ(window->subviews().size(), 2u);
  EXPECT_EQ(window->subviews()[0], list->mask()) << "the layer below the list";
  EXPECT_EQ(window->subviews()[1], list);
  EXPECT_EQ(list->mask()->frame(), window->frame());
  fade();
  EXPECT_DOUBLE_EQ(list->mask()->alpha(), DropDownTableView::kMaskAlpha);
  EXPECT_EQ(list->alpha(), 1);

  // Hiding clears isDroping at once, but the views stay on the window until the fade ends. A
  // second hide during that fade changes nothing.
  list->hideDropDownTableView();
  EXPECT_FALSE(list->isDroping());
  EXPECT_EQ(window->subviews().size(), 2u) << "still fading";
  list->hideDropDownTableView();
  fade();
  EXPECT_TRUE(window->subviews().empty());
  EXPECT_EQ(list->alpha(), 0);
  EXPECT_EQ(list->mask()->alpha(), 0);

  // The same list and layer serve the next showing.
  const auto mask = list->mask();
  list->showDropDownTableView();
  fade();
  EXPECT_EQ(onWindow(list), 1u);
  EXPECT_EQ(list->mask(), mask);
}

TEST_F(DropDownTableViewTest, ShownAgainWhileFadingOutItStays) {
  const auto list = DropDownTableView::initDropDownTableViewWithType(false);
  list->showDropDownTableView();
  fade();
  list->hideDropDownTableView();
  // 0.1 seconds into the fade-out, a new show must cancel the pending removal. After the full fade
  // the list and its layer are each on the window once, at full alpha.
  RunLoopTesting::advance(0.1);
  list->showDropDownTableView();
  fade();
  EXPECT_TRUE(list->isDroping());
  EXPECT_EQ(onWindow(list), 1u);
  EXPECT_EQ(onWindow(list->mask()), 1u);
  EXPECT_EQ(list->alpha(), 1);
}

TEST_F(DropDownTableViewTest, TheOwnerMayKeepItHidden) {
  const struct {
    const char* name;
    std::optional<bool> answer;
    bool shows;
  } owners[] = {{"says no", false, false}, {"says yes", true, true}, {"does not answer", std::nullopt, true}};
  for (const auto& o : owners) {
    SCOPED_TRACE(o.name);
    const auto owner = std::make_shared<Owner>(o.answer);
    const auto list = DropDownTableView::initDropDownTableViewWithType(true);
    list->setDelegate(owner);
    list->showDropDownTableView();
    // The owner is asked exactly once per show, whichever way it answers.
    EXPECT_EQ(owner->asked, 1);
    EXPECT_EQ(list->isDroping(), o.shows);
    EXPECT_EQ(onWindow(list), o.shows ? 1u : 0u);
    // Hiding and fading even when nothing showed leaves the next case with an empty window.
    list->hideDropDownTableView();
    fade();
  }
}

TEST_F(DropDownTableViewTest, ATouchAnywhereOutsideClosesIt) {
  const auto list = DropDownTableView::initDropDownTableViewWithType(true);
  // All four points lie outside the list's frame (x 81 to 239, y 54 to 233): above left, to the
  // right, below, and low in a corner. Their y values differ, so the trace tells the cases apart.
  for (const CGPoint point : {CGPointMake(20, 30), CGPointMake(300, 40), CGPointMake(160, 400), CGPointMake(10, 560)}) {
    SCOPED_TRACE(point.y);
    list->showDropDownTableView();
    fade();
    Finger::down(point, 1, window);
    EXPECT_FALSE(list->isDroping()) << "closes at the touch-down";
    Finger::up(point, window);
    fade();
    EXPECT_TRUE(window->subviews().empty());
  }
}

TEST_F(DropDownTableViewTest, ChoosingARowClosesTheListBeforeTheOwnerHears) {
  const auto owner = std::make_shared<Owner>(std::nullopt);
  const auto list = DropDownTableView::initDropDownTableViewWithType(true);
  list->setDelegate(owner);
  list->showDropDownTableView();
  fade();
  // 编辑推荐 is the third row of the square form, hence row 2 of section 0.
  ASSERT_TRUE(Finger::tap("编辑推荐")) << Finger::lastError();
  ASSERT_EQ(owner->chosen.size(), 1u);
  EXPECT_EQ(owner->chosen[0], NSIndexPath::indexPathForRow_inSection(2, 0));
  // The owner saw isDroping already false, so the list starts closing before it reports the
  // choice. The table's selection is also cleared.
  EXPECT_FALSE(owner->listShownWhenTold);
  EXPECT_FALSE(list->tableView()->indexPathForSelectedRow());
  fade();
  EXPECT_TRUE(window->subviews().empty());

  // A gone owner hears nothing; the list still closes.
  list->setDelegate(std::make_shared<Owner>(std::nullopt));
  list->showDropDownTableView();
  fade();
  ASSERT_TRUE(Finger::tap("全部"));
  fade();
  EXPECT_TRUE(window->subviews().empty());
}

TEST_F(DropDownTableViewTest, TheShellListsItsRowsAsAPanelAndChoosesOneByNumber) {
  const auto owner = std::make_shared<Owner>(std::nullopt);
  const auto list = DropDownTableView::initDropDownTableViewWithType(false);
  list->setDelegate(owner);
  list->showDropDownTableView();
  fade();
  // The shell reads the command `alert 1` from the script and writes its replies to `out`. The
  // list is listed as a panel with numbered rows, and `alert 1` picks [1] 往期回顾, so the owner
  // receives row 1.
  std::istringstream script("alert 1\n");
  std::ostringstream out;
  DeviceShell shell(script, out, false);
  EXPECT_EQ(ScreenDump::describeAlerts(window), "DropDownTableView\n  [0] \"活动\"\n  [1] \"往期回顾\"\n  [2] \"我的活动\"\n");
  EXPECT_EQ(shell.run(), 0) << out.str();
  ASSERT_EQ(owner->chosen.size(), 1u) << out.str();
  EXPECT_EQ(owner->chosen[0], NSIndexPath::indexPathForRow_inSection(1, 0));
  EXPECT_EQ(ScreenDump::describeAlerts(window), "") << "closed by the choice";
}

TEST_F(DropDownTableViewTest, TheOutlineIsABoxWithAPointerAtTheTop) {
  const auto list = DropDownTableView::initDropDownTableViewWithType(false);
  const auto context = CGContext::recording(list->bounds());
  UIGraphicsPushContext(context);
  // The drawing is recorded rather than rendered, so the single stroke can be checked.
  list->drawRect(list->bounds());
  UIGraphicsPopContext();
  ASSERT_EQ(context->operations().size(), 1u);
  const auto& stroke = context->operations()[0];
  EXPECT_EQ(stroke.kind, GraphicsOp::Kind::StrokePath);
  EXPECT_EQ(stroke.state.lineWidth, 1);
  EXPECT_EQ(stroke.state.lineCap, kCGLineCapSquare);
  EXPECT_EQ(stroke.state.strokeColor, UIColor::colorWithRed_green_blue_alpha(0.8, 0.8, 0.8, 1));
  ASSERT_EQ(stroke.path.size(), 1u);
  // The path starts at the left of the top edge, 6 points down, and runs to x 74. It rises to the
  // tip at (79, 0), the middle of the 158-point width, then falls back at x 84. It goes on to the
  // right edge, down to the bottom at 135 (this form's height), across, and back to the start. So
  // the pointer is 10 wide and 6 high, matching the table's 6-point top offset.
  const std::vector<CGPoint> expected = {{0, 6}, {74, 6}, {79, 0}, {84, 6}, {158, 6}, {158, 135}, {0, 135}, {0, 6}};
  EXPECT_EQ(stroke.path[0].points, expected);
}

TEST_F(DropDownTableViewTest, TheReportPageIsTitledOnWhite) {
  const auto page = AccusationViewController::init();
  // The view is asked for once before the checks, so whatever the page sets up when its view is
  // made is done before the title is read.
  page->view();
  EXPECT_EQ(page->title(), "举报");
  EXPECT_EQ(page->view()->backgroundColor(), UIColor::whiteColor());
}

}  // namespace

}  // namespace DropDownTableViewTests
