// The toast under the manual clock: its box, which leaves every touch to the
// controls (beneath it too), the removal at 1.5 s that cuts the 2-second
// fade short, and overlapping toasts.

#include "app/base/util/Alert.h"

#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "platform/ui/CAAnimation.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "tests/app/base/AppTestSupport.h"

namespace {

class AlertTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    window = showKeyWindow();
  }
  // The toast boxes on the window, bottom to top.
  std::vector<std::shared_ptr<UIView>> boxes() const {
    std::vector<std::shared_ptr<UIView>> found;
    for (const auto& view : window->subviews()) {
      if (view->subviews().size() == 1 && std::dynamic_pointer_cast<UILabel>(view->subviews().front())) {
        found.push_back(view);
      }
    }
    return found;
  }
  // The window must keep taking touches while a toast is showing.
  bool touchesOn() const { return window->isUserInteractionEnabled(); }

  std::shared_ptr<UIWindow> window;
};

TEST_F(AlertTest, BoxAndLabel) {
  Alert::showAlert("网络连接失败!");
  const auto shown = boxes();
  ASSERT_EQ(shown.size(), 1u);
  const auto box = shown[0];
  EXPECT_EQ(window->subviews().back(), box) << "on top of everything";
  // The box is 150 by 80 and centred across the screen: 85 = (320 - 150) / 2 on a screen 320
  // points wide.
  EXPECT_EQ(box->frame(), CGRectMake(85, 194, 150, 80));
  EXPECT_EQ(box->backgroundColor(), UIColor::colorWithRed_green_blue_alpha(0, 0, 0, 0.5));
  EXPECT_EQ(box->layer()->cornerRadius(), 5);

  const auto label = std::dynamic_pointer_cast<UILabel>(box->subviews().front());
  EXPECT_EQ(label->frame(), CGRectMake(0, 10, 150, 50));
  EXPECT_EQ(label->text(), "网络连接失败!");
  EXPECT_EQ(label->textColor(), UIColor::whiteColor());
  EXPECT_EQ(label->backgroundColor(), UIColor::clearColor());
  EXPECT_EQ(label->textAlignment(), NSTextAlignment::Center);
  EXPECT_EQ(label->lineBreakMode(), NSLineBreakMode::ByCharWrapping);
  EXPECT_EQ(label->numberOfLines(), 0);
}

TEST_F(AlertTest, FollowsTheScreenSize) {
  UIScreen::mainScreen().setBounds(CGRectMake(0, 0, 375, 667));
  // The window is made again so that it picks up the new screen bounds.
  window = showKeyWindow();
  Alert::showAlert("x");
  ASSERT_EQ(boxes().size(), 1u);
  // x = (375 - 150) / 2 = 112.5, and y = 667 / 2 - 90 = 243.5, the same offset that gives 194 on
  // the default screen.
  EXPECT_EQ(boxes()[0]->frame(), CGRectMake(112.5, 243.5, 150, 80));
}

// A toast never takes a control from the finger: the window keeps taking
// touches, and a tap on the box reaches the control beneath it.
TEST_F(AlertTest, RemovedAtOneAndAHalfSecondsAndNeverInTheFingersWay) {
  const auto beneath = UIButton::buttonWithType(UIButtonType::Custom);
  // The button covers the whole box: 60 to 260 across and 180 to 280 down, against the box's 85 to
  // 235 and 194 to 274.
  beneath->setFrame(CGRectMake(60, 180, 200, 100));
  int taps = 0;
  beneath->addTarget_action_forControlEvents(nullptr, "tapped", UIControlEventTouchUpInside,
                                             [&taps](UIControl&) { ++taps; });
  window->addSubview(beneath);

  Alert::showAlert("删除成功！");
  const auto box = boxes().at(0);
  EXPECT_TRUE(touchesOn());
  ASSERT_TRUE(Finger::tap(CGPointMake(160, 234), window)) << Finger::lastError();
  EXPECT_EQ(taps, 1) << "a tap on the box reaches the button beneath";
  const auto fade = box->layer()->animationForKey("opacity");
  ASSERT_TRUE(fade);
  EXPECT_EQ(fade->duration(), 2.0);
  // The alpha is set to 0 at once; the two-second animation on the layer shows the fade.
  EXPECT_EQ(box->alpha(), 0);

  RunLoopTesting::advance(1.49);
  EXPECT_EQ(boxes().size(), 1u);

  // Removed at exactly 1.5 s, half a second before the fade would end.
  RunLoopTesting::advance(0.01);
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(box->superview(), nullptr);
  EXPECT_TRUE(touchesOn());
}

TEST_F(AlertTest, OverlappingToastsNeitherQueueNorReplace) {
  Alert::showAlert("first");
  RunLoopTesting::advance(1.0);
  // Shown at 1.0 s, so it goes at 2.5 s; the first toast goes at 1.5 s. Both sit in the same
  // frame.
  Alert::showAlert("second");
  EXPECT_EQ(toastTexts(window), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(boxes()[0]->frame(), boxes()[1]->frame());

  RunLoopTesting::advance(0.5);
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{"second"});

  // At 2.49 s the second toast is still there, and at 2.5 s it is gone.
  RunLoopTesting::advance(0.99);
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{"second"});
  RunLoopTesting::advance(0.01);
  EXPECT_TRUE(toastTexts(window).empty());
  EXPECT_TRUE(touchesOn());
}

TEST_F(AlertTest, AnEmptyTextShowsNothingAndALongOneKeepsTheBox) {
  // An empty text adds no box.
  Alert::showAlert("");
  EXPECT_TRUE(boxes().empty());
  EXPECT_TRUE(touchesOn());
  // 400 characters leave the box and the label at their fixed sizes.
  Alert::showAlert(std::string(400, 'x'));
  const auto shown = boxes();
  ASSERT_EQ(shown.size(), 1u);
  for (const auto& box : shown) {
    EXPECT_EQ(box->frame().size, CGSizeMake(150, 80));
    EXPECT_EQ(box->subviews().front()->frame().size, CGSizeMake(150, 50));
  }
  EXPECT_TRUE(touchesOn());
  RunLoopTesting::advance(1.5);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(AlertTest, WithoutAKeyWindowNothingShows) {
  // Without a key window there is nowhere to show the toast, even after two seconds.
  UIApplication::sharedApplication().resetForTesting();
  Alert::showAlert("x");
  RunLoopTesting::advance(2);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(AlertTest, FromAnotherThreadItShowsOnMain) {
  // Called on a background queue; the box appears once the main queue has run.
  DispatchQueue::serial("uploadQueue")->async([] { Alert::showAlert("上传失败"); });
  RunLoopTesting::runUntilIdle();
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{"上传失败"});
}

}  // namespace
