// The view tree: order, lookup, autoresizing, layout and display passes.

#include "UITestSupport.h"

namespace {

// Adds nothing to UITest, so each test starts from the fresh application, screen and manual clock
// that UITest::SetUp provides.
class ViewTreeTest : public UITest {};

// Returns the subviews' tags in the order subviews() lists them, so one vector comparison checks
// the whole stacking order.
std::vector<NSInteger> tags(const std::shared_ptr<UIView>& v) {
  std::vector<NSInteger> out;
  for (const auto& s : v->subviews()) out.push_back(s->tag());
  return out;
}

// Builds a zero-sized view that carries only a tag, which is enough to tell siblings apart in the
// order checks.
std::shared_ptr<UIView> tagged(NSInteger tag) {
  auto v = UIView::initWithFrame(CGRectZero);
  v->setTag(tag);
  return v;
}

TEST_F(ViewTreeTest, SubviewOrderFollowsEveryInsertion) {
  auto parent = UIView::initWithFrame(CGRectMake(0, 0, 100, 100));
  auto a = tagged(1), b = tagged(2), c = tagged(3), d = tagged(4);
  parent->addSubview(a);
  parent->addSubview(b);
  // Index 0 puts c below a and b, giving {3,1,2}.
  parent->insertSubview_atIndex(c, 0);
  EXPECT_EQ((std::vector<NSInteger>{3, 1, 2}), tags(parent));
  // d lands directly above c, giving {3,4,1,2}.
  parent->insertSubview_aboveSubview(d, c);
  EXPECT_EQ((std::vector<NSInteger>{3, 4, 1, 2}), tags(parent));
  // c moves to the end, giving {4,1,2,3}; sending b to the back then gives {2,4,1,3}.
  parent->bringSubviewToFront(c);
  parent->sendSubviewToBack(b);
  EXPECT_EQ((std::vector<NSInteger>{2, 4, 1, 3}), tags(parent));
  // a is already a subview at index 2, so it is moved rather than added twice: {1,2,4,3}.
  parent->insertSubview_atIndex(a, 0);  // moving within the parent
  EXPECT_EQ((std::vector<NSInteger>{1, 2, 4, 3}), tags(parent));

  auto other = UIView::initWithFrame(CGRectZero);
  // Adding a to another parent takes it out of its old one, and the test expects no copy to be
  // left in parent.
  other->addSubview(a);
  EXPECT_EQ((std::vector<NSInteger>{2, 4, 3}), tags(parent));
  EXPECT_EQ(other, a->superview());

  // other is now a's superview, so putting it under a would close a loop; the test expects a to be
  // left with no subviews.
  a->addSubview(other);  // would make a cycle
  EXPECT_TRUE(a->subviews().empty());
}

TEST_F(ViewTreeTest, ViewWithTagSearchesItselfThenDepthFirst) {
  auto root = tagged(7);
  auto left = tagged(1), deep = tagged(5), right = tagged(5);
  root->addSubview(left);
  left->addSubview(deep);
  root->addSubview(right);
  // The receiver's own tag is tested before any subview.
  EXPECT_EQ(root, root->viewWithTag(7));
  // Two views carry tag 5. deep sits under left, which was added first, so depth-first order finds
  // it before its parent's later sibling right.
  EXPECT_EQ(deep, root->viewWithTag(5));
  EXPECT_EQ(nullptr, root->viewWithTag(9));
}

TEST_F(ViewTreeTest, AutoresizingSharesTheChangeAmongFlexibleParts) {
  struct Case {
    const char* name;
    std::uint32_t mask;
    // The parent grows by 100 in each direction and the flexible parts share that change by their
    // current sizes. For both margins, the left margin is 10 and the right margin is 90, so the
    // left takes 10/100 of 100 and x becomes 20. A single flexible part takes the whole change,
    // for example x 10+100=110 or width 100+100=200.
    CGRect expected;  // child (10,20,100,50) after the parent grows from 200x100 to 300x200
  };
  const Case cases[] = {
      {"fixed", UIViewAutoresizingNone, CGRectMake(10, 20, 100, 50)},
      {"flexible width", UIViewAutoresizingFlexibleWidth, CGRectMake(10, 20, 200, 50)},
      {"flexible left margin", UIViewAutoresizingFlexibleLeftMargin, CGRectMake(110, 20, 100, 50)},
      {"flexible both margins", UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin,
       CGRectMake(20, 20, 100, 50)},
      {"flexible width and height", UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight,
       CGRectMake(10, 20, 200, 150)},
      {"pinned to the bottom", UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin,
       CGRectMake(10, 120, 200, 50)},
  };
  for (const auto& c : cases) {
    // Names the failing case in gtest's output, since all the cases share one loop.
    SCOPED_TRACE(c.name);
    auto parent = UIView::initWithFrame(CGRectMake(0, 0, 200, 100));
    auto child = UIView::initWithFrame(CGRectMake(10, 20, 100, 50));
    child->setAutoresizingMask(c.mask);
    parent->addSubview(child);
    // The test expects the child to be resized as soon as the parent's frame changes, with no
    // pump.
    parent->setFrame(CGRectMake(0, 0, 300, 200));
    EXPECT_EQ(c.expected, child->frame());
  }
}

class CountingView : public UIView {
 public:
  using UIView::UIView;
  // Counts layout passes and records each rect passed to drawRect, so the tests can check how
  // often and over what area work ran.
  void layoutSubviews() override { ++layouts; }
  void drawRect(const CGRect& rect) override { drawn.push_back(rect); }
  int layouts = 0;
  std::vector<CGRect> drawn;
};

class LayoutScreen : public RecordingScreen {
 public:
  using RecordingScreen::RecordingScreen;
  // Gives the screen a CountingView, so the test can read the layout count through screen->view().
  void loadView() override { setView(std::make_shared<CountingView>(CGRectMake(0, 0, 320, 568))); }
  void viewWillLayoutSubviews() override { note("viewWillLayoutSubviews"); }
  void viewDidLayoutSubviews() override { note("viewDidLayoutSubviews"); }
};

TEST_F(ViewTreeTest, LayoutRunsOncePerTurnAroundTheScreensHooks) {
  auto log = newLog();
  auto screen = std::make_shared<LayoutScreen>("S", log);
  auto window = showWindow(screen);
  // Showing the window queues the first layout, and the pump runs it, so exactly one pass has
  // happened.
  pump();
  auto view = std::static_pointer_cast<CountingView>(screen->view());
  EXPECT_EQ(1, view->layouts);
  log->clear();

  // Two marks and a frame change before the next pump are expected to merge into one pass: the
  // count goes from 1 to 2, not higher.
  view->setNeedsLayout();
  view->setFrame(CGRectMake(0, 0, 320, 500));
  view->setNeedsLayout();
  EXPECT_EQ(1, view->layouts) << "marking only schedules";
  pump();
  EXPECT_EQ(2, view->layouts);
  // The log was cleared after the first pass, so it holds only this pass, with the screen's hooks
  // on either side of it.
  EXPECT_EQ((std::vector<std::string>{"S.viewWillLayoutSubviews", "S.viewDidLayoutSubviews"}), *log);

  view->setNeedsLayout();
  // layoutIfNeeded runs the pending pass at once, which leaves nothing for the following pump (the
  // count stays 3).
  view->layoutIfNeeded();
  EXPECT_EQ(3, view->layouts);
  pump();
  EXPECT_EQ(3, view->layouts);
}

TEST_F(ViewTreeTest, DrawingWaitsForAWindowAndCoversTheMarkedRects) {
  auto view = std::make_shared<CountingView>(CGRectMake(0, 0, 100, 100));
  pump();
  EXPECT_TRUE(view->drawn.empty()) << "not in a window";
  auto window = showWindow();
  window->addSubview(view);
  pump();
  // The first draw after joining a window covers the whole bounds.
  EXPECT_EQ(std::vector<CGRect>{CGRectMake(0, 0, 100, 100)}, view->drawn);

  view->setNeedsDisplayInRect(CGRectMake(0, 0, 10, 10));
  view->setNeedsDisplayInRect(CGRectMake(50, 50, 10, 10));
  pump();
  // Marked rects are merged into their union, so (0,0,10,10) and (50,50,10,10) give one draw over
  // (0,0,60,60).
  EXPECT_EQ(CGRectMake(0, 0, 60, 60), view->drawn.back());

  // A hidden view's pending display is held back by the pump, but an explicit display() draws at
  // once.
  view->setHidden(true);
  view->setNeedsDisplay();
  pump();
  EXPECT_EQ(2u, view->drawn.size()) << "hidden views wait";
  view->display();
  EXPECT_EQ(3u, view->drawn.size()) << "an explicit display draws now";
}

class SelfBuildingView : public UIView {
 public:
  // The child is added while the constructor runs, before any shared_ptr owns the parent; the test
  // checks that superview() still resolves to the parent afterwards.
  SelfBuildingView() : UIView(CGRectMake(0, 0, 50, 50)), child(std::make_shared<UIView>()) { addSubview(child); }
  std::shared_ptr<UIView> child;
};

TEST_F(ViewTreeTest, ChildrenAddedInAConstructorFindTheirParentAfterwards) {
  auto parent = std::make_shared<SelfBuildingView>();
  EXPECT_EQ(parent, parent->child->superview());
  auto window = showWindow();
  window->addSubview(parent);
  // Adding the parent to a window is expected to set window() on its descendants too.
  EXPECT_EQ(window, parent->child->window());
}

class FocusView : public UIView {
 public:
  using UIView::UIView;
  // Allows focus, and records after each window change whether the view now has a window.
  bool canBecomeFirstResponder() const override { return true; }
  void didMoveToWindow() override { windowChanges.push_back(window() != nullptr); }
  std::vector<bool> windowChanges;
};

TEST_F(ViewTreeTest, LeavingTheWindowResignsTheFirstResponder) {
  auto window = showWindow();
  auto container = UIView::initWithFrame(CGRectMake(0, 0, 100, 100));
  auto field = std::make_shared<FocusView>(CGRectMake(0, 0, 10, 10));
  container->addSubview(field);
  // The field is in a container that is not in any window, so taking focus fails.
  EXPECT_FALSE(field->becomeFirstResponder()) << "not in a window";
  window->addSubview(container);
  EXPECT_TRUE(field->becomeFirstResponder());
  EXPECT_EQ(field, window->firstResponder());
  // Passing true forces the first responder to resign, and the call reports success.
  EXPECT_TRUE(window->endEditing(true));
  EXPECT_FALSE(field->isFirstResponder());
  field->becomeFirstResponder();
  // Removing an ancestor takes the field out of the window, and the window's first responder
  // becomes null.
  container->removeFromSuperview();
  EXPECT_EQ(nullptr, window->firstResponder());
  // There are exactly two entries, for joining and leaving the window; adding the field to the
  // windowless container records nothing.
  EXPECT_EQ((std::vector<bool>{true, false}), field->windowChanges);
}

}  // namespace
