/*
 * Checks that a segmented container, shown as the root of a navigation controller, passes
 * appearance callbacks only to the child whose segment is selected. Square builds three
 * RecordingScreen pages named hot, all and me in viewDidLoad, all writing into one shared CallLog,
 * and hands them to setViewControllers. The test reads that log after the first show, after a tap
 * on a segment, after a push covers the container and after a pop uncovers it. It clears the log
 * before each step, so each expectation sees only that step's calls.
 */
#include "ListTestSupport.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/SegmentedViewController.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UISegmentedControl.h"

namespace {

class Square : public SegmentedViewController {
 public:
  explicit Square(CallLog log) : log_(std::move(log)) {}
  void viewDidLoad() override {
    SegmentedViewController::viewDidLoad();
    std::vector<std::shared_ptr<UIViewController>> pages;
    for (const char* name : {"hot", "all", "me"}) {
      auto page = std::make_shared<RecordingScreen>(name, log_);
      page->setTitle(name);
      pages.push_back(page);
    }
    setViewControllers(pages);
  }

 private:
  CallLog log_;
};

}  // namespace

TEST_F(ListTest, SegmentedContainerForwardsAppearanceToTheShownChildOnly) {
  auto log = newLog();
  auto square = std::make_shared<Square>(log);
  auto nav = UINavigationController::initWithRootViewController(square);
  auto window = showWindow(nav);
  pump();
  // All three pages are attached as children up front, but only the selected first page loads its
  // view and appears.
  EXPECT_EQ(*log, (std::vector<std::string>{"hot.willMoveToParent", "hot.didMoveToParent", "all.willMoveToParent",
                                            "all.didMoveToParent", "me.willMoveToParent", "me.didMoveToParent",
                                            "hot.viewDidLoad", "hot.viewWillAppear", "hot.viewDidAppear"}));
  auto control = square->segmentedControl();
  EXPECT_EQ(square->navigationItem()->titleView(), control);
  EXPECT_EQ(control->frame().size, CGSizeMake(230, 30));
  EXPECT_EQ(control->titleForSegmentAtIndex(2), "me");

  log->clear();
  ASSERT_TRUE(Finger::tap("all")) << Finger::lastError() << "\n" << ScreenDump::describe();
  EXPECT_EQ(square->selectedIndex(), 1);
  EXPECT_EQ(*log, (std::vector<std::string>{"all.viewDidLoad", "hot.viewWillDisappear", "all.viewWillAppear",
                                            "hot.viewDidDisappear", "all.viewDidAppear"}));
  EXPECT_EQ(square->shownViewController()->view()->superview(), square->view());
  // The page switched away from is taken out of the container's view, not merely covered.
  EXPECT_FALSE(square->viewControllers()[0]->view()->superview());

  log->clear();
  nav->pushViewController_animated(std::make_shared<UIViewController>(), false);
  pump();
  EXPECT_EQ(*log, (std::vector<std::string>{"all.viewWillDisappear", "all.viewDidDisappear"}));

  log->clear();
  square->setSelectedIndex(0);  // by code while off screen: no callbacks until it shows again
  EXPECT_TRUE(log->empty());
  nav->popViewControllerAnimated(false);
  pump();
  EXPECT_EQ(*log, (std::vector<std::string>{"hot.viewWillAppear", "hot.viewDidAppear"}));
}
