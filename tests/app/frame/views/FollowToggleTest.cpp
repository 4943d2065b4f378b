// Every follow control of the app, tapped as a finger taps it, against a
// scripted server: while the request is out the control shows the earlier
// state and takes no taps; it shows the new state only once the server holds
// it (taken, or refused as already so); a refusal or a failed request leaves
// the earlier state with the server's text or the failure toast; the
// screen's record follows the outcome, and only a follow the server took is
// broadcast.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "app/activities/DetailViewController.h"
#include "app/activities/PerCtrTableViewCell.h"
#include "app/activities/ZavoFanTableViewCell.h"
#include "app/base/model/HuoDongObject.h"
#include "app/base/server/PublicMethod.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/FansTableViewCell.h"
#include "app/frame/views/FollowToggle.h"
#include "app/frame/views/UITableViewCellWithAvatarFollowButton.h"
#include "app/people/FindFriendsViewController.h"
#include "app/people/FollowOrFansViewController.h"
#include "app/people/PersonalProfileHeaderView.h"
#include "app/people/PersonalProfileTableViewController.h"
#include "app/people/SearchHeader.h"
#include "app/people/SearchZavofanViewController.h"
#include "app/people/ZavoFanViewController.h"
#include "app/works/LikeViewController.h"
#include "app/works/SquareListItem.h"
#include "app/works/TagHeaderView.h"
#include "app/works/TagViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/image/UIImage.h"
#include "platform/services/ABAddressBook.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "tests/app/activities/ActivitiesTestSupport.h"
#include "tests/app/works/SquareFeedTestSupport.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace FollowToggleTests {

namespace {

constexpr const char* kOther = "2";

using Reply = LoopbackServer::Reply;

class FollowToggleTest : public ScreenDriversTest {
 public:
  std::string dataFolder() const { return dataRoot_->path(); }
  static Value personEntry(bool followed) { return person(kOther, "小明", followed); }
  // A users-list entry (users page, search, find friends) of user 2.
  static Value userEntry(bool followed) {
    return {{"userInfo", personEntry(followed)}, {"cover_list", Value::array()}};
  }
  // The feed's one work, by user 2.
  static Value squareFeed() { return feedPage(Value::array({work({"1", kOther})}), 1); }

 protected:
  void SetUp() override {
    ScreenDriversTest::SetUp();
    ABAddressBook::resetForTesting();
    FindFriendsViewController::dropFriendsList();
    resetServer();
    NSNotificationCenter::defaultCenter().setRecording(true);
    (void)NSNotificationCenter::defaultCenter().takeRecorded();
  }
  void TearDown() override {
    NSNotificationCenter::defaultCenter().setRecording(false);
    FindFriendsViewController::dropFriendsList();
    ABAddressBook::resetForTesting();
    ScreenDriversTest::TearDown();
  }

  // Forgets what was asked and scripted; the activity page reads the
  // viewer's profile.
  void resetServer() {
    server.reset();
    server.replyByDefault("SjUserCenter", "user_profile",
                          success({{"user_id", kUserId}, {"user_name", kUserName}, {"user_avatar", "/a/1.jpg"}}));
  }
  // How many following broadcasts went out since the last call.
  static std::size_t broadcasts() {
    std::size_t count = 0;
    for (const auto& note : NSNotificationCenter::defaultCenter().takeRecorded()) {
      if (note.name == PublicMethod::kFollowingChangedNotification) ++count;
    }
    return count;
  }
  void leave() {
    navigation->popToRootViewControllerAnimated(false);
    screen.reset();
    RunLoopTesting::advance(10);
    waitForReplies();
  }

};

// One screen with a follow control for user 2 ("小明", who does not follow
// the signed-in user back).
struct Screen {
  const char* name;
  // The control offers following only and goes once the follow is held.
  bool followOnly;
  // Scripts what the screen asks for and opens it showing user 2.
  std::function<void(FollowToggleTest&, bool followed)> open;
  // User 2's follow control as the screen draws it now.
  std::function<std::shared_ptr<UIButton>(FollowToggleTest&)> control;
  // What the screen's record of user 2 says.
  std::function<bool(FollowToggleTest&)> recorded;
  // The confirmation a follow the server took shows, if any.
  const char* takenToast = nullptr;
  // What the server answers about user 2 from now on (the profile reads them again).
  std::function<void(FollowToggleTest&, bool followed)> serverHolds = [](FollowToggleTest&, bool) {};
};

template <class Page>
std::shared_ptr<Page> pageOf(FollowToggleTest& t) {
  return std::dynamic_pointer_cast<Page>(t.shown());
}

template <class Cell>
std::shared_ptr<Cell> rowIn(const std::shared_ptr<UITableView>& table, NSInteger section, NSInteger row) {
  if (!table) return nullptr;
  const auto path = NSIndexPath::indexPathForRow_inSection(row, section);
  table->scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::Middle, false);
  table->layoutIfNeeded();
  return std::dynamic_pointer_cast<Cell>(table->cellForRowAtIndexPath(path));
}

Value profileOf(bool followed) {
  return {{"user_id", kOther},
          {"user_name", "小明"},
          {"descr", ""},
          {"user_avatar", "/a/2.jpg"},
          {"is_followed", followed ? 1 : 0},
          {"is_follow", 0},
          {"user_data", {{"following_count", "3"}, {"followed_count", followed ? "6" : "5"}, {"photo_count", "0"}}}};
}

std::shared_ptr<DetailViewController> openActivity(FollowToggleTest& t) {
  auto& server = t.scripted();
  const ActivityRecord record{"7"};
  server.replyByDefault("SjActivity", "actInfo", FollowToggleTest::ok(activityJSON(record)));
  server.reply("SjActivity", "actWorks",
               FollowToggleTest::ok(
                   {{"feedList", Value::array({workJSON({"1", kOther})})}, {"total_page", 1}, {"total_count", 1}}));
  auto page = DetailViewController::initWithActivityId(record.id);
  page->setTitle("活动详情");
  page->setHuodong(HuoDongObject::parseHuoDongWithDictionary(activityJSON(record)));
  t.show(page);
  FollowToggleTest::answered();
  RunLoopTesting::advance(1);
  return page;
}

std::vector<Screen> screens() {
  std::vector<Screen> all;
  all.push_back({"liker list", false,
                 [](FollowToggleTest& t, bool followed) {
                   t.scripted().reply(
                       "SjSqu", "digg_squ_list",
                       FollowToggleTest::ok({{"user_list", Value::array({FollowToggleTest::personEntry(followed)})},
                                             {"total_page", 1},
                                             {"total_count", 1}}));
                   auto likers = LikeViewController::init();
                   likers->setGroupId("11");
                   likers->setTitle("喜欢");
                   t.show(likers);
                 },
                 [](FollowToggleTest& t) -> std::shared_ptr<UIButton> {
                   const auto likers = pageOf<LikeViewController>(t);
                   const auto row = rowIn<FansTableViewCell>(likers->tableView(), 0, 0);
                   return row ? row->fansButton() : nullptr;
                 },
                 [](FollowToggleTest& t) { return pageOf<LikeViewController>(t)->likeArray()[0]->user->isFollowed; }});
  all.push_back(
      {"fans list", false,
       [](FollowToggleTest& t, bool followed) {
         t.scripted().reply(
             "SjUserCenter", "followed_list",
             FollowToggleTest::ok({{"followed_list", Value::array({FollowToggleTest::personEntry(followed)})},
                                   {"total_page", 1},
                                   {"total_count", 1}}));
         t.show(FollowOrFansViewController::initWithCustom_isFans_userID(true, true, "9"));
       },
       [](FollowToggleTest& t) -> std::shared_ptr<UIButton> {
         const auto list = pageOf<FollowOrFansViewController>(t);
         const auto row = rowIn<FansTableViewCell>(list->fanstableView(), 0, 0);
         return row ? row->fansButton() : nullptr;
       },
       [](FollowToggleTest& t) { return pageOf<FollowOrFansViewController>(t)->fansFollowList()[0]->isFollowed; }});
  all.push_back({"search", false,
                 [](FollowToggleTest& t, bool followed) {
                   auto& server = t.scripted();
                   server.reply(
                       "SjOther", "searchUserName",
                       FollowToggleTest::ok({{"group_list", Value::array({FollowToggleTest::userEntry(followed)})},
                                             {"total", 1},
                                             {"total_page", 1}}));
                   server.reply("SjOther", "keyWordsNum", FollowToggleTest::ok({{"total_count", 0}}));
                   auto search = SearchZavofanViewController::init();
                   search->setTitle("搜索");
                   t.show(search);
                   // Keys typed into the field, then the keyboard's search key.
                   const auto field = search->header()->txtField();
                   ASSERT_TRUE(Finger::tap(field)) << Finger::lastError();
                   ASSERT_TRUE(field->insertText("小明"));
                   ASSERT_TRUE(field->pressReturn());
                   FollowToggleTest::answered();
                 },
                 [](FollowToggleTest& t) -> std::shared_ptr<UIButton> {
                   const auto search = pageOf<SearchZavofanViewController>(t);
                   const auto row = rowIn<FansTableViewCell>(search->tableView(), 0, 0);
                   return row ? row->fansButton() : nullptr;
                 },
                 [](FollowToggleTest& t) {
                   return pageOf<SearchZavofanViewController>(t)->groupListArray()[0]->user->isFollowed;
                 }});
  all.push_back({"tag page", false,
                 [](FollowToggleTest& t, bool followed) {
                   auto& server = t.scripted();
                   const auto people = [](const LoopbackServer::Request& r) { return r.field("isUser") == "1"; };
                   const auto works = [](const LoopbackServer::Request& r) { return r.field("isUser") == "0"; };
                   server.replyWhen(
                       "SjOther", "searchKeyWorks", works,
                       FollowToggleTest::ok({{"dataList", Value::array()}, {"total_page", "1"}, {"total_count", "0"}}));
                   server.replyWhen(
                       "SjOther", "searchKeyWorks", people,
                       FollowToggleTest::ok({{"dataList", Value::array({FollowToggleTest::personEntry(followed)})},
                                             {"total_page", "1"},
                                             {"total_count", "1"}}));
                   auto tag = TagViewController::init();
                   tag->setKeyWord("街拍");
                   t.show(tag);
                   // The people tab, by its button.
                   ASSERT_TRUE(Finger::tap(tag->header()->fansButton())) << Finger::lastError();
                   RunLoopTesting::advance(0.5);
                 },
                 [](FollowToggleTest& t) -> std::shared_ptr<UIButton> {
                   const auto tag = pageOf<TagViewController>(t);
                   const auto row = rowIn<FansTableViewCell>(tag->tableView(), 0, 0);
                   return row ? row->fansButton() : nullptr;
                 },
                 [](FollowToggleTest& t) { return pageOf<TagViewController>(t)->fansArray()[0]->isFollowed; }});
  all.push_back({"activity participants", false,
                 [](FollowToggleTest& t, bool followed) {
                   const auto page = openActivity(t);
                   t.scripted().reply(
                       "SjActivity", "addActZavofan",
                       FollowToggleTest::ok({{"user_list", Value::array({participantJSON(kOther, 1, followed)})},
                                             {"total_page", 1},
                                             {"total_count", 1}}));
                   page->tableView()->setContentOffset(CGPointMake(0, 0));
                   page->tableView()->layoutIfNeeded();
                   ASSERT_TRUE(Finger::tap(page->header()->zavofanButton())) << Finger::lastError();
                   FollowToggleTest::answered();
                   RunLoopTesting::advance(DetailViewController::kTabReloadDelay);
                 },
                 [](FollowToggleTest& t) -> std::shared_ptr<UIButton> {
                   const auto page = pageOf<DetailViewController>(t);
                   const auto row = rowIn<ZavoFanTableViewCell>(page->tableView(), 1, 0);
                   return row ? row->fansButton() : nullptr;
                 },
                 [](FollowToggleTest& t) {
                   return pageOf<DetailViewController>(t)->huodong()->joinedArray[0]->user->isFollowed;
                 }});
  all.push_back({"activity works", true,
                 [](FollowToggleTest& t, bool) {
                   const auto page = openActivity(t);
                   // The large view, by its button in the bar over the works.
                   const auto table = page->tableView();
                   table->layoutIfNeeded();
                   const CGFloat bar = table->rectForHeaderInSection(1).origin.y;
                   if (bar - table->contentOffset().y > table->bounds().size.height - 100) {
                     ASSERT_TRUE(table->scrollTo(CGPointMake(0, bar - 100)));
                   }
                   table->layoutIfNeeded();
                   ASSERT_TRUE(page->largeBtn());
                   ASSERT_TRUE(Finger::tap(page->largeBtn())) << Finger::lastError();
                   FollowToggleTest::answered();
                   RunLoopTesting::advance(1);
                 },
                 [](FollowToggleTest& t) -> std::shared_ptr<UIButton> {
                   const auto page = pageOf<DetailViewController>(t);
                   const auto row = rowIn<UITableViewCellWithAvatarFollowButton>(page->tableView(), 1, 0);
                   return row ? row->followButton() : nullptr;
                 },
                 [](FollowToggleTest& t) {
                   return pageOf<DetailViewController>(t)->huodong()->groupListArray[0]->user->isFollowed;
                 },
                 "关注成功！"});
  all.push_back({"square rows", true,
                 [](FollowToggleTest& t, bool) {
                   t.scripted().reply("SjIndex", "index", FollowToggleTest::ok(FollowToggleTest::squareFeed()));
                   t.showSquare();
                 },
                 [](FollowToggleTest& t) -> std::shared_ptr<UIButton> {
                   const auto feed = pageOf<SquareFeedUnderTest>(t);
                   const auto row = rowIn<UITableViewCellWithAvatarFollowButton>(feed->tableView(), 0, 0);
                   return row ? row->followButton() : nullptr;
                 },
                 [](FollowToggleTest& t) {
                   const auto feed = pageOf<SquareFeedUnderTest>(t);
                   return SquareListItems::work(feed->groupListArray()[0])->user->isFollowed;
                 },
                 "关注成功！"});
  all.push_back(
      {"users page", true,
       [](FollowToggleTest& t, bool followed) {
         t.scripted().reply("SjOther", "findZavoFans",
                            FollowToggleTest::ok({{"group_list", Value::array({FollowToggleTest::userEntry(followed)})},
                                                  {"total_page", 1},
                                                  {"cur_page", 1}}));
         t.show(ZavoFanViewController::init());
       },
       [](FollowToggleTest& t) -> std::shared_ptr<UIButton> {
         const auto page = pageOf<ZavoFanViewController>(t);
         const auto row = rowIn<UITableViewCellWithAvatarFollowButton>(page->tableView(), 0, 0);
         return row ? row->followButton() : nullptr;
       },
       [](FollowToggleTest& t) { return pageOf<ZavoFanViewController>(t)->groupListArray()[0]->user->isFollowed; }});
  all.push_back({"find friends", true,
                 [](FollowToggleTest& t, bool followed) {
                   const std::string contacts = t.dataFolder() + "/contacts.json";
                   std::ofstream(contacts) << Value::array({{{"name", "小明"}, {"phones", {"13800000002"}}}}).dump();
                   ABAddressBook::setContactsFile(contacts);
                   // A first visit: the friends found are kept for the app run.
                   FindFriendsViewController::dropFriendsList();
                   ABAddressBook::setAuthorizationStatus(kABAuthorizationStatusAuthorized);
                   auto& server = t.scripted();
                   server.replyByDefault("SjOther", "isBindingMoblie", FollowToggleTest::ok({{"tel", ""}}));
                   server.reply(
                       "SjOther", "phoneUserList",
                       FollowToggleTest::ok({{"group_list", Value::array({FollowToggleTest::userEntry(followed)})}}));
                   t.show(FindFriendsViewController::init());
                 },
                 [](FollowToggleTest& t) -> std::shared_ptr<UIButton> {
                   const auto page = pageOf<FindFriendsViewController>(t);
                   const auto row = rowIn<UITableViewCellWithAvatarFollowButton>(page->tableView(), 1, 0);
                   return row ? row->followButton() : nullptr;
                 },
                 [](FollowToggleTest&) { return FindFriendsViewController::friendsList()->at(0)->user->isFollowed; }});
  Screen profile{"profile page", false,
                 [](FollowToggleTest& t, bool followed) {
                   auto& server = t.scripted();
                   server.replyByDefault("SjUserCenter", "user_profile", FollowToggleTest::ok(profileOf(followed)));
                   server.replyByDefault(
                       "SjIndex", "index",
                       FollowToggleTest::ok({{"feedList", Value::array()}, {"total_page", 1}, {"total_count", 0}}));
                   t.show(PersonalProfileTableViewController::initWithCustom_withUserID(true, kOther));
                   RunLoopTesting::runUntilIdle();
                   FollowToggleTest::answered();
                 },
                 [](FollowToggleTest& t) -> std::shared_ptr<UIButton> {
                   const auto page = pageOf<PersonalProfileTableViewController>(t);
                   page->tableView()->layoutIfNeeded();
                   const auto header =
                       std::dynamic_pointer_cast<PersonalProfileHeaderView>(page->tableView()->headerViewForSection(0));
                   return header ? header->followButton() : nullptr;
                 },
                 [](FollowToggleTest& t) { return pageOf<PersonalProfileTableViewController>(t)->user()->isFollowed; }};
  profile.serverHolds = [](FollowToggleTest& t, bool followed) {
    t.scripted().replyByDefault("SjUserCenter", "user_profile", FollowToggleTest::ok(profileOf(followed)));
  };
  all.push_back(profile);
  return all;
}

// What a finger sees of a follow control: hidden, or its title (else its
// picture), and whether it is selected.
std::string look(const std::shared_ptr<UIButton>& control) {
  if (!control) return "(no control)";
  if (control->isHidden()) return "(hidden)";
  std::string shown = control->currentTitle().value_or("");
  if (shown.empty() && control->currentImage()) shown = control->currentImage()->name();
  return shown + (control->isSelected() ? " selected" : "");
}

enum class Answer { Taken, Refused, Failed, AlreadySo };

TEST_F(FollowToggleTest, EveryFollowControlShowsWhatTheServerHolds) {
  const struct {
    const char* name;
    bool follow;
    Answer answer;
  } answers[] = {
      {"follow taken", true, Answer::Taken},      {"follow refused", true, Answer::Refused},
      {"follow failed", true, Answer::Failed},    {"already followed", true, Answer::AlreadySo},
      {"unfollow taken", false, Answer::Taken},   {"unfollow refused", false, Answer::Refused},
      {"unfollow failed", false, Answer::Failed}, {"already not followed", false, Answer::AlreadySo},
  };
  for (const auto& s : screens()) {
    // The look of each state, as the screen draws it from its records.
    std::string looks[2];
    for (const bool followed : {false, true}) {
      if (s.followOnly && followed) continue;
      resetServer();
      s.open(*this, followed);
      looks[followed] = look(s.control(*this));
      leave();
    }
    for (const auto& a : answers) {
      if (s.followOnly && !a.follow) continue;
      SCOPED_TRACE(std::string(s.name) + ": " + a.name);
      resetServer();
      const bool before = !a.follow;
      s.open(*this, before);
      (void)broadcasts();
      const auto control = s.control(*this);
      ASSERT_TRUE(control);
      ASSERT_EQ(look(control), looks[before]);
      ASSERT_TRUE(control->isEnabled());

      const char* act = a.follow ? "add_interest" : "un_interest";
      const Reply reply = a.answer == Answer::Taken     ? FollowToggleTest::ok(Value::object())
                          : a.answer == Answer::Refused ? refusal("关注失败")
                          : a.answer == Answer::Failed  ? Reply::status(500)
                                                        : refusal(a.follow ? "你已关注过TA" : "你还未关注TA");
      server.reply("SjUser", act, reply.heldUntil("answer"));
      ASSERT_TRUE(Finger::tap(control)) << Finger::lastError();
      ASSERT_TRUE(server.waitForRequests("SjUser", act, 1));
      EXPECT_EQ(look(control), looks[before]) << "nothing changes before the answer";
      EXPECT_FALSE(control->isEnabled());

      const bool held = a.answer == Answer::Taken || a.answer == Answer::AlreadySo;
      const bool after = held ? a.follow : before;
      s.serverHolds(*this, after);
      server.release("answer");
      waitForReplies();
      EXPECT_EQ(server.requests("SjUser", act).size(), 1u);
      EXPECT_EQ(server.requests("SjUser", act)[0].field("user_id_list"), kOther);
      EXPECT_EQ(server.requests("SjUser", act)[0].field("token"), kToken);

      EXPECT_EQ(s.recorded(*this), after);
      const auto shownNow = s.control(*this);
      const bool gone = s.followOnly && after;
      EXPECT_EQ(look(shownNow), gone ? "(hidden)" : looks[after]);
      if (!gone) {
        EXPECT_TRUE(shownNow->isEnabled());
      }
      std::vector<std::string> toasts;
      if (a.answer == Answer::Taken && s.takenToast) toasts.push_back(s.takenToast);
      if (a.answer == Answer::Refused) toasts.push_back("关注失败");
      if (a.answer == Answer::Failed) toasts.push_back("网络连接失败!");
      if (a.answer == Answer::AlreadySo) toasts.push_back(a.follow ? "你已关注过TA" : "你还未关注TA");
      EXPECT_EQ(toastTexts(window), toasts);
      EXPECT_EQ(broadcasts(), a.answer == Answer::Taken ? 1u : 0u);
      leave();
    }
  }
}

}  // namespace

}  // namespace FollowToggleTests
