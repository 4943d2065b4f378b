// Controls: target-action order and de-duplication, touch events, per-state values.

#include "UITestSupport.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPageControl.h"

namespace {

// Every button sits at (20,20,100,44), so a tap at (30,30) lands on it.
class ControlTest : public UITest {
 protected:
  std::shared_ptr<UIButton> addButton(const std::shared_ptr<UIView>& parent) {
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(CGRectMake(20, 20, 100, 44));
    parent->addSubview(button);
    return button;
  }
};

TEST_F(ControlTest, ActionsRunInTheOrderAddedAndATargetActionPairOnlyOnce) {
  auto window = showWindow();
  auto button = addButton(window);
  auto log = newLog();
  auto owner = std::make_shared<int>(0);
  auto other = std::make_shared<int>(0);
  // note("x") builds an action that appends "x" to the shared log; each action keeps the log alive
  // through its own copy of the pointer.
  const auto note = [log](const char* what) { return [log, what](UIControl&) { log->push_back(what); }; };
  button->addTarget_action_forControlEvents(owner, "toggle", UIControlEventTouchUpInside, note("owner.toggle"));
  button->addTarget_action_forControlEvents(other, "tapped", UIControlEventTouchUpInside, note("other.tapped"));
  button->addTarget_action_forControlEvents(owner, "down", UIControlEventTouchDown, note("owner.down"));
  // A reused cell wires the same target and action again.
  button->addTarget_action_forControlEvents(owner, "toggle", UIControlEventTouchUpInside, note("owner.toggle again"));
  button->addTarget_action_forControlEvents(other, "tapped", UIControlEventTouchUpInside, note("other.tapped again"));

  ASSERT_TRUE(Finger::tap(button));
  // TouchDown fires before TouchUpInside, and the up-inside actions run in the order they were
  // first added.
  const std::vector<std::string> expected = {"owner.down", "owner.toggle", "other.tapped"};
  EXPECT_EQ(expected, *log);

  log->clear();
  // After reset the expected log no longer holds "other.tapped", so the control must not keep its
  // targets alive.
  other.reset();  // a target that is gone is skipped
  // Removal matches the raw target pointer together with the action name and the events.
  button->removeTarget_action_forControlEvents(owner.get(), "down", UIControlEventTouchDown);
  ASSERT_TRUE(Finger::tap(button));
  EXPECT_EQ(std::vector<std::string>{"owner.toggle"}, *log);
}

TEST_F(ControlTest, TouchEventsFollowTheFinger) {
  auto window = showWindow();
  auto button = addButton(window);
  auto log = newLog();
  const std::pair<UIControlEvents, const char*> events[] = {
      {UIControlEventTouchDown, "down"},          {UIControlEventTouchUpInside, "upInside"},
      {UIControlEventTouchUpOutside, "upOutside"}, {UIControlEventTouchDragExit, "dragExit"},
      {UIControlEventTouchCancel, "cancel"}};
  for (const auto& [event, name] : events)
    button->addTarget_action_forControlEvents(nullptr, name, event, [log, n = name](UIControl&) { log->push_back(n); });

  // Touching down inside the button highlights it and fires "down".
  Finger::down(CGPointMake(30, 30));
  EXPECT_TRUE(button->isHighlighted());
  Finger::move(CGPointMake(300, 400));  // far beyond the 70-point slop
  EXPECT_FALSE(button->isHighlighted());
  // Lifting the finger outside gives upOutside, never upInside, after the dragExit sent when the
  // finger left.
  Finger::up(CGPointMake(300, 400));
  const std::vector<std::string> expected = {"down", "dragExit", "upOutside"};
  EXPECT_EQ(expected, *log);

  log->clear();
  Finger::down(CGPointMake(30, 30));
  // A cancelled touch ends with "cancel" and no up event of either kind.
  Finger::cancel();
  EXPECT_EQ((std::vector<std::string>{"down", "cancel"}), *log);
}

TEST_F(ControlTest, ADisabledControlLetsTheTouchThrough) {
  auto window = showWindow();
  auto log = newLog();
  // TouchRecordingView logs "base.began" and "base.ended" for the touches it receives.
  auto base = std::make_shared<TouchRecordingView>("base", log, window->bounds());
  window->addSubview(base);
  auto button = addButton(base);
  bool fired = false;
  button->addTarget_action_forControlEvents(nullptr, "tap", UIControlEventTouchUpInside, [&](UIControl&) { fired = true; });
  button->setEnabled(false);
  ASSERT_TRUE(Finger::tap(CGPointMake(30, 30)));
  EXPECT_FALSE(fired);
  // Being disabled, the button passes both phases of the touch to the view beneath it.
  EXPECT_EQ((std::vector<std::string>{"base.began", "base.ended"}), *log);
}

// Only normal and selected titles and a highlighted colour are set; every other state falls back
// to the normal value.
TEST_F(ControlTest, ButtonValuesFallBackToTheNormalState) {
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setTitle_forState("关注", UIControlStateNormal);
  button->setTitle_forState("已关注", UIControlStateSelected);
  button->setTitleColor_forState(UIColor::redColor(), UIControlStateHighlighted);

  struct Case {
    bool selected, enabled, highlighted;
    const char* title;
    UIColor colour;
  };
  // Traced: highlighted alone takes the red colour but keeps the normal title; selected with
  // highlighted matches no set state, so both title and colour fall back to normal.
  const Case cases[] = {
      {false, true, false, "关注", UIColor::whiteColor()},
      {true, true, false, "已关注", UIColor::whiteColor()},
      {false, false, false, "关注", UIColor::whiteColor()},  // disabled, unset: the normal title
      {false, true, true, "关注", UIColor::redColor()},
      {true, true, true, "关注", UIColor::whiteColor()},  // selected|highlighted was never set
  };
  // All three flags are set in every round, so each case starts clear of the state the case before
  // it left.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    button->setSelected(c.selected);
    button->setEnabled(c.enabled);
    button->setHighlighted(c.highlighted);
    EXPECT_EQ(c.title, button->currentTitle().value_or("(none)"));
    EXPECT_EQ(c.colour, button->currentTitleColor());
    // The title label's text is kept in step with the current state's title.
    EXPECT_EQ(c.title, button->titleLabel()->text()) << "the title label follows the state";
  }
  // With the normal title cleared and no other state active, there is no title to fall back to, so
  // currentTitle is empty.
  button->setTitle_forState(std::nullopt, UIControlStateNormal);
  button->setSelected(false);
  button->setHighlighted(false);
  EXPECT_FALSE(button->currentTitle());
}

// The control spans x 0 to 320; a tap right of its centre steps one page forward, a tap left of it
// one page back.
TEST_F(ControlTest, PageControlStepsOnePageTowardsTheTap) {
  auto window = showWindow();
  auto pages = std::make_shared<UIPageControl>(CGRectMake(0, 500, 320, 37));
  window->addSubview(pages);
  pages->setNumberOfPages(3);
  int changes = 0;
  pages->addTarget_action_forControlEvents(nullptr, "changed", UIControlEventValueChanged,
                                           [&](UIControl&) { ++changes; });
  // From page 0 the taps at x 300 go to 1 and then 2; the third finds the last page, changes
  // nothing and fires no ValueChanged, so `changes` is 2.
  Finger::tap(CGPointMake(300, 510));
  Finger::tap(CGPointMake(300, 510));
  Finger::tap(CGPointMake(300, 510));  // already on the last page
  EXPECT_EQ(2, pages->currentPage());
  EXPECT_EQ(2, changes);
  Finger::tap(CGPointMake(10, 510));
  EXPECT_EQ(1, pages->currentPage());

  // While deferring, currentPage moves on the tap but displayedPage keeps the old dot until
  // updateCurrentPageDisplay.
  pages->setDefersCurrentPageDisplay(true);
  Finger::tap(CGPointMake(10, 510));
  EXPECT_EQ(0, pages->currentPage());
  EXPECT_EQ(1, pages->displayedPage());
  pages->updateCurrentPageDisplay();
  EXPECT_EQ(0, pages->displayedPage());

  pages->setNumberOfPages(1);
  pages->setHidesForSinglePage(true);
  // With one page and hidesForSinglePage set, the control is left out of the screen dump entirely.
  EXPECT_EQ(std::string::npos, ScreenDump::describe(window).find("UIPageControl"));
}

}  // namespace
