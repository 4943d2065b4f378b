/*
 * Drives standard controls in a shown window with simulated taps and swipes. A segmented control
 * takes its tint and title attributes from a class-wide appearance proxy, and its own settings
 * override them. It sends value-changed only when a finger picks a new, enabled segment. Slider
 * values, the spinner's visibility and the progress bar are checked for clamping and for when
 * changes are reported.
 */
#include "ListTestSupport.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UIProgressView.h"
#include "platform/ui/UISegmentedControl.h"
#include "platform/ui/UISlider.h"

namespace {

// Hosts a plain controller whose view holds each control; the view is shown in a window so Finger
// can reach the controls.
struct Screen {
  std::shared_ptr<UIViewController> controller = std::make_shared<UIViewController>();
  std::shared_ptr<UIView> view() { return controller->view(); }
};

}  // namespace

TEST_F(ListTest, SegmentedControlsTakeTheClassWideAppearanceAndReportUserChoicesOnly) {
  // The proxy is shared by the whole class and outlives each test, so it is reset here and again
  // at the end.
  auto& proxy = UISegmentedControl::appearance();
  proxy.reset();
  const UIColor green = UIColor::rgb255(153, 199, 51);
  proxy.setTintColor(green);
  // The first attribute is left unset; only the foreground colour is given.
  proxy.setTitleTextAttributes_forState({std::nullopt, UIColor::blackColor()}, UIControlStateNormal);

  Screen screen;
  auto window = showWindow(screen.controller);
  pump();
  auto control = UISegmentedControl::initWithItems({"热门", "最新", "关注"});
  control->setFrame(CGRectMake(45, 100, 230, 30));
  screen.view()->addSubview(control);
  int changes = 0;
  control->addTarget_action_forControlEvents(nullptr, "changed", UIControlEventValueChanged,
                                             [&](UIControl&) { ++changes; });

  // Created after the proxy was set, the control carries the proxy's tint.
  EXPECT_EQ(control->tintColor(), green);
  EXPECT_EQ(control->titleTextAttributesForState(UIControlStateNormal)->foregroundColor, UIColor::blackColor());
  control->setTitleTextAttributes_forState({std::nullopt, UIColor::redColor()}, UIControlStateNormal);
  EXPECT_EQ(control->titleTextAttributesForState(UIControlStateNormal)->foregroundColor, UIColor::redColor())
      << "the control's own attributes win";

  control->setSelectedSegmentIndex(0);
  EXPECT_EQ(changes, 0) << "code sends nothing";
  ASSERT_TRUE(Finger::tap("最新"));
  EXPECT_EQ(control->selectedSegmentIndex(), 1);
  EXPECT_EQ(changes, 1);
  Finger::tap("最新");
  EXPECT_EQ(changes, 1) << "the selected segment again: no change";
  control->setEnabled_forSegmentAtIndex(false, 2);
  // The control spans x 45 to 275 in three segments of 76.67 points; x 250 is 205 points in,
  // inside the third, disabled segment.
  Finger::tap(CGPointMake(250, 115));
  EXPECT_EQ(control->selectedSegmentIndex(), 1) << "a disabled segment cannot be chosen";
  // Segment frames are in the control's coordinates, so the second segment starts at 76.67.
  EXPECT_NE(ScreenDump::describe(window).find("UISegment (76.67,0,76.67,30) \"最新\" selected"), std::string::npos)
      << ScreenDump::describe(window);

  control->setMomentary(true);
  NSInteger seen = -2;
  control->addTarget_action_forControlEvents(nullptr, "seen", UIControlEventValueChanged,
                                             [&](UIControl& c) { seen = static_cast<UISegmentedControl&>(c).selectedSegmentIndex(); });
  // Momentary: the handler sees the tapped index 0, then the control returns to no selection.
  Finger::tap("热门");
  EXPECT_EQ(seen, 0);
  EXPECT_EQ(control->selectedSegmentIndex(), UISegmentedControlNoSegment);
  proxy.reset();
}

TEST_F(ListTest, SliderSpinnerAndProgressKeepTheirState) {
  Screen screen;
  auto window = showWindow(screen.controller);
  pump();
  auto slider = UISlider::initWithFrame(CGRectMake(0, 100, 200, 30));
  slider->setMaximumValue(10);
  screen.view()->addSubview(slider);
  std::vector<float> values;
  slider->addTarget_action_forControlEvents(nullptr, "v", UIControlEventValueChanged,
                                            [&](UIControl& c) { values.push_back(static_cast<UISlider&>(c).value()); });
  // The slider maps x 0 to 200 onto values 0 to 10, so the swipe's points at 50, 100 and 150 give
  // 2.5, 5 and 7.5.
  Finger::swipe(CGPointMake(50, 115), CGPointMake(150, 115), 2);
  EXPECT_EQ(values, (std::vector<float>{2.5f, 5.0f, 7.5f})) << "continuous: as the finger moves";
  slider->setContinuous(false);
  values.clear();
  // Only the lift at x 180 reports: 180 / 200 × 10 = 9.
  Finger::swipe(CGPointMake(20, 115), CGPointMake(180, 115), 2);
  EXPECT_EQ(values, (std::vector<float>{9.0f})) << "once, when lifted";
  // A value beyond the maximum is held at 10.
  slider->setValue(42);
  EXPECT_EQ(slider->value(), 10);

  auto spinner = UIActivityIndicatorView::initWithActivityIndicatorStyle(UIActivityIndicatorViewStyle::Gray);
  EXPECT_TRUE(spinner->isHidden()) << "stopped and hiding when stopped";
  spinner->startAnimating();
  EXPECT_FALSE(spinner->isHidden());
  // With hiding turned off, stopping leaves the spinner visible.
  spinner->setHidesWhenStopped(false);
  spinner->stopAnimating();
  EXPECT_FALSE(spinner->isHidden());
  EXPECT_FALSE(spinner->isAnimating());

  auto progress = UIProgressView::initWithProgressViewStyle(UIProgressViewStyle::Bar);
  // Progress is held to 0 through 1: 1.5 becomes 1 and -1 becomes 0.
  progress->setProgress_animated(1.5f, true);
  EXPECT_EQ(progress->progress(), 1.0f);
  progress->setProgress(-1);
  EXPECT_EQ(progress->progress(), 0.0f);
}
