// The reach check finds what a finger cannot reach (under a bar, off the
// screen, beyond a row) and lets be what waits on purpose (beneath a menu).

#include <gtest/gtest.h>

#include <functional>

#include "platform/image/UIImage.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PopMenu.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITextView.h"
#include "tests/app/base/AppTestSupport.h"
#include "tests/app/base/ReachCheck.h"

namespace {

// Runs ReachCheck::faults over a table of small pages and compares only how many fault lines come
// back with how many each case expects. Every case gets a fresh page inside a navigation
// controller inside a tab bar controller on a new key window. The window is let settle before the
// case adds its views, then laid out again, so the check sees final frames. Two builders supply a
// button that has an action and a scrolling list holding a row whose text view is sized against
// its own fitted height.
class ReachCheckTest : public AppTest {};

// A button that does something when pressed.
std::shared_ptr<UIButton> button(const CGRect& frame) {
  auto made = std::make_shared<UIButton>(frame);
  // An empty touch-up-inside handler is enough to make the button do something when pressed; the
  // case with a bare UIButton lacks it and expects one fault.
  made->addTarget_action_forControlEvents(nullptr, "press", UIControlEventTouchUpInside, [](UIControl&) {});
  return made;
}

// A list holding a row with a text view of three lines, `shortBy` points
// shorter than its text with its insets, and, when `typing`, a second
// text view in the row that is being typed in and holds more than it shows.
std::shared_ptr<UIView> rowsOfText(CGFloat shortBy, bool typing) {
  // 64 + 455 = 519, so the list fills the band between the navigation bar and the tab bar given in
  // the table's note.
  auto list = UIScrollView::initWithFrame(CGRectMake(0, 64, 320, 455));
  // Content of 1000 points against a 455-point frame makes the list scroll, so its controls are
  // judged by what it scrolls into view.
  list->setContentSize(CGSizeMake(320, 1000));
  auto row = std::make_shared<UITableViewCell>();
  row->setFrame(CGRectMake(0, 100, 320, 200));
  list->addSubview(row);
  auto text = UITextView::initWithFrame(CGRectMake(10, 10, 200, 10));
  // Only a text view that shows text and takes none falls under the rule that it must show all of
  // its lines.
  text->setEditable(false);
  text->setText("第一行\n第二行\n第三行");
  // Height is the fitted height less `shortBy`: 0 fits exactly, while 16 leaves the lines and
  // insets 16 points taller than the view, which the check reports.
  text->setFrame(CGRectMake(10, 10, 200, text->sizeThatFits(CGSizeMake(200, 0)).height - shortBy));
  row->contentView()->addSubview(text);
  if (typing) {
    // Left editable and 40 points tall for four lines, so it holds more than it shows; the case
    // using it expects no fault, since the rule covers only text views that take no text.
    auto input = UITextView::initWithFrame(CGRectMake(10, 120, 200, 40));
    input->setText("一\n二\n三\n四");
    row->contentView()->addSubview(input);
  }
  return list;
}

TEST_F(ReachCheckTest, FindsWhatAFingerCannotReachAndLetsBeWhatWaitsOnPurpose) {
  const struct {
    const char* name;
    // Adds views to a page pushed in a tab (navigation bar 20-64, tab bar from 519).
    std::function<void(UIView& page)> build;
    // The expected count of fault lines, not their wording; on a mismatch the lines found are
    // printed.
    std::size_t faults;
  } cases[] = {
      {"a button under the navigation bar",
       [](UIView& page) { page.addSubview(button(CGRectMake(10, 30, 80, 30))); }, 1},
      {"a button reaching under the tab bar",
       [](UIView& page) { page.addSubview(button(CGRectMake(10, 500, 80, 30))); }, 1},
      {"a button running off the screen's side",
       [](UIView& page) { page.addSubview(button(CGRectMake(280, 200, 80, 30))); }, 1},
      {"a button covered at its middle",
       [](UIView& page) {
         page.addSubview(button(CGRectMake(10, 200, 80, 30)));
         auto cover = UIView::initWithFrame(CGRectMake(0, 190, 320, 50));
         // Added after the button, the cover (190 to 240) spans the button's middle at 215, so a
         // hit test there meets the cover.
         page.addSubview(cover);
       },
       1},
      {"buttons in reach, side by side",
       [](UIView& page) {
         page.addSubview(button(CGRectMake(10, 200, 80, 30)));
         // 10 to 90 and 90 to 170 share only an edge, so this pair expects no fault.
         page.addSubview(button(CGRectMake(90, 200, 80, 30)));
       },
       0},
      {"two buttons overlapping",
       [](UIView& page) {
         page.addSubview(button(CGRectMake(10, 200, 80, 30)));
         // 10 to 90 and 60 to 140 overlap by 30 points, one fault for the pair.
         page.addSubview(button(CGRectMake(60, 200, 80, 30)));
       },
       1},
      {"a button that does nothing when pressed",
       [](UIView& page) { page.addSubview(std::make_shared<UIButton>(CGRectMake(10, 200, 80, 30))); }, 1},
      {"a button without action on a view that takes a tap, or switched off",
       [](UIView& page) {
         auto area = UIView::initWithFrame(CGRectMake(0, 150, 320, 100));
         area->addGestureRecognizer(UITapGestureRecognizer::initWithTarget_action(nullptr, "open", [](auto&) {}));
         // A button without an action still counts as doing something here because it lies in a
         // view holding a tap gesture.
         area->addSubview(std::make_shared<UIButton>(CGRectMake(10, 10, 80, 30)));
         page.addSubview(area);
         auto off = std::make_shared<UIButton>(CGRectMake(10, 300, 80, 30));
         // A switched-off button is not asked to be reached or to act.
         off->setEnabled(false);
         page.addSubview(off);
       },
       0},
      {"a picture taller than its row",
       [](UIView& page) {
         auto row = std::make_shared<UITableViewCell>();
         row->setFrame(CGRectMake(0, 100, 320, 100));
         auto picture = std::make_shared<UIImageView>(CGRectMake(0, 0, 320, 150));
         // The picture gets real pixels so it draws something, and its 150 points run 50 past the
         // 100-point row.
         picture->setImage(UIImage::imageWithPixels(4, 4, CGPixelFormat::RGB8, Bytes(4 * 4 * 3, 0x40)));
         row->contentView()->addSubview(picture);
         page.addSubview(row);
       },
       1},
      {"a text view in a row as tall as its text, and a taller text being typed in one",
       [](UIView& page) { page.addSubview(rowsOfText(0, true)); }, 0},
      {"a text view in a row that leaves out its insets",
       [](UIView& page) { page.addSubview(rowsOfText(16, false)); }, 1},
      {"the same under a button over the whole text",
       [](UIView& page) {
         auto rows = rowsOfText(16, false);
         auto cover = button(CGRectMake(0, 0, 320, 100));
         // The button goes on the row itself (the list's first subview) and covers all of the
         // too-short text view; no fault is expected then.
         rows->subviews().front()->addSubview(cover);
         page.addSubview(rows);
       },
       0},
      {"a button under the navigation bar beneath a menu over the page",
       [](UIView& page) {
         page.addSubview(button(CGRectMake(10, 30, 80, 30)));
         auto menu = PopMenu::initWithFrame_items(
             page.bounds(), {MenuItem::initWithTitle_iconName_glowColor_index("举报", "accuse", UIColor{}, 0)});
         menu->setMenuAnimationType(0);
         // The menu is shown over the page's whole bounds, so the button under the navigation bar
         // lies beneath a modal layer and is not asked to be reached.
         menu->showMenuAtView(page.shared_from_this());
       },
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto page = std::make_shared<UIViewController>();
    auto tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({UINavigationController::initWithRootViewController(page)});
    auto window = showKeyWindow();
    window->setRootViewController(tabs);
    // Settling before `build` lets the controllers lay out the page before the case adds its
    // views.
    settle();
    c.build(*page->view());
    // Lays out the views the case just added, so frames are final before the check runs.
    window->layoutIfNeeded();
    const auto found = ReachCheck::faults(window);
    EXPECT_EQ(found.size(), c.faults) << ::testing::PrintToString(found);
  }
}

}  // namespace
