// The follow and fans lists against a scripted server: what each opener
// asks, the rows and their follow toggles, paging, the own lists' cache
// files and following from a row.

#include <gtest/gtest.h>

#include "app/base/model/UserObject.h"
#include "app/base/storage/Path.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/FansTableViewCell.h"
#include "app/people/FollowOrFansViewController.h"
#include "app/people/PersonalProfileTableViewController.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/image/UIImage.h"
#include "platform/services/MobClick.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "tests/app/people/ProfileTestSupport.h"

namespace {

// A scripted user; userEntry turns the two flags into the reply's is_followed and is_follow
// fields.
struct Person {
  std::string id;
  std::string name;
  bool followed = false;  // the signed-in user follows them
  bool follows = false;   // they follow the signed-in user
};

// Builds one list entry in the reply's shape. The intro is "简介" plus the id and the avatar path
// holds the id, so a row can be matched to its person; for example, {"3", "我关注的", true, false}
// gives is_followed 1 and is_follow 0.
Value userEntry(const Person& p) {
  return {{"user_id", p.id},
          {"user_name", p.name},
          {"descr", "简介" + p.id},
          {"user_avatar", "/a/" + p.id + ".jpg"},
          {"is_followed", p.followed ? 1 : 0},
          {"is_follow", p.follows ? 1 : 0}};
}

// Wraps the entries under followed_list whichever list is asked, with the given total_page and
// total_count fixed at 25.
Value listPage(const std::vector<Person>& people, int totalPage) {
  Value list = Value::array();
  for (const auto& p : people) list.push_back(userEntry(p));
  return {{"followed_list", list}, {"total_page", totalPage}, {"total_count", 25}};
}

// People with ids first to first+count-1, named "用户" plus the id, both flags false; numbered(2, 2)
// gives 用户2 and 用户3.
std::vector<Person> numbered(int first, int count) {
  std::vector<Person> people;
  for (int i = first; i < first + count; ++i) people.push_back({std::to_string(i), "用户" + std::to_string(i)});
  return people;
}

// The controller's user names in list order, with "" for a user that has none.
std::vector<std::string> names(FollowOrFansViewController& list) {
  std::vector<std::string> out;
  for (const auto& user : list.fansFollowList()) out.push_back(user->userName.value_or(""));
  return out;
}

class FollowOrFansViewControllerTest : public ProfileTest {
 protected:
  // The first page's reply is scripted before the controller is created and pushed, so the
  // controller's first list request finds it; isFans picks followed_list, otherwise follow_list.
  std::shared_ptr<FollowOrFansViewController> open(bool custom, bool isFans, const std::string& userID,
                                                   const Reply& firstPage) {
    server.reply("SjUserCenter", isFans ? "followed_list" : "follow_list", firstPage);
    auto list = FollowOrFansViewController::initWithCustom_isFans_userID(custom, isFans, userID);
    push(list);
    return list;
  }
  // Scrolls the row to the middle and lays out so the table holds a cell for it; the cast yields
  // null if that cell is no FansTableViewCell.
  static std::shared_ptr<FansTableViewCell> row(FollowOrFansViewController& list, NSInteger index) {
    const auto table = list.fanstableView();
    const auto path = NSIndexPath::indexPathForRow_inSection(index, 0);
    table->scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::Middle, false);
    table->layoutIfNeeded();
    return std::dynamic_pointer_cast<FansTableViewCell>(table->cellForRowAtIndexPath(path));
  }
  // Drains the run loop after the pop, so whatever leaving triggers (the page-end event, the cache
  // file) has happened before the checks.
  void leave() {
    navigation->popViewControllerAnimated(false);
    RunLoopTesting::runUntilIdle();
  }
  // Deletes both cache files; the result is ignored because a file may not exist yet.
  static void removeCaches() {
    for (const char* file : {"/fansList.plist", "/followList.plist"})
      (void)NSFileManager::defaultManager()->removeItemAtPath(Path::dataDirectory() + file);
  }
  // Every test starts with no cache files left by another.
  void SetUp() override {
    ProfileTest::SetUp();
    removeCaches();
  }
};

// Each case pairs an opener flag pair with its server action and page name: isFans picks
// followed_list, otherwise follow_list, and custom picks the 他的 names over the 我的 ones.
TEST_F(FollowOrFansViewControllerTest, EachOpenerAsksItsListAndReportsItsPage) {
  struct Case {
    bool custom;
    bool isFans;
    const char* act;
    const char* page;
    const char* cacheFile;  // written on leaving; nullptr: none
  };
  // Only the two own lists (custom false) expect a cache file on leaving; the two lists of another
  // user expect none.
  const Case cases[] = {{false, true, "followed_list", "我的粉丝", "/fansList.plist"},
                        {false, false, "follow_list", "我的关注", "/followList.plist"},
                        {true, true, "followed_list", "他的粉丝", nullptr},
                        {true, false, "follow_list", "他的关注", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    // Server, caches and analytics are reset for each case, so sent() and pageEvents() see only
    // this case's traffic.
    server.reset();
    removeCaches();
    MobClick::resetForTesting();
    const auto list = open(c.custom, c.isFans, "9", success(listPage(numbered(2, 2), 1)));
    EXPECT_EQ(sent("SjUserCenter", c.act, "user_id"), std::vector<std::string>{"9"});
    EXPECT_EQ(sent("SjUserCenter", c.act, "page"), std::vector<std::string>{"1"});
    EXPECT_EQ(sent("SjUserCenter", c.act, "limit"), std::vector<std::string>{"10"});
    EXPECT_EQ(sent("SjUserCenter", c.act, "access_token"), std::vector<std::string>{kToken});
    EXPECT_EQ(names(*list), (std::vector<std::string>{"用户2", "用户3"}));
    // Opening logs a begin event (true) under the case's page name; leaving logs the matching end
    // event (false).
    EXPECT_EQ(MobClick::pageEvents().back(), (PageEvent{true, c.page}));
    leave();
    EXPECT_EQ(MobClick::pageEvents().back(), (PageEvent{false, c.page}));
    // Both files are checked each time: only the case's own file may exist, and for custom cases
    // neither.
    for (const char* file : {"/fansList.plist", "/followList.plist"}) {
      const bool expected = c.cacheFile != nullptr && std::string(file) == c.cacheFile;
      EXPECT_EQ(NSFileManager::defaultManager()->fileExistsAtPath(Path::dataDirectory() + file), expected) << file;
    }
  }
}

TEST_F(FollowOrFansViewControllerTest, RowsShowTheUserAndTheirFollowState) {
  const std::vector<Person> people = {{"1", "我自己"},
                                      {"2", "陌生人"},
                                      {"3", "我关注的", true, false},
                                      {"4", "互相关注", true, true},
                                      {"5", "关注我的", false, true}};
  const auto list = open(true, true, "9", success(listPage(people, 1)));
  struct Expect {
    bool toggleShown;
    bool selected;
    const char* selectedImage;
  };
  // The toggle is selected exactly when is_followed is set; its selected picture is eachfans when
  // the person follows back and fansed otherwise; its normal picture is fans in every row. Only
  // row 0 hides it.
  const Expect expected[] = {{false, false, "fansed"},
                             {true, false, "fansed"},
                             {true, true, "fansed"},
                             {true, true, "eachfans"},
                             {true, false, "eachfans"}};
  for (NSInteger i = 0; i < 5; ++i) {
    SCOPED_TRACE(people[i].name);
    const auto cell = row(*list, i);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->nameLabel()->text(), people[i].name);
    EXPECT_EQ(cell->profileLabel()->text(), "简介" + people[i].id);
    // The avatar carries the person's id as its tag, e.g. "3" becomes 3.
    EXPECT_EQ(cell->avatar()->tag(), std::stoi(people[i].id));
    const auto toggle = cell->fansButton();
    EXPECT_EQ(!toggle->isHidden(), expected[i].toggleShown);
    EXPECT_EQ(toggle->isSelected(), expected[i].selected);
    EXPECT_EQ(toggle->imageForState(UIControlStateNormal)->name(), "fans");
    EXPECT_EQ(toggle->imageForState(UIControlStateSelected)->name(), expected[i].selectedImage);
  }
}

// Tapping a row's avatar pushes a profile for that row's id, opened as another user's (custom).
TEST_F(FollowOrFansViewControllerTest, AvatarOpensThatUsersProfile) {
  const auto list = open(true, false, "9", success(listPage({{"42", "阿青"}}, 1)));
  const auto cell = row(*list, 0);
  ASSERT_TRUE(Finger::tap(cell->avatar()));
  RunLoopTesting::runUntilIdle();
  const auto profile = std::dynamic_pointer_cast<PersonalProfileTableViewController>(top());
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->userID(), "42");
  EXPECT_TRUE(profile->isCustom());
}

TEST_F(FollowOrFansViewControllerTest, OwnListShowsItsCacheUntilPageOneBringsUsers) {
  // A first visit leaves the list behind in the cache.
  open(false, false, kUserId,
       success(listPage({{"1", "我自己"}, {"3", "我关注的", true, false}, {"4", "互相关注", true, true}}, 1)));
  // Leaving the own follow list writes its three rows to the cache file.
  leave();

  // Page 1 comes back empty: the cached rows stay, read back without follow flags.
  auto list = open(false, false, kUserId, success(listPage({}, 1)));
  EXPECT_EQ(names(*list), (std::vector<std::string>{"我自己", "我关注的", "互相关注"}));
  EXPECT_TRUE(row(*list, 0)->fansButton()->isHidden());
  for (NSInteger i = 1; i < 3; ++i) {
    EXPECT_FALSE(row(*list, i)->fansButton()->isHidden());
    EXPECT_FALSE(row(*list, i)->fansButton()->isSelected());
  }
  leave();

  // A refusal keeps them too, with the server's words; users replace them.
  list = open(false, false, kUserId, refusal("稍后再试"));
  EXPECT_EQ(names(*list).size(), 3u);
  EXPECT_EQ(takeToasts(), std::vector<std::string>{"稍后再试"});
  // A pull-down asks page 1 again; this time users arrive and replace the cached rows.
  server.reply("SjUserCenter", "follow_list", success(listPage({{"7", "新朋友"}}, 1)));
  pullDown(*list->fanstableView());
  EXPECT_EQ(names(*list), std::vector<std::string>{"新朋友"});
}

TEST_F(FollowOrFansViewControllerTest, DamagedCacheLeavesTheListEmpty) {
  ASSERT_TRUE(NSFileManager::defaultManager()->writeString_toFile_atomically(
      "not an archive", Path::dataDirectory() + "/fansList.plist", true));
  // The own fans list finds an unreadable cache file and its request is dropped, so it has no rows
  // at all; takeToasts clears whatever toast the drop left.
  server.reply("SjUserCenter", "followed_list", Reply::dropped());
  auto list = FollowOrFansViewController::initWithCustom_isFans_userID(false, true, kUserId);
  push(list);
  EXPECT_TRUE(list->fansFollowList().empty());
  takeToasts();
}

TEST_F(FollowOrFansViewControllerTest, PagesForwardUntilTheLastAndBackAfterAFailure) {
  const auto list = open(true, true, "9", success(listPage(numbered(10, 10), 3)));
  // The page count comes from total_page in the first reply.
  EXPECT_EQ(list->totalPageNum(), 3);

  // A refused page 2 leaves the current page at 1, so the next pull-up asks page 2 again.
  server.reply("SjUserCenter", "followed_list", refusal("忙"));
  pullUp(*list->fanstableView());
  EXPECT_EQ(list->currentPageNum(), 1);
  EXPECT_EQ(takeToasts(), std::vector<std::string>{"忙"});

  // Pages of 10, 10 and 5 give 25 rows.
  server.reply("SjUserCenter", "followed_list", success(listPage(numbered(20, 10), 3)));
  pullUp(*list->fanstableView());
  server.reply("SjUserCenter", "followed_list", success(listPage(numbered(30, 5), 3)));
  pullUp(*list->fanstableView());
  EXPECT_EQ(list->fansFollowList().size(), 25u);
  // A pull-up on page 3 of 3 sends nothing, which is why the pages sent are 1, 2, 2, 3.
  pullUp(*list->fanstableView());
  EXPECT_EQ(sent("SjUserCenter", "followed_list", "page"), (std::vector<std::string>{"1", "2", "2", "3"}));

  // A pull-down restarts at page 1 and replaces all 25 rows with the two it brings.
  server.reply("SjUserCenter", "followed_list", success(listPage(numbered(50, 2), 3)));
  pullDown(*list->fanstableView());
  EXPECT_EQ(sent("SjUserCenter", "followed_list", "page").back(), "1");
  EXPECT_EQ(names(*list), (std::vector<std::string>{"用户50", "用户51"}));
}

// A taken answer keeps the toggle's new state; one not taken puts it back,
// with the server's text (a request that failed has the layer's own toast).
TEST_F(FollowOrFansViewControllerTest, TheToggleEndsInTheStateTheAnswerLeft) {
  const struct {
    const char* name;
    bool followedBefore;
    const char* act;
    Reply reply;
    bool followedAfter;
    std::vector<std::string> toasts;
    const char* picture;  // the toggle's picture once the row is drawn again
  } cases[] = {
      {"follow taken", false, "add_interest", success(Value::object()), true, {}, "eachfans"},
      {"follow refused", false, "add_interest", refusal("关注失败"), false, {"关注失败"}, "fans"},
      {"unfollow taken", true, "un_interest", success(Value::object()), false, {}, "fans"},
      {"unfollow not delivered", true, "un_interest", Reply::status(500), true, {"网络连接失败!"}, "eachfans"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // They follow the signed-in user, so a follow back makes it both ways.
    const auto list = open(true, true, "9", success(listPage({{"5", "关注我的", c.followedBefore, true}}, 1)));
    const auto toggle = row(*list, 0)->fansButton();
    // Follow and unfollow go to SjUser, not SjUserCenter.
    server.reply("SjUser", c.act, c.reply);
    ASSERT_TRUE(Finger::tap(toggle));
    // The toggle stays disabled while its request is out, which blocks a second tap.
    EXPECT_FALSE(toggle->isEnabled());
    waitForReplies();
    EXPECT_TRUE(toggle->isEnabled());
    EXPECT_EQ(toggle->isSelected(), c.followedAfter);
    // The list's model flag must agree with the toggle.
    EXPECT_EQ(list->fansFollowList()[0]->isFollowed, c.followedAfter);
    EXPECT_EQ(takeToasts(), c.toasts);
    // Redrawing takes the picture from the model, so a state that was put back must also show the
    // old picture.
    list->fanstableView()->reloadData();
    EXPECT_EQ(row(*list, 0)->fansButton()->currentImage()->name(), c.picture);
    leave();
  }
  // Two cases follow and two unfollow, each sending the row's id in user_id_list; the follow
  // requests carry the session as "token".
  EXPECT_EQ(sent("SjUser", "add_interest", "token"), (std::vector<std::string>{kToken, kToken}));
  EXPECT_EQ(sent("SjUser", "add_interest", "user_id_list"), (std::vector<std::string>{"5", "5"}));
  EXPECT_EQ(sent("SjUser", "un_interest", "user_id_list"), (std::vector<std::string>{"5", "5"}));
}

// Entries that are no people ({}, a text, null, someone without an id) make
// no row: the list shows the one person, and every follow button a finger
// reaches sends an id.
TEST_F(FollowOrFansViewControllerTest, EntriesThatAreNoPeopleMakeNoRow) {
  Value page = listPage({{"5", "关注我的"}}, 1);
  // Four entries that are no people come before the one real entry: an empty object, a string,
  // null and a person with an empty id.
  Value entries = Value::array({Value::object(), "某人", nullptr, {{"user_name", "无名"}, {"user_id", ""}}});
  for (const auto& entry : page["followed_list"]) entries.push_back(entry);
  // A fifth non-person entry goes after the real one, so dropping must work on both sides of it.
  entries.push_back(Value::object());
  page["followed_list"] = entries;
  const auto list = open(true, true, "9", success(page));
  EXPECT_EQ(names(*list), std::vector<std::string>{"关注我的"});
  const auto table = list->fanstableView();
  table->layoutIfNeeded();
  EXPECT_EQ(table->numberOfRowsInSection(0), 1);
  // Every toggle a finger can reach is tapped; if a non-person had a row, its tap would show up in
  // the ids sent.
  for (const auto& cell : table->visibleCells()) {
    const auto fan = std::dynamic_pointer_cast<FansTableViewCell>(cell);
    ASSERT_TRUE(fan);
    if (fan->fansButton()->isHidden()) continue;
    server.reply("SjUser", "add_interest", success(Value::object()));
    ASSERT_TRUE(Finger::tap(fan->fansButton()));
    waitForReplies();
  }
  EXPECT_EQ(sent("SjUser", "add_interest", "user_id_list"), std::vector<std::string>{"5"});
}

}  // namespace
