// The profile page against a scripted server: the one first load (two
// profiles and the works), the header for another user's and one's own page,
// follow and unfollow, the lists and screens it opens, paging of the works,
// the avatar viewer and the pop on a changed profile.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/base/server/ServerCallCatalogue.h"
#include "app/frame/SettingTableViewController.h"
#include "app/frame/views/ListReadState.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/messages/ChatTableViewController.h"
#include "app/people/EditInfoViewController.h"
#include "app/people/EditPersonalInfoViewController.h"
#include "app/people/FollowOrFansViewController.h"
#include "app/people/PersonalProfileHeaderView.h"
#include "app/people/PersonalProfileTableViewController.h"
#include "app/people/TableViewCellWithTextField.h"
#include "platform/services/MobClick.h"
#include "platform/ui/Finger.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/people/ProfileTestSupport.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace PersonalProfileTableTests {

namespace {

// One user as the profile reply describes them: followed means the viewer follows this user
// (is_followed) and follows means this user follows the viewer (is_follow), as the follow-button
// cases pair them; fans becomes followed_count, which the header shows as the fans count.
struct Person {
  std::string id;
  std::string name;
  std::string descr;
  bool followed = false;
  bool follows = false;
  std::string fans = "345";
};

// Builds a user_profile payload; for id "2" the avatar is "/a/2.jpg", and the following and photo
// counts are fixed at "12" and "7" whatever the person.
Value profile(const Person& p) {
  return {{"user_id", p.id},
          {"user_name", p.name},
          {"descr", p.descr},
          {"user_avatar", "/a/" + p.id + ".jpg"},
          {"is_followed", p.followed ? 1 : 0},
          {"is_follow", p.follows ? 1 : 0},
          {"user_data", {{"following_count", "12"}, {"followed_count", p.fans}, {"photo_count", "7"}}}};
}

// Builds one picture feed entry of type "squgrouppic" by user "2"; id "1" yields feed "f1", group
// "g1" and picture "/p/1.jpg", with all counts zero and nothing liked.
Value work(const std::string& id) {
  return {{"feed_id", "f" + id},
          {"app_row_table", "squgrouppic"},
          {"userInfo", {{"user_id", "2"}, {"user_name", "阿青"}}},
          {"source", {{"id", "g" + id}, {"content", "作品" + id}, {"dataList", {{{"img_url", "/p/" + id + ".jpg"}}}}}},
          {"feed_data_count", {{"comment_count", "0"}, {"digg_count", "0"}, {"is_digged", "0"}}}};
}

// An "activity" entry; the first-load test shows such entries are left out of the page's list of
// works.
Value banner(const std::string& id) { return {{"app_row_table", "activity"}, {"activity_id", id}, {"title", "活动"}}; }

// Wraps entries into an index reply; total_page drives the page's totalPage and its paging, while
// total_count stays 40.
Value works(std::vector<Value> entries, int totalPage) {
  Value list = Value::array();
  for (auto& e : entries) list.push_back(std::move(e));
  return {{"feedList", list}, {"total_page", totalPage}, {"total_count", 40}};
}

class PersonalProfileTableViewControllerTest : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    scriptDefaults();
  }
  // Any user_profile read gets person "2" by default, except one asking for kUserId, which gets
  // the viewer; the works index returns work, banner, work on a single page. Tests that call
  // server.reset() call this again to restore the script.
  void scriptDefaults() {
    server.replyByDefault("SjUserCenter", "user_profile", success(profile({"2", "阿青", "拍山"})));
    server.replyWhen("SjUserCenter", "user_profile", "user_id", kUserId, success(profile({kUserId, "小明", ""})));
    server.replyByDefault("SjIndex", "index", success(works({work("1"), banner("a1"), work("2")}, 1)));
  }
  // Pushing and running the loop until idle starts the page's requests; waiting for replies and
  // laying out the table makes the section-0 header reflect the answers before a test reads it.
  std::shared_ptr<PersonalProfileTableViewController> open(bool custom, const std::string& id) {
    auto page = PersonalProfileTableViewController::initWithCustom_withUserID(custom, id);
    push(page);
    RunLoopTesting::runUntilIdle();
    waitForReplies();
    page->tableView()->layoutIfNeeded();
    return page;
  }
  // The header is fetched fresh from section 0 each time rather than kept, so tests read whatever
  // header the table shows after a redraw; the cast yields null if section 0's header is not a
  // PersonalProfileHeaderView.
  static std::shared_ptr<PersonalProfileHeaderView> header(PersonalProfileTableViewController& page) {
    page.tableView()->layoutIfNeeded();
    return std::dynamic_pointer_cast<PersonalProfileHeaderView>(page.tableView()->headerViewForSection(0));
  }
  // Drives the load-more path directly through PushUp, then waits for its reply.
  void pushUp(PersonalProfileTableViewController& page) {
    page.PushUp();
    waitForReplies();
  }
};

TEST_F(PersonalProfileTableViewControllerTest, FirstLoadAsksBothProfilesAndEighteenWorksWithoutBanners) {
  // Reset so that the last page event read below is this page's.
  MobClick::resetForTesting();
  const auto page = open(true, "2");
  // Both profiles are asked at once, so they may reach the server in either order.
  EXPECT_THAT(sent("SjUserCenter", "user_profile", "user_id"), ::testing::UnorderedElementsAre("2", kUserId));
  // One works request: page 1 with 18 items, style 5, the shown user as other_uid and the
  // signed-in token.
  EXPECT_EQ(sent("SjIndex", "index", "limit"), std::vector<std::string>{"18"});
  EXPECT_EQ(sent("SjIndex", "index", "page"), std::vector<std::string>{"1"});
  EXPECT_EQ(sent("SjIndex", "index", "flagStyle"), std::vector<std::string>{"5"});
  EXPECT_EQ(sent("SjIndex", "index", "other_uid"), std::vector<std::string>{"2"});
  EXPECT_EQ(sent("SjIndex", "index", "access_token"), std::vector<std::string>{kToken});
  EXPECT_TRUE(page->isLoaded());
  EXPECT_TRUE(page->view()->isUserInteractionEnabled());
  // Three entries were served but the banner is left out, giving two works.
  ASSERT_EQ(page->groupListArray().size(), 2u);
  ASSERT_TRUE(page->user());
  EXPECT_EQ(page->user()->userName, "阿青");
  ASSERT_TRUE(page->selfUser());
  EXPECT_EQ(page->selfUser()->userName, "小明");
  EXPECT_TRUE(navigation->isNavigationBarHidden());
  // The last page event is PageEvent{true, ...} with the name used for another user's profile
  // page.
  EXPECT_EQ(MobClick::pageEvents().back(), (PageEvent{true, "他人个人中心"}));
  EXPECT_EQ(page->totalPage(), 1);

  // Later pull-downs only end their spinner.
  pullDown(*page->tableView());
  EXPECT_EQ(server.requests("SjIndex", "index").size(), 1u);
  EXPECT_EQ(server.requests("SjUserCenter", "user_profile").size(), 2u);
  EXPECT_FALSE(Refresh::isHeaderRefreshing(*page->tableView()));
}

// On another user's page the header shows their counts and "简介:" before the description, offers
// only follow and message, has the page as the avatar's delegate and the works tab (status 1)
// current; the page adds a back button but no settings button.
TEST_F(PersonalProfileTableViewControllerTest, AnotherUsersHeaderOffersFollowAndMessage) {
  const auto page = open(true, "2");
  const auto h = header(*page);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->frame().size.height, PersonalProfileHeaderView::kHeight);
  EXPECT_EQ(h->userNameLabel()->text(), "阿青");
  EXPECT_EQ(h->followCount()->text(), "12");
  EXPECT_EQ(h->fansCount()->text(), "345");
  EXPECT_EQ(h->profileLabel()->text(), "简介:拍山");
  EXPECT_TRUE(h->editButton()->isHidden());
  EXPECT_FALSE(h->messageButton()->isHidden());
  EXPECT_FALSE(h->followButton()->isHidden());
  EXPECT_EQ(h->avatarDelegate(), page);
  EXPECT_EQ(h->status(), 1);
  EXPECT_EQ(page->backButton()->superview(), page->view());
  EXPECT_EQ(page->settingButton()->superview(), nullptr);
}

TEST_F(PersonalProfileTableViewControllerTest, FollowButtonSaysWhereTheTwoStand) {
  struct Case {
    bool followed;
    bool follows;
    const char* title;
    NSInteger tag;
  };
  // The tag goes with the title: 102 whenever the viewer does not follow, whatever the other side
  // does; 101 for a one-way follow by the viewer; 103 for a mutual one.
  const Case cases[] = {{false, false, "+关注", 102},
                        {false, true, "+关注", 102},
                        {true, false, "√已关注", 101},
                        {true, true, "=相互关注", 103}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    server.replyByDefault("SjUserCenter", "user_profile", success(profile({"2", "阿青", "", c.followed, c.follows})));
    const auto page = open(true, "2");
    const auto button = header(*page)->followButton();
    EXPECT_EQ(button->titleForState(UIControlStateNormal), c.title);
    EXPECT_EQ(button->tag(), c.tag);
    EXPECT_EQ(button->isSelected(), c.followed) << "selected while the viewer follows them";
    // An empty description shows the fixed placeholder after "简介:".
    EXPECT_EQ(header(*page)->profileLabel()->text(), "简介:这家伙什么都没有留");
    // Each case pops its page so the next open starts on a fresh page with the rescripted profile.
    navigation->popViewControllerAnimated(false);
    RunLoopTesting::runUntilIdle();
  }
}

// Until the person's profile has come the header is drawn from an empty
// user, without the follow and message buttons: their state is not known.
// A refused read says so where the intro would be, never "left nothing".
TEST_F(PersonalProfileTableViewControllerTest, UntilTheProfileArrivesTheHeaderShowsAnEmptyUser) {
  // The default profile reply becomes a refusal; its text is expected as the single toast, the
  // header labels empty, the intro showing the failed-read text, and the view still taking
  // touches.
  server.replyByDefault("SjUserCenter", "user_profile", refusal("用户不存在"));
  const auto page = open(true, "2");
  EXPECT_EQ(takeToasts(), std::vector<std::string>{"用户不存在"});
  const auto h = header(*page);
  EXPECT_EQ(h->userNameLabel()->text(), "");
  EXPECT_EQ(h->followCount()->text(), "");
  EXPECT_EQ(h->profileLabel()->text(), ListReadState::kFailedPullDown);
  EXPECT_TRUE(h->followButton()->isHidden());
  EXPECT_TRUE(h->messageButton()->isHidden());
  EXPECT_TRUE(page->view()->isUserInteractionEnabled());
}

// A profile read that fails says so once (the page reads the person and the
// viewer), leaves the follow and message buttons out, since their state is
// unknown, and a finger's pull-down asks again; the buttons then show the
// state the server holds and take taps.
TEST_F(PersonalProfileTableViewControllerTest, AFailedProfileReadHidesFollowUntilAPullDownBringsIt) {
  // Six ways a profile read can fail: a refusal with text shows that text; one without text falls
  // back to the catalogue's refusal text for user_profile; a 500, a dropped connection, an empty
  // "{}" served as HTML and a non-dictionary data field all give the network-failure toast.
  const struct {
    const char* name;
    Reply reply;
    std::vector<std::string> toasts;
  } cases[] = {
      {"refused", refusal("用户不存在"), {"用户不存在"}},
      {"refused without a text", Reply::json({{"status", 0}}), {std::string(*ServerCallCatalogue::refusalText("SjUserCenter", "user_profile"))}},
      {"server error", Reply::status(500), {"网络连接失败!"}},
      {"dropped", Reply::dropped(), {"网络连接失败!"}},
      // Replies that hold no person fail as a lost connection does.
      {"no answer ({})", Reply::text("{}", "text/html; charset=utf-8"), {"网络连接失败!"}},
      {"data not a dictionary", Reply::json({{"status", 1}, {"data", "abc"}}), {"网络连接失败!"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both profiles the page reads fail.
    server.reset();
    server.replyByDefault("SjIndex", "index", success(works({work("1")}, 1)));
    server.replyByDefault("SjUserCenter", "user_profile", c.reply);
    const auto page = open(true, "2");
    EXPECT_EQ(takeToasts(), c.toasts) << "one failure, one toast";
    EXPECT_TRUE(header(*page)->followButton()->isHidden());
    EXPECT_TRUE(header(*page)->messageButton()->isHidden());
    EXPECT_EQ(header(*page)->profileLabel()->text(), ListReadState::kFailedPullDown);
    // The hidden follow button does not take the tap, so no add_interest request goes out.
    EXPECT_FALSE(Finger::tap(header(*page)->followButton())) << "an unknown follow state takes no tap";
    EXPECT_TRUE(server.requests("SjUser", "add_interest").empty());

    // The profile now succeeds with the viewer following, and the viewer again gets their own
    // profile.
    server.replyByDefault("SjUserCenter", "user_profile", success(profile({"2", "阿青", "拍山", true})));
    server.replyWhen("SjUserCenter", "user_profile", "user_id", kUserId, success(profile({kUserId, "小明", ""})));
    // Two seconds pass before the finger's pull-down; the request count is taken just before it,
    // so any new profile read proves the pull-down asked again.
    RunLoopTesting::advance(2);
    const auto asked = server.requests("SjUserCenter", "user_profile").size();
    ASSERT_TRUE(Refresh::pullDown(*page->tableView()));
    waitForReplies();
    EXPECT_GT(server.requests("SjUserCenter", "user_profile").size(), asked) << "the pull-down asked again";
    // After the pull-down the header shows the server's state: followed, so "√已关注", with the
    // message button back.
    const auto follow = header(*page)->followButton();
    EXPECT_FALSE(follow->isHidden());
    EXPECT_EQ(follow->titleForState(UIControlStateNormal), "√已关注");
    EXPECT_FALSE(header(*page)->messageButton()->isHidden());
    EXPECT_EQ(header(*page)->userNameLabel()->text(), "阿青");
    EXPECT_EQ(header(*page)->profileLabel()->text(), "简介:拍山");
    EXPECT_FALSE(Refresh::isHeaderRefreshing(*page->tableView()));
    EXPECT_TRUE(page->request()) << "no works page is on its way: nothing spins";
    EXPECT_TRUE(page->view()->isUserInteractionEnabled());

    // The button now shows followed, so the tap sends un_interest; the leftover toast and timers
    // are drained and the page popped, then the server is reset and the defaults restored for the
    // next case.
    server.reply("SjUser", "un_interest", success(Value::object()));
    EXPECT_TRUE(Finger::tap(follow));
    waitForReplies();
    EXPECT_EQ(server.requests("SjUser", "un_interest").size(), 1u);
    takeToasts();
    RunLoopTesting::advance(2);
    navigation->popViewControllerAnimated(false);
    RunLoopTesting::runUntilIdle();
    server.reset();
    scriptDefaults();
  }
}

TEST_F(PersonalProfileTableViewControllerTest, FollowingWaitsForTheServerAndRedrawsOnSuccess) {
  const auto page = open(true, "2");
  // add_interest is held until released, and the profile default now reports the viewer following,
  // for the read that comes after a successful follow.
  server.reply("SjUser", "add_interest", success(Value::object()).heldUntil("answer"));
  server.replyByDefault("SjUserCenter", "user_profile", success(profile({"2", "阿青", "拍山", true})));
  const auto button = header(*page)->followButton();
  ASSERT_TRUE(Finger::tap(button));
  // While the request is in flight the button is disabled but keeps its old look, and the user
  // model is unchanged.
  EXPECT_FALSE(button->isEnabled());
  EXPECT_FALSE(button->isSelected());
  EXPECT_EQ(button->titleForState(UIControlStateNormal), "+关注");
  EXPECT_FALSE(page->user()->isFollowed) << "not followed until the server says so";
  server.release("answer");
  waitForReplies();
  // The request carries the token and the target user's id in user_id_list.
  EXPECT_EQ(sent("SjUser", "add_interest", "token"), std::vector<std::string>{kToken});
  EXPECT_EQ(sent("SjUser", "add_interest", "user_id_list"), std::vector<std::string>{"2"});
  // The header is read again after the success; the follow button shows followed and takes taps
  // again.
  const auto redrawn = header(*page)->followButton();
  EXPECT_EQ(redrawn->titleForState(UIControlStateNormal), "√已关注");
  EXPECT_TRUE(redrawn->isEnabled());
}

// The fans count moves with the viewer's own follow or unfollow, read again
// from the server once the answer is taken; no pull-down needed.
TEST_F(PersonalProfileTableViewControllerTest, TheFansCountFollowsTheViewersFollow) {
  // Both cases start with the other user following the viewer; the profile default is rescripted
  // with the opposite follow state and fansAfter, so the shown count, 346 after a follow and 344
  // after an unfollow, is the one the re-read profile carries.
  const struct {
    const char* name;
    bool followedBefore;
    const char* act;
    const char* fansAfter;
    const char* title;
  } cases[] = {
      {"follow", false, "add_interest", "346", "=相互关注"},
      {"unfollow", true, "un_interest", "344", "+关注"},
  };
  // They follow the viewer back throughout: after an unfollow the button
  // reads "+关注" and is not selected.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.replyByDefault("SjUserCenter", "user_profile", success(profile({"2", "阿青", "", c.followedBefore, true})));
    const auto page = open(true, "2");
    ASSERT_EQ(header(*page)->fansCount()->text(), "345");
    server.reply("SjUser", c.act, success(Value::object()));
    server.replyByDefault("SjUserCenter", "user_profile",
                          success(profile({"2", "阿青", "", !c.followedBefore, true, c.fansAfter})));
    ASSERT_TRUE(Finger::tap(header(*page)->followButton()));
    waitForReplies();
    EXPECT_EQ(header(*page)->fansCount()->text(), c.fansAfter);
    EXPECT_EQ(header(*page)->followButton()->titleForState(UIControlStateNormal), c.title);
    EXPECT_EQ(header(*page)->followButton()->isSelected(), !c.followedBefore);
    navigation->popViewControllerAnimated(false);
    RunLoopTesting::runUntilIdle();
  }
}

TEST_F(PersonalProfileTableViewControllerTest, AFollowNotTakenReturnsToItsOldStateWithTheToast) {
  // A refused unfollow and a follow answered with status 500: in each, the user model, the
  // button's selected state and its title stay as before the tap, the button is enabled again, and
  // the refusal text or the network-failure text is toasted once.
  const struct {
    const char* name;
    bool followed;
    const char* act;
    LoopbackServer::Reply reply;
    const char* toast;
    const char* title;
  } cases[] = {
      {"refused unfollow", true, "un_interest", refusal("失败"), "失败", "√已关注"},
      {"offline follow", false, "add_interest", LoopbackServer::Reply::status(500), "网络连接失败!", "+关注"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.replyByDefault("SjUserCenter", "user_profile", success(profile({"2", "阿青", "", c.followed, false})));
    const auto page = open(true, "2");
    server.reply("SjUser", c.act, c.reply);
    const auto button = header(*page)->followButton();
    // Taken before the tap, to compare with the button shown after the failure.
    const bool selected = button->isSelected();
    ASSERT_TRUE(Finger::tap(button));
    waitForReplies();
    EXPECT_EQ(sent("SjUser", c.act, "user_id_list"), std::vector<std::string>{"2"});
    EXPECT_EQ(page->user()->isFollowed, c.followed);
    const auto shown = header(*page)->followButton();
    EXPECT_TRUE(shown->isEnabled());
    EXPECT_EQ(shown->isSelected(), selected);
    EXPECT_EQ(shown->titleForState(UIControlStateNormal), c.title);
    EXPECT_EQ(takeToasts(), std::vector<std::string>{c.toast});
    navigation->popViewControllerAnimated(false);
    RunLoopTesting::runUntilIdle();
  }
}

TEST_F(PersonalProfileTableViewControllerTest, HeaderOpensTheListsTheChatAndTheEditor) {
  struct Case {
    const char* what;
    bool custom;
    std::function<std::shared_ptr<UIView>(PersonalProfileHeaderView&)> target;
    std::function<void(const std::shared_ptr<UIViewController>&)> check;
  };
  // The page's follow or fans list of `userId`, titled as it is.
  const auto list = [](bool fans, std::string userId) {
    // The top screen must be a FollowOrFansViewController for userId in custom mode; the titles
    // "他的粉丝" and "他关注的" are expected on one's own page as well.
    return [fans, userId](const std::shared_ptr<UIViewController>& top) {
      const auto shown = std::dynamic_pointer_cast<FollowOrFansViewController>(top);
      ASSERT_TRUE(shown);
      EXPECT_TRUE(shown->custom());
      EXPECT_EQ(shown->isFans(), fans);
      EXPECT_EQ(shown->userID(), userId);
      EXPECT_EQ(shown->title(), fans ? "他的粉丝" : "他关注的");
    };
  };
  const auto followTab = [](PersonalProfileHeaderView& h) -> std::shared_ptr<UIView> { return h.selectFollowButton(); };
  const auto fansTab = [](PersonalProfileHeaderView& h) -> std::shared_ptr<UIView> { return h.selectFansButton(); };
  // The count areas and the tab buttons open the follow and fans lists; on another user's page the
  // message button opens a chat, and on one's own page the edit button opens the profile editor.
  const Case cases[] = {
      {"follow list", true, [](PersonalProfileHeaderView& h) { return h.followView(); }, list(false, "2")},
      {"fans list", true, [](PersonalProfileHeaderView& h) { return h.fansView(); }, list(true, "2")},
      // The tab buttons under the counts open the same lists, on another
      // person's page and on one's own.
      {"关注 tab", true, followTab, list(false, "2")},
      {"粉丝 tab", true, fansTab, list(true, "2")},
      {"own 关注 tab", false, followTab, list(false, kUserId)},
      {"own 粉丝 tab", false, fansTab, list(true, kUserId)},
      {"chat", true, [](PersonalProfileHeaderView& h) { return h.messageButton(); },
       [](const std::shared_ptr<UIViewController>& top) {
         EXPECT_TRUE(std::dynamic_pointer_cast<ChatTableViewController>(top));
       }},
      {"editor", false, [](PersonalProfileHeaderView& h) { return h.editButton(); },
       [](const std::shared_ptr<UIViewController>& top) {
         EXPECT_TRUE(std::dynamic_pointer_cast<EditPersonalInfoViewController>(top));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The list and chat endpoints are scripted with empty successes so the pushed screens get
    // answers.
    server.replyByDefault("SjUserCenter", "followed_list", success(Value::object()));
    server.replyByDefault("SjUserCenter", "follow_list", success(Value::object()));
    server.replyByDefault("SjUserCenter", "message_detail", success(Value::object()));
    // One's own page asks for the signed-in user's profile twice (as the page and as the viewer).
    for (int i = 0; i < (c.custom ? 0 : 2); ++i)
      server.replyWhen("SjUserCenter", "user_profile", "user_id", kUserId, success(profile({kUserId, "小明", ""})));
    // custom true opens user "2"; custom false opens the signed-in user's own page.
    const auto page = open(c.custom, c.custom ? "2" : kUserId);
    ASSERT_TRUE(Finger::tap(c.target(*header(*page))));
    // One second lets the push finish before the top screen is checked.
    RunLoopTesting::advance(1);
    waitForReplies();
    c.check(top());
    // Coming back, the page still shows its works under 作品.
    navigation->popViewControllerAnimated(false);
    RunLoopTesting::runUntilIdle();
    EXPECT_EQ(top(), page);
    // Returning does not change the header's tab: status stays 1 and the image tab stays selected.
    EXPECT_EQ(header(*page)->status(), 1);
    EXPECT_TRUE(header(*page)->selectImageButton()->isSelected());
    // Back to the root screen with toasts drained, so the next case opens its page on a clean
    // stack.
    navigation->popToViewController_animated(navigation->viewControllers().front(), false);
    RunLoopTesting::runUntilIdle();
    takeToasts();
  }
}

// On one's own page the header offers only editing, and a settings button on the page's view opens
// the settings screen.
TEST_F(PersonalProfileTableViewControllerTest, OwnPageOffersEditingAndSettings) {
  const auto page = open(false, kUserId);
  const auto h = header(*page);
  EXPECT_FALSE(h->editButton()->isHidden());
  EXPECT_TRUE(h->messageButton()->isHidden());
  EXPECT_TRUE(h->followButton()->isHidden());
  ASSERT_EQ(page->settingButton()->superview(), page->view());
  ASSERT_TRUE(Finger::tap(page->settingButton()));
  RunLoopTesting::advance(1);
  EXPECT_TRUE(std::dynamic_pointer_cast<SettingTableViewController>(top()));
}

// With no works only the header section exists, and switching to the large view adds none.
TEST_F(PersonalProfileTableViewControllerTest, AUserWithoutWorksShowsOnlyTheHeader) {
  server.replyByDefault("SjIndex", "index", success(works({}, 1)));
  const auto page = open(true, "2");
  EXPECT_EQ(page->tableView()->numberOfSections(), 1);
  page->largeSelect();
  EXPECT_EQ(page->tableView()->numberOfSections(), 1);
}

// Three works over two pages: the grid shows the header section plus one works section; tag 92 on
// the bar in section 1's header switches to large pictures, giving 1 header + 3 works + 1
// load-more = 5 sections, and tag 91 goes back to 2.
TEST_F(PersonalProfileTableViewControllerTest, BarSwitchesBetweenGridAndLargeView) {
  server.replyByDefault("SjIndex", "index", success(works({work("1"), work("2"), work("3")}, 2)));
  const auto page = open(true, "2");
  EXPECT_EQ(page->tableView()->numberOfSections(), 2);
  const auto bar = page->tableView()->headerViewForSection(1);
  ASSERT_TRUE(bar);
  ASSERT_TRUE(Finger::tap(bar->viewWithTag(92)));
  EXPECT_TRUE(page->isLargePic());
  // One section per work and the load-more section while more pages exist.
  EXPECT_EQ(page->tableView()->numberOfSections(), 5);
  ASSERT_TRUE(Finger::tap(page->tableView()->headerViewForSection(1)->viewWithTag(91)));
  EXPECT_FALSE(page->isLargePic());
  EXPECT_EQ(page->tableView()->numberOfSections(), 2);
}

// Three pages in all; for page 2 a refusal is queued before the success, so the first load-more
// fails.
TEST_F(PersonalProfileTableViewControllerTest, LoadMoreStopsAtTheLastPageAndAsksAgainAfterAFailure) {
  server.replyByDefault("SjIndex", "index", success(works({work("1")}, 3)));
  const auto page = open(true, "2");
  EXPECT_EQ(page->totalPage(), 3);
  // Each page its own work; page 2 refused once first.
  server.replyWhen("SjIndex", "index", "page", "2", refusal("忙"));
  for (const char* n : {"2", "3"}) server.replyWhen("SjIndex", "index", "page", n, success(works({work(n)}, 3)));

  // The refused load-more leaves currentPage at 1 and shows no toast.
  pushUp(*page);
  EXPECT_EQ(page->currentPage(), 1);
  EXPECT_TRUE(takeToasts().empty());

  // Three more pushes: page 2 succeeds, page 3 succeeds, and the third push, at the last page,
  // sends nothing, hence the sent pages 1, 2, 2, 3 and three works.
  for (int i = 0; i < 3; ++i) pushUp(*page);
  EXPECT_EQ(page->currentPage(), 3);
  EXPECT_EQ(sent("SjIndex", "index", "page"), (std::vector<std::string>{"1", "2", "2", "3"}));
  EXPECT_EQ(page->groupListArray().size(), 3u);
  EXPECT_TRUE(page->request());
  EXPECT_FALSE(Refresh::isFooterRefreshing(*page->tableView()));
}

TEST_F(PersonalProfileTableViewControllerTest, AvatarViewerShowsThePictureUntilCancelled) {
  const auto page = open(true, "2");
  // Tapping the avatar, with the page as its delegate, opens the viewer.
  ASSERT_TRUE(Finger::tap(header(*page)->avatar()));
  RunLoopTesting::advance(0.3);
  ASSERT_TRUE(page->alphaView());
  // The dimming view goes on the window, and the action sheet sits 48 points above the bottom of a
  // 568-point-high screen, at y 520.
  EXPECT_EQ(page->alphaView()->superview(), window);
  EXPECT_EQ(page->actionView()->frame().origin.y, 568 - 48);
  // Cancelling removes the dimming view and, after 0.6 seconds, the sheet has moved below the
  // screen's bottom.
  ASSERT_TRUE(Finger::tap("取消"));
  RunLoopTesting::advance(0.6);
  EXPECT_EQ(page->alphaView()->superview(), nullptr);
  EXPECT_GT(page->actionView()->frame().origin.y, 568);
}

// A new nickname saved from one's own page: only the one-field editor leaves
// (whatever other profile pages are alive), the profile editor is next, and
// the profile page shows the new name when it is back.
TEST_F(PersonalProfileTableViewControllerTest, ANewNicknameTakesOneStepBackAndShowsOnTheProfile) {
  // Profile reads now return the viewer by default, so both pages show "小明" until the edit.
  server.replyByDefault("SjUserCenter", "user_profile", success(profile({kUserId, "小明", ""})));
  // A second profile page is opened first, to check that saving neither pops past it nor removes
  // it.
  const auto other = open(true, "2");
  const auto page = open(false, kUserId);
  ASSERT_EQ(header(*page)->userNameLabel()->text(), "小明");
  ASSERT_TRUE(Finger::tap(header(*page)->editButton()));
  RunLoopTesting::advance(1);
  waitForReplies();
  const auto editor = std::dynamic_pointer_cast<EditPersonalInfoViewController>(top());
  ASSERT_TRUE(editor);
  editor->tableView()->layoutIfNeeded();
  // The nickname row is row 1 of section 0; its button opens the one-field editor.
  const auto nameRow = std::dynamic_pointer_cast<TableViewCellWithTextField>(
      editor->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(1, 0)));
  ASSERT_TRUE(nameRow);
  ASSERT_TRUE(Finger::tap(nameRow->btn()));
  RunLoopTesting::advance(1);
  const auto nickname = std::dynamic_pointer_cast<EditInfoViewController>(top());
  ASSERT_TRUE(nickname);

  ASSERT_TRUE(UserInput::typeInto(nickname->NameTf(), "小明明"));
  // The save reply and a profile default with the new name are scripted, so the reload after
  // saving shows "小明明".
  server.reply("SjUserCenter", "edit_profile", success(Value::object()));
  server.replyByDefault("SjUserCenter", "user_profile", success(profile({kUserId, "小明明", ""})));
  ASSERT_TRUE(Finger::tap("保存"));
  RunLoopTesting::advance(1);
  waitForReplies();
  EXPECT_EQ(sent("SjUserCenter", "edit_profile", "user_name"), std::vector<std::string>{"小明明"});
  // Saving sends the new user_name and pops only the nickname editor, leaving the profile editor
  // on top.
  EXPECT_EQ(top(), editor);

  navigation->popViewControllerAnimated(false);
  RunLoopTesting::runUntilIdle();
  ASSERT_EQ(top(), page);
  EXPECT_EQ(header(*page)->userNameLabel()->text(), "小明明");
  // The viewer's own model takes the new name as well as the header.
  EXPECT_EQ(page->selfUser()->userName.value_or(""), "小明明") << "the viewer's own likes are found by this name";
  const auto stack = navigation->viewControllers();
  // Guarded so a short stack compares null instead of reading out of range; the other user's page
  // must sit just below this one.
  EXPECT_EQ(stack.size() >= 2 ? stack[stack.size() - 2] : nullptr, other) << "the other page stays below";
}

}  // namespace

}  // namespace PersonalProfileTableTests
