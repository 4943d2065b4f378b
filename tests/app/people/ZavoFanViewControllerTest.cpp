// The users page on the root stack against a scripted server: the handed-in
// first page, paging of both modes, switching modes, the cover rows and what
// a cover opens, following, search and find friends.

#include <gtest/gtest.h>

#include "app/base/model/ZavoFanObject.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/FansTableViewCell.h"
#include "app/frame/views/UITableViewCellWithAvatarFollowButton.h"
#include "app/frame/views/UITableViewCellWithCollectionView.h"
#include "app/people/DashHeaderView.h"
#include "app/people/FindFriendsViewController.h"
#include "app/people/SearchHeader.h"
#include "app/people/SearchZavofanViewController.h"
#include "app/people/ZavoFanViewController.h"
#include "app/works/ContentViewController.h"
#include "platform/services/ABAddressBook.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UISegmentedControl.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/people/PeopleTestSupport.h"

namespace {

// Each test opens the users page on the root stack against scripted replies. Each user is a table
// section whose row 0 has the avatar and follow button and whose row 1 holds the covers.
class ZavoFanViewControllerTest : public PeopleTest {
 protected:
  // The page pushed with `handedIn` users as the opener's first page.
  std::shared_ptr<ZavoFanViewController> open(const std::vector<Value>& handedIn = {}) {
    auto page = ZavoFanViewController::init();
    for (const auto& entry : handedIn) page->zavofanArray().push_back(ZavoFanObject::parseWithDictionary(entry));
    push(page);
    return page;
  }

  // userName is optional, so a user without one shows as an empty string.
  static std::vector<std::string> names(const ZavoFanViewController& page) {
    std::vector<std::string> shown;
    for (const auto& user : page.groupListArray()) shown.push_back(user->user->userName.value_or(""));
    return shown;
  }

  // Returns the follow button of a user's section after scrolling that section into view, or null
  // when the row is not an avatar-and-follow cell.
  std::shared_ptr<DigButton> followButton(const std::shared_ptr<ZavoFanViewController>& page, NSInteger section) {
    const auto table = page->tableView();
    const auto path = NSIndexPath::indexPathForRow_inSection(0, section);
    table->scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::Middle, false);
    table->layoutIfNeeded();
    const auto cell = std::dynamic_pointer_cast<UITableViewCellWithAvatarFollowButton>(table->cellForRowAtIndexPath(path));
    return cell ? cell->followButton() : nullptr;
  }
};

// With handed-in users, nothing is fetched on opening and two sections show; the first pull-up
// asks for page 2, with limit 10 and the access token.
TEST_F(ZavoFanViewControllerTest, AHandedInFirstPageShowsWithoutARequestAndPagingGoesOnFromPageTwo) {
  const auto page = open({userEntry("7"), userEntry("8")});
  EXPECT_TRUE(server.requests("SjOther", "findZavoFans").empty());
  EXPECT_EQ(page->tableView()->numberOfSections(), 2);
  EXPECT_TRUE(page->isLoaded());

  server.reply("SjOther", "findZavoFans", userPage({userEntry("9")}, 3, 2));
  pullUp(*page->tableView());
  EXPECT_EQ(sent("SjOther", "findZavoFans", "page"), std::vector<std::string>{"2"});
  EXPECT_EQ(sent("SjOther", "findZavoFans", "limit"), std::vector<std::string>{"10"});
  EXPECT_EQ(sent("SjOther", "findZavoFans", "access_token"), std::vector<std::string>{kToken});
  EXPECT_EQ(names(*page), (std::vector<std::string>{"用户7", "用户8", "用户9"}));
}

// Paging follows the reply's counters: three pages in all, with the page each reply says it is.
// Pull-ups reach page 3 and then stop. A pull-down replaces the list with page 1 and paging
// restarts from there, which gives the pages 1, 2, 3, 1, 2.
TEST_F(ZavoFanViewControllerTest, PagesFollowTheServersCountersAndAPullDownStartsAgainAtPageOne) {
  server.reply("SjOther", "findZavoFans", userPage({userEntry("1a")}, 3, 1));
  const auto page = open();
  ASSERT_EQ(sent("SjOther", "findZavoFans", "page"), std::vector<std::string>{"1"});
  EXPECT_EQ(names(*page), std::vector<std::string>{"用户1a"});

  server.reply("SjOther", "findZavoFans", userPage({userEntry("2a")}, 3, 2));
  server.reply("SjOther", "findZavoFans", userPage({userEntry("3a")}, 3, 3));
  pullUp(*page->tableView());
  pullUp(*page->tableView());
  EXPECT_EQ(page->findZavofanCurrentPage(), 3);
  // The last page is in: a pull-up only stops.
  pullUp(*page->tableView());
  EXPECT_EQ(sent("SjOther", "findZavoFans", "page"), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(names(*page), (std::vector<std::string>{"用户1a", "用户2a", "用户3a"}));

  server.reply("SjOther", "findZavoFans", userPage({userEntry("1b")}, 3, 1));
  server.reply("SjOther", "findZavoFans", userPage({userEntry("2b")}, 3, 2));
  pullDown(*page->tableView());
  EXPECT_EQ(names(*page), std::vector<std::string>{"用户1b"});
  pullUp(*page->tableView());
  EXPECT_EQ(sent("SjOther", "findZavoFans", "page"), (std::vector<std::string>{"1", "2", "3", "1", "2"}));
}

// The segment switches to the official list with a single zavoPushUser request for page 1. Each
// list keeps its own total pages, 5 and 2 here, and paging the official list sends no more
// findZavoFans.
TEST_F(ZavoFanViewControllerTest, TheSegmentSwitchesToTheOfficialListWithOneRequestAndItsOwnPaging) {
  server.reply("SjOther", "findZavoFans", userPage({userEntry("101")}, 5, 1));
  const auto page = open();
  server.reply("SjOther", "zavoPushUser", userPage({userEntry("20")}, 2, 1));
  // The segment belongs to the header, which must be section 0's header view before it can be
  // tapped.
  ASSERT_EQ(page->tableView()->headerViewForSection(0), page->header());
  ASSERT_TRUE(UserInput::tapSegment(page->header()->segment(), 1));
  waitForReplies();
  EXPECT_TRUE(page->isOfficail());
  EXPECT_EQ(sent("SjOther", "zavoPushUser", "page"), std::vector<std::string>{"1"});
  EXPECT_EQ(names(*page), std::vector<std::string>{"用户20"});

  server.reply("SjOther", "zavoPushUser", userPage({userEntry("21")}, 2, 2));
  pullUp(*page->tableView());
  EXPECT_EQ(sent("SjOther", "zavoPushUser", "page"), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(server.requests("SjOther", "findZavoFans").size(), 1u);
  // The discover list kept its own counters.
  EXPECT_EQ(page->findZavofantotalPage(), 5);
  EXPECT_EQ(page->isOfficailtotalPage(), 2);
}

// A refused pull-down keeps the list and shows the server's message. A refused pull-up leaves the
// page where it was, so the next pull-up asks for page 2 again. This gives the pages 1, 1, 2, 2.
TEST_F(ZavoFanViewControllerTest, ARefusalKeepsTheListAndAFailedLoadMoreAsksForTheSamePageAgain) {
  server.reply("SjOther", "findZavoFans", userPage({userEntry("101")}, 3, 1));
  const auto page = open();
  server.reply("SjOther", "findZavoFans", refusal("太频繁了"));
  pullDown(*page->tableView());
  EXPECT_EQ(names(*page), std::vector<std::string>{"用户101"});
  EXPECT_EQ(toasts(), std::vector<std::string>{"太频繁了"});

  server.reply("SjOther", "findZavoFans", refusal("稍后再试"));
  server.reply("SjOther", "findZavoFans", userPage({userEntry("2")}, 3, 2));
  pullUp(*page->tableView());
  pullUp(*page->tableView());
  EXPECT_EQ(sent("SjOther", "findZavoFans", "page"), (std::vector<std::string>{"1", "1", "2", "2"}));
  EXPECT_EQ(names(*page), (std::vector<std::string>{"用户101", "用户2"}));
}

// An empty list keeps the header: its search button and segment still take a
// finger, so the other list is one tap away.
TEST_F(ZavoFanViewControllerTest, AnEmptyListKeepsTheHeaderWhoseSegmentSwitchesLists) {
  server.reply("SjOther", "findZavoFans", userPage({}, 1, 1));
  const auto page = open();
  EXPECT_EQ(page->tableView()->numberOfSections(), 1);
  EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 0);
  EXPECT_EQ(page->tableView()->headerViewForSection(0), page->header());
  server.reply("SjOther", "zavoPushUser", userPage({userEntry("5")}, 1, 1));
  // The segment is reached by its title, which only works when the header is on screen.
  ASSERT_TRUE(Finger::tap("官方推荐")) << Finger::lastError();
  waitForReplies();
  EXPECT_EQ(names(*page), std::vector<std::string>{"用户5"});
}

// Cover rows show at most three covers. A user without covers gets a row of height 0; otherwise
// three covers and their gaps fill the screen width, so a 375-point screen gives (375 − 5) / 3 ≈
// 123.3.
TEST_F(ZavoFanViewControllerTest, CoverRowsShowAtMostThreeCoversAndNoneTakeNoHeight) {
  server.reply("SjOther", "findZavoFans", userPage({userEntry("101", 0), userEntry("2", 5)}, 1, 1));
  const auto page = open();
  const auto table = page->tableView();
  EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(1, 0)).size.height, 0);
  // Three covers and their gaps fill the width.
  const CGFloat third = (UIScreen::mainScreen().bounds().size.width - 5) / 3;
  EXPECT_NEAR(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(1, 1)).size.height, third, 0.5);
  // A detached collection view whose tag picks the user: tag 1 is the user with five covers, shown
  // as three, and tag 0 the user with none.
  const auto coversView = std::make_shared<UICollectionView>();
  UICollectionView& covers = *coversView;
  covers.setTag(1);
  EXPECT_EQ(page->collectionView_numberOfItemsInSection(covers, 0), 3);
  covers.setTag(0);
  EXPECT_EQ(page->collectionView_numberOfItemsInSection(covers, 0), 0);
}

TEST_F(ZavoFanViewControllerTest, ACoverOpensItsWorkByKindAndOneWithoutGroupIdOpensNothing) {
  Value entry = userEntry("5", 0);
  // The first cover has no group id, the second is in ActivityGroupPic, and the third has an empty
  // table, which is read as a square work.
  entry["cover_list"] = Value::array({{{"cover_url", "/c/x.jpg"}},
                                      {{"cover_url", "/c/a.jpg"}, {"group_id", "31"}, {"table", "ActivityGroupPic"}},
                                      {{"cover_url", "/c/s.jpg"}, {"group_id", "32"}, {"table", ""}}});
  server.reply("SjOther", "findZavoFans", userPage({entry}, 1, 1));
  const auto page = open();
  // A finger on cover `item` of the first user.
  const auto tapCover = [&](NSInteger item) {
    const auto table = page->tableView();
    const auto path = NSIndexPath::indexPathForRow_inSection(1, 0);
    table->scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::Middle, false);
    table->layoutIfNeeded();
    const auto row = std::dynamic_pointer_cast<UITableViewCellWithCollectionView>(table->cellForRowAtIndexPath(path));
    ASSERT_TRUE(row);
    row->collectionView()->layoutIfNeeded();
    const auto cover = row->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(item, 0));
    ASSERT_TRUE(cover);
    ASSERT_TRUE(Finger::tap(cover)) << Finger::lastError();
    waitForReplies();
    // The detail page slides in.
    RunLoopTesting::advance(1);
  };

  // A cover without a group id pushes nothing and sends no request.
  tapCover(0);
  EXPECT_EQ(top(), page);

  // An activity cover asks actGroupDetails with its group id and opens the detail page from the
  // reply.
  server.reply("SjActivity", "actGroupDetails",
               success({{"group_id", "31"}, {"content", "活动作品"}, {"act_id", "4"}}));
  tapCover(1);
  auto detail = std::dynamic_pointer_cast<ContentViewController>(top());
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->title(), "正文");
  EXPECT_EQ(detail->contentObject()->content.value_or(""), "活动作品");
  EXPECT_EQ(sent("SjActivity", "actGroupDetails", "group_id"), std::vector<std::string>{"31"});
  // The detail page is popped without animation so the users page is on top for the next tap.
  navigation->popViewControllerAnimated(false);
  waitForReplies();
  // The page's toast and the pop settle before the next finger.
  RunLoopTesting::advance(1);

  // A square work whose reply carries no work is a failed read: nothing
  // opens, and the failure says so.
  server.reply("SjSqu", "detail", success(Value::array()));
  tapCover(2);
  EXPECT_FALSE(std::dynamic_pointer_cast<ContentViewController>(top()));
  EXPECT_EQ(sent("SjSqu", "detail", "group_id"), std::vector<std::string>{"32"});
  EXPECT_EQ(toasts(), std::vector<std::string>{"网络连接失败!"});
}

// The first user is already followed, so its button starts hidden. A follow that is taken hides
// the button and marks the model as followed. A refused follow keeps the button visible at status
// 0 and shows the server's message. Each follow sends the user's id and the token.
TEST_F(ZavoFanViewControllerTest, AFollowTakenHidesTheButtonAndOneNotTakenLeavesItToTryAgain) {
  server.reply("SjOther", "findZavoFans",
               userPage({userEntry("101", 0, true), userEntry("2"), userEntry("3")}, 1, 1));
  const auto page = open();
  EXPECT_TRUE(followButton(page, 0)->isHidden());

  server.reply("SjUser", "add_interest", success(Value::object()));
  auto button = followButton(page, 1);
  ASSERT_FALSE(button->isHidden());
  ASSERT_TRUE(Finger::tap(button));
  waitForReplies();
  // The row is redrawn after the follow, so the button is fetched again.
  EXPECT_TRUE(followButton(page, 1)->isHidden());
  EXPECT_TRUE(page->groupListArray()[1]->user->isFollowed);

  server.reply("SjUser", "add_interest", refusal("关注失败"));
  button = followButton(page, 2);
  ASSERT_TRUE(Finger::tap(button));
  waitForReplies();
  button = followButton(page, 2);
  EXPECT_FALSE(button->isHidden());
  EXPECT_EQ(button->digStatus(), 0);
  EXPECT_FALSE(page->groupListArray()[2]->user->isFollowed);
  EXPECT_EQ(toasts(), std::vector<std::string>{"关注失败"});
  EXPECT_EQ(sent("SjUser", "add_interest", "user_id_list"), (std::vector<std::string>{"2", "3"}));
  EXPECT_EQ(sent("SjUser", "add_interest", "token"), (std::vector<std::string>{kToken, kToken}));
}

// Following user 3 from the search page marks the same user here. After the pop, section 1 loses
// its button while user 2 in section 0 keeps it.
TEST_F(ZavoFanViewControllerTest, SomeoneFollowedFromSearchLosesTheButtonHereToo) {
  server.reply("SjOther", "findZavoFans", userPage({userEntry("2"), userEntry("3")}, 1, 1));
  const auto page = open();
  ASSERT_TRUE(Finger::tap(page->header()->searchButton()));
  waitForReplies();
  const auto search = std::dynamic_pointer_cast<SearchZavofanViewController>(top());
  ASSERT_TRUE(search);
  // This reply carries no "total", only group_list and total_page.
  server.reply("SjOther", "searchUserName", success({{"group_list", listOf({userEntry("3")})}, {"total_page", 1}}));
  server.reply("SjOther", "keyWordsNum", success({{"total_count", 0}}));
  ASSERT_TRUE(UserInput::typeInto(search->header()->txtField(), "用户3"));
  ASSERT_TRUE(search->header()->txtField()->pressReturn());
  waitForReplies();
  settleLayout();
  server.reply("SjUser", "add_interest", success(Value::object()));
  const auto row = std::dynamic_pointer_cast<FansTableViewCell>(
      search->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
  ASSERT_TRUE(row);
  ASSERT_TRUE(Finger::tap(row->fansButton()));
  waitForReplies();
  navigation->popViewControllerAnimated(false);
  waitForReplies();

  EXPECT_FALSE(followButton(page, 0)->isHidden());
  EXPECT_TRUE(followButton(page, 1)->isHidden());
}

// With address book access granted and a bound phone number in the reply, find friends opens as
// bound and with the friends put into addBookArray before the tap.
TEST_F(ZavoFanViewControllerTest, FindFriendsOpensWithTheBindingStateAndTheHandedInFriends) {
  ABAddressBook::setAuthorizationStatus(kABAuthorizationStatusAuthorized);
  server.reply("SjOther", "findZavoFans", userPage({userEntry("101")}, 1, 1));
  const auto page = open();
  page->addBookArray().push_back(ZavoFanObject::parseWithDictionary(userEntry("40")));
  server.reply("SjOther", "isBindingMoblie", success({{"tel", "13800000000"}}));
  // The binding check is also answered by default, so a second check of the number gets the same
  // reply.
  server.replyByDefault("SjOther", "isBindingMoblie", success({{"tel", "13800000000"}}));
  // The right bar item's custom view is the control a finger taps.
  const auto button = std::dynamic_pointer_cast<UIControl>(page->navigationItem()->rightBarButtonItem()->customView());
  ASSERT_TRUE(button);
  ASSERT_TRUE(Finger::tap(button)) << Finger::lastError();
  waitForReplies();
  const auto friends = std::dynamic_pointer_cast<FindFriendsViewController>(top());
  ASSERT_TRUE(friends);
  EXPECT_TRUE(friends->isBinding());
  ASSERT_EQ(friends->addBookArray().size(), 1u);
  EXPECT_EQ(friends->addBookArray()[0]->user->user_id.value_or(""), "40");
}

// A refused binding check still opens find friends, marked as unbound.
TEST_F(ZavoFanViewControllerTest, FindFriendsStillOpensUnboundWhenTheBindingCheckIsRefused) {
  ABAddressBook::setAuthorizationStatus(kABAuthorizationStatusAuthorized);
  server.reply("SjOther", "findZavoFans", userPage({userEntry("101")}, 1, 1));
  const auto page = open();
  server.replyByDefault("SjOther", "isBindingMoblie", refusal("未登录"));
  const auto button = std::dynamic_pointer_cast<UIControl>(page->navigationItem()->rightBarButtonItem()->customView());
  ASSERT_TRUE(button);
  ASSERT_TRUE(Finger::tap(button)) << Finger::lastError();
  waitForReplies();
  const auto friends = std::dynamic_pointer_cast<FindFriendsViewController>(top());
  ASSERT_TRUE(friends);
  EXPECT_FALSE(friends->isBinding());
}

// The header's search button pushes the search page titled "搜索".
TEST_F(ZavoFanViewControllerTest, TheSearchButtonOpensSearchTitledSearch) {
  server.reply("SjOther", "findZavoFans", userPage({userEntry("101")}, 1, 1));
  const auto page = open();
  ASSERT_EQ(page->tableView()->headerViewForSection(0), page->header());
  ASSERT_TRUE(Finger::tap(page->header()->searchButton())) << Finger::lastError();
  waitForReplies();
  const auto search = std::dynamic_pointer_cast<SearchZavofanViewController>(top());
  ASSERT_TRUE(search);
  EXPECT_EQ(search->title(), "搜索");
}

}  // namespace
