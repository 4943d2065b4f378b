// The main tab bar: its tabs and camera button, the centre-tab rule with the
// upload state from the four broadcasts, and the badges from the unread counters.

#include <gtest/gtest.h>

#include "app/activities/ActivityTimelineViewController.h"
#include "app/frame/ZavoTabBarController.h"
#include "app/messages/MessageViewController.h"
#include "app/messages/ZavoNotificationCenter.h"
#include "app/people/PersonalCenterViewController.h"
#include "app/publishing/PublishViewController.h"
#include "app/works/SquareTMViewController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarItem.h"
#include "tests/app/frame/FrameTestSupport.h"

namespace {

using Badges = std::pair<std::optional<std::string>, std::optional<std::string>>;

// Builds the screen every test reads: a signed-in session, and a key window whose root is a
// navigation controller over a plain screen, with the tab bar controller pushed onto it without
// animation. Because the tabs sit inside that navigation controller, the compose screen from the
// centre tab is presented by root, which is where the tests look for it.
class ZavoTabBarControllerTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    signIn();
    answerTabPagesEmpty();
    window = showKeyWindow();
    root = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
    window->setRootViewController(root);
    tabs = ZavoTabBarController::init();
    root->pushViewController_animated(tabs, false);
    RunLoopTesting::runUntilIdle();
  }
  void post(const std::string& name) { NSNotificationCenter::defaultCenter().postNotificationName(name); }
  // Taps the bar's button at index and drains the run loop, so any selection or presentation the
  // tap started has finished. It returns what Finger::tap reported, which callers assert.
  bool tapTab(std::size_t index) {
    const bool tapped = Finger::tap(tabs->tabBar()->buttonAtIndex(index));
    RunLoopTesting::runUntilIdle();
    return tapped;
  }
  // Pairs the Messages tab badge with the Me tab badge, read through the controller's own index
  // constants; std::nullopt in either half means that tab shows no badge.
  Badges badges() const {
    const auto& items = tabs->tabBar()->items();
    return {items[ZavoTabBarController::MessagesTab]->badgeValue(), items[ZavoTabBarController::MeTab]->badgeValue()};
  }
  std::shared_ptr<UIWindow> window;
  std::shared_ptr<UINavigationController> root;
  std::shared_ptr<ZavoTabBarController> tabs;
};

TEST_F(ZavoTabBarControllerTest, ShowsTheFiveTabsWithTheSquareFirstAndTheActivitiesLoaded) {
  const auto& screens = tabs->viewControllers();
  ASSERT_EQ(screens.size(), 5u);
  EXPECT_TRUE(std::dynamic_pointer_cast<SquareTMViewController>(screens[0]));
  EXPECT_TRUE(std::dynamic_pointer_cast<ActivityTimelineViewController>(screens[1]));
  EXPECT_TRUE(std::dynamic_pointer_cast<UIImagePickerController>(screens[2]));
  EXPECT_TRUE(std::dynamic_pointer_cast<MessageViewController>(screens[3]));
  EXPECT_TRUE(std::dynamic_pointer_cast<PersonalCenterViewController>(screens[4]));
  EXPECT_EQ(tabs->selectedIndex(), ZavoTabBarController::SquareTab);
  EXPECT_EQ(screens[0]->appearance(), UIViewControllerAppearance::Appeared);
  EXPECT_TRUE(screens[1]->isViewLoaded()) << "chosen once before the square, so its screen hears start-up broadcasts";
  // The controller is its own tab bar delegate. The camera test below relies on the selection
  // staying put when the centre tab is tapped.
  EXPECT_EQ(tabs->delegate().get(), static_cast<UITabBarControllerDelegate*>(tabs.get()));
  EXPECT_EQ(tabs->tabBar()->selectedImageTintColor(), UIColor::rgb255(153, 199, 51));
  EXPECT_EQ(tabs->tabBar()->barTintColor(), UIColor::rgb255(248, 248, 250));
}

TEST_F(ZavoTabBarControllerTest, TheCameraRingStandsAboveTheCentreTabAndLetsTapsThrough) {
  const auto ring = tabs->cameraRing();
  ASSERT_TRUE(ring);
  EXPECT_EQ(ring->superview(), tabs->tabBar()->superview()) << "beside the bar, not inside it";
  // x 133 is (320 - 54) / 2, which centres the 54-point ring on a 320-point screen. y 509 is the
  // 568-point screen height less the 49-point bar and 10 more, so the ring rises 10 points above
  // the bar. The icon's x of 2.5 is (54 - 49) / 2.
  EXPECT_EQ(ring->frame(), CGRectMake(133, 568 - 49 - 10, 54, 54));
  EXPECT_EQ(ring->image()->name(), "cameralayer");
  ASSERT_EQ(ring->subviews().size(), 1u);
  const auto icon = std::dynamic_pointer_cast<UIImageView>(ring->subviews()[0]);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->image()->name(), "zavo");
  EXPECT_EQ(icon->frame(), CGRectMake(2.5, 7.5, 49, 49));

  // A finger on the ring over the bar reaches the centre item beneath.
  ASSERT_TRUE(Finger::tap(CGPointMake(160, 540), window));
  RunLoopTesting::runUntilIdle();
  // (160, 540) falls inside both the ring (y 509 to 563) and the bar (y 519 to 568). A presented
  // controller shows that the touch reached the centre item instead of stopping at the ring.
  EXPECT_TRUE(root->presentedViewController());
}

// The rounds share one controller and run in order, so each expectation rests on the broadcasts
// posted before it. The uploading state set by a start lasts through a progress broadcast and ends
// only with a fail or a finish, as the second start after the failure shows.
TEST_F(ZavoTabBarControllerTest, TheCentreTabOpensTheComposeScreenUnlessAWorkIsUploading) {
  const struct {
    const char* name;
    const char* broadcast;
    bool opens;
  } cases[] = {
      {"nothing uploaded yet", nullptr, true},
      {"upload started", ZavoUploadDidStartNotification, false},
      {"upload progressing", ZavoUploadDidProgressingNotification, false},
      {"upload failed", ZavoUploadDidFailNotification, true},
      {"upload started again", ZavoUploadDidStartNotification, false},
      {"upload finished", ZavoUploadDidFinishNotification, true},
  };
  ASSERT_TRUE(tapTab(ZavoTabBarController::ActivitiesTab));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window = showKeyWindow();
    window->setRootViewController(root);
    RunLoopTesting::runUntilIdle();
    if (c.broadcast) post(c.broadcast);
    ASSERT_TRUE(tapTab(ZavoTabBarController::CameraTab));
    EXPECT_EQ(tabs->selectedIndex(), ZavoTabBarController::ActivitiesTab) << "the tab never changes";
    const auto presented = std::dynamic_pointer_cast<UINavigationController>(root->presentedViewController());
    if (c.opens) {
      ASSERT_TRUE(presented);
      const auto compose = std::dynamic_pointer_cast<PublishViewController>(presented->topViewController());
      ASSERT_TRUE(compose);
      EXPECT_TRUE(compose->isPublishingToSquare());
      EXPECT_EQ(compose->publishType(), PublishTypeWork);
      EXPECT_TRUE(toastTexts(window).empty());
      ASSERT_TRUE(Finger::tap("取消"));
      RunLoopTesting::advance(1);
      // The compose screen asks before it closes.
      ASSERT_TRUE(Finger::tap("确定"));
      RunLoopTesting::advance(1);
      EXPECT_FALSE(root->presentedViewController());
    } else {
      EXPECT_FALSE(presented);
      EXPECT_EQ(toastTexts(window), std::vector<std::string>{ZavoTabBarController::kUploadingToast});
    }
    RunLoopTesting::advance(2);
  }
}

// The start broadcast is posted from a serial background queue. After the run loop drains, the
// status reads uploading and the camera tab presents nothing, so a start posted off the main queue
// still blocks the compose screen.
TEST_F(ZavoTabBarControllerTest, TheStartBroadcastMayComeFromTheUploadQueue) {
  auto queue = DispatchQueue::serial("uploadQueue");
  queue->async([] { NSNotificationCenter::defaultCenter().postNotificationName(ZavoUploadDidStartNotification); });
  RunLoopTesting::runUntilIdle();
  EXPECT_EQ(tabs->uploadStatus(), UploadStatusUploading);
  ASSERT_TRUE(tapTab(ZavoTabBarController::CameraTab));
  EXPECT_FALSE(root->presentedViewController());
}

TEST_F(ZavoTabBarControllerTest, BadgesFollowTheUnreadCounters) {
  // The Messages badge is notices less fans when that is above zero, and the Me badge is fans when
  // above zero. 8 and 3 give "5" and "3"; 5 and 5 give no Messages badge, and neither do 3 and 5,
  // whose difference is negative. A notices counter of "0" clears both badges even with 4 fans,
  // yet a missing notices counter still lets 1 fan show on Me. A missing fans counter leaves
  // Messages at the notices count. Plain numbers work like numeric strings, and "(null)" or a null
  // value shows nothing. The rounds run in order, so each one also checks that the last round's
  // badges were cleared.
  const struct {
    const char* name;
    Value counters;
    Badges badges;
  } cases[] = {
      {"notices and fans", {{"new_notify", "8"}, {"new_followed", "3"}}, {"5", "3"}},
      {"all of them fans", {{"new_notify", "5"}, {"new_followed", "5"}}, {std::nullopt, "5"}},
      {"more fans than notices", {{"new_notify", "3"}, {"new_followed", "5"}}, {std::nullopt, "5"}},
      {"counters as numbers", {{"new_notify", 4}, {"new_followed", 0}}, {"4", std::nullopt}},
      {"no fans counter", {{"new_notify", "2"}}, {"2", std::nullopt}},
      {"nothing new clears both", {{"new_notify", "0"}, {"new_followed", "4"}}, {std::nullopt, std::nullopt}},
      {"no notices counter", {{"new_followed", "1"}}, {std::nullopt, "1"}},
      {"counters that are no numbers", {{"new_notify", "(null)"}, {"new_followed", nullptr}}, {std::nullopt, std::nullopt}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NSNotificationCenter::defaultCenter().postNotificationName(NEW_NOTIFICATION, c.counters);
    EXPECT_EQ(badges(), c.badges);
  }
}

}  // namespace
