// Block and layer animations on the run loop's clock.

#include <optional>

#include "UITestSupport.h"
#include "platform/ui/CABasicAnimation.h"
#include "platform/ui/CAKeyframeAnimation.h"

namespace {

// Every test animates a 100 by 100 view on a window that is already showing.
class AnimationTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    window = showWindow();
    view = UIView::initWithFrame(CGRectMake(0, 0, 100, 100));
    window->addSubview(view);
  }

  // An empty optional means the completion has not run yet. The lambda captures by reference, so
  // the caller's optional must outlive the animation.
  std::function<void(bool)> record(std::optional<bool>& into) {
    return [&into](bool finished) { into = finished; };
  }

  std::shared_ptr<UIWindow> window;
  std::shared_ptr<UIView> view;
};

TEST_F(AnimationTest, ModelValuesChangeAtOnceAndCompletionWaitsForTheClock) {
  std::optional<bool> finished;
  // Duration 2.0 s, delay 0.5 s and no options, so the animation ends at 2.5 s.
  UIView::animateWithDuration_delay_options_animations_completion(
      2.0, 0.5, 0,
      [&] {
        view->setAlpha(0);
        view->setFrame(CGRectMake(10, 10, 50, 50));
      },
      record(finished));
  EXPECT_EQ(0, view->alpha());
  EXPECT_EQ(CGRectMake(10, 10, 50, 50), view->frame());
  // The alpha change adds "opacity", and the frame change adds "position" and "bounds".
  EXPECT_EQ((std::vector<std::string>{"opacity", "position", "bounds"}), view->layer()->animationKeys());

  // 2.49 s falls short of 0.5 + 2.0, and the next 0.01 s reaches exactly 2.5 s.
  RunLoopTesting::advance(2.49);
  EXPECT_FALSE(finished) << "the delay counts before the duration";
  RunLoopTesting::advance(0.01);
  ASSERT_TRUE(finished);
  EXPECT_TRUE(*finished);
  EXPECT_TRUE(view->layer()->animationKeys().empty());
}

TEST_F(AnimationTest, RemovingTheViewCutsItsAnimationsShort) {
  // The toast's case: a 2 s fade, and the view removed at 1.5 s.
  std::optional<bool> finished;
  UIView::animateWithDuration_animations_completion(2.0, [&] { view->setAlpha(0); }, record(finished));
  RunLoopTesting::advance(1.5);
  EXPECT_FALSE(finished);
  // Removing the view ends its fade at once with false; advancing the clock afterwards must not
  // run the completion again or change its flag.
  view->removeFromSuperview();
  ASSERT_TRUE(finished) << "completion comes at once";
  EXPECT_FALSE(*finished);
  RunLoopTesting::advance(1.0);
  EXPECT_FALSE(*finished);
}

TEST_F(AnimationTest, AnimatingTheSamePropertyAgainCutsTheFirst) {
  std::optional<bool> first, second, other;
  auto sibling = UIView::initWithFrame(CGRectMake(0, 0, 10, 10));
  window->addSubview(sibling);
  // The first block animates both views' alpha; the other block animates only the sibling's
  // center.
  UIView::animateWithDuration_animations_completion(
      1.0,
      [&] {
        view->setAlpha(0.5);
        sibling->setAlpha(0.5);
      },
      record(first));
  UIView::animateWithDuration_animations_completion(1.0, [&] { sibling->setCenter(CGPointMake(1, 1)); },
                                                    record(other));
  RunLoopTesting::advance(0.5);
  // At 0.5 s a new alpha animation replaces the first block's animation on view. The first
  // completion still waits for the sibling's fade to end at 1.0 s, then reports false.
  UIView::animateWithDuration_animations_completion(1.0, [&] { view->setAlpha(1); }, record(second));
  EXPECT_FALSE(first) << "the first block still runs on the sibling";
  RunLoopTesting::advance(0.5);
  ASSERT_TRUE(first);
  EXPECT_FALSE(*first) << "one of its animations was cut";
  ASSERT_TRUE(other);
  EXPECT_TRUE(*other) << "another property is not affected";
  // second began at 0.5 s, so it ends only at 1.5 s.
  EXPECT_FALSE(second);
  RunLoopTesting::advance(0.5);
  ASSERT_TRUE(second);
  EXPECT_TRUE(*second);
}

TEST_F(AnimationTest, BlocksWithoutChangesCompleteOnTheNextTurn) {
  std::optional<bool> finished;
  // A block that changes nothing adds no animations, yet its completion is deferred to the next
  // run-loop turn rather than called inline.
  UIView::animateWithDuration_animations_completion(1.0, [] {}, record(finished));
  EXPECT_FALSE(finished);
  pump();
  ASSERT_TRUE(finished);
  EXPECT_TRUE(*finished);

  finished.reset();
  // With animations off, the change applies without adding animation keys, and the completion
  // still waits for the next turn.
  UIView::setAnimationsEnabled(false);
  UIView::animateWithDuration_animations_completion(1.0, [&] { view->setAlpha(0.2); }, record(finished));
  UIView::setAnimationsEnabled(true);
  EXPECT_TRUE(view->layer()->animationKeys().empty());
  pump();
  EXPECT_TRUE(finished.value_or(false));
}

TEST_F(AnimationTest, LayerAnimationsReplaceEachOtherByKey) {
  struct Stops : CAAnimationDelegate {
    std::vector<bool> finished;
    void animationDidStop_finished(CAAnimation&, bool f) override { finished.push_back(f); }
  };
  auto stops = std::make_shared<Stops>();
  // The scale goes 1, 1.3, 1 at key times 0, 0.5 and 1; no duration is set, so the 0.25 s default
  // applies.
  auto pop = CAKeyframeAnimation::animationWithKeyPath("transform.scale");
  pop->setValues({1.0, 1.3, 1.0});
  pop->setKeyTimes({0, 0.5, 1});
  pop->setDelegate(stops);
  view->layer()->addAnimation_forKey(pop, "SHOW");
  EXPECT_EQ(0.25, pop->effectiveDuration()) << "the default duration";

  auto again = CAKeyframeAnimation::animationWithKeyPath("transform.scale");
  again->setDelegate(stops);
  // Adding under the same key replaces pop, and pop's delegate hears finished=false at once.
  view->layer()->addAnimation_forKey(again, "SHOW");
  EXPECT_EQ(std::vector<bool>{false}, stops->finished);
  EXPECT_EQ(again, view->layer()->animationForKey("SHOW"));
  // again also uses the 0.25 s default, so it finishes with true at this point.
  RunLoopTesting::advance(0.25);
  EXPECT_EQ((std::vector<bool>{false, true}), stops->finished);
  EXPECT_FALSE(view->layer()->animationForKey("SHOW")) << "removed on completion";
}

}  // namespace
