// Tap and swipe recognisers on the touch path.

#include "UITestSupport.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UISwipeGestureRecognizer.h"
#include "platform/ui/UITapGestureRecognizer.h"

namespace {

// Each test gets a shown window holding one 320 by 400 recording view that carries a single-tap
// and a double-tap recogniser, both writing to the same log.
class GestureTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    window = showWindow();
    log = newLog();
    view = std::make_shared<TouchRecordingView>("view", log, CGRectMake(0, 0, 320, 400));
    window->addSubview(view);
    single = recognizer(1, "single");
    doubled = recognizer(2, "double");
    // The single tap must wait until the double tap fails, which is why a lone tap is only
    // recognised once the double-tap interval has passed.
    single->requireGestureRecognizerToFail(doubled);
  }

  // The action appends the recogniser's name to the fixture's log, so touches and recognitions
  // appear in one list in the order they happened.
  std::shared_ptr<UITapGestureRecognizer> recognizer(NSUInteger taps, const char* name) {
    auto r = UITapGestureRecognizer::initWithTarget_action(
        nullptr, name, [l = log, name](UIGestureRecognizer&) { l->push_back(name); });
    r->setNumberOfTapsRequired(taps);
    view->addGestureRecognizer(r);
    return r;
  }

  std::shared_ptr<UIWindow> window;
  CallLog log;
  std::shared_ptr<UIView> view;
  std::shared_ptr<UITapGestureRecognizer> single;
  std::shared_ptr<UITapGestureRecognizer> doubled;
};

TEST_F(GestureTest, ADoubleTapWinsOverASingleTapThatRequiresItToFail) {
  Finger::doubleTap(CGPointMake(100, 100));
  // The first tap reaches the view in full; on the second the double tap is recognised and the
  // view's touch is cancelled instead of ended, and the single tap has failed.
  EXPECT_EQ((std::vector<std::string>{"view.began", "view.ended", "view.began", "double", "view.cancelled"}), *log);
  EXPECT_EQ(UIGestureRecognizerState::Failed, single->state());

  log->clear();
  Finger::tap(CGPointMake(100, 100));
  EXPECT_EQ((std::vector<std::string>{"view.began", "view.ended", "single"}), *log);
}

TEST_F(GestureTest, ASingleTapWaitsForTheDoubleTapIntervalOnRawTouches) {
  Finger::down(CGPointMake(100, 100));
  Finger::up(CGPointMake(100, 100));
  EXPECT_EQ((std::vector<std::string>{"view.began", "view.ended"}), *log);
  // Raw down and up do not wait as tap() does: after 0.3 seconds the single tap is still held
  // back, and only after 0.35 in all does it fire.
  RunLoopTesting::advance(0.3);
  EXPECT_EQ(2u, log->size()) << "the second tap may still come";
  RunLoopTesting::advance(0.05);
  EXPECT_EQ("single", log->back());
}

TEST_F(GestureTest, MovingTooFarIsNotATap) {
  Finger::down(CGPointMake(100, 100));
  // A 30-point move between down and up means neither tap recogniser fires, and the view receives
  // every phase.
  Finger::move(CGPointMake(100, 130));
  Finger::up(CGPointMake(100, 130));
  // Closing the tap sequence settles the recognisers still waiting for taps, so the log is final
  // when it is checked.
  window->endTapSequence();
  EXPECT_EQ((std::vector<std::string>{"view.began", "view.moved", "view.ended"}), *log);
}

// The button takes the tap for its own action; the view's recognisers, which lie above it in the
// tree, add nothing to the log.
TEST_F(GestureTest, ButtonsKeepTheirTapsFromAncestorRecognisers) {
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setFrame(CGRectMake(10, 10, 80, 40));
  view->addSubview(button);
  button->addTarget_action_forControlEvents(nullptr, "button", UIControlEventTouchUpInside,
                                            [l = log](UIControl&) { l->push_back("button"); });
  Finger::tap(CGPointMake(20, 20));
  EXPECT_EQ(std::vector<std::string>{"button"}, *log);
}

TEST_F(GestureTest, SwipesRecogniseTheirDirectionOnly) {
  // With the taps removed, the swipe is the only recogniser left on the view.
  view->removeGestureRecognizer(single);
  view->removeGestureRecognizer(doubled);
  auto swipe = UISwipeGestureRecognizer::initWithTarget_action(
      nullptr, "left", [l = log](UIGestureRecognizer& r) {
        // The location is read in window coordinates at recognition, which this swipe puts at x
        // 220.
        const CGPoint p = r.locationInView(nullptr);
        l->push_back("swipe at " + std::to_string(int(p.x)));
      });
  swipe->setDirection(UISwipeGestureRecognizerDirectionLeft);
  view->addGestureRecognizer(swipe);

  Finger::swipe(CGPointMake(300, 200), CGPointMake(100, 210));
  EXPECT_EQ((std::vector<std::string>{"view.began", "view.moved", "swipe at 220", "view.cancelled"}), *log);

  log->clear();
  // A rightward swipe fails the left-only recogniser, and the view's touch ends normally rather
  // than being cancelled.
  Finger::swipe(CGPointMake(100, 200), CGPointMake(300, 200));
  EXPECT_EQ(UIGestureRecognizerState::Failed, swipe->state());
  EXPECT_EQ("view.ended", log->back());
}

}  // namespace
