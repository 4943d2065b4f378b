// The navigation stack: operations, transitions in flight, the bar and its items.

#include "UITestSupport.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

namespace {

class NavigationTest : public UITest {
 protected:
  // Builds a stack with A as root over screens A, B and C, lets the first appearance finish, then
  // clears the log so each test sees only its own calls.
  void SetUp() override {
    UITest::SetUp();
    log = newLog();
    for (const char* n : {"A", "B", "C"}) screens.push_back(std::make_shared<RecordingScreen>(n, log));
    nav = UINavigationController::initWithRootViewController(screens[0]);
    window = showWindow(nav);
    pump();
    log->clear();
  }

  // The screens whose views are in the navigation controller's view.
  std::vector<std::string> onScreen() const {
    // Only views whose superview is the controller's view count, so a screen whose view was
    // removed or never loaded is left out.
    std::vector<std::string> names;
    for (const auto& s : screens)
      if (s->isViewLoaded() && s->view()->superview() == nav->view()) names.push_back(s->name());
    return names;
  }

  CallLog log;
  std::vector<std::shared_ptr<RecordingScreen>> screens;
  std::shared_ptr<UINavigationController> nav;
  std::shared_ptr<UIWindow> window;
};

TEST_F(NavigationTest, APushDuringATransitionKeepsTheStackWhole) {
  nav->pushViewController_animated(screens[1], true);
  nav->pushViewController_animated(screens[2], true);
  // The second push comes while the first is still animating; the stack list holds both at once
  // even though the first has not finished showing.
  EXPECT_EQ(3u, nav->viewControllers().size()) << "the stack changes at once";
  EXPECT_EQ(screens[2], nav->topViewController());
  pump();
  EXPECT_EQ(screens[2], nav->shownViewController());
  // Once the transitions settle, only C's view stays in the container, and B, which was skipped
  // over, ends disappeared.
  EXPECT_EQ(std::vector<std::string>{"C"}, onScreen());
  EXPECT_EQ(UIViewControllerAppearance::Appeared, screens[2]->appearance());
  EXPECT_EQ(UIViewControllerAppearance::Disappeared, screens[1]->appearance());
  EXPECT_EQ(UIViewControllerAppearance::Disappeared, screens[0]->appearance());

  // Pop while a push is still on its way: the pushed screen is let go.
  auto extra = std::make_shared<RecordingScreen>("D", log);
  nav->pushViewController_animated(extra, true);
  // Popping right after a push returns the screen still on its way in, and after pump C is shown
  // again.
  EXPECT_EQ(extra, nav->popViewControllerAnimated(true));
  pump();
  EXPECT_EQ(screens[2], nav->shownViewController());
  // The let-go screen has no parent and ends disappeared, even though it was never fully shown.
  EXPECT_EQ(nullptr, extra->parentViewController());
  EXPECT_EQ(UIViewControllerAppearance::Disappeared, extra->appearance());
}

TEST_F(NavigationTest, StackOperationsAnswerWhatTheyPopped) {
  // Popping the root returns nothing and keeps the stack at one.
  EXPECT_EQ(nullptr, nav->popViewControllerAnimated(false)) << "the root stays";
  nav->pushViewController_animated(screens[1], false);
  // A screen already in the stack is not added again, so the count below is 3, not 4.
  nav->pushViewController_animated(screens[1], false);  // already there
  nav->pushViewController_animated(screens[2], false);
  EXPECT_EQ(3u, nav->viewControllers().size());

  // Popping to a controller that is not in the stack returns an empty list.
  EXPECT_TRUE(nav->popToViewController_animated(std::make_shared<UIViewController>(), false).empty());
  // The popped screens come back bottom-up, B before C, and each loses its navigation controller.
  const auto popped = nav->popToRootViewControllerAnimated(false);
  ASSERT_EQ(2u, popped.size());
  EXPECT_EQ(screens[1], popped[0]);
  EXPECT_EQ(screens[2], popped[1]);
  EXPECT_EQ(nullptr, screens[2]->navigationController());
  EXPECT_EQ(std::vector<std::string>{"A"}, onScreen());
}

class WatchingScreen : public RecordingScreen {
 public:
  using RecordingScreen::RecordingScreen;
  // Each disappearance callback notes whether the screen still had a navigation controller at that
  // moment.
  void viewWillDisappear(bool) override { note(navigationController() ? "willDisappear in stack" : "willDisappear alone"); }
  void viewDidDisappear(bool) override { note(navigationController() ? "didDisappear in stack" : "didDisappear alone"); }
};

TEST_F(NavigationTest, APoppedScreenKeepsItsStackUntilItHasLeft) {
  auto watcher = std::make_shared<WatchingScreen>("W", log);
  nav->pushViewController_animated(watcher, false);
  log->clear();
  nav->popViewControllerAnimated(true);
  // During an animated pop the leaving screen still answers its stack, so code in its callbacks
  // can reach it.
  EXPECT_EQ(nav, watcher->navigationController());
  pump();
  // didMoveToParent(nil) comes before viewDidDisappear, so the stack is kept through the
  // will-callbacks and gone by didDisappear.
  const std::vector<std::string> expected = {"W.willMoveToParent(nil)", "W.willDisappear in stack",
                                             "A.viewWillAppear", "W.didMoveToParent(nil)", "W.didDisappear alone",
                                             "A.viewDidAppear"};
  EXPECT_EQ(expected, *log);
}

TEST_F(NavigationTest, TheBarShowsTheTopItemAndABackButton) {
  screens[0]->setTitle("首页");
  auto bar = nav->navigationBar();
  // The bar sits below the 20-point status bar and is 44 high; the root shows no back button.
  EXPECT_EQ(CGRectMake(0, 20, 320, 44), bar->frame());
  EXPECT_EQ(nullptr, bar->backButton());

  int shares = 0;
  auto share = UIBarButtonItem::initWithTitle_style_target_action(
      "分享", UIBarButtonItemStyle::Plain, screens[1], "share", [&](UIBarButtonItem&) { ++shares; });
  screens[1]->navigationItem()->setRightBarButtonItem(share);
  nav->pushViewController_animated(screens[1], false);
  ASSERT_TRUE(bar->backButton());
  // The back button takes the title of the screen below.
  EXPECT_EQ("首页", bar->backButton()->currentTitle().value_or(""));

  EXPECT_TRUE(Finger::tap("分享"));
  share->setEnabled(false);
  // A disabled item refuses the tap, so the count stays at 1.
  EXPECT_FALSE(Finger::tap("分享")) << "a disabled item is not tapped";
  EXPECT_EQ(1, shares);

  screens[1]->navigationItem()->setHidesBackButton(true);
  EXPECT_EQ(nullptr, bar->backButton());
  screens[1]->navigationItem()->setHidesBackButton(false);
  screens[0]->setTitle("");
  // When the screen below has an empty title, the back button shows its default title instead.
  EXPECT_EQ("返回", bar->backButton()->currentTitle().value_or(""));

  // Tapping back pops the top screen; pump lets the animated pop finish before the count is
  // checked.
  ASSERT_TRUE(Finger::tap(bar->backButton()));
  pump();
  EXPECT_EQ(1u, nav->viewControllers().size());
}

// A title view lies between the bar's items, as the phone places it:
// centred when there is room, moved aside or narrowed when there is not, so
// it never lies over an item a finger needs.
TEST_F(NavigationTest, ATitleViewLiesBetweenTheItems) {
  const struct {
    const char* name;
    CGFloat width;
    bool left;
    CGRect expected;
  } cases[] = {
      {"room to spare", 100, true, CGRectMake(110, 7, 100, 30)},
      {"wider than the room between two items", 230, true, CGRectMake(52, 7, 216, 30)},
      {"beside one item only, moved aside", 230, false, CGRectMake(38, 7, 230, 30)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row changes the same navigation item, so each one sets or clears the left item itself
    // rather than relying on the last row.
    auto item = screens[0]->navigationItem();
    auto title = std::make_shared<UIButton>(CGRectMake(0, 0, c.width, 30));
    item->setTitleView(title);
    if (c.left) {
      item->setLeftBarButtonItem(
          UIBarButtonItem::initWithTitle_style_target_action("搜索", UIBarButtonItemStyle::Plain, nullptr, "", nullptr));
    } else {
      item->setLeftBarButtonItems({});
    }
    item->setRightBarButtonItem(
        UIBarButtonItem::initWithTitle_style_target_action("刷新", UIBarButtonItemStyle::Plain, nullptr, "", nullptr));
    nav->navigationBar()->layoutIfNeeded();
    EXPECT_EQ(c.expected, title->frame());
    // Each item is tapped by its title to show the title view does not cover it; the missing left
    // item is skipped.
    for (const auto& text : {"刷新", c.left ? "搜索" : nullptr}) {
      if (!text) continue;
      EXPECT_TRUE(Finger::tap(text)) << text << ": " << Finger::lastError();
    }
  }
}

TEST_F(NavigationTest, PresentingTwiceIsRefusedAndDismissReturnsTheStack) {
  auto first = std::make_shared<RecordingScreen>("P", log);
  auto second = std::make_shared<RecordingScreen>("Q", log);
  bool presented = false, dismissed = false;
  // The animated present does not run its completion until pump lets it finish.
  screens[0]->presentViewController_animated_completion(first, true, [&] { presented = true; });
  screens[0]->presentViewController_animated_completion(second, false);  // waits for the first to finish
  EXPECT_FALSE(presented);
  pump();
  EXPECT_TRUE(presented);
  EXPECT_EQ(first, nav->presentedViewController());
  // Presenting from the root screen makes the navigation controller, its container, the presenter.
  EXPECT_EQ(nav, first->presentingViewController()) << "the stack's top container presents";
  EXPECT_FALSE(second->isViewLoaded()) << "a second present while presenting is ignored";
  // While the full-screen presentation is shown, the stack's view is out of the window.
  EXPECT_FALSE(nav->view()->window());

  // Without animation the dismissal and its completion happen before the call returns, and the
  // stack's view returns to the window.
  first->dismissViewControllerAnimated_completion(false, [&] { dismissed = true; });
  EXPECT_TRUE(dismissed);
  EXPECT_EQ(nullptr, nav->presentedViewController());
  EXPECT_EQ(window, nav->view()->window());
  EXPECT_FALSE(first->view()->window());
}

class TintedNavigation : public UINavigationController {
 public:
  // The bar is styled in the constructor, before any screens are set.
  TintedNavigation() { navigationBar()->setBarTintColor(UIColor::orangeColor()); }
};

TEST_F(NavigationTest, ABarStyledInASubclassConstructorStillGoesBack) {
  auto tinted = std::make_shared<TintedNavigation>();
  // Setting two screens at once gives a back button without any push.
  tinted->setViewControllers({screens[0], screens[1]});
  window->setRootViewController(tinted);
  ASSERT_TRUE(Finger::tap(tinted->navigationBar()->backButton()));
  pump();
  // The back button still pops and the tint set in the constructor survives.
  EXPECT_EQ(1u, tinted->viewControllers().size());
  EXPECT_EQ(UIColor::orangeColor(), tinted->navigationBar()->barTintColor());
}

}  // namespace
