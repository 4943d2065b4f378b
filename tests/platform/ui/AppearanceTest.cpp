// The order of screen callbacks across every kind of screen change.

#include <algorithm>
#include <functional>
#include <map>

#include "UITestSupport.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarController.h"

namespace {

using Screens = std::map<std::string, std::shared_ptr<RecordingScreen>>;

// One screen change: its name, how to reach the starting state, the change itself and the exact
// callback log expected.
struct AppearanceCase {
  const char* name;
  // Builds and shows the starting state; the log is cleared afterwards.
  std::function<std::shared_ptr<UIViewController>(Screens&)> build;
  std::function<void(Screens&)> act;
  std::vector<std::string> expected;
};

// Pushes the named screens without animation; the first becomes the root of the stack.
std::shared_ptr<UINavigationController> stackOf(Screens& s, std::initializer_list<const char*> names) {
  auto nav = std::make_shared<UINavigationController>();
  for (const char* n : names) nav->pushViewController_animated(s.at(n), false);
  return nav;
}

class AppearanceTest : public UITest {};

TEST_F(AppearanceTest, CallbacksFollowThePlatformOrder) {
  // The pop cases log A.viewDidLoad because A was pushed before the stack showed, so its view
  // never loaded. On pop, B.didMoveToParent(nil) comes before B.viewDidDisappear, while on push
  // didMoveToParent comes last. Pop to root gives disappear calls only to C, the one screen
  // showing. In the child-add case, viewDidLoad and the appear calls come from addSubview on the
  // showing parent. C inside B follows each of B's disappear steps, but gets no parent calls
  // because its parent does not change.
  const std::vector<AppearanceCase> cases = {
      {"window root on a showing window",
       [](Screens&) { return nullptr; },
       [](Screens& s) { UIApplication::sharedApplication().keyWindow()->setRootViewController(s.at("A")); },
       {"A.viewDidLoad", "A.viewWillAppear", "A.viewDidAppear"}},
      {"push, animated",
       [](Screens& s) { return stackOf(s, {"A"}); },
       [](Screens& s) { s.at("A")->navigationController()->pushViewController_animated(s.at("B"), true); },
       {"B.willMoveToParent", "B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear", "A.viewDidDisappear",
        "B.viewDidAppear", "B.didMoveToParent"}},
      {"pop, animated",
       [](Screens& s) { return stackOf(s, {"A", "B"}); },
       [](Screens& s) { s.at("A")->navigationController()->popViewControllerAnimated(true); },
       {"B.willMoveToParent(nil)", "A.viewDidLoad", "B.viewWillDisappear", "A.viewWillAppear",
        "B.didMoveToParent(nil)", "B.viewDidDisappear", "A.viewDidAppear"}},
      {"pop to root skips the screens between",
       [](Screens& s) { return stackOf(s, {"A", "B", "C"}); },
       [](Screens& s) { s.at("A")->navigationController()->popToRootViewControllerAnimated(true); },
       {"B.willMoveToParent(nil)", "C.willMoveToParent(nil)", "A.viewDidLoad", "C.viewWillDisappear",
        "A.viewWillAppear", "B.didMoveToParent(nil)", "C.didMoveToParent(nil)", "C.viewDidDisappear",
        "A.viewDidAppear"}},
      {"present over a navigation stack",
       [](Screens& s) { return stackOf(s, {"A"}); },
       [](Screens& s) { s.at("A")->presentViewController_animated_completion(s.at("P"), true); },
       {"P.viewDidLoad", "A.viewWillDisappear", "P.viewWillAppear", "A.viewDidDisappear", "P.viewDidAppear"}},
      {"dismiss asked of the presented screen",
       [](Screens& s) {
         auto nav = stackOf(s, {"A"});
         UIApplication::sharedApplication().keyWindow()->setRootViewController(nav);
         s.at("A")->presentViewController_animated_completion(s.at("P"), false);
         return nav;
       },
       [](Screens& s) { s.at("P")->dismissViewControllerAnimated_completion(true); },
       {"P.viewWillDisappear", "A.viewWillAppear", "P.viewDidDisappear", "A.viewDidAppear"}},
      {"tab switch by a finger",
       [](Screens& s) {
         auto tabs = std::make_shared<UITabBarController>();
         tabs->setViewControllers({s.at("A"), s.at("B")});
         return tabs;
       },
       [](Screens& s) { Finger::tap(s.at("A")->tabBarController()->tabBar()->buttonAtIndex(1)); },
       {"B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear", "A.viewDidDisappear", "B.viewDidAppear"}},
      {"child screen added to a showing parent",
       [](Screens& s) { return s.at("A"); },
       [](Screens& s) {
         s.at("A")->addChildViewController(s.at("C"));
         s.at("A")->view()->addSubview(s.at("C")->view());
         s.at("C")->didMoveToParentViewController(s.at("A"));
       },
       {"C.willMoveToParent", "C.viewDidLoad", "C.viewWillAppear", "C.viewDidAppear", "C.didMoveToParent"}},
      {"child screen removed from a showing parent",
       [](Screens& s) {
         s.at("A")->addChildViewController(s.at("C"));
         s.at("A")->view()->addSubview(s.at("C")->view());
         s.at("C")->didMoveToParentViewController(s.at("A"));
         return s.at("A");
       },
       [](Screens& s) {
         s.at("C")->willMoveToParentViewController(nullptr);
         s.at("C")->view()->removeFromSuperview();
         s.at("C")->removeFromParentViewController();
       },
       {"C.willMoveToParent(nil)", "C.viewWillDisappear", "C.viewDidDisappear", "C.didMoveToParent(nil)"}},
      {"a showing parent's children follow it off screen",
       [](Screens& s) {
         s.at("B")->addChildViewController(s.at("C"));
         s.at("B")->view()->addSubview(s.at("C")->view());
         return stackOf(s, {"A", "B"});
       },
       [](Screens& s) { s.at("A")->navigationController()->popViewControllerAnimated(false); },
       {"B.willMoveToParent(nil)", "A.viewDidLoad", "B.viewWillDisappear", "C.viewWillDisappear",
        "A.viewWillAppear", "B.didMoveToParent(nil)", "B.viewDidDisappear", "C.viewDidDisappear",
        "A.viewDidAppear"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Resetting the application keeps windows from earlier cases out of this one; the log and
    // screens are also made anew.
    UIApplication::sharedApplication().resetForTesting();
    auto log = newLog();
    Screens s;
    for (const char* n : {"A", "B", "C", "P"}) s[n] = std::make_shared<RecordingScreen>(n, log);
    auto window = showWindow();
    auto root = c.build(s);
    // A nullptr root leaves the window empty for the case that sets the root itself; cases whose
    // build already set a root are left alone.
    if (root && !window->rootViewController()) window->setRootViewController(root);
    pump();
    // The pump lets build's own transitions finish, and clearing the log after it means only the
    // callbacks from act are compared.
    log->clear();
    c.act(s);
    // Animated changes finish only on a run-loop turn, so the log is complete only after this
    // pump.
    pump();
    EXPECT_EQ(c.expected, *log);
  }
}

TEST_F(AppearanceTest, AnimatedTransitionsFinishOnTheNextRunLoopTurn) {
  auto log = newLog();
  auto a = std::make_shared<RecordingScreen>("A", log);
  auto b = std::make_shared<RecordingScreen>("B", log);
  auto nav = UINavigationController::initWithRootViewController(a);
  auto window = showWindow(nav);
  log->clear();

  nav->pushViewController_animated(b, true);
  // Until the next pump both screens stay in the middle states, and the controller reports a
  // transition in progress.
  EXPECT_EQ(UIViewControllerAppearance::Appearing, b->appearance());
  EXPECT_EQ(UIViewControllerAppearance::Disappearing, a->appearance());
  EXPECT_TRUE(nav->isInTransition());
  pump();
  EXPECT_EQ(UIViewControllerAppearance::Appeared, b->appearance());
  EXPECT_EQ(UIViewControllerAppearance::Disappeared, a->appearance());
  EXPECT_FALSE(a->view()->window()) << "the covered screen's view leaves the window";
}

TEST_F(AppearanceTest, PushedBeforeTheStackShowsOnlyTheTopAppears) {
  // The way start-up pushes its tab bar before the stack is on screen.
  auto log = newLog();
  auto a = std::make_shared<RecordingScreen>("A", log);
  auto b = std::make_shared<RecordingScreen>("B", log);
  auto nav = UINavigationController::initWithRootViewController(a);
  // The push happens before the stack is on a window, so the parent calls are logged at push time
  // and only B later loads and appears.
  nav->pushViewController_animated(b, false);
  auto window = showWindow(nav);
  pump();
  const std::vector<std::string> expected = {"A.willMoveToParent", "A.didMoveToParent", "B.willMoveToParent",
                                             "B.didMoveToParent", "B.viewDidLoad", "B.viewWillAppear",
                                             "B.viewDidAppear"};
  EXPECT_EQ(expected, *log);
  EXPECT_FALSE(a->isViewLoaded());
}

TEST_F(AppearanceTest, MemoryWarningsReachEveryScreenHeld) {
  auto log = newLog();
  auto a = std::make_shared<RecordingScreen>("A", log);
  auto b = std::make_shared<RecordingScreen>("B", log);
  auto p = std::make_shared<RecordingScreen>("P", log);
  auto nav = UINavigationController::initWithRootViewController(a);
  nav->pushViewController_animated(b, false);
  auto window = showWindow(nav);
  b->presentViewController_animated_completion(p, false);
  log->clear();
  UIApplication::sharedApplication().simulateMemoryWarning();
  // Sorting leaves only the set of screens to compare: A under B, B covered by P, and P itself.
  std::sort(log->begin(), log->end());
  const std::vector<std::string> expected = {"A.didReceiveMemoryWarning", "B.didReceiveMemoryWarning",
                                             "P.didReceiveMemoryWarning"};
  EXPECT_EQ(expected, *log);
}

}  // namespace
