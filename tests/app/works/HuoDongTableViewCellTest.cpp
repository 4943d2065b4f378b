// The activity banner row: its views, the hot badge by the number of people
// who joined, the poster's fade-in whatever the load gives, and reuse
// between the two kinds of banner.

#include <gtest/gtest.h>

#include "app/works/HuoDongTableViewCell.h"
#include "platform/image/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "tests/app/works/SquareFeedTestSupport.h"
#include "tests/support/Patience.h"

namespace {

class HuoDongTableViewCellTest : public SquareFeedTest {
 protected:
  static std::shared_ptr<HuoDongTableViewCell> bannerRow(const BaseSquareViewController& feed, long section) {
    return std::dynamic_pointer_cast<HuoDongTableViewCell>(cell(feed, section, 0));
  }
};

TEST_F(HuoDongTableViewCellTest, HotBadgeFromFiftyJoined) {
  const struct {
    const char* joined;
    bool hot;
  } cases[] = {{"49", false}, {"50", true}, {"120", true}, {"很多", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.joined);
    server.reset();
    server.reply("SjIndex", "index", success(feedPage(works(1, 1), 1)));
    auto feed = std::make_shared<SquareFeedUnderTest>();
    feed->view();
    broadcastActivities({activity("9", c.joined)});
    push(feed);
    const auto row = bannerRow(*feed, 1);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->hotImageView()->image() != nullptr, c.hot);
    // The activity badge is the bundle's picture (a real one, not two missing images compared).
    const auto badge = row->hdImageView()->image();
    const auto bundled = UIImage::imageNamed("plaza_tag_active");
    ASSERT_TRUE(badge && bundled);
    EXPECT_EQ(badge->name(), "plaza_tag_active");
    EXPECT_EQ(badge->size().width, bundled->size().width);
    EXPECT_EQ(badge->size().height, bundled->size().height);
    EXPECT_GT(badge->size().width, 0);
    EXPECT_EQ(row->nameTitle()->attributedText().string(), "活动9");
    navigation->popViewControllerAnimated(false);
    waitForReplies();
  }
}

TEST_F(HuoDongTableViewCellTest, AFeedBannerReusingAHotRowShowsNoBadgeAndThePosterFadesInAfterAFailedLoad) {
  server.reply("SjIndex", "index", success(feedPage(works(1, 1), 1)));
  const auto feed = showFeed({activity("9", "80")});
  const auto hot = bannerRow(*feed, 1);
  ASSERT_TRUE(hot && hot->hotImageView()->image());

  // The next first page brings its own banner, drawn in the reused row.
  server.reply("SjIndex", "index", success(feedPage(Value::array({banner("7")}), 1)));
  pullDown(*feed->tableView());
  const auto row = bannerRow(*feed, 0);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->hotImageView()->image(), nullptr);
  // No poster on the image host: the failed load still shows the (empty) poster view.
  EXPECT_TRUE(RunLoopTesting::waitUntil([&] { return row->BGimageView()->alpha() == 1; }, kPatienceSeconds));
  RunLoopTesting::advance(1.0);
  EXPECT_EQ(feed->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)).size.height,
            feed->view()->bounds().size.width / 2);
}

TEST_F(HuoDongTableViewCellTest, ViewsAndTheUnusedTimeLabel) {
  const auto cell = HuoDongTableViewCell::initWithStyle_reuseIdentifier(UITableViewCellStyle::Default, "huodongCell");
  const auto& views = cell->contentView()->subviews();
  ASSERT_EQ(views.size(), 6u);
  EXPECT_EQ(views[0], cell->BGimageView());
  EXPECT_EQ(views[5], cell->hdImageView());
  EXPECT_EQ(cell->nameTitle()->numberOfLines(), 0);
  EXPECT_EQ(cell->timeTitle()->alpha(), 0);
  const CGRect before = cell->timeTitle()->frame();
  cell->setDescLabel("");
  EXPECT_EQ(cell->timeTitle()->frame().size.height, before.size.height);
  cell->setDescLabel("三天后");
  EXPECT_EQ(cell->timeTitle()->attributedText().string(), "三天后");
  EXPECT_EQ(cell->timeTitle()->frame().size.width, 200);
  EXPECT_EQ(cell->timeTitle()->frame().size.height, 30);
}

}  // namespace
