// Screens and the bars of their containers: a screen that reaches under a
// bar is covered by it (its content scroll view inset instead), one that
// keeps an edge out from under a bar is laid out clear of it, and follows the
// bar as it hides and shows.

#include "UITestSupport.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITextField.h"

namespace {

// A screen whose content is a scroll view and a text field near its top,
// where a screen under a bar would have it covered.
class FormScreen : public UIViewController {
 public:
  // Both settings are stored in the constructor, before anything asks for view(), so viewDidLoad
  // and the first layout pass inside the container already see them.
  FormScreen(std::uint32_t edges, bool includesOpaqueBars) {
    setEdgesForExtendedLayout(edges);
    setExtendedLayoutIncludesOpaqueBars(includesOpaqueBars);
  }
  void viewDidLoad() override {
    // The scroll view spans the screen's bounds and resizes with them, so its frame follows the
    // screen into or out from under a bar; its contentInset is what the tests read to tell whether
    // a covered top or bottom is made up for.
    list = std::make_shared<UIScrollView>(view()->bounds());
    list->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    view()->addSubview(list);
    // The field spans y 40 to 84, so its middle lies at y 62: under a bar that ends at y 64 the
    // tap lands on the bar, and the field never becomes first responder.
    field = std::make_shared<UITextField>(CGRectMake(0, 40, 320, 44));
    view()->addSubview(field);
  }
  std::shared_ptr<UIScrollView> list;
  std::shared_ptr<UITextField> field;
};

class ExtendedLayoutTest : public UITest {};

TEST_F(ExtendedLayoutTest, AScreenKeptFromUnderTheNavigationBarStartsBelowIt) {
  // One row per arrangement: the screen's edges, the bar's look and visibility in, and the frame,
  // scroll view top inset and whether the field takes a tap expected out.
  const struct {
    const char* name;
    std::uint32_t edges;
    bool translucent;
    bool includesOpaqueBars;
    bool barHidden;
    CGRect frame;
    CGFloat insetTop;
    bool fieldReached;
  } cases[] = {
      {"under a translucent bar", UIRectEdgeAll, true, false, false, CGRectMake(0, 0, 320, 568), 64, false},
      {"top edge kept out", UIRectEdgeNone, true, false, false, CGRectMake(0, 64, 320, 504), 0, true},
      {"only the bottom extended", UIRectEdgeBottom, true, false, false, CGRectMake(0, 64, 320, 504), 0, true},
      {"an opaque bar", UIRectEdgeAll, false, false, false, CGRectMake(0, 64, 320, 504), 0, true},
      {"an opaque bar included", UIRectEdgeAll, false, true, false, CGRectMake(0, 0, 320, 568), 64, false},
      {"the bar hidden", UIRectEdgeNone, true, false, true, CGRectMake(0, 0, 320, 568), 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto screen = std::make_shared<FormScreen>(c.edges, c.includesOpaqueBars);
    // A plain root sits below the screen, so the screen arrives by an animated push that pump()
    // lets finish, as a second screen on a stack would.
    const auto nav = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
    nav->navigationBar()->setTranslucent(c.translucent);
    // The bar is hidden before the window is shown, so the first layout already lays the screen
    // out without it.
    nav->setNavigationBarHidden(c.barHidden);
    const auto window = showWindow(nav);
    nav->pushViewController_animated(screen, true);
    pump();
    window->layoutIfNeeded();
    // 64 is the 20-point status bar plus the 44-point bar. A screen kept clear starts at y 64 and
    // is 568 - 64 = 504 high; one reaching under stays 568 high and gets a top inset of 64
    // instead.
    EXPECT_EQ(screen->view()->frame(), c.frame);
    EXPECT_EQ(screen->list->contentInset().top, c.insetTop);
    CGPoint middle;
    // ASSERT ends this case if the field offers no touchable point, since the tap below would then
    // test nothing.
    ASSERT_TRUE(Finger::touchPoint(screen->field, middle));
    // The field counts as reached only when the tap is delivered and also makes the field first
    // responder.
    EXPECT_EQ(Finger::tap(middle) && screen->field->isFirstResponder(), c.fieldReached);
    // The responder is resigned and the window hidden, so neither carries into the next case's
    // fresh window.
    screen->field->resignFirstResponder();
    window->setHidden(true);
  }
}

TEST_F(ExtendedLayoutTest, AScreenClearOfABarFollowsItAsItHidesAndShows) {
  const auto screen = std::make_shared<FormScreen>(UIRectEdgeNone, false);
  const auto nav = UINavigationController::initWithRootViewController(screen);
  const auto window = showWindow(nav);
  pump();
  EXPECT_EQ(screen->view()->frame(), CGRectMake(0, 64, 320, 504));
  nav->setNavigationBarHidden(true);
  window->layoutIfNeeded();
  EXPECT_EQ(screen->view()->frame(), CGRectMake(0, 0, 320, 568));
  // The bar is shown again through its own hidden flag rather than the controller, and the screen
  // still moves back below it.
  nav->navigationBar()->setHidden(false);
  window->layoutIfNeeded();
  EXPECT_EQ(screen->view()->frame(), CGRectMake(0, 64, 320, 504));
  // Changing its edges while shown takes effect at the next layout pass.
  screen->setEdgesForExtendedLayout(UIRectEdgeAll);
  window->layoutIfNeeded();
  EXPECT_EQ(screen->view()->frame(), CGRectMake(0, 0, 320, 568));
}

// The tab bar is 49 high: a screen keeping its bottom edge out ends at 568 - 49 = 519, while one
// under the bar keeps 568 and gets a bottom inset of 49.
TEST_F(ExtendedLayoutTest, AScreenKeptFromUnderTheTabBarEndsAboveIt) {
  const struct {
    const char* name;
    std::uint32_t edges;
    bool barHidden;
    CGRect frame;
    CGFloat insetBottom;
  } cases[] = {
      {"under the tab bar", UIRectEdgeAll, false, CGRectMake(0, 0, 320, 568), 49},
      {"bottom edge kept out", UIRectEdgeTop, false, CGRectMake(0, 0, 320, 519), 0},
      {"the tab bar hidden", UIRectEdgeTop, true, CGRectMake(0, 0, 320, 568), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto screen = std::make_shared<FormScreen>(c.edges, false);
    const auto tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({screen});
    const auto window = showWindow(tabs);
    pump();
    // The bar is hidden only after the first layout has run, so this checks that the screen grows
    // back to the full 568 at the next pass.
    tabs->tabBar()->setHidden(c.barHidden);
    window->layoutIfNeeded();
    EXPECT_EQ(screen->view()->frame(), c.frame);
    EXPECT_EQ(screen->list->contentInset().bottom, c.insetBottom);
    window->setHidden(true);
  }
}

}  // namespace
