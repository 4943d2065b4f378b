// The activities tab and an activity's page against the built sample server,
// as a signed-in user goes: the gallery reaches the last activities, and a
// join, the organiser's pass (from the organiser's own session) and a
// pull-down show on the page.

#include <gtest/gtest.h>

#include <httplib.h>

#include "app/activities/ActivityTimelineViewController.h"
#include "app/activities/BaseActivityViewController.h"
#include "app/activities/DetailViewController.h"
#include "app/activities/LatestActivityViewController.h"
#include "app/activities/PerCtrTableViewCell.h"
#include "app/activities/ZZGallerySliderCell.h"
#include "app/base/util/Alert.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "tests/app/activities/ActivitiesTestSupport.h"
#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/support/PatientClient.h"

namespace {

// Runs the app's screens against a real sample server process, signed in as the first sample
// account. Another account's actions go through call().
class ActivitySampleServerTest : public ActivitiesTest {
 protected:
  void SetUp() override {
    ActivitiesTest::SetUp();
    std::string error;
    // An assertion failure in SetUp ends the test before it runs; the error text says why the
    // server did not start.
    ASSERT_TRUE(sampleServer.start(&error)) << error;
    sampleServer.serveApp(dataRoot_->path());
    // The app is signed in with the token and user id from the server's own authorize reply, so
    // its requests carry a session the server accepts.
    const Value me = logIn("13800000001", "sample1");
    signIn(me.value("access_token", ""), me.value("user_id", ""));
  }
  void TearDown() override {
    HTTPRequestManager::shutdownNetworking();
    ActivitiesTest::TearDown();
  }

  // A call of another device to the sample server; the reply's data.
  Value call(const std::string& mod, const std::string& act, const httplib::Params& form) {
    // The client talks to the server at the settings' image host, outside the app's networking.
    httplib::Client client = patientClient(sampleServer.settings().imageHost);
    const auto reply = client.Post("/index.php?app=zavo&mod=" + mod + "&act=" + act, form);
    // A missing reply or a non-200 status records a failure but returns an empty object, so the
    // test can go on and report its own checks.
    if (!reply || reply->status != 200) {
      ADD_FAILURE() << mod << "/" << act << " got no reply";
      return Value::object();
    }
    const auto body = parseJSON(reply->body);
    // The server marks acceptance with status 1. Anything else is reported together with the raw
    // body.
    if (!body || body->value("status", 0) != 1) {
      ADD_FAILURE() << mod << "/" << act << " refused: " << reply->body;
      return Value::object();
    }
    return body->contains("data") ? (*body)["data"] : Value::object();
  }
  // The sample server's sign-in: its reply's data (access_token, user_id, ...).
  Value logIn(const std::string& account, const std::string& password) {
    return call("SjUser", "authorize", {{"user", account}, {"password", password}});
  }

  // The activities tab on screen with its latest activities loaded.
  std::shared_ptr<BaseActivityViewController> showActivitiesTab() {
    // The timeline sits at index 1 behind a placeholder and is selected, so its view loads and
    // asks for its first page once pushed.
    timeline = ActivityTimelineViewController::init();
    tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({std::make_shared<UIViewController>(), timeline});
    tabs->setSelectedIndex(1);
    push(tabs);
    return timeline->latestVC();
  }
  // Items count from the gallery's lead item 0, so item n shows activity n - 1 in dataArray. The
  // flicking test compares tile 17 with dataArray[16].
  std::shared_ptr<ZZGallerySliderCell> tile(const std::shared_ptr<BaseActivityViewController>& list, NSInteger item) {
    const auto gallery = list->galleryCollectionView();
    gallery->layoutIfNeeded();
    return std::dynamic_pointer_cast<ZZGallerySliderCell>(
        gallery->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(item, 0)));
  }
  std::shared_ptr<PerCtrTableViewCell> header(const std::shared_ptr<DetailViewController>& page) {
    // Scrolling the table back to the top and laying it out makes the header show the page's
    // current values before they are read.
    page->tableView()->setContentOffset(CGPointMake(0, 0));
    page->tableView()->layoutIfNeeded();
    return page->header();
  }

  SampleServerProcess sampleServer;
  std::shared_ptr<ActivityTimelineViewController> timeline;
};

TEST_F(ActivitySampleServerTest, FlickingThroughTheGalleryReachesItsLastActivities) {
  const auto list = showActivitiesTab();
  // The sample server's first page holds 15 activities.
  ASSERT_EQ(list->dataArray().size(), 15u) << "the first page";
  const auto gallery = list->galleryCollectionView();
  // At most 40 flicks; each one is answered before the next, and the loop ends once a flick leaves
  // the offset where it was.
  for (int flick = 0; flick < 40; ++flick) {
    const CGFloat before = gallery->contentOffset().y;
    ASSERT_TRUE(gallery->drag(CGPointMake(0, before + 60), CGPointMake(0, 0.5)));
    waitForReplies();
    if (gallery->contentOffset().y == before) break;
  }
  EXPECT_EQ(list->dataArray().size(), 17u);
  // Activities sit 170 points apart, so the 17th (index 16) in front is an offset of 16 * 170 =
  // 2720.
  EXPECT_EQ(gallery->contentOffset().y, 16 * 170);
  ASSERT_TRUE(tile(list, 17));
  EXPECT_EQ(tile(list, 17)->nameTitle()->text(), list->dataArray()[16]->title.value_or("?"));
}

TEST_F(ActivitySampleServerTest, AJoinAndTheOrganisersPassShowOnTheActivitysPage) {
  const auto list = showActivitiesTab();
  // 城市夜色 (activity 1, organised by 阿青) is the second activity.
  ASSERT_GE(list->dataArray().size(), 2u);
  ASSERT_EQ(list->dataArray()[1]->activity_id, "1");
  // Tile 2 is the second activity, activity 1.
  ASSERT_TRUE(Finger::tap(tile(list, 2))) << Finger::lastError();
  waitForReplies();
  const auto page = std::dynamic_pointer_cast<DetailViewController>(top());
  ASSERT_TRUE(page);
  EXPECT_EQ(header(page)->zavoFanCount()->text(), "3");

  ASSERT_TRUE(Finger::tap("参加活动")) << Finger::lastError();
  waitForReplies();
  // The join waits for review, and the header's participant count goes from 3 to 4 at once.
  EXPECT_EQ(header(page)->joinGameButton()->currentTitle(), "等待审核");
  EXPECT_EQ(header(page)->zavoFanCount()->text(), "4");
  // The join's toast has to fade before the next tap can land.
  RunLoopTesting::advance(Alert::kFadeDuration);
  ASSERT_TRUE(Finger::tap(header(page)->zavofanButton())) << Finger::lastError();
  waitForReplies();
  // The participants tab reloads only after this delay, so its header is read after the clock
  // passes it.
  RunLoopTesting::advance(DetailViewController::kTabReloadDelay);
  EXPECT_EQ(header(page)->joinGameButton()->currentTitle(), "等待审核") << "the participants tab too";

  // 阿青 passes 小明 on her own phone; a pull-down here shows it.
  const Value organiser = logIn("13800000002", "sample2");
  // The organiser's pass goes through the server directly from her own session, outside the app.
  call("SjActivity", "userPassAct",
       {{"access_token", organiser.value("access_token", "")}, {"actID", "1"}, {"otherUid", "1"}});
  // Only the pull-down reloads the page, and the pass then shows as the publish title.
  pullDown(*page->tableView());
  EXPECT_EQ(header(page)->joinGameButton()->currentTitle(), "上传作品");

  // Back on the tab, the activity's tile shows the same.
  navigation->popViewControllerAnimated(false);
  // Back on the tab, the tile must hide its join button and show its publish button. That means
  // the pass reached the list's record as well as the page.
  waitForReplies();
  ASSERT_TRUE(tile(list, 2));
  EXPECT_TRUE(tile(list, 2)->joinGameButton()->isHidden());
  EXPECT_FALSE(tile(list, 2)->pubLishButton()->isHidden());
}

}  // namespace
