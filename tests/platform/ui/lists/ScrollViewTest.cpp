/*
 * Tests scroll view behaviour through a scroll view and a recording delegate: the order of
 * delegate calls in a drag and glide, scrollTo and its limits, offsets pulled back when the
 * content or view changes, paging, pinch zoom, and putting the keyboard away on a drag. Fixture
 * gives a 320 by 480 view over 2000 points of content, so the largest offset is 1520, and
 * ScrollLog turns each delegate call into a string in call order.
 */
#include <functional>

#include "ListTestSupport.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITextView.h"

namespace {

// Points are printed through the screen dump's number format, which gives strings such as "349.9"
// that the expected calls compare against.
std::string point(CGPoint p) { return ScreenDump::formatNumber(p.x) + "," + ScreenDump::formatNumber(p.y); }

class ScrollLog : public UIScrollViewDelegate {
 public:
  std::vector<std::string> calls;
  // A case may move the target offset here; a moved target makes the view glide even when the drag
  // ends with no velocity.
  std::function<void(CGPoint&)> adjustTarget;
  // Runs inside each scroll callback, after it is logged, so a case can change the view mid-drag.
  std::function<void(UIScrollView&)> onScroll;
  // Returned as the view to zoom; while it is null a pinch has nothing to zoom.
  std::shared_ptr<UIView> zoomView;

  void scrollViewDidScroll(UIScrollView& s) override {
    calls.push_back("scroll " + point(s.contentOffset()));
    if (onScroll) onScroll(s);
  }
  void scrollViewWillBeginDragging(UIScrollView&) override { calls.push_back("beginDrag"); }
  void scrollViewWillEndDragging_withVelocity_targetContentOffset(UIScrollView&, CGPoint v, CGPoint& target) override {
    calls.push_back("endDrag v=" + point(v) + " target=" + point(target));
    if (adjustTarget) adjustTarget(target);
  }
  void scrollViewDidEndDragging_willDecelerate(UIScrollView&, bool decelerate) override {
    calls.push_back(decelerate ? "didEndDrag decelerate" : "didEndDrag");
  }
  void scrollViewWillBeginDecelerating(UIScrollView&) override { calls.push_back("beginDecelerate"); }
  void scrollViewDidEndDecelerating(UIScrollView& s) override { calls.push_back("rest " + point(s.contentOffset())); }
  std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView&) override { return zoomView; }
  void scrollViewDidZoom(UIScrollView& s) override { calls.push_back("zoom " + ScreenDump::formatNumber(s.zoomScale())); }
};

struct Fixture {
  // 2000 - 480 = 1520 is the largest offset the content allows with no insets.
  std::shared_ptr<UIScrollView> view = UIScrollView::initWithFrame(CGRectMake(0, 0, 320, 480));
  std::shared_ptr<ScrollLog> log = std::make_shared<ScrollLog>();
  Fixture() {
    view->setContentSize(CGSizeMake(320, 2000));
    view->setDelegate(log);
  }
};

}  // namespace

TEST_F(ListTest, DragsTellTheDelegateInThePlatformsOrder) {
  struct Case {
    const char* name;
    CGPoint to;
    CGPoint velocity;
    std::function<void(CGPoint&)> adjust;
    std::vector<std::string> calls;
  };
  // From 1400 a 5 pt/ms flick would carry well past the end, so its target is held to 1520; past
  // the top the target is 0 and the view glides back to it.
  const std::vector<Case> cases = {
      {"stops where the finger lifts", {0, 300}, {0, 0}, nullptr,
       {"beginDrag", "scroll 0,300", "endDrag v=0,0 target=0,300", "didEndDrag"}},
      {"a flick glides on (0.1 pt/ms at the normal rate: 49.9 points)", {0, 300}, {0, 0.1}, nullptr,
       {"beginDrag", "scroll 0,300", "endDrag v=0,0.1 target=0,349.9", "didEndDrag decelerate", "beginDecelerate",
        "scroll 0,349.9", "rest 0,349.9"}},
      {"the glide stops at the end of the content", {0, 1400}, {0, 5}, nullptr,
       {"beginDrag", "scroll 0,1400", "endDrag v=0,5 target=0,1520", "didEndDrag decelerate", "beginDecelerate",
        "scroll 0,1520", "rest 0,1520"}},
      {"the delegate moves the target", {0, 300}, {0, 0}, [](CGPoint& t) { t.y = 340; },
       {"beginDrag", "scroll 0,300", "endDrag v=0,0 target=0,300", "didEndDrag decelerate", "beginDecelerate",
        "scroll 0,340", "rest 0,340"}},
      {"pulled past the top springs back", {0, -80}, {0, 0}, nullptr,
       {"beginDrag", "scroll 0,-80", "endDrag v=0,0 target=0,0", "didEndDrag decelerate", "beginDecelerate",
        "scroll 0,0", "rest 0,0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.log->adjustTarget = c.adjust;
    ASSERT_TRUE(f.view->drag(c.to, c.velocity));
    EXPECT_EQ(f.log->calls, c.calls);
    // By the time drag returns the glide has finished, so every expected call is already logged.
    EXPECT_FALSE(f.view->isDragging() || f.view->isDecelerating());
  }
}

TEST_F(ListTest, ScrollToLandsExactlyAndRespectsBounceAndScrollingOff) {
  Fixture f;
  ASSERT_TRUE(f.view->scrollTo(CGPointMake(0, 170)));
  EXPECT_EQ(f.view->contentOffset(), CGPointMake(0, 170));
  // The offset and the bounds' origin are the same value.
  EXPECT_EQ(f.view->bounds().origin, CGPointMake(0, 170)) << "the offset is the bounds' origin";

  f.view->setBounces(false);
  f.log->calls.clear();
  // scrollTo is logged as a zero-velocity drag; with bounce off, 5000 is clamped to 1520 during
  // the drag, so nothing glides after it.
  f.view->scrollTo(CGPointMake(0, 5000));
  EXPECT_EQ(f.log->calls, (std::vector<std::string>{"beginDrag", "scroll 0,1520", "endDrag v=0,0 target=0,1520",
                                                     "didEndDrag"}))
      << "without bounce the content stops at its edge";

  f.view->setScrollEnabled(false);
  // scrollTo returns false when scrolling is off and leaves the offset at 1520.
  EXPECT_FALSE(f.view->scrollTo(CGPointMake(0, 0)));
  EXPECT_EQ(f.view->contentOffset().y, 1520);
  // Code still moves it.
  f.view->setContentOffset(CGPointMake(0, 10));
  EXPECT_EQ(f.view->contentOffset().y, 10);

  f.view->setContentInset(UIEdgeInsetsMake(64, 0, 49, 0));
  EXPECT_EQ(f.view->minimumContentOffset().y, -64);
  // The largest offset counts the bottom inset: 2000 + 49 - 480 = 1569; the smallest is minus the
  // top inset.
  EXPECT_EQ(f.view->maximumContentOffset().y, 2000 + 49 - 480);
}

// As on the phone, an offset left past the end of the content by a change
// under it (the content shrinking, as a shorter tab's list; the insets
// shrinking; the view growing) comes back to the end, and the delegate hears
// it; an offset within the content, or before its start (a pull, a screen's
// own), stays.
TEST_F(ListTest, AnOffsetLeftPastTheEndOfTheContentComesBackToIt) {
  struct Case {
    const char* name;
    UIEdgeInsets insets;
    CGPoint from;
    std::function<void(UIScrollView&)> change;
    CGPoint rest;
  };
  const auto content = [](CGFloat width, CGFloat height) {
    return [=](UIScrollView& view) { view.setContentSize(CGSizeMake(width, height)); };
  };
  // Content 600 tall gives a largest offset of 600 - 480 = 120; content shorter than the view
  // leaves only the top, 0, or -64 below a 64-point top inset; a 568-tall view gives 2000 - 568 =
  // 1432; sideways, 600 - 320 = 280.
  const Case cases[] = {
      {"the content shrinks under the offset", {}, {0, 1520}, content(320, 600), {0, 120}},
      {"the content shrinks shorter than the view", {}, {0, 1520}, content(320, 300), {0, 0}},
      {"shorter than the view below a bar", UIEdgeInsetsMake(64, 0, 0, 0), {0, 1520}, content(320, 300), {0, -64}},
      {"the content shrinks and still holds the offset", {}, {0, 300}, content(320, 1000), {0, 300}},
      {"the bottom inset goes", UIEdgeInsetsMake(0, 0, 49, 0), {0, 1569},
       [](UIScrollView& view) { view.setContentInset(UIEdgeInsets{}); }, {0, 1520}},
      {"the view grows", {}, {0, 1520}, [](UIScrollView& view) { view.setFrame(CGRectMake(0, 0, 320, 568)); },
       {0, 1432}},
      {"sideways too", {}, {1000, 0}, content(600, 2000), {280, 0}},
      {"an offset before the start stays", {}, {0, -30}, content(320, 600), {0, -30}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    // A 1400-point width lets the sideways case start at x 1000, within 1400 - 320 = 1080.
    f.view->setContentSize(CGSizeMake(1400, 2000));
    f.view->setContentInset(c.insets);
    f.view->setContentOffset(c.from);
    f.log->calls.clear();
    c.change(*f.view);
    EXPECT_EQ(f.view->contentOffset(), c.rest);
    const std::vector<std::string> heard = {"scroll " + point(c.rest)};
    // The delegate hears one scroll, at the new offset, only when the offset moved, and nothing
    // when it stayed.
    EXPECT_EQ(f.log->calls, c.rest == c.from ? std::vector<std::string>{} : heard);
  }

  // While a finger holds the content it follows the finger; the release
  // brings it within what the content has become.
  Fixture f;
  // Shrinks the content to 600 from the first scroll on, while the finger still holds it.
  f.log->onScroll = [](UIScrollView& view) { view.setContentSize(CGSizeMake(320, 600)); };
  ASSERT_TRUE(f.view->scrollTo(CGPointMake(0, 1500)));
  // On release the offset comes back to the new largest offset, 600 - 480 = 120.
  EXPECT_EQ(f.view->contentOffset(), CGPointMake(0, 120));
  EXPECT_EQ(f.log->calls.front(), "beginDrag");
  EXPECT_EQ(f.log->calls.at(1), "scroll 0,1500") << "held where the finger is";
}

TEST_F(ListTest, PagingRestsOnMultiplesOfTheBoundsWidth) {
  struct Case {
    const char* name;
    CGFloat from;
    CGFloat to;
    CGFloat velocity;
    CGFloat rest;
  };
  const Case cases[] = {
      {"past half a page: the next page", 0, 200, 0, 320},
      {"less than half: back", 0, 100, 0, 0},
      {"a forward flick: the next page", 0, 100, 0.5, 320},
      {"a backward flick: the page before", 640, 600, -0.5, 320},
      {"a strong flick moves one page at most", 640, 1000, 5, 960},
      {"never past the last page", 1600, 1700, 5, 1600},
  };
  // Pages are 320 points wide; six pages make 1920 points, so the last page starts at 1600.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto view = UIScrollView::initWithFrame(CGRectMake(0, 0, 320, 480));
    view->setPagingEnabled(true);
    view->setContentSize(CGSizeMake(320 * 6, 480));
    view->setContentOffset(CGPointMake(c.from, 0));
    view->drag(CGPointMake(c.to, 0), CGPointMake(c.velocity, 0));
    EXPECT_EQ(view->contentOffset().x, c.rest);
  }
}

TEST_F(ListTest, PinchZoomsTheDelegatesViewWithinTheScaleLimits) {
  Fixture f;
  auto photo = UIView::initWithFrame(CGRectMake(0, 0, 320, 240));
  f.view->addSubview(photo);
  // Only the added photo is a subview: the view puts no indicator views among them.
  EXPECT_EQ(f.view->subviews().size(), 1u) << "no indicator views among the subviews";
  EXPECT_FALSE(f.view->pinch(2)) << "nothing to zoom yet";

  f.log->zoomView = photo;
  f.view->setMinimumZoomScale(1);
  f.view->setMaximumZoomScale(2);
  // The pinch asks for 3 and is held to the maximum 2; the content size follows the zoomed view,
  // 320 by 240 doubled to 640 by 480, in place of the 320 by 2000 set earlier.
  ASSERT_TRUE(f.view->pinch(3));
  EXPECT_EQ(f.view->zoomScale(), 2);
  EXPECT_EQ(f.view->contentSize(), CGSizeMake(640, 480));
  EXPECT_EQ(photo->frame(), CGRectMake(0, 0, 640, 480));
  // 0.1 is held to the minimum 1.
  ASSERT_TRUE(f.view->pinch(0.1));
  EXPECT_EQ(f.view->zoomScale(), 1);
  EXPECT_EQ(f.log->calls, (std::vector<std::string>{"zoom 2", "zoom 1"}));

  // At scale 2 the rect's centre (240, 180) lies at (480, 360); centring it gives x 480 - 160 =
  // 320, and y 360 - 240 = 120 is held to 0, as 480 points of content leave no room in the
  // 480-point view.
  f.view->zoomToRect_animated(CGRectMake(160, 120, 160, 120), false);
  EXPECT_EQ(f.view->zoomScale(), 2);
  EXPECT_EQ(f.view->contentOffset(), CGPointMake(320, 0)) << "the rect's centre in the middle, within the content";
}

// The keyboard and a drag, as the scroll view's dismiss mode says: none
// leaves it up; OnDrag puts it away as any drag begins; Interactive when the
// finger drags the content down (towards the keyboard), not up.
TEST_F(ListTest, ADragPutsTheKeyboardAwayAsTheDismissModeSays) {
  using Mode = UIScrollViewKeyboardDismissMode;
  const struct {
    const char* name;
    Mode mode;
    // The finger's stroke, down the screen (positive) or up.
    CGFloat stroke;
    bool putAway;
  } cases[] = {
      {"none, down", Mode::None, 120, false},       {"on drag, up", Mode::OnDrag, -120, true},
      {"on drag, down", Mode::OnDrag, 120, true},   {"interactive, down", Mode::Interactive, 120, true},
      {"interactive, up", Mode::Interactive, -120, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto window = showWindow();
    Fixture f;
    f.view->setFrame(CGRectMake(0, 0, 320, 400));
    f.view->setKeyboardDismissMode(c.mode);
    // Starting at 600 leaves room both ways for a 120-point stroke (480 to 720) inside the 0 to
    // 1520 range.
    f.view->setContentOffset(CGPointMake(0, 600));
    window->addSubview(f.view);
    // The field sits below the 400-point scroll view, so a drag starting at y 200 lands on the
    // scroll view, not the field.
    const auto field = UITextView::initWithFrame(CGRectMake(0, 420, 320, 40));
    window->addSubview(field);
    ASSERT_TRUE(Finger::tap(field)) << Finger::lastError();
    ASSERT_TRUE(UIKeyboard::shared().isVisible());
    ASSERT_TRUE(Finger::drag(CGPointMake(160, 200), CGPointMake(160, 200 + c.stroke))) << Finger::lastError();
    // A downward stroke (positive) lowers the offset: 600 - 120 = 480.
    EXPECT_EQ(f.view->contentOffset().y, 600 - c.stroke) << "the content followed the finger";
    EXPECT_EQ(!UIKeyboard::shared().isVisible(), c.putAway);
    EXPECT_EQ(!field->isFirstResponder(), c.putAway);
    // Clears the responder and hides the window so the next case starts with no keyboard and no
    // window on top.
    field->resignFirstResponder();
    window->setHidden(true);
  }
}
