// The activity page's 详情 panel: the activity's details page in a modal
// view that lies over the page and its navigation bar, opened by a finger on
// the header's 详情 tab and closed by a finger on its "×", leaving the page
// as it was.

#include <gtest/gtest.h>

#include "app/activities/DetailViewController.h"
#include "platform/ui/BlurModalView.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UIWebView.h"
#include "tests/app/activities/ActivitiesTestSupport.h"
#include "tests/app/base/ReachCheck.h"

namespace {

class DetailPanelTest : public ActivitiesTest {
 protected:
  std::shared_ptr<DetailViewController> open() {
    server.replyByDefault("SjUserCenter", "user_profile", success({{"user_id", "1"}, {"user_name", "小明"}}));
    Value list = Value::array();
    list.push_back(workJSON({"1"}));
    server.reply("SjActivity", "actWorks", success(listPage("feedList", list, 1)));
    auto page = DetailViewController::initWithActivityId("7");
    page->setTitle("活动详情");
    page->setHuodong(HuoDongObject::parseHuoDongWithDictionary(activityJSON({"7"})));
    push(page);
    page->tableView()->layoutIfNeeded();
    return page;
  }
  CGRect inWindow(const UIView& view) const { return view.convertRect_toView(view.bounds(), window); }
};

TEST_F(DetailPanelTest, TheDetailsPanelLiesOverTheBarAndClosesByItsCross) {
  const auto page = open();
  ASSERT_TRUE(Finger::tap("详情")) << Finger::lastError() << ScreenDump::describe(window);
  waitForReplies();
  RunLoopTesting::advance(BlurModalView::kAnimationDuration);
  const auto panel = page->detailModal();
  ASSERT_TRUE(panel);
  ASSERT_TRUE(panel->isVisible());
  EXPECT_EQ(page->status(), 0) << "the tab shown stays";
  ASSERT_TRUE(page->detailWebView());
  EXPECT_EQ(page->detailWebView()->request().URL(), "http://detail/act/7");

  // Over the navigation bar: a finger on its back button meets the panel.
  const CGRect bar = inWindow(*navigation->navigationBar());
  const auto onBar = window->hitTest_withEvent(CGPointMake(30, CGRectGetMidY(bar)), nullptr);
  ASSERT_TRUE(onBar);
  EXPECT_TRUE(onBar->isDescendantOfView(panel.get())) << ScreenDump::describe(window);
  // The page and its close button lie whole on the screen, below the status bar.
  const CGRect screen = CGRectMake(0, 20, 320, 548);
  for (const auto& part : {panel->contentView(), std::static_pointer_cast<UIView>(page->detailWebView()),
                           std::static_pointer_cast<UIView>(panel->dismissButton())}) {
    const CGRect at = inWindow(*part);
    EXPECT_GE(CGRectGetMinY(at), CGRectGetMinY(screen)) << part->dumpKind();
    EXPECT_LE(CGRectGetMaxY(at), CGRectGetMaxY(screen)) << part->dumpKind();
    EXPECT_GE(CGRectGetMinX(at), 0) << part->dumpKind();
    EXPECT_LE(CGRectGetMaxX(at), 320) << part->dumpKind();
  }
  EXPECT_EQ(ReachCheck::faults(window), std::vector<std::string>{}) << ScreenDump::describe(window);

  ASSERT_TRUE(Finger::tap("×")) << Finger::lastError() << ScreenDump::describe(window);
  RunLoopTesting::advance(BlurModalView::kAnimationDuration);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(panel->superview(), nullptr);
  EXPECT_EQ(top(), page) << "closing the panel leaves the page open";
  EXPECT_EQ(ScreenDump::describe(window).find("×"), std::string::npos);
  // The page takes fingers again: its works tab, and it opens again.
  ASSERT_TRUE(Finger::tap("详情")) << Finger::lastError();
  RunLoopTesting::advance(BlurModalView::kAnimationDuration);
  EXPECT_TRUE(page->detailModal()->isVisible());
}

// Leaving the page some other way (a notice that opens another screen, say)
// takes the panel with it: it never stays over the screens that follow.
TEST_F(DetailPanelTest, ThePanelGoesWithItsPage) {
  const auto page = open();
  ASSERT_TRUE(Finger::tap("详情")) << Finger::lastError();
  RunLoopTesting::advance(BlurModalView::kAnimationDuration);
  const auto panel = page->detailModal();
  ASSERT_TRUE(panel && panel->isVisible());
  navigation->popViewControllerAnimated(false);
  waitForReplies();
  EXPECT_EQ(panel->superview(), nullptr);
  EXPECT_EQ(ScreenDump::describe(window).find("BlurModalView"), std::string::npos) << ScreenDump::describe(window);
}

}  // namespace
