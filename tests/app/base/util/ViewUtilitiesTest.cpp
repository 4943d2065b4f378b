// Frame shortcuts, subview checks, keyboard-dismissing gestures, blocks as
// button actions and delayed blocks on the run loop's clock.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/base/util/Block.h"
#include "app/base/util/Convenience.h"
#include "app/base/util/HideKeyboard.h"
#include "app/base/util/PerformBlockAfterDelay.h"
#include "app/base/util/SetCustomSetting.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "tests/app/base/AppTestSupport.h"

namespace {

// A view that takes the keyboard, as a text field does.
class Field : public UIView {
 public:
  using UIView::UIView;
  // Answering true lets becomeFirstResponder() succeed, so the keyboard tests have a view that
  // holds focus the way a text field does.
  bool canBecomeFirstResponder() const override { return true; }
};

// showKeyWindow(), called unqualified in the tests below, comes from AppTest.
class ViewUtilitiesTest : public AppTest {};

TEST_F(ViewUtilitiesTest, FrameShortcutsKeepTheRestOfTheFrame) {
  // Every case starts from the frame (10, 20, 30, 40) and changes one value. Right and bottom move
  // the origin so the far edge lands at 100 and the size is kept: right gives x = 100 - 30 = 70,
  // bottom gives y = 100 - 40 = 60.
  const struct {
    const char* name;
    std::function<void(UIView&)> change;
    CGRect frame;
  } cases[] = {
      {"right", [](UIView& v) { Convenience::setFrameRight(v, 100); }, {{70, 20}, {30, 40}}},
      {"bottom", [](UIView& v) { Convenience::setFrameBottom(v, 100); }, {{10, 60}, {30, 40}}},
      {"x", [](UIView& v) { Convenience::setFrameX(v, 5); }, {{5, 20}, {30, 40}}},
      {"y", [](UIView& v) { Convenience::setFrameY(v, 5); }, {{10, 5}, {30, 40}}},
      {"width", [](UIView& v) { Convenience::setFrameWidth(v, 50); }, {{10, 20}, {50, 40}}},
      {"height", [](UIView& v) { Convenience::setFrameHeight(v, 50); }, {{10, 20}, {30, 50}}},
      {"origin", [](UIView& v) { Convenience::setFrameOrigin(v, {1, 2}); }, {{1, 2}, {30, 40}}},
      {"size", [](UIView& v) { Convenience::setFrameSize(v, {3, 4}); }, {{10, 20}, {3, 4}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto view = UIView::initWithFrame(CGRectMake(10, 20, 30, 40));
    c.change(*view);
    EXPECT_EQ(view->frame(), c.frame);
  }
  const auto view = UIView::initWithFrame(CGRectMake(10, 20, 30, 40));
  // Read back, the right edge is x + width = 10 + 30 = 40 and the bottom is y + height = 20 + 40 =
  // 60.
  EXPECT_EQ(Convenience::frameRight(*view), 40);
  EXPECT_EQ(Convenience::frameBottom(*view), 60);
}

// nested sits inside plain, one level too deep for containsSubView. The class check matches Field,
// and plain UIView through plain, but not UILabel, which is only a grandchild.
TEST_F(ViewUtilitiesTest, SubviewChecksLookOneLevelDownAndAtTheExactClass) {
  const auto container = UIView::initWithFrame(CGRectMake(0, 0, 100, 100));
  const auto plain = UIView::initWithFrame(CGRectZero);
  const auto field = std::make_shared<Field>();
  const auto nested = std::make_shared<UILabel>();
  container->addSubview(plain);
  container->addSubview(field);
  plain->addSubview(nested);

  EXPECT_TRUE(Convenience::containsSubView(*container, field));
  EXPECT_FALSE(Convenience::containsSubView(*container, nested));
  // A null view is answered false, not matched.
  EXPECT_FALSE(Convenience::containsSubView(*container, nullptr));
  EXPECT_TRUE(Convenience::containsSubViewOfClassType<Field>(*container));
  EXPECT_TRUE(Convenience::containsSubViewOfClassType<UIView>(*container));
  EXPECT_FALSE(Convenience::containsSubViewOfClassType<UILabel>(*container));

  Convenience::removeAllSubViews(*container);
  EXPECT_TRUE(container->subviews().empty());
  // Removal detaches each child, so the field's superview is cleared as well.
  EXPECT_EQ(field->superview(), nullptr);
}

// field is a direct child of form, while nestedField sits inside box, one level lower. The tap at
// (200, 400) misses both fields and box, which ends at y 200, so it lands on form's background.
TEST_F(ViewUtilitiesTest, TapOnTheBackgroundPutsAwayOnlyADirectSubviewsKeyboard) {
  const auto window = showKeyWindow();
  const auto form = UIView::initWithFrame(window->bounds());
  window->addSubview(form);
  const auto field = std::make_shared<Field>(CGRectMake(10, 10, 100, 30));
  const auto box = UIView::initWithFrame(CGRectMake(10, 100, 200, 100));
  const auto nestedField = std::make_shared<Field>(CGRectMake(0, 0, 100, 30));
  form->addSubview(field);
  form->addSubview(box);
  box->addSubview(nestedField);
  // The gesture is installed before any tap. It resigns focus only for a direct subview, which the
  // second half shows by leaving nestedField focused.
  HideKeyboard::tapHideKeyboard(form);

  ASSERT_TRUE(field->becomeFirstResponder());
  ASSERT_TRUE(Finger::tap(CGPointMake(200, 400)));
  EXPECT_FALSE(field->isFirstResponder());

  ASSERT_TRUE(nestedField->becomeFirstResponder());
  ASSERT_TRUE(Finger::tap(CGPointMake(200, 400)));
  EXPECT_TRUE(nestedField->isFirstResponder());
}

TEST_F(ViewUtilitiesTest, SwipesPutAwayTheKeyboardInTheirDirectionOnly) {
  const auto window = showKeyWindow();
  const auto form = UIView::initWithFrame(window->bounds());
  window->addSubview(form);
  const auto field = std::make_shared<Field>(CGRectMake(10, 10, 100, 30));
  form->addSubview(field);
  HideKeyboard::swipeDownHideKeyboard(form);
  ASSERT_TRUE(field->becomeFirstResponder());

  // The upward swipe, from y 400 to 250, leaves focus alone; only the downward swipe after it
  // dismisses the keyboard.
  ASSERT_TRUE(Finger::swipe(CGPointMake(160, 400), CGPointMake(160, 250)));
  EXPECT_TRUE(field->isFirstResponder());
  ASSERT_TRUE(Finger::swipe(CGPointMake(160, 250), CGPointMake(160, 400)));
  EXPECT_FALSE(field->isFirstResponder());
}

// A button keeps a single block. The second registration replaces the first block and adds
// touch-down, so the next tap fires the new block on both down and up-inside.
TEST_F(ViewUtilitiesTest, ButtonKeepsOneBlockForAllItsEvents) {
  const auto window = showKeyWindow();
  const auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setFrame(CGRectMake(20, 20, 100, 44));
  window->addSubview(button);
  std::vector<std::string> ran;
  Block::handleControlEvent_withBlock(button, UIControlEventTouchUpInside, [&ran] { ran.push_back("first"); });
  ASSERT_TRUE(Finger::tap(button));
  Block::handleControlEvent_withBlock(button, UIControlEventTouchDown, [&ran] { ran.push_back("second"); });
  // Down and up-inside both run the one block now kept: the second.
  ASSERT_TRUE(Finger::tap(button));
  Block::callActionBlock(*button);
  // The first entry comes from the first tap, two come from the second tap, and one comes from
  // callActionBlock.
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "second", "second"}));

  const auto other = UIButton::buttonWithType(UIButtonType::Custom);
  // A button that never got a block runs nothing when asked.
  Block::callActionBlock(*other);
  EXPECT_EQ(ran.size(), 4u);
}

// The delayed block holds the receiver until it has run. After the test drops its own pointer, the
// weak watch is still alive at 1.4 s and expires once the 1.5 s deadline passes at 1.6 s. More
// time never runs the block again.
TEST_F(ViewUtilitiesTest, DelayedBlockRunsOnTheClockAndKeepsItsReceiver) {
  auto receiver = std::make_shared<int>(7);
  const std::weak_ptr<int> watch = receiver;
  int runs = 0;
  PerformBlockAfterDelay::performBlock_afterDelay(receiver, [&runs] { ++runs; }, 1.5);
  receiver.reset();
  RunLoopTesting::advance(1.4);
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(watch.expired());
  RunLoopTesting::advance(0.2);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(watch.expired());
  RunLoopTesting::advance(5);
  EXPECT_EQ(runs, 1);
}

TEST_F(ViewUtilitiesTest, CustomSetLabelFollowsTheKeyWindow) {
  const auto window = showKeyWindow();
  window->setFrame(CGRectMake(0, 0, 375, 667));
  const auto label = UILabel::initWithFrame(CGRectZero);
  SetCustomSetting::customSet(*label);
  // The frame comes from the key window: an 8-point inset on each side gives 375 - 16 = 359 wide,
  // with the float maximum as the height. The label also gets a 14-point system font, unlimited
  // lines and tail truncation.
  EXPECT_EQ(label->frame(), CGRectMake(8, 0, 359, std::numeric_limits<float>::max()));
  EXPECT_EQ(label->font(), UIFont::systemFontOfSize(14));
  EXPECT_EQ(label->numberOfLines(), 0);
  EXPECT_EQ(label->lineBreakMode(), NSLineBreakMode::ByTruncatingTail);
}

}  // namespace
