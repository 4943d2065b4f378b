// A control waits only while a call is out for its item, whichever screen
// sent it. The fault this guards: a like sent from a work's detail page
// (opened from the square through the work's tag), with the person gone back
// twice while it was out, left the square's like button of that work waiting
// for good (drawn waiting as the square came back, and given back only on the
// page that sent the call): no tap took until its row was scrolled away and
// back. Now the call's end gives the item's waiting back on every screen. The
// same for the other kinds of write control shown on two screens: a user's
// follow on a list and on their profile page, an activity's join on the
// activities tab's tile and on the activity's page. Everything by finger: the
// screens opened by taps, left by the back button, the control tapped through
// hit-testing.

#include <gtest/gtest.h>

#include <functional>

#include "app/activities/ActivityTimelineViewController.h"
#include "app/activities/BaseActivityViewController.h"
#include "app/activities/LatestActivityViewController.h"
#include "app/activities/DetailViewController.h"
#include "app/activities/PerCtrTableViewCell.h"
#include "app/activities/ZZGallerySliderCell.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/FansTableViewCell.h"
#include "app/frame/views/UITableViewCellWithDigButton.h"
#include "app/people/FollowOrFansViewController.h"
#include "app/people/PersonalProfileHeaderView.h"
#include "app/people/PersonalProfileTableViewController.h"
#include "app/works/ContentViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITableView.h"
#include "tests/app/activities/ActivitiesTestSupport.h"
#include "tests/app/frame/views/FollowScreens.h"
#include "tests/app/works/LikeScreens.h"
#include "tests/support/Patience.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace WaitingAcrossScreensTests {

namespace {

using Reply = LoopbackServer::Reply;

using WaitingAcrossScreensTest = LikeScreensTest;

TEST_F(WaitingAcrossScreensTest, ALikeSentFromAPageLeftWhileItWasOutGivesTheSquaresButtonBack) {
  // The square: a work of user 2 whose words carry a tag.
  Value entry = work({"1"});
  entry["source"]["content"] = "#街拍# 老街的夜";
  server.reply("SjIndex", "index", success(feedPage(Value::array({entry}), 1)));
  showSquare();
  const auto feed = shownAs<SquareFeedUnderTest>();
  const auto squareLike = [&] {
    const auto bar = rowIn<UITableViewCellWithDigButton>(feed->tableView(), 0, 2);
    return bar ? bar->iLikeButton() : nullptr;
  };
  ASSERT_TRUE(squareLike());

  // The work's detail page.
  server.reply("SjSqu", "detail",
               success({{"group_id", "1"},
                        {"app_row_id", "f1"},
                        {"group_descr", "#街拍# 老街的夜"},
                        {"content", "#街拍# 老街的夜"},
                        {"user_info", person("2", "作者2")},
                        {"group_data", {{"comment_count", "0"}, {"digg_count", "0"}, {"is_digged", 0}}}}));
  server.replyByDefault("SjSqu", "comment_squ_list",
                        success({{"user_list", Value::array()}, {"total_page", 0}, {"total_count", 0}}));
  server.replyByDefault("SjSqu", "digg_squ_list",
                        success({{"user_list", Value::array()}, {"total_page", 0}, {"total_count", 0}}));
  // Opened from its tag's page, which lists the work; its likers' tab shows its like button.
  ASSERT_NO_FATAL_FAILURE(openDetailThroughTag(*feed, "#街拍#"));
  const auto detail = std::dynamic_pointer_cast<ContentViewController>(top());
  ASSERT_TRUE(detail);

  // A slow like, and the person goes back twice while it is out.
  server.reply("SjSqu", "add_digg", success(Value::object()).heldUntil("like"));
  ASSERT_TRUE(Finger::tap(detail->likeButton())) << Finger::lastError();
  ASSERT_TRUE(server.waitForRequests("SjSqu", "add_digg", 1));
  RunLoopTesting::advance(0.5);
  goBack();
  goBack();
  ASSERT_EQ(top(), std::static_pointer_cast<UIViewController>(tabs)) << "back on the square";
  ASSERT_TRUE(squareLike());
  EXPECT_FALSE(squareLike()->isEnabled()) << "the work's call is out: its button on the square waits";

  server.release("like");
  settle();
  RunLoopTesting::advance(10);
  const auto button = squareLike();
  ASSERT_TRUE(button);
  EXPECT_TRUE(button->isEnabled()) << "the answer has come: the square's button takes taps";
  server.reply("SjSqu", button->digStatus() == 1 ? "del_digg" : "add_digg", success(Value::object()));
  ASSERT_TRUE(Finger::tap(button)) << Finger::lastError();
  settle();
  EXPECT_EQ(server.requests("SjSqu", "add_digg").size() + server.requests("SjSqu", "del_digg").size(), 2u)
      << "the square's tap went out";
}

// One item's control on two screens: a list (or tile) and the page a finger
// opens from it, which sends the write.
class OneItemOnTwoScreensTest : public WaitingAcrossScreensTest {
 protected:
  struct Screens {
    const char* name;
    const char* mod;
    const char* act;
    // Scripts what the first screen reads and shows it.
    std::function<void()> openList;
    std::function<std::shared_ptr<UIButton>()> listControl;
    // A finger on the first screen opens the page.
    std::function<void()> openPage;
    std::function<std::shared_ptr<UIButton>()> pageControl;
    // What the person does on the first screen while the call is out, which
    // draws its control anew (waiting), if anything.
    std::function<void()> redraw;
  };

  std::shared_ptr<ZZGallerySliderCell> tile() {
    const auto timeline = std::dynamic_pointer_cast<ActivityTimelineViewController>(tabs_->selectedViewController());
    return firstActivityTile(timeline ? timeline->latestVC() : nullptr);
  }

  std::vector<Screens> all() {
    return {
        {"a follow on a fans list and the user's profile page", "SjUser", "add_interest",
         [this] {
           server.reply("SjUserCenter", "followed_list",
                        success({{"followed_list", Value::array({person("2", "小明")})},
                                 {"total_page", 1},
                                 {"total_count", 1}}));
           show(FollowOrFansViewController::initWithCustom_isFans_userID(true, true, "9"));
           answered();
         },
         [this]() -> std::shared_ptr<UIButton> {
           const auto list = shownAs<FollowOrFansViewController>();
           const auto row = rowIn<FansTableViewCell>(list->fanstableView(), 0, 0);
           return row ? row->fansButton() : nullptr;
         },
         [this] {
           server.replyWhen("SjUserCenter", "user_profile", "user_id", "2", success(FollowScreens::profileOf(false)));
           server.replyByDefault("SjIndex", "index",
                                 success({{"feedList", Value::array()}, {"total_page", 1}, {"total_count", 0}}));
           const auto list = shownAs<FollowOrFansViewController>();
           const auto row = rowIn<FansTableViewCell>(list->fanstableView(), 0, 0);
           ASSERT_TRUE(row);
           ASSERT_TRUE(Finger::tap(row->avatar())) << Finger::lastError();
           settle();
         },
         [this]() -> std::shared_ptr<UIButton> {
           const auto page = std::dynamic_pointer_cast<PersonalProfileTableViewController>(top());
           if (!page) return nullptr;
           page->tableView()->layoutIfNeeded();
           const auto header =
               std::dynamic_pointer_cast<PersonalProfileHeaderView>(page->tableView()->headerViewForSection(0));
           return header ? header->followButton() : nullptr;
         },
         // A list's follow toggle shows no wait of its own.
         nullptr},
        {"a join on the activities tab's tile and the activity's page", "SjActivity", "userAddAct",
         [this] {
           server.reply("SjActivity", "index",
                        success({{"act_list", activityList(1, 8)}, {"total_page", 1}, {"total_count", 8}}));
           server.replyByDefault("SjActivity", "actInfo", success(activityList(1, 1)[0]));
           server.replyByDefault("SjActivity", "actWorks",
                                 success({{"feedList", Value::array()}, {"total_page", 1}, {"total_count", 0}}));
           tabs_ = showSecondTab(ActivityTimelineViewController::init());
           answered();
         },
         [this]() -> std::shared_ptr<UIButton> {
           const auto shown = tile();
           return shown ? shown->joinGameButton() : nullptr;
         },
         [this] {
           const auto shown = tile();
           ASSERT_TRUE(shown);
           // A finger on its title, away from its buttons: the tile takes it.
           const auto title = shown->nameTitle();
           const CGRect bounds = title->bounds();
           ASSERT_TRUE(Finger::tap(title->convertPoint_toView(
               CGPointMake(bounds.size.width / 2, bounds.size.height / 2), nullptr)))
               << Finger::lastError();
           settle();
         },
         [this]() -> std::shared_ptr<UIButton> {
           const auto page = std::dynamic_pointer_cast<DetailViewController>(top());
           if (!page) return nullptr;
           page->tableView()->setContentOffset(CGPointMake(0, 0));
           page->tableView()->layoutIfNeeded();
           return page->header() ? page->header()->joinGameButton() : nullptr;
         },
         [this] {
           // The gallery flicked to its end and back: the activity's tile is drawn anew.
           const auto timeline =
               std::dynamic_pointer_cast<ActivityTimelineViewController>(tabs_->selectedViewController());
           ASSERT_TRUE(timeline);
           const auto gallery = timeline->latestVC()->galleryCollectionView();
           gallery->layoutIfNeeded();
           const CGFloat end = gallery->contentSize().height - gallery->bounds().size.height;
           ASSERT_GT(end, 2 * gallery->bounds().size.height) << "a gallery longer than the screen";
           // (The join's answer is held: nothing waits for every answer here.)
           ASSERT_TRUE(gallery->scrollTo(CGPointMake(0, end)));
           RunLoopTesting::advance(1);
           ASSERT_TRUE(gallery->scrollTo(CGPointMake(0, 0)));
           RunLoopTesting::advance(1);
         }},
    };
  }

  std::shared_ptr<UITabBarController> tabs_;
};

TEST_F(OneItemOnTwoScreensTest, TheListsControlTakesATapOnceThePagesCallHasEnded) {
  for (const auto& c : all()) {
    SCOPED_TRACE(c.name);
    c.openList();
    ASSERT_TRUE(c.listControl()) << "the list shows the item's control";
    c.openPage();
    if (HasFatalFailure()) return;
    const auto sent = c.pageControl();
    ASSERT_TRUE(sent) << "the page shows the item's control";

    server.reply(c.mod, c.act, refusal("服务器说不行").heldUntil("answer"));
    ASSERT_TRUE(Finger::tap(sent)) << Finger::lastError();
    ASSERT_TRUE(server.waitForRequests(c.mod, c.act, 1));
    RunLoopTesting::advance(0.5);
    goBack();
    if (c.redraw) {
      c.redraw();
      ASSERT_TRUE(c.listControl());
      EXPECT_FALSE(c.listControl()->isEnabled()) << "drawn while the call is out, the control waits";
    }
    server.release("answer");
    settle();
    RunLoopTesting::advance(10);

    const auto control = c.listControl();
    ASSERT_TRUE(control);
    EXPECT_TRUE(control->isEnabled()) << "the page's call has ended";
    server.reply(c.mod, c.act, refusal("服务器说不行"));
    ASSERT_TRUE(Finger::tap(control)) << Finger::lastError();
    settle();
    EXPECT_EQ(server.requests(c.mod, c.act).size(), 2u) << "the list's tap went out";
    leave();
    resetServer();
  }
}

}  // namespace

}  // namespace WaitingAcrossScreensTests
