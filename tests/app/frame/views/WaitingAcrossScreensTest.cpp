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

#include <algorithm>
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

// A follow of a person out from one screen, and the same person's follow
// control on another: underneath (drawn before the call began) or opened
// while it is out. The fault this guards: the profile page opened from the
// fans list while a follow was out there showed its button ready ("=相互关注",
// enabled), and a tap on it sent nothing and said nothing; likes waited on
// every screen, follows did not. Now every follow control of the person waits
// while the call is out, and once it ends, however it ended, takes taps again
// and shows what the server holds, on both screens.
using FollowAcrossScreensTest = WaitingAcrossScreensTest;

// The issue as a person meets it, by finger: the fans list shows 小明, who
// follows back and is followed ("=相互关注" on the profile); an unfollow from
// the list, slow; his profile opened from his avatar while it is out.
TEST_F(FollowAcrossScreensTest, TheProfileOpenedFromTheFansListWaitsForTheUnfollowThenShowsWhatTheServerHolds) {
  const struct {
    const char* name;
    Reply reply;
    // What the server holds in the end: followed or not.
    bool followed;
    // The profile's button then.
    const char* title;
  } endings[] = {
      {"taken", success(Value::object()), false, "+关注"},
      {"refused", refusal("关注失败，请稍后再试"), true, "=相互关注"},
      {"refused as already so", refusal("你还未关注TA"), false, "+关注"},
      {"reply lost, the server took it", Reply::unanswered(), false, "+关注"},
      {"reply lost, nothing done", Reply::unanswered(), true, "=相互关注"},
  };
  const auto profileOf = [](bool followed) {
    Value profile = FollowScreens::profileOf(followed);
    profile["is_follow"] = 1;
    return profile;
  };
  for (const auto& e : endings) {
    SCOPED_TRACE(e.name);
    resetServer();
    server.reply("SjUserCenter", "followed_list",
                 success({{"followed_list", Value::array({person("2", "小明", true, true)})},
                          {"total_page", 1},
                          {"total_count", 1}}));
    show(FollowOrFansViewController::initWithCustom_isFans_userID(true, true, "9"));
    answered();
    const auto fans = shownAs<FollowOrFansViewController>();
    const auto fansTop = top();
    const auto toggle = [&] {
      const auto row = rowIn<FansTableViewCell>(fans->fanstableView(), 0, 0);
      return row ? row->fansButton() : nullptr;
    };
    ASSERT_TRUE(toggle());
    ASSERT_EQ(toggle()->digStatus(), 1) << "followed";

    server.reply("SjUser", "un_interest", e.reply.heldUntil("answer"));
    ASSERT_TRUE(Finger::tap(toggle())) << Finger::lastError();
    ASSERT_TRUE(server.waitForRequests("SjUser", "un_interest", 1));
    RunLoopTesting::advance(0.5);

    // His profile, from his avatar, while the unfollow is out.
    server.replyWhen("SjUserCenter", "user_profile", "user_id", "2", success(profileOf(true)));
    server.replyByDefault("SjIndex", "index",
                          success({{"feedList", Value::array()}, {"total_page", 1}, {"total_count", 0}}));
    std::shared_ptr<PersonalProfileTableViewController> profile;
    const auto button = [&]() -> std::shared_ptr<UIButton> {
      profile->tableView()->layoutIfNeeded();
      const auto header =
          std::dynamic_pointer_cast<PersonalProfileHeaderView>(profile->tableView()->headerViewForSection(0));
      return header ? header->followButton() : nullptr;
    };
    {
      const HoldingReplies unfollow;
      const auto row = rowIn<FansTableViewCell>(fans->fanstableView(), 0, 0);
      ASSERT_TRUE(row);
      ASSERT_TRUE(Finger::tap(row->avatar())) << Finger::lastError();
      settle();
      profile = std::dynamic_pointer_cast<PersonalProfileTableViewController>(top());
      ASSERT_TRUE(profile) << "his profile page";
      ASSERT_TRUE(button());
      EXPECT_EQ(FollowScreens::look(button()), "=相互关注 selected waiting") << "the unfollow is out: it waits";
      (void)Finger::tap(button());
      settle();
      EXPECT_EQ(server.requests("SjUser", "un_interest").size() + server.requests("SjUser", "add_interest").size(),
                1u)
          << "a tap meanwhile asks nothing";
    }

    // From now on the server answers how it holds him.
    for (int read = 0; read < 4; ++read) {
      server.replyWhen("SjUserCenter", "user_profile", "user_id", "2", success(profileOf(e.followed)));
    }
    server.release("answer");
    settle();
    RunLoopTesting::advance(1);
    settle();
    ASSERT_TRUE(button());
    EXPECT_EQ(FollowScreens::look(button()), std::string(e.title) + (e.followed ? " selected" : ""))
        << "the profile shows what the server holds, and takes taps";
    EXPECT_EQ(profile->user()->isFollowed, e.followed);

    // A tap now asks the server.
    const char* act = e.followed ? "un_interest" : "add_interest";
    const std::size_t sent = server.requests("SjUser", act).size();
    server.reply("SjUser", act, refusal("关注失败，请稍后再试"));
    ASSERT_TRUE(Finger::tap(button())) << Finger::lastError();
    settle();
    EXPECT_EQ(server.requests("SjUser", act).size(), sent + 1) << "the profile's tap went out";

    ASSERT_NO_FATAL_FAILURE(backTo(fansTop));
    read(fans);
    ASSERT_TRUE(toggle());
    EXPECT_EQ(toggle()->digStatus() == 1, e.followed) << "the fans list agrees with the server";
    EXPECT_TRUE(toggle()->isEnabled());
    EXPECT_EQ(fans->fansFollowList()[0]->isFollowed, e.followed);
    leave();
  }
}

// Every follow control of the app, as the other screen: underneath the fans
// list that sends the follow (drawn before the call began), or opened while
// it is out; every ending.
TEST_F(FollowAcrossScreensTest, EveryFollowControlOfThePersonWaitsWhileAFollowIsOutThenShowsWhatTheServerHolds) {
  using FollowScreens::look;
  const auto screens = FollowScreens::all();
  const auto fansList = std::find_if(screens.begin(), screens.end(),
                                     [](const auto& s) { return std::string(s.name) == "fans list"; });
  ASSERT_NE(fansList, screens.end());
  const struct {
    const char* name;
    Reply reply;
    // What the server holds in the end.
    bool followed;
  } endings[] = {
      {"taken", success(Value::object()), true},
      {"refused", refusal("关注失败，请稍后再试"), false},
      {"refused as already so", refusal("你已关注过TA"), true},
      {"reply lost, the server took it", Reply::unanswered(), true},
      {"reply lost, nothing done", Reply::status(500), false},
  };
  // The look of each state on a screen, as it draws it from its records.
  const auto looksOf = [this](const FollowScreens::Screen& s) {
    return FollowScreens::looks(*this, s, [this] { resetServer(); });
  };
  const auto senderLooks = looksOf(*fansList);
  for (const auto& other : screens) {
    const auto looks = looksOf(other);
    for (const bool underneath : {true, false}) {
      for (const auto& e : endings) {
        SCOPED_TRACE(std::string(other.name) + (underneath ? ", underneath" : ", opened meanwhile") + ": " + e.name);
        resetServer();
        std::shared_ptr<UIViewController> otherScreen;
        std::shared_ptr<UIViewController> otherTop;
        std::shared_ptr<UIButton> drawnBefore;
        if (underneath) {
          other.open(*this, false);
          otherScreen = shown();
          otherTop = top();
          drawnBefore = other.control(*this);
          ASSERT_TRUE(drawnBefore);
          ASSERT_TRUE(drawnBefore->isEnabled());
        }
        fansList->open(*this, false);
        const auto senderScreen = shown();
        const auto senderTop = top();
        server.reply("SjUser", "add_interest", e.reply.heldUntil("answer"));
        ASSERT_TRUE(Finger::tap(fansList->control(*this))) << Finger::lastError();
        ASSERT_TRUE(server.waitForRequests("SjUser", "add_interest", 1));
        {
          const HoldingReplies follow;
          RunLoopTesting::advance(0.5);
          if (underneath) {
            EXPECT_EQ(look(drawnBefore), looks[0] + " waiting") << "drawn before the call, it waits as it is";
          } else {
            other.open(*this, false);
            otherScreen = shown();
            otherTop = top();
            EXPECT_EQ(look(other.control(*this)), looks[0] + " waiting") << "drawn while the call is out, it waits";
          }
        }

        // From now on the server answers how it holds the person.
        for (int read = 0; read < 4; ++read) {
          server.replyWhen("SjUserCenter", "user_profile", "user_id", FollowScreens::kOther,
                           success(FollowScreens::profileOf(e.followed)));
        }
        other.serverHolds(*this, e.followed);
        server.release("answer");
        settle();
        RunLoopTesting::advance(1);
        settle();
        ASSERT_EQ(server.requests("SjUser", "add_interest").size(), 1u);

        // The screen on top, then the one under it, by the back button.
        const auto agrees = [&](const std::shared_ptr<UIViewController>& shownNow, const FollowScreens::Screen& s,
                                const std::string& expected) {
          read(shownNow);
          const auto control = s.control(*this);
          EXPECT_EQ(look(control), expected) << "it shows what the server holds";
          EXPECT_EQ(s.recorded(*this), e.followed);
          if (control && !control->isHidden()) {
            EXPECT_TRUE(control->isEnabled()) << "and takes taps";
          }
        };
        if (!underneath) {
          SCOPED_TRACE("the screen opened meanwhile");
          agrees(otherScreen, other, looks[e.followed]);
          ASSERT_NO_FATAL_FAILURE(backTo(senderTop));
        }
        {
          SCOPED_TRACE("the fans list that sent it");
          agrees(senderScreen, *fansList, senderLooks[e.followed]);
        }
        if (underneath) {
          SCOPED_TRACE("the screen underneath");
          ASSERT_NO_FATAL_FAILURE(backTo(otherTop));
          agrees(otherScreen, other, looks[e.followed]);
        }
        leave();
      }
    }
  }
}

}  // namespace

}  // namespace WaitingAcrossScreensTests
