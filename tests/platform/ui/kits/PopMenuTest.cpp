// The pop-up icon menu: items as tappable buttons, one selection per show,
// closing without a selection, and the showing flag that guards a second show.

#include "../UITestSupport.h"
#include "platform/ui/Finger.h"
#include "platform/ui/PopMenu.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarController.h"

namespace {

class PopMenuTest : public UITest {
 protected:
  // Four items whose indices 0 to 3 follow their title order, each with its own glow colour.
  std::vector<std::shared_ptr<MenuItem>> shareItems() {
    return {MenuItem::initWithTitle_iconName_glowColor_index("微博", "weibo", UIColor{0.84, 0.264, 0.208, 0.8}, 0),
            MenuItem::initWithTitle_iconName_glowColor_index("微信", "wexin", UIColor{0.525, 0.752, 0.486, 0.8}, 1),
            MenuItem::initWithTitle_iconName_glowColor_index("朋友圈", "wechat", UIColor{0.498, 0.764, 0.643, 0.8}, 2),
            MenuItem::initWithTitle_iconName_glowColor_index("举报", "accuse", UIColor{0.937, 0.937, 0.937, 0.8}, 3)};
  }
};

TEST_F(PopMenuTest, ATapOnAnItemClosesTheMenuAndReportsItOnce) {
  auto window = showWindow();
  auto page = UIView::initWithFrame(window->bounds());
  window->addSubview(page);
  auto menu = PopMenu::initWithFrame_items(page->bounds(), shareItems());
  menu->setMenuAnimationType(1);
  std::vector<std::pair<std::string, NSInteger>> picked;
  // Captures picked by reference; the test reads it only after moving the clock, since the
  // selection is reported later.
  menu->setDidSelectedItemCompletion([&](const std::shared_ptr<MenuItem>& item, NSInteger index) {
    picked.emplace_back(item->title(), index);
  });
  menu->showMenuAtView(page);
  EXPECT_TRUE(menu->isShowed());

  // Taps work while the items are still rising in.
  ASSERT_TRUE(Finger::tap("朋友圈")) << Finger::lastError() << ScreenDump::describe(window);
  // The menu closes and leaves its superview at the tap, so a second tap or a selection by index
  // fails.
  EXPECT_FALSE(menu->isShowed());
  EXPECT_EQ(nullptr, menu->superview());
  EXPECT_FALSE(Finger::tap("朋友圈"));
  EXPECT_FALSE(menu->selectItemAtIndex(0));
  // Moves the manual clock by 1, and only then is the selection delivered, exactly once.
  RunLoopTesting::advance(1);
  ASSERT_EQ(1u, picked.size());
  EXPECT_EQ(std::make_pair(std::string("朋友圈"), NSInteger{2}), picked[0]);
}

TEST_F(PopMenuTest, EveryItemCanBeChosenByIndex) {
  auto window = showWindow();
  // Each pass uses a new menu, and the test checks that the index reported matches the item's own
  // index.
  for (NSInteger i = 0; i < 4; ++i) {
    auto menu = PopMenu::initWithFrame_items(window->bounds(), shareItems());
    NSInteger got = -1;
    menu->setDidSelectedItemCompletion([&](const std::shared_ptr<MenuItem>& item, NSInteger index) {
      EXPECT_EQ(item->index(), index);
      got = index;
    });
    menu->showMenuAtView(window);
    ASSERT_TRUE(menu->selectItemAtIndex(i));
    EXPECT_EQ(i, got);
  }
}

TEST_F(PopMenuTest, ATapBesideTheItemsClosesWithoutASelection) {
  auto window = showWindow();
  auto menu = PopMenu::initWithFrame_items(window->bounds(), shareItems());
  int calls = 0;
  menu->setDidSelectedItemCompletion([&](const std::shared_ptr<MenuItem>&, NSInteger) { ++calls; });
  menu->showMenuAtView(window);
  // A point the test treats as lying outside every item: the menu closes and the completion never
  // runs.
  ASSERT_TRUE(Finger::tap(CGPointMake(160, 60)));
  EXPECT_FALSE(menu->isShowed());
  EXPECT_EQ(0, calls);
}

TEST_F(PopMenuTest, ShowingTwiceKeepsOneSetOfButtonsAndTheDumpListsThem) {
  // Supplies the icon files, so the dump can name each button's image.
  TestImages images({"weibo", "wexin", "wechat", "accuse"});
  auto window = showWindow();
  auto menu = PopMenu::initWithFrame_items(window->bounds(), shareItems());
  menu->showMenuAtView(window);
  // A second show while the menu is showing must not add a second set of buttons: the menu still
  // has 4 subviews.
  menu->showMenuAtView(window);
  EXPECT_EQ(4u, menu->subviews().size());
  const std::string dump = ScreenDump::describe(window);
  EXPECT_NE(std::string::npos, dump.find("PopMenu (0,0,320,568) animation=1")) << dump;
  EXPECT_NE(std::string::npos, dump.find("\"微博\" image=weibo")) << dump;
  // A menu closed and shown again offers its items afresh.
  menu->dismissMenu();
  // After dismissMenu, showing again makes the items tappable once more.
  menu->showMenuAtView(window);
  EXPECT_TRUE(Finger::tap("举报"));
}

TEST_F(PopMenuTest, OverAScreenWithATabBarEveryItemLiesAboveTheBar) {
  // A page pushed in a tab keeps the tab bar over its view's lower part.
  auto page = std::make_shared<UIViewController>();
  auto tabs = std::make_shared<UITabBarController>();
  tabs->setViewControllers({UINavigationController::initWithRootViewController(page)});
  auto window = showWindow(tabs);
  pump();
  // Checks that the page's view covers the whole window, so the tab bar does overlap its lower
  // part.
  ASSERT_EQ(window->bounds(), page->view()->convertRect_toView(page->view()->bounds(), window));
  // The bar's frame in window coordinates, for comparison with each button's frame.
  const CGRect bar = tabs->tabBar()->convertRect_toView(tabs->tabBar()->bounds(), window);

  auto items = shareItems();
  // A fifth item with index 4, which gives the layout one more row to fit above the bar.
  items.push_back(MenuItem::initWithTitle_iconName_glowColor_index("删除", "delete", UIColor{1, 0, 0, 0.8}, 4));
  auto menu = PopMenu::initWithFrame_items(page->view()->bounds(), items);
  NSInteger got = -1;
  menu->setDidSelectedItemCompletion([&](const std::shared_ptr<MenuItem>&, NSInteger index) { got = index; });
  menu->showMenuAtView(page->view());
  // Lets the rising animation finish, so the buttons are measured at their final places.
  RunLoopTesting::advance(PopMenu::kAnimationDuration);
  for (NSInteger i = 0; i < 5; ++i) {
    const auto button = menu->buttonForItemAtIndex(i);
    const CGRect at = button->convertRect_toView(button->bounds(), window);
    EXPECT_LE(CGRectGetMaxY(at), CGRectGetMinY(bar)) << "item " << i << ScreenDump::describe(window);
    // No button may start above y 64 in the window.
    EXPECT_GE(CGRectGetMinY(at), 64) << "item " << i;
  }
  ASSERT_TRUE(Finger::tap("删除")) << Finger::lastError();
  EXPECT_EQ(4, got);
}

}  // namespace
