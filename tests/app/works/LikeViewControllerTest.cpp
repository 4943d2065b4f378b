// The liker list: which server list it reads, its paging rules, the rows and
// their follow toggle, and replies that arrive after the screen is gone.

#include <gtest/gtest.h>

#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/DigButton.h"
#include "app/base/server/PublicMethod.h"
#include "app/frame/views/FansTableViewCell.h"
#include "app/works/LikeViewController.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/image/UIImage.h"
#include "platform/services/MobClick.h"
#include "platform/ui/Finger.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "tests/app/works/WorksTestSupport.h"

namespace {

// Builds the body of one liker-list page. The square's list carries its people under "user_list"
// and the activity's under "data_list", so `listKey` lets one helper script both; total_count is
// fixed and no case here reads it.
Value page(const Value& people, int totalPage, const char* listKey = "user_list") {
  return {{listKey, people}, {"total_page", totalPage}, {"total_count", 99}};
}

class LikeViewControllerTest : public WorksTest {
 protected:
  // Opens the liker list as the navigation shows it. Group id "11" is what each list request sends
  // as group_id, and `activitySeed` picks which server list is read (see the first test). The push
  // loads the view, which sends the read of page 1.
  std::shared_ptr<LikeViewController> open(bool activitySeed = false) {
    auto screen = LikeViewController::init();
    screen->setGroupId("11");
    screen->setActivitySeed(activitySeed);
    screen->setTitle("喜欢");
    push(screen);
    return screen;
  }

  // Scrolls first because a table gives back cells only for rows laid out on screen; in the
  // 29-liker case later rows would otherwise come back null. The cast yields null if the row is
  // some other cell type, which the callers assert against.
  static std::shared_ptr<FansTableViewCell> row(const std::shared_ptr<LikeViewController>& screen, long index) {
    const auto table = screen->tableView();
    const auto path = NSIndexPath::indexPathForRow_inSection(index, 0);
    table->scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::Middle, false);
    table->layoutIfNeeded();
    return std::dynamic_pointer_cast<FansTableViewCell>(table->cellForRowAtIndexPath(path));
  }

  // Reads the screen's model (likeArray), not its cells, so it holds the merged pages even for
  // rows never drawn; a liker without a name shows as "".
  static std::vector<std::string> names(const std::shared_ptr<LikeViewController>& screen) {
    std::vector<std::string> shown;
    for (const auto& liker : screen->likeArray()) shown.push_back(liker->user->userName.value_or(""));
    return shown;
  }
};

TEST_F(LikeViewControllerTest, ReadsTheSquareOrTheActivityListAndNamesItsPage) {
  const struct {
    bool activitySeed;
    const char* mod;
    const char* act;
    const char* listKey;
    const char* pageName;
  } cases[] = {
      {false, "SjSqu", "digg_squ_list", "user_list", "广场组点赞页面"},
      {true, "SjActivity", "actGroupDiggList", "data_list", "活动组点赞页面"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.act);
    // Cleared so that events.back() is the page event of this case's screen, not of the previous
    // case's.
    MobClick::resetForTesting();
    server.reply(c.mod, c.act, success(page(Value::array({person("2", "小明"), person("3", "小红")}), 1, c.listKey)));
    const auto screen = open(c.activitySeed);
    EXPECT_EQ(names(screen), (std::vector<std::string>{"小明", "小红"}));
    // The first read is always page 1 with a limit of 10, whichever list is read.
    EXPECT_EQ(lastFields(c.mod, c.act), (std::map<std::string, std::string>{
                                             {"access_token", kToken}, {"group_id", "11"}, {"page", "1"}, {"limit", "10"}}));
    EXPECT_FALSE(Refresh::isHeaderRefreshing(*screen->tableView()));
    const auto events = MobClick::pageEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().page, c.pageName);
    // Popped and waited out so that no reply or event of this screen reaches the next case.
    navigation->popViewControllerAnimated(false);
    waitForReplies();
  }
}

// Three pages with total_page 3: the open reads page 1 and two pull-ups read 2 and 3. A third
// pull-up, with the current page equal to the total, sends nothing, so the pages sent stay 1, 2, 3
// and the footer stops.
TEST_F(LikeViewControllerTest, PagesForwardUntilTheLastPageAndPullDownStartsAgain) {
  server.reply("SjSqu", "digg_squ_list", success(page(Value::array({person("2", "a")}), 3)));
  server.reply("SjSqu", "digg_squ_list", success(page(Value::array({person("3", "b")}), 3)));
  server.reply("SjSqu", "digg_squ_list", success(page(Value::array({person("4", "c")}), 3)));
  const auto screen = open();
  const auto table = screen->tableView();
  pullUp(*table);
  pullUp(*table);
  EXPECT_EQ(names(screen), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(table->numberOfRowsInSection(0), 3);
  pullUp(*table);
  EXPECT_EQ(sent("SjSqu", "digg_squ_list", "page"), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_FALSE(Refresh::isFooterRefreshing(*table));

  // A pull-down reads page 1 again and replaces the list rather than adding to it, so only "z" is
  // left and the current page is back to 1.
  server.reply("SjSqu", "digg_squ_list", success(page(Value::array({person("9", "z")}), 3)));
  pullDown(*table);
  EXPECT_EQ(sent("SjSqu", "digg_squ_list", "page").back(), "1");
  EXPECT_EQ(names(screen), std::vector<std::string>{"z"});
  EXPECT_EQ(screen->likeCurrentPage(), 1);
}

TEST_F(LikeViewControllerTest, AWorkWithoutLikersAsksNoFurtherPage) {
  // An explicit total_page of 0 and a missing total_page must both leave likeTotalPage at 0, and
  // then a pull-up asks for no page 2.
  for (const Value& data : {Value{{"user_list", Value::array()}, {"total_page", 0}}, Value{{"user_list", Value::array()}}}) {
    SCOPED_TRACE(data.dump());
    // Reset so that the request count below belongs to this case alone.
    server.reset();
    server.reply("SjSqu", "digg_squ_list", success(data));
    const auto screen = open();
    EXPECT_EQ(screen->likeTotalPage(), 0);
    pullUp(*screen->tableView());
    EXPECT_EQ(server.requests("SjSqu", "digg_squ_list").size(), 1u);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
    navigation->popViewControllerAnimated(false);
    waitForReplies();
  }
}

// The replies are used in order: page 1 succeeds, page 2 fails, the repeated page 2 succeeds, and
// the pull-down's page 1 fails. The current page stays 1 after the failure, so the next pull-up
// asks for page 2 again (1, 2, 2). The failed reload keeps "a" and "b" rather than emptying the
// list.
TEST_F(LikeViewControllerTest, AFailedPageIsAskedAgainAndARefusedReloadKeepsTheList) {
  const struct {
    const char* name;
    Reply reply;
  } failures[] = {{"refusal", refusal("不行")}, {"transport", Reply::status(500)}};
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.name);
    server.reset();
    server.reply("SjSqu", "digg_squ_list", success(page(Value::array({person("2", "a")}), 2)));
    server.reply("SjSqu", "digg_squ_list", failure.reply);
    server.reply("SjSqu", "digg_squ_list", success(page(Value::array({person("3", "b")}), 2)));
    server.reply("SjSqu", "digg_squ_list", failure.reply);
    const auto screen = open();
    const auto table = screen->tableView();
    pullUp(*table);
    EXPECT_EQ(screen->likeCurrentPage(), 1);
    EXPECT_FALSE(Refresh::isFooterRefreshing(*table));
    pullUp(*table);
    EXPECT_EQ(sent("SjSqu", "digg_squ_list", "page"), (std::vector<std::string>{"1", "2", "2"}));
    EXPECT_EQ(names(screen), (std::vector<std::string>{"a", "b"}));

    pullDown(*table);
    EXPECT_EQ(names(screen), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(Refresh::isHeaderRefreshing(*table));
    navigation->popViewControllerAnimated(false);
    waitForReplies();
  }
}

TEST_F(LikeViewControllerTest, RowsShowTheLikerAndNoFollowButtonForTheSignedInUser) {
  // The first liker is the signed-in user, whose row must hide the follow button. The second is
  // built with person()'s two trailing flags set, and its row shows selected with the "eachfans"
  // image.
  server.reply("SjSqu", "digg_squ_list",
               success(page(Value::array({person(kUserId, "我"), person("2", "小明", true, true)}), 1)));
  const auto screen = open();
  const auto own = row(screen, 0);
  ASSERT_TRUE(own);
  EXPECT_TRUE(own->fansButton()->isHidden());
  EXPECT_EQ(own->nameLabel()->text(), "我");

  const auto other = row(screen, 1);
  ASSERT_TRUE(other);
  EXPECT_EQ(other->nameLabel()->text(), "小明");
  EXPECT_EQ(other->profileLabel()->text(), "小明的简介");
  // The avatar's tag carries the liker's user id, here 2.
  EXPECT_EQ(other->avatar()->tag(), 2);
  EXPECT_FALSE(other->fansButton()->isHidden());
  EXPECT_TRUE(other->fansButton()->isSelected());
  EXPECT_EQ(other->fansButton()->imageForState(UIControlStateSelected)->name(), "eachfans");
  EXPECT_EQ(other->selectionStyle(), UITableViewCellSelectionStyle::None);
}

TEST_F(LikeViewControllerTest, ACellReusedForAnotherLikerShowsItsFollowButtonAgain) {
  // 29 likers are more than one screen holds, so the table reuses cells. Row 0 hides its button,
  // and no reused cell may keep it hidden for another liker.
  Value people = Value::array({person(kUserId, "我")});
  for (int i = 2; i < 30; ++i) people.push_back(person(std::to_string(i), "用户" + std::to_string(i)));
  server.reply("SjSqu", "digg_squ_list", success(page(people, 1)));
  const auto screen = open();
  ASSERT_TRUE(row(screen, 0)->fansButton()->isHidden());
  for (long i = 1; i < 29; ++i) {
    const auto cell = row(screen, i);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->fansButton()->isHidden()) << "row " << i;
  }
}

TEST_F(LikeViewControllerTest, FollowTogglesOneRequestAtATimeAndShowsWhatTheServerHolds) {
  server.reply("SjSqu", "digg_squ_list", success(page(Value::array({person("2", "小明", false, true)}), 1)));
  const auto screen = open();
  const auto button = row(screen, 0)->fansButton();
  EXPECT_FALSE(button->isSelected());

  // The follow reply is held until released, which lets the test see the button while the call is
  // out: still unselected and disabled.
  server.reply("SjUser", "add_interest", success(Value::object(), "关注成功！").heldUntil("follow"));
  ASSERT_TRUE(Finger::tap(button));
  EXPECT_FALSE(button->isSelected()) << "not followed until the server says so";
  EXPECT_FALSE(button->isEnabled());
  // This second tap lands on a disabled button, so add_interest must still have been sent only
  // once.
  Finger::tap(button);
  server.release("follow");
  waitForReplies();
  EXPECT_TRUE(button->isEnabled());
  EXPECT_TRUE(button->isSelected());
  EXPECT_EQ(button->currentImage()->name(), "eachfans");
  EXPECT_EQ(lastFields("SjUser", "add_interest"),
            (std::map<std::string, std::string>{{"token", kToken}, {"user_id_list", "2"}}));
  EXPECT_EQ(server.requests("SjUser", "add_interest").size(), 1u) << "a disabled toggle takes no second tap";
  EXPECT_TRUE(screen->likeArray()[0]->user->isFollowed);

  // Refused: still followed, with the server's reason, and the row drawn
  // again says so too.
  server.reply("SjUser", "un_interest", refusal("失败"));
  // A selected button sends un_interest; the refusal must leave the button, the model and a
  // redrawn row all showing followed, with the server's text as the one toast.
  ASSERT_TRUE(Finger::tap(button));
  waitForReplies();
  EXPECT_TRUE(button->isSelected());
  EXPECT_TRUE(button->isEnabled());
  EXPECT_TRUE(screen->likeArray()[0]->user->isFollowed);
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{"失败"});
  // Redrawn so the row is built from the model; this checks likeArray as well as the button
  // already on screen.
  screen->tableView()->reloadData();
  EXPECT_TRUE(row(screen, 0)->fansButton()->isSelected());
  EXPECT_EQ(server.requests("SjUser", "un_interest").size(), 1u);
  EXPECT_EQ(server.requests("SjUser", "add_interest").size(), 1u);
}

TEST_F(LikeViewControllerTest, AFollowTakenOnAnotherScreenShowsOnTheLikersRow) {
  server.reply("SjSqu", "digg_squ_list", success(page(Value::array({person("2", "小明"), person("3", "小红")}), 1)));
  const auto screen = open();
  // A follow change posted by another screen names user "3" only, so only the second row and its
  // model entry turn followed.
  NSNotificationCenter::defaultCenter().postNotificationName(PublicMethod::kFollowingChangedNotification,
                                                             Value{{"user_id_list", "3"}, {"follow", true}});
  EXPECT_FALSE(row(screen, 0)->fansButton()->isSelected());
  EXPECT_TRUE(row(screen, 1)->fansButton()->isSelected());
  EXPECT_TRUE(screen->likeArray()[1]->user->isFollowed);
}

TEST_F(LikeViewControllerTest, AReplyForAScreenThatIsGoneDoesNothing) {
  // Built off the navigation stack: view() loads it and sends the read, and settle() lets the
  // request go out while its reply is held.
  server.reply("SjSqu", "digg_squ_list", success(page(Value::array({person("2", "a")}), 1)).heldUntil("reply"));
  auto screen = LikeViewController::init();
  screen->setGroupId("11");
  screen->view();
  settle();
  ASSERT_TRUE(server.waitForRequests("SjSqu", "digg_squ_list", 1));
  const std::weak_ptr<LikeViewController> weak = screen;
  // The only strong reference is dropped while the request is out. Releasing the reply afterwards
  // must reach no screen; the case passes if nothing fails during the wait.
  screen.reset();
  EXPECT_TRUE(weak.expired()) << "the request must not keep the screen alive";
  server.release("reply");
  waitForReplies();
}

}  // namespace
