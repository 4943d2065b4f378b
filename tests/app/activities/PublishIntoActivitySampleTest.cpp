// Publishing into an activity against the built sample server, by finger:
// 小明 publishes into his 山野晨光 from its page's "上传作品" while the
// participants tab shows or while the works tab shows, or from its tile on
// the activities tab. Once the work is published, the page's works grid, read
// from the screen, is the works the server holds, also after switching tabs,
// and the page's header and the tile count them as the server does.

#include <gtest/gtest.h>

#include "app/activities/ActivityTimelineViewController.h"
#include "app/activities/DetailViewController.h"
#include "app/activities/LatestActivityViewController.h"
#include "app/activities/PerCtrTableViewCell.h"
#include "app/activities/ZZGallerySliderCell.h"
#include "app/base/util/Alert.h"
#include "app/frame/ZavoTabBarController.h"
#include "app/frame/views/BrowserImageView.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/ImageCollectionViewCell.h"
#include "app/frame/views/SelfTableViewCell.h"
#include "app/publishing/PendingWork.h"
#include "app/publishing/PublishViewController.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITableView.h"
#include "tests/app/activities/ActivitiesTestSupport.h"
#include "tests/app/publishing/PublishJourneyTestSupport.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace PublishIntoActivitySampleTests {

namespace {

// 山野晨光, organised by 小明 (user 1), the first of the latest activities.
constexpr const char* kActivity = "3";
constexpr const char* kText = "#风景# 晨光里的第二张";

enum class Start { ParticipantsTab, WorksTab, GalleryTile };

struct Case {
  const char* name;
  Start start;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class PublishIntoActivitySampleTest : public PublishJourney, public ::testing::WithParamInterface<Case> {
 protected:
  PerCtrTableViewCell& header(const std::shared_ptr<DetailViewController>& page) {
    page->tableView()->setContentOffset(CGPointMake(0, 0));
    page->tableView()->layoutIfNeeded();
    return *page->header();
  }
  // A finger on a tab of the page's header; the list redraws a moment later.
  void showTab(const std::shared_ptr<DetailViewController>& page, bool works) {
    PerCtrTableViewCell& top = header(page);
    ASSERT_TRUE(Finger::tap(works ? top.imageButton() : top.zavofanButton())) << Finger::lastError();
    settle();
    RunLoopTesting::advance(DetailViewController::kTabReloadDelay);
    settle();
  }

  // The first photo of each work of the activity, as the server holds them, in its order.
  std::vector<std::string> serverWorks() const {
    const auto session = sampleServer.signIn("13800000001", "sample1");
    if (!session) return {};
    const Value reply = sampleServer.post(
        "SjActivity", "actWorks",
        {{"access_token", session->token}, {"actId", kActivity}, {"page", "1"}, {"limit", "18"}});
    std::vector<std::string> photos;
    for (const auto& entry : reply.value("data", Value::object()).value("feedList", Value::array())) {
      const Value photo = entry.value("source", Value::object()).value("dataList", Value::array()).at(0);
      photos.push_back(photo.value("img_url", ""));
    }
    return photos;
  }
  // The pictures of the works grid, as the screen shows them.
  std::vector<std::string> gridPictures(const std::shared_ptr<DetailViewController>& page) {
    const auto table = page->tableView();
    const auto path = NSIndexPath::indexPathForRow_inSection(0, 1);
    if (table->numberOfSections() < 2 || table->numberOfRowsInSection(1) == 0) return {};
    table->scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::Top, false);
    table->layoutIfNeeded();
    const auto row = std::dynamic_pointer_cast<SelfTableViewCell>(table->cellForRowAtIndexPath(path));
    if (!row || !row->collectionView()) return {"(no grid)"};
    const auto grid = row->collectionView();
    grid->layoutIfNeeded();
    std::vector<std::string> pictures;
    for (NSInteger item = 0; item < grid->numberOfItemsInSection(0); ++item) {
      const auto tile = std::dynamic_pointer_cast<ImageCollectionViewCell>(
          grid->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(item, 0)));
      pictures.push_back(tile && tile->imageView() ? tile->imageView()->imageURL() : "(not shown)");
    }
    return pictures;
  }
  // The grid shows the server's works, each its first photo, in the server's order.
  void expectServersWorks(const std::shared_ptr<DetailViewController>& page, const char* when) {
    SCOPED_TRACE(when);
    const auto expected = serverWorks();
    ASSERT_EQ(expected.size(), 2u) << "the activity's work and the new one";
    const auto shownPictures = gridPictures(page);
    ASSERT_EQ(shownPictures.size(), expected.size()) << testing::PrintToString(shownPictures) << "\n" << shown();
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_NE(shownPictures[i].find(expected[i]), std::string::npos)
          << "tile " << i << " shows " << shownPictures[i] << ", the server's work has " << expected[i];
    }
    EXPECT_EQ(header(page).imageCount()->text(), "2");
  }
  // Waits until the server holds the work and the app has heard it is published.
  void published() {
    ASSERT_TRUE(tickUntil([this] {
      return worksOfXiaoMingWith(kText) == 1 && PendingWork::shared()->status() == UploadStatusFinished;
    })) << shown();
    settle();
    RunLoopTesting::advance(1);
    settle();
  }
};

TEST_P(PublishIntoActivitySampleTest, ThePagesWorksAreTheServersAfterThePublish) {
  logIn("13800000001", "sample1");
  ASSERT_EQ(serverWorks().size(), 1u) << "山野晨光 starts with one work";
  const Start start = GetParam().start;
  std::shared_ptr<DetailViewController> page;
  if (start == Start::GalleryTile) {
    publish(1, kText, true);
  } else {
    page = openActivityPage();
    ASSERT_TRUE(page) << shown();
    ASSERT_EQ(gridPictures(page).size(), 1u);
    if (start == Start::ParticipantsTab) showTab(page, false);
    ASSERT_EQ(page->status(), start == Start::ParticipantsTab ? 1 : 0);
    ASSERT_EQ(header(page).joinGameButton()->currentTitle(), "上传作品");
    ASSERT_TRUE(Finger::tap(header(page).joinGameButton())) << Finger::lastError();
    RunLoopTesting::advance(1);
    settle();
    const auto wrapper = std::dynamic_pointer_cast<UINavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(wrapper) << "the compose screen is up\n" << shown();
    fillAndSend(std::dynamic_pointer_cast<PublishViewController>(wrapper->topViewController()), 1, kText);
    ASSERT_FALSE(navigation->presentedViewController()) << "the compose screen closed\n" << shown();
  }
  ASSERT_NO_FATAL_FAILURE(published());

  if (start == Start::GalleryTile) {
    const auto tile = firstActivityTile(showActivities());
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->photoCountButton()->currentTitle(), " 2") << "the tile counts the works the server holds";
    ASSERT_NO_FATAL_FAILURE(tapTile(tile));
    page = std::dynamic_pointer_cast<DetailViewController>(navigation->topViewController());
    ASSERT_TRUE(page) << shown();
  } else {
    ASSERT_EQ(navigation->topViewController(), page) << "the page is still on top\n" << shown();
    EXPECT_EQ(header(page).imageCount()->text(), "2") << "the header counts the new work at once";
    if (start == Start::ParticipantsTab) {
      EXPECT_EQ(page->status(), 1) << "the participants tab still shows";
      showTab(page, true);
    }
  }
  expectServersWorks(page, "the works tab");
  showTab(page, false);
  showTab(page, true);
  expectServersWorks(page, "after switching tabs");
  if (start != Start::GalleryTile) {
    // Back on the activities tab, the tile counts the new work too.
    letToastsGo();
    ASSERT_TRUE(Finger::tap(navigation->navigationBar()->backButton())) << Finger::lastError();
    settle();
    const auto tile = firstActivityTile(showActivities());
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->photoCountButton()->currentTitle(), " 2");
  }
}

INSTANTIATE_TEST_SUITE_P(Starts, PublishIntoActivitySampleTest,
                         ::testing::Values(Case{"FromTheParticipantsTab", Start::ParticipantsTab},
                                           Case{"FromTheWorksTab", Start::WorksTab},
                                           Case{"FromTheGalleryTile", Start::GalleryTile}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace PublishIntoActivitySampleTests
