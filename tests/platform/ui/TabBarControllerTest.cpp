// Tabs: user taps ask the delegate, code does not; the bar, items and badges.

#include "UITestSupport.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITabBarItem.h"

namespace {

// Records each should-select question by the asked controller's title, and each did-select as "did
// " plus the title; it refuses only the controller held in refused.
struct Gatekeeper : UITabBarControllerDelegate {
  std::vector<std::string> asked;
  std::shared_ptr<UIViewController> refused;
  bool tabBarController_shouldSelectViewController(UITabBarController&,
                                                   const std::shared_ptr<UIViewController>& vc) override {
    asked.push_back(vc->title());
    // While refused is null every non-null controller is allowed.
    return vc != refused;
  }
  void tabBarController_didSelectViewController(UITabBarController&,
                                                const std::shared_ptr<UIViewController>& vc) override {
    asked.push_back("did " + vc->title());
  }
};

class TabBarControllerTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    // Five tabs; the empty title is the centre tab, so it records as "" in asked.
    for (const char* title : {"广场", "活动", "", "消息", "我"}) {
      auto vc = std::make_shared<UIViewController>();
      vc->setTitle(title);
      tabs.push_back(vc);
    }
    controller = std::make_shared<UITabBarController>();
    controller->setViewControllers(tabs);
    gate = std::make_shared<Gatekeeper>();
    controller->setDelegate(gate);
  }

  std::vector<std::shared_ptr<UIViewController>> tabs;
  std::shared_ptr<UITabBarController> controller;
  std::shared_ptr<Gatekeeper> gate;
};

TEST_F(TabBarControllerTest, OnlyAFingerAsksTheDelegate) {
  auto window = showWindow(controller);
  // Selection set from code leaves asked empty: the delegate is not consulted.
  controller->setSelectedIndex(1);
  controller->setSelectedIndex(0);
  EXPECT_TRUE(gate->asked.empty());

  // From here on the centre tab is refused.
  gate->refused = tabs[2];
  // A finger on the centre tab asks the delegate, is refused, and records no did-select.
  ASSERT_TRUE(Finger::tap(controller->tabBar()->buttonAtIndex(2)));
  EXPECT_EQ(0u, controller->selectedIndex()) << "the centre tab was refused";
  ASSERT_TRUE(Finger::tap(controller->tabBar()->buttonAtIndex(3)));
  EXPECT_EQ(3u, controller->selectedIndex());
  // The refused centre tab recorded only its question; tab 3 recorded its question and then its
  // did-select.
  EXPECT_EQ((std::vector<std::string>{"", "消息", "did 消息"}), gate->asked);
  EXPECT_EQ(tabs[3]->tabBarItem(), controller->tabBar()->selectedItem());
  // Only the selected tab's view is in the controller's view; the first tab's view has left the
  // window.
  EXPECT_EQ(tabs[3]->view()->superview(), controller->view());
  EXPECT_FALSE(tabs[0]->view()->window());
}

TEST_F(TabBarControllerTest, TheBarExistsBeforeTheViewAndKeepsItsHeight) {
  // Start-up sets the bar's bounds before the tab bar controller is shown.
  controller->tabBar()->setBounds(CGRectMake(0, 0, 320, 50));
  // The bar exists and takes bounds while the controller's view is not yet loaded.
  EXPECT_FALSE(controller->isViewLoaded());
  auto window = showWindow(controller);
  // Shown in the 568-high screen, the bar keeps its height of 50 and sits at the bottom: 568 - 50
  // = 518.
  EXPECT_EQ(CGRectMake(0, 518, 320, 50), controller->tabBar()->frame());
}

// With the stack already shown, a tap on its own tab pops it from two controllers to its root.
TEST_F(TabBarControllerTest, ATapOnTheShownStackPopsItToItsRoot) {
  auto root = std::make_shared<UIViewController>();
  auto nav = UINavigationController::initWithRootViewController(root);
  nav->setTitle("导航");
  nav->pushViewController_animated(std::make_shared<UIViewController>(), false);
  tabs[0] = nav;
  controller->setViewControllers(tabs);
  auto window = showWindow(controller);
  // Tab 0 is already selected, so this is a tap on the shown stack.
  ASSERT_TRUE(Finger::tap(controller->tabBar()->buttonAtIndex(0)));
  // Lets the pop complete before the stack size is checked.
  pump();
  EXPECT_EQ(1u, nav->viewControllers().size());
  EXPECT_EQ(0u, controller->selectedIndex());
}

TEST_F(TabBarControllerTest, BadgesAndSelectionShowInTheDump) {
  auto window = showWindow(controller);
  // A badge is shown as the text given, even a negative one.
  tabs[3]->tabBarItem()->setBadgeValue("-2");
  tabs[4]->tabBarItem()->setBadgeValue("5");
  // nullopt removes 我's badge, so its line ends with no badge.
  tabs[4]->tabBarItem()->setBadgeValue(std::nullopt);
  const std::string dump = ScreenDump::describe(window);
  EXPECT_NE(std::string::npos, dump.find("UITabBarButton (0,0,64,49) \"广场\" selected\n")) << dump;
  EXPECT_NE(std::string::npos, dump.find("\"消息\" badge=\"-2\"\n")) << dump;
  // Five buttons share 320 points at 64 each, so the last starts at 4 × 64 = 256.
  EXPECT_NE(std::string::npos, dump.find("UITabBarButton (256,0,64,49) \"我\"\n")) << dump;
}

}  // namespace
