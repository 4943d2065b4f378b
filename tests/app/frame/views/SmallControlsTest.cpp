// The confirm panel, the toggle button, the green button and the title view.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/frame/views/DigButton.h"
#include "app/frame/views/GreenColorButton.h"
#include "app/frame/views/ZavoAlertView.h"
#include "app/frame/views/ZavoTitleView.h"
#include "platform/image/UIImage.h"
#include "platform/ui/CAKeyframeAnimation.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINib.h"
#include "tests/app/base/AppTestSupport.h"

namespace {

// Records each index the panel passes and, at that moment, the panel's alpha and whether it is
// still in a window. This lets a test tell whether the delegate was called before the fade or
// after it.
class Asker : public ZavoAlertViewDelegate {
 public:
  void ZavoAlertView_didClickButtonForIndex(ZavoAlertView& panel, NSInteger index) override {
    answers.push_back(index);
    panelAlphaWhenTold = panel.alpha();
    panelOnWindowWhenTold = panel.window() != nullptr;
  }
  std::vector<NSInteger> answers;
  CGFloat panelAlphaWhenTold = 0;
  bool panelOnWindowWhenTold = false;
};

class SmallControlsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Each test gets its own key window, and the panel tests count that window's subviews to find
    // the mask and the panel.
    window = showKeyWindow();
  }
  // Shows a panel the way screens do and lets it fade in; keeps only a weak reference.
  std::weak_ptr<ZavoAlertView> show(const std::shared_ptr<Asker>& asker, const std::string& message = "放弃编辑?") {
    // The strong pointer made here dies when the method returns, so the panel stays alive only
    // while the window holds it. The weak pointer that is returned lets a test see exactly when
    // the panel is released.
    auto panel = ZavoAlertView::initWithMessage(message);
    panel->setAlertViewDelegate(asker);
    panel->showAlert();
    // Letting one fade duration pass brings the panel to full alpha before any tap.
    RunLoopTesting::advance(ZavoAlertView::kFadeDuration);
    return panel;
  }
  std::shared_ptr<UIWindow> window;
};

TEST_F(SmallControlsTest, ThePanelTellsItsDelegateFirstThenFadesAndLeavesTheWindow) {
  // Index 0 is the "取消" button and index 1 is the "确定" button; both must close the panel the same
  // way.
  for (const NSInteger index : {0, 1}) {
    SCOPED_TRACE(index);
    auto asker = std::make_shared<Asker>();
    const auto panel = show(asker);
    ASSERT_FALSE(panel.expired()) << "the key window holds the panel";
    ASSERT_EQ(window->subviews().size(), 2u) << "mask, then panel";
    EXPECT_EQ(window->subviews()[1], panel.lock());
    EXPECT_EQ(panel.lock()->alpha(), 1);

    ASSERT_TRUE(Finger::tap(index == 0 ? "取消" : "确定"));
    EXPECT_EQ(asker->answers, std::vector<NSInteger>{index});
    EXPECT_TRUE(asker->panelOnWindowWhenTold);
    // An alpha of 1 at the moment of the call shows the delegate was told before the fade began.
    EXPECT_EQ(asker->panelAlphaWhenTold, 1) << "told before the fade";

    // While the fade runs the panel takes no touches: one panel, one answer.
    Finger::tap(index == 0 ? "取消" : "确定");
    // A second fade duration lets the fade finish, after which the mask and the panel are both
    // gone from the window.
    RunLoopTesting::advance(ZavoAlertView::kFadeDuration);
    EXPECT_EQ(asker->answers.size(), 1u);
    EXPECT_TRUE(window->subviews().empty());
    EXPECT_TRUE(panel.expired()) << "released with the window's last reference";
  }
}

TEST_F(SmallControlsTest, OnlyTheButtonsCloseThePanelAndAGoneDelegateIsNoHindrance) {
  auto asker = std::make_shared<Asker>();
  const auto panel = show(asker);
  // The panel spans y 150 to 315, so y 40 lands on the mask above it and y 540 on the mask below
  // it. Neither tap may close the panel, even after a full second.
  ASSERT_TRUE(Finger::tap(CGPointMake(160, 40), window));  // the mask, above the panel
  ASSERT_TRUE(Finger::tap(CGPointMake(160, 540), window));
  RunLoopTesting::advance(1);
  EXPECT_TRUE(asker->answers.empty());
  EXPECT_EQ(window->subviews().size(), 2u);

  // This drops the test's only reference to the delegate; a tap on a button must still close and
  // release the panel.
  asker.reset();
  ASSERT_TRUE(Finger::tap("确定"));
  RunLoopTesting::advance(ZavoAlertView::kFadeDuration);
  EXPECT_TRUE(window->subviews().empty());
  EXPECT_TRUE(panel.expired());
}

TEST_F(SmallControlsTest, ThePanelKeepsItsSizeAndCutsALongQuestion) {
  const auto panel = show(std::make_shared<Asker>(), "这是一个非常非常非常非常非常非常非常非常非常非常长的问题吗?");
  auto shown = panel.lock();
  ASSERT_TRUE(shown);
  // The frame does not change with the message length.
  EXPECT_EQ(shown->frame(), CGRectMake(20, 150, 280, 165));
  std::shared_ptr<UILabel> label;
  std::vector<CGRect> buttons;
  for (const auto& sub : shown->subviews()) {
    if (auto l = std::dynamic_pointer_cast<UILabel>(sub)) label = l;
    if (std::dynamic_pointer_cast<UIButton>(sub)) buttons.push_back(sub->frame());
  }
  ASSERT_TRUE(label);
  // A single-line label cuts the long question instead of growing the panel.
  EXPECT_EQ(label->numberOfLines(), 1);
  EXPECT_EQ(label->frame(), CGRectMake(8, 30, 264, 30));
  // The buttons sit 14 points from each edge and 14 points apart: 14 + 119 = 133, then 147 + 119 =
  // 266, leaving 280 − 266 = 14.
  EXPECT_EQ(buttons, (std::vector<CGRect>{CGRectMake(14, 106, 119, 35), CGRectMake(147, 106, 119, 35)}));
}

TEST_F(SmallControlsTest, DigButtonFlipsBeforeItsOwnersActionAndPopsEachTime) {
  auto button = DigButton::initWithFrame(CGRectMake(10, 10, 40, 40));
  button->setImageNormal(UIImage::imageNamed("square"));
  button->setImageSelected(UIImage::imageNamed("squaregreen"));
  window->addSubview(button);
  std::vector<std::pair<bool, NSInteger>> seenByOwner;
  // The action records the selected state and the dig status it sees, which shows whether the
  // button flipped before the owner ran.
  button->addTarget_action_forControlEvents(nullptr, "like:", UIControlEventTouchUpInside, [&](UIControl& sender) {
    seenByOwner.emplace_back(sender.isSelected(), static_cast<DigButton&>(sender).digStatus());
  });

  ASSERT_TRUE(Finger::tap(button));
  const auto firstPop = button->imageView()->layer()->animationForKey(DigButton::kPopAnimationKey);
  ASSERT_TRUE(firstPop);
  ASSERT_TRUE(Finger::tap(button));
  const auto secondPop = button->imageView()->layer()->animationForKey(DigButton::kPopAnimationKey);
  // The animations are different objects, so each tap starts a new pop rather than keeping the old
  // one.
  EXPECT_NE(firstPop, secondPop) << "a new tap restarts the pop";
  EXPECT_EQ(seenByOwner, (std::vector<std::pair<bool, NSInteger>>{{true, 1}, {false, 0}}));
  EXPECT_EQ(button->currentImage(), button->imageNormal());

  const auto pop = std::dynamic_pointer_cast<CAKeyframeAnimation>(secondPop);
  ASSERT_TRUE(pop);
  EXPECT_EQ(pop->keyPath(), "transform.scale");
  // The pop scales the image through the keyframes 0.08, 0.8 and 1.3.
  EXPECT_EQ(pop->values(), (std::vector<CAValue>{0.08, 0.8, 1.3}));
  // After 0.25 s the pop must have been removed from the layer.
  RunLoopTesting::advance(0.25);
  EXPECT_FALSE(button->imageView()->layer()->animationForKey(DigButton::kPopAnimationKey))
      << "removed when done, back at normal size";
}

TEST_F(SmallControlsTest, DigStatusKeepsTheNumberItIsGiven) {
  auto button = DigButton::initWithFrame(CGRectMake(10, 10, 40, 40));
  window->addSubview(button);
  // A status of 2 is kept exactly as given and still counts as selected.
  button->setDigStatus(2);
  EXPECT_EQ(button->digStatus(), 2);
  EXPECT_TRUE(button->isSelected());
  // Setting the status from code flips the state without a pop.
  EXPECT_TRUE(button->imageView()->layer()->animationKeys().empty()) << "no pop from code";
  ASSERT_TRUE(Finger::tap(button));
  // A tap on a selected button resets the status to 0, whatever number it held.
  EXPECT_EQ(button->digStatus(), 0);
  EXPECT_FALSE(button->isSelected());
  button->setDigStatus(0);
  EXPECT_FALSE(button->isSelected());
}

TEST_F(SmallControlsTest, GreenButtonStylesItselfFromItsFileFrame) {
  // Registration must come before the nib is read, so that the class name "GreenColorButton" in
  // the text can be resolved.
  GreenColorButton::registerLayoutClass();
  NSError error;
  auto button = std::dynamic_pointer_cast<GreenColorButton>(
      UINib::nibWithText("Green", R"({"objects": [{"class": "GreenColorButton", "frame": [0, 0, 200, 40],
        "properties": {"title": "下一步"}}]})")
          ->instantiateFirstTopLevelObject(nullptr, &error));
  ASSERT_TRUE(button) << error.localizedDescription;
  EXPECT_EQ(button->layer()->cornerRadius(), 2.5);
  EXPECT_TRUE(button->clipsToBounds());
  EXPECT_EQ(button->backgroundColor(), UIColor::rgb255(153, 199, 51));
  const auto disabled = button->backgroundImageForState(UIControlStateDisabled);
  ASSERT_TRUE(disabled && disabled->CGImage());
  // The disabled background image is drawn at the frame's size from the file, 200 × 40.
  EXPECT_EQ(disabled->size(), CGSizeMake(200, 40));
  EXPECT_NE(disabled, button->backgroundImageForState(UIControlStateNormal));
  button->setEnabled(false);
  // Disabling the button switches it to that disabled image.
  EXPECT_EQ(button->currentBackgroundImage(), disabled);
}

TEST_F(SmallControlsTest, TitleViewPutsTheArrowByTheTitlesLength) {
  const struct {
    const char* title;
    CGFloat arrowX;
  } cases[] = {{"", 60}, {"最新", 60}, {"三个字", 60}, {"我的关注", 80}, {"abcd", 80}, {"😀😀", 80}};
  auto view = ZavoTitleView::initWithFrame(CGRectMake(0, 0, 80, 30));
  ASSERT_EQ(view->subviews().size(), 2u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    view->setTitleString(c.title);
    EXPECT_EQ(view->titleButton()->titleForState(UIControlStateNormal), c.title);
    EXPECT_EQ(view->accessoryImage()->frame(), CGRectMake(c.arrowX, 10, 10, 10));
    // The title button keeps filling the whole view whatever the title is.
    EXPECT_EQ(view->titleButton()->frame(), CGRectMake(0, 0, 80, 30));
  }
}

}  // namespace
