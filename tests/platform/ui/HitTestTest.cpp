// Which view a finger reaches, through the real hit-test.

#include <functional>

#include "UITestSupport.h"
#include "platform/ui/Finger.h"

namespace {

// One hit-test arrangement: a build step adding views over the base, and the name of the one view
// that must log both began and ended.
struct HitCase {
  const char* name;
  // Adds views over `base` (which fills the window); the tap lands at (100, 100).
  std::function<void(const std::shared_ptr<UIView>& base, const CallLog& log)> build;
  const char* expected;  // the view that gets the touch
};

// Adds a recording view as the parent's last subview and returns it, so a case can hide, fade or
// move it afterwards.
std::shared_ptr<UIView> add(const std::shared_ptr<UIView>& parent, const char* name, const CallLog& log,
                            const CGRect& frame) {
  auto v = std::make_shared<TouchRecordingView>(name, log, frame);
  parent->addSubview(v);
  return v;
}

class HitTestTest : public UITest {};

TEST_F(HitTestTest, TouchesReachOnlyTheRightView) {
  const std::vector<HitCase> cases = {
      {"a plain view on top", [](auto& base, auto& log) { add(base, "top", log, CGRectMake(50, 50, 100, 100)); },
       "top"},
      {"a hidden view",
       [](auto& base, auto& log) { add(base, "top", log, CGRectMake(50, 50, 100, 100))->setHidden(true); }, "base"},
      {"alpha 0.005", [](auto& base, auto& log) { add(base, "top", log, CGRectMake(50, 50, 100, 100))->setAlpha(0.005); },
       "base"},
      {"alpha 0.01 still takes touches",
       [](auto& base, auto& log) { add(base, "top", log, CGRectMake(50, 50, 100, 100))->setAlpha(0.01); }, "top"},
      {"interaction off on a parent",
       [](auto& base, auto& log) {
         auto parent = add(base, "parent", log, CGRectMake(0, 0, 200, 200));
         // Turning interaction off on the parent keeps both the parent and its child out of the
         // hit-test, so the base takes the touch.
         parent->setUserInteractionEnabled(false);
         add(parent, "child", log, CGRectMake(50, 50, 100, 100));
       },
       "base"},
      {"a child outside its clipping parent",
       [](auto& base, auto& log) {
         auto parent = add(base, "parent", log, CGRectMake(0, 0, 60, 60));
         parent->setClipsToBounds(true);
         // The child spans 90 to 130 in a parent 60 wide that clips, so (100, 100) falls outside
         // the parent's bounds and the child is not tested.
         add(parent, "child", log, CGRectMake(90, 90, 40, 40));
       },
       "base"},
      {"the topmost of two overlapping views",
       [](auto& base, auto& log) {
         add(base, "first", log, CGRectMake(50, 50, 100, 100));
         // The later subview lies above; the point is inside both, so the second takes the touch
         // unless reordered.
         add(base, "second", log, CGRectMake(80, 80, 100, 100));
       },
       "second"},
      {"brought to the front",
       [](auto& base, auto& log) {
         auto first = add(base, "first", log, CGRectMake(50, 50, 100, 100));
         add(base, "second", log, CGRectMake(80, 80, 100, 100));
         base->bringSubviewToFront(first);
       },
       "first"},
      {"inside a parent moved by its bounds origin",
       [](auto& base, auto& log) {
         auto parent = add(base, "parent", log, CGRectMake(0, 0, 320, 320));
         // A bounds origin of y 200 shifts children up by 200: the child's y 290 lands at window y
         // 90, so its 20-point square covers (100, 100).
         parent->setBounds(CGRectMake(0, 200, 320, 320));
         add(parent, "scrolled", log, CGRectMake(90, 290, 20, 20));
       },
       "scrolled"},
      {"a view in a touch-blocking animation",
       [](auto& base, auto& log) {
         auto top = add(base, "top", log, CGRectMake(50, 50, 100, 100));
         // A plain animation blocks touches to the view while it runs, so the tap goes through to
         // base.
         UIView::animateWithDuration_animations(1.0, [&] { top->setAlpha(0.5); });
       },
       "base"},
      {"a view animating with interaction allowed",
       [](auto& base, auto& log) {
         auto top = add(base, "top", log, CGRectMake(50, 50, 100, 100));
         UIView::animateWithDuration_delay_options_animations_completion(
             1.0, 0, UIViewAnimationOptionAllowUserInteraction, [&] { top->setAlpha(0.5); }, nullptr);
       },
       "top"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Application state is reset per case, so each row starts from the same state.
    UIApplication::sharedApplication().resetForTesting();
    auto log = newLog();
    auto window = showWindow();
    auto base = add(window, "base", log, window->bounds());
    c.build(base, log);
    ASSERT_TRUE(Finger::tap(CGPointMake(100, 100)));
    // The log must hold exactly these two entries, so any touch reaching a second view fails the
    // case.
    const std::vector<std::string> expected = {std::string(c.expected) + ".began", std::string(c.expected) + ".ended"};
    EXPECT_EQ(expected, *log);
  }
}

// A finger aimed at a view: a view lying over it takes the touch as it would
// a person's, but a touch that would fall through to a view beneath means
// the aimed-at view cannot be tapped, and the finger says so.
TEST_F(HitTestTest, AFingerAimedAtAViewThatTakesNoTouchReportsIt) {
  // Each row builds around a target over a full-window base, and says whether tapping the target
  // succeeds and which view then logs the touch.
  const struct {
    const char* name;
    std::function<void(const std::shared_ptr<UIView>& target, const std::shared_ptr<UIWindow>& window, const CallLog&)>
        build;
    bool tapped;
    const char* expected;  // the view that gets the touch, if any
  } cases[] = {
      {"plain", [](auto&, auto&, auto&) {}, true, "target"},
      {"covered by a view on top",
       [](auto&, auto& window, auto& log) { add(window, "cover", log, CGRectMake(0, 0, 320, 568)); }, true, "cover"},
      {"interaction off", [](auto& target, auto&, auto&) { target->setUserInteractionEnabled(false); }, false, nullptr},
      {"moving in a touch-blocking animation",
       [](auto& target, auto&, auto&) {
         UIView::animateWithDuration_animations(1.0, [&] { target->setCenter(CGPointMake(150, 150)); });
       },
       false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UIApplication::sharedApplication().resetForTesting();
    auto log = newLog();
    auto window = showWindow();
    // The target lies over a sibling that fills the window.
    add(window, "base", log, window->bounds());
    auto target = add(window, "target", log, CGRectMake(50, 50, 100, 100));
    c.build(target, window, log);
    // The finger's last error is printed with any mismatch to show why the tap was refused.
    EXPECT_EQ(Finger::tap(target), c.tapped) << Finger::lastError();
    if (c.tapped) {
      EXPECT_EQ(*log, (std::vector<std::string>{std::string(c.expected) + ".began", std::string(c.expected) + ".ended"}));
    } else {
      EXPECT_TRUE(log->empty()) << "nothing is touched";
      // A refused tap leaves the log empty and gives an error containing this phrase.
      EXPECT_NE(Finger::lastError().find("takes no touch"), std::string::npos) << Finger::lastError();
    }
  }
}

TEST_F(HitTestTest, ConversionsFollowBoundsAndTransforms) {
  auto window = showWindow();
  auto outer = UIView::initWithFrame(CGRectMake(10, 20, 200, 200));
  window->addSubview(outer);
  // Outer's bounds origin of y 50 cancels inner's frame y of 50, so inner's origin sits at window
  // (10, 20) and (5, 5) maps to (15, 25).
  outer->setBounds(CGRectMake(0, 50, 200, 200));
  auto inner = UIView::initWithFrame(CGRectMake(0, 50, 100, 100));
  outer->addSubview(inner);
  EXPECT_EQ(CGPointMake(15, 25), inner->convertPoint_toView(CGPointMake(5, 5), nullptr));
  EXPECT_EQ(CGPointMake(5, 5), inner->convertPoint_fromView(CGPointMake(15, 25), nullptr));

  inner->setTransform(CGAffineTransformMakeScale(2, 2));
  // A scale of 2 about the centre (50, 100) in outer doubles the 100 square to 200 around the same
  // centre: origin (50 - 100, 100 - 100) = (-50, 0).
  EXPECT_EQ(CGRectMake(-50, 0, 200, 200), inner->frame());
  // In the window, outer adds (10, 20 - 50): (-50 + 10, 0 - 30) = (-40, -30).
  EXPECT_EQ(CGRectMake(-40, -30, 200, 200), inner->convertRect_toView(inner->bounds(), nullptr));
  auto sibling = UIView::initWithFrame(CGRectMake(100, 100, 10, 10));
  window->addSubview(sibling);
  // Inner's origin is at window (-40, -30); from the sibling's origin (100, 100) that is (-140,
  // -130).
  EXPECT_EQ(CGPointMake(-140, -130), sibling->convertPoint_fromView(CGPointMake(0, 0), inner));
}

}  // namespace
