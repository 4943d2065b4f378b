// The personal centre as the second tab of a tab bar on the root stack,
// against a scripted server: loading once and on a pull, paging, the header
// it fills, the broadcasts it hears, the grid and the cards, the card actions
// and what the screen opens.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/foundation/RunLoop.h"
#include "app/frame/views/ListReadState.h"
#include "app/activities/CommentInputBar.h"
#include "app/activities/WorkSharing.h"
#include "app/base/storage/EncryptedPreferences.h"
#include "app/base/storage/Path.h"
#include "app/base/util/Alert.h"
#include "app/frame/views/AllLikeCollectionViewCell.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/FansTableViewCell.h"
#include "app/frame/views/LikeLIstTableViewCell.h"
#include "app/frame/views/MoreTableViewCell.h"
#include "app/frame/views/SelfTableViewCell.h"
#include "app/frame/views/UITableViewCellWithAvatarAdjustableHeightLabel.h"
#include "app/frame/views/UITableViewCellWithDigButton.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/messages/ZavoNotificationCenter.h"
#include "app/people/FollowOrFansViewController.h"
#include "app/people/PersonalCenterViewController.h"
#include "app/people/PersonalProfileHeaderView.h"
#include "app/people/PersonalProfileTableViewController.h"
#include "app/people/SearchHeader.h"
#include "app/people/SearchZavofanViewController.h"
#include "app/works/CommentViewController.h"
#include "app/works/ContentViewController.h"
#include "app/works/LikeViewController.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/image/UIImage.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ModalAlert.h"
#include "platform/ui/PopMenu.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITextField.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/messages/ChatTestSupport.h"
#include "tests/support/Patience.h"

namespace {

using Reply = LoopbackServer::Reply;

// Envelope replies: status 1 with the payload under data, or status 0 with the message under
// error_info, which the tests below expect to surface as a toast.
Reply success(const Value& data) { return Reply::json({{"status", 1}, {"info", ""}, {"data", data}}); }
Reply refusal(const std::string& errorInfo) { return Reply::json({{"status", 0}, {"error_info", errorInfo}}); }

// The signed-in user's profile as user_profile returns it. The counts are strings, and intro,
// following count and photo count can each be overridden.
Value profile(const std::string& intro = "爱拍照", const std::string& following = "3",
              const std::string& photos = "7") {
  return {{"user_name", "小周"},
          {"descr", intro},
          {"user_avatar", "/a/1.jpg"},
          {"user_id", "1"},
          {"user_data", {{"following_count", following}, {"followed_count", "5"}, {"photo_count", photos}}}};
}

// The profile with these follow and works counts.
Value countedProfile(const std::string& following, const std::string& photos) {
  return profile("爱拍照", following, photos);
}

// One work of a feed. The defaults make an own squgrouppic work with no likers or comments, and
// aggregate initialisation fills feed and group first, as in {"f1", "g1"}.
struct WorkFixture {
  std::string feed;
  std::string group;
  std::string table = "squgrouppic";
  std::string owner = "1";
  int likers = 0;
  int comments = 0;
};

// Builds a feed entry whose counters agree with its lists. Likers are users 50, 51 and so on, and
// digg_count and comment_count are the list sizes as strings, so likers 2 gives users 50 and 51
// with digg_count "2".
Value entry(const WorkFixture& work) {
  Value likers = Value::array();
  for (int i = 0; i < work.likers; ++i) {
    likers.push_back({{"user_id", std::to_string(50 + i)}, {"user_name", "赞" + std::to_string(i)}});
  }
  Value comments = Value::array();
  for (int i = 0; i < work.comments; ++i) {
    comments.push_back({{"content", "评" + std::to_string(i)}, {"userInfo", {{"user_name", "客" + std::to_string(i)}}}});
  }
  return {{"feed_id", work.feed},
          {"app_row_table", work.table},
          {"share_url", "https://share/" + work.feed},
          {"userInfo", {{"user_id", work.owner}, {"user_name", work.owner == "1" ? "小周" : "别人"}}},
          {"source",
           {{"id", work.group},
            {"content", "作品" + work.feed},
            {"act_id", "a9"},
            {"activity_title", "夏日"},
            {"dataList", {{{"img_url", "/p/" + work.feed + ".jpg"}}}}}},
          {"feed_digg_user_list", likers},
          {"comment_list", comments},
          {"feed_data_count",
           {{"comment_count", std::to_string(work.comments)},
            {"digg_count", std::to_string(work.likers)},
            {"ding_count", "0"},
            {"is_digged", "0"}}}};
}

// total_page is how many pages the centre may ask for; total_count stays 40 in every feed built
// here.
Value feed(const std::vector<Value>& entries, int totalPage) {
  Value list = Value::array();
  for (const auto& e : entries) list.push_back(e);
  return {{"feedList", list}, {"total_page", totalPage}, {"total_count", 40}};
}

// count entries numbered from first: works(2, 4) gives f4/g4 and f5/g5.
std::vector<Value> works(int count, int first = 1) {
  std::vector<Value> list;
  for (int i = first; i < first + count; ++i) {
    list.push_back(entry({"f" + std::to_string(i), "g" + std::to_string(i)}));
  }
  return list;
}

// Group ids of the works the centre holds, in list order. A work without an id shows as "?", so a
// comparison reports the gap instead of dereferencing an empty optional.
std::vector<std::string> groups(const PersonalCenterViewController& centre) {
  std::vector<std::string> ids;
  for (const auto& work : centre.groupListArray()) ids.push_back(work->source->gruopID.value_or("?"));
  return ids;
}

// Every test starts from default replies: the standard profile and an empty one-page feed. Tests
// override them with reply, which answers one request, or with replyWhen, which matches on a
// request field.
class PersonalCenterTest : public ChatTest {
 protected:
  void SetUp() override {
    ChatTest::SetUp();
    server.replyByDefault("SjUserCenter", "user_profile", success(profile()));
    server.replyByDefault("SjIndex", "index", success(feed({}, 1)));
  }
  void TearDown() override {
    // Alerts left open by one test would otherwise stay on the window into the next.
    ModalAlert::dismissAllForTesting();
    ChatTest::TearDown();
  }

  // Only the request with page=1 gets these entries; other pages keep the default empty feed
  // unless scripted too.
  void firstPage(const std::vector<Value>& entries, int totalPage) {
    server.replyWhen("SjIndex", "index", "page", "1", success(feed(entries, totalPage)));
  }

  // Tab 0 is a bare placeholder, so switching to it and back makes the centre disappear and
  // reappear. The tab bar is pushed onto the navigation stack, so screens the centre opens land
  // above it.
  void show() {
    centre = PersonalCenterViewController::init();
    tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({std::make_shared<UIViewController>(), centre});
    tabs->setSelectedIndex(1);
    navigation->pushViewController_animated(tabs, false);
    settle();
  }
  // The first page is issued from a queue of its own: wait for its answer too.
  void settle() {
    waitForReplies();
    // Waits, within the patience limit, until request() turns true. A missing centre satisfies the
    // wait at once, so settle also works with no centre.
    RunLoopTesting::waitUntil([this] { return !centre || centre->request(); }, kPatienceSeconds);
    // The answered first page can queue further work, so replies are collected a second time
    // before the table is laid out.
    waitForReplies();
    if (centre) centre->tableView()->layoutIfNeeded();
  }
  // The row is scrolled to the middle first because the table only creates cells for visible rows.
  std::shared_ptr<UITableViewCell> cell(NSInteger section, NSInteger row) {
    const auto table = centre->tableView();
    const auto path = NSIndexPath::indexPathForRow_inSection(row, section);
    table->scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::Middle, false);
    table->layoutIfNeeded();
    return table->cellForRowAtIndexPath(path);
  }
  // Asks the delegate directly instead of measuring a drawn cell; -1 marks a path the delegate
  // gives no height for.
  CGFloat height(NSInteger section, NSInteger row) {
    return centre->tableView_heightForRowAtIndexPath(*centre->tableView(),
                                                     NSIndexPath::indexPathForRow_inSection(row, section))
        .value_or(-1);
  }
  // Reloads so the header reflects the latest data, then scrolls to the top so it is laid out
  // before being read.
  std::shared_ptr<PersonalProfileHeaderView> header() {
    centre->tableView()->reloadData();
    centre->tableView()->scrollTo(CGPointMake(0, 0));
    centre->tableView()->layoutIfNeeded();
    return centre->header();
  }
  // The header and the works count as the screen last drew them (no reload here).
  std::shared_ptr<PersonalProfileHeaderView> drawnHeader() {
    centre->tableView()->scrollTo(CGPointMake(0, 0));
    centre->tableView()->layoutIfNeeded();
    return centre->header();
  }
  // Reads the first label of section 1's header bar, where the works count is drawn. The two
  // sentinel strings tell a missing bar from a bar without a label in failure messages.
  std::string drawnWorksCount() {
    drawnHeader();
    const auto bar = centre->tableView()->headerViewForSection(1);
    if (!bar) return "(no bar)";
    for (const auto& view : bar->subviews()) {
      if (const auto label = std::dynamic_pointer_cast<UILabel>(view)) return label->text();
    }
    return "(no label)";
  }
  // In list mode, row 3 of a card section is the likers strip; null when that row holds some other
  // cell.
  std::shared_ptr<UICollectionView> strip(NSInteger section) {
    const auto likers = std::dynamic_pointer_cast<LikeLIstTableViewCell>(cell(section, 3));
    return likers ? likers->collectionView() : nullptr;
  }
  // Reads back a file the app wrote as raw bytes; "(none)" when the file is absent.
  static std::string savedText(const std::string& path) {
    const auto bytes = NSFileManager::defaultManager()->contentsAtPath(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "(none)";
  }

  // The screen under test and its tab bar, rebuilt by each show().
  std::shared_ptr<PersonalCenterViewController> centre;
  std::shared_ptr<UITabBarController> tabs;
};

TEST_F(PersonalCenterTest, FirstAppearanceLoadsProfileAndWorksOnce) {
  firstPage(works(2), 1);
  show();
  const auto profiles = server.requests("SjUserCenter", "user_profile");
  ASSERT_EQ(profiles.size(), 1u);
  EXPECT_EQ(profiles[0].field("user_id"), "1");
  const auto pages = server.requests("SjIndex", "index");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].field("access_token"), kToken);
  EXPECT_EQ(pages[0].field("page"), "1");
  // The centre asks for 18 works per page; later page requests repeat limit and flagStyle.
  EXPECT_EQ(pages[0].field("limit"), "18");
  EXPECT_EQ(pages[0].field("flagStyle"), "5");
  EXPECT_FALSE(pages[0].hasField("other_uid"));
  EXPECT_EQ(groups(*centre), (std::vector<std::string>{"g1", "g2"}));
  EXPECT_TRUE(centre->loadFinished());
  EXPECT_TRUE(centre->view()->isUserInteractionEnabled());
  // The loaded name is also written to savedName.txt in the data directory.
  EXPECT_EQ(savedText(Path::dataDirectory() + "/savedName.txt"), "小周");

  const auto top = header();
  ASSERT_TRUE(top);
  EXPECT_EQ(top->userNameLabel()->text(), "小周");
  EXPECT_EQ(top->followCount()->text(), "3");
  EXPECT_EQ(top->fansCount()->text(), "5");
  EXPECT_EQ(top->profileLabel()->text(), "简介:爱拍照");
  EXPECT_FALSE(top->editButton()->isHidden());
  EXPECT_TRUE(top->messageButton()->isHidden());
  EXPECT_TRUE(top->followButton()->isHidden());
  // With no saved cover, the header falls back to the bundled bg123.jpg.
  EXPECT_EQ(top->backImg()->image()->name(), "bg123.jpg");

  // Leaving the tab and coming back loads nothing; a pull reloads both.
  tabs->setSelectedIndex(0);
  settle();
  tabs->setSelectedIndex(1);
  settle();
  // Reappearing after a full load sends no new page request; only the pull-down below reloads, and
  // it asks for both the profile and page 1.
  EXPECT_EQ(server.requests("SjIndex", "index").size(), 1u);
  ASSERT_TRUE(Refresh::pullDown(*centre->tableView()));
  settle();
  EXPECT_EQ(server.requests("SjUserCenter", "user_profile").size(), 2u);
  EXPECT_EQ(server.requests("SjIndex", "index").size(), 2u);
}

TEST_F(PersonalCenterTest, WithoutTokenNothingLoads) {
  // With the stored token removed, the screen sends no request at all, not even the profile read.
  EncryptedPreferences::removeEncryptedValueForKey("access_token");
  show();
  EXPECT_TRUE(server.requests().empty());
  EXPECT_FALSE(centre->isLoaded());
}

TEST_F(PersonalCenterTest, FailedProfileKeepsHeaderButtonsOffAndShowsPlaceholders) {
  server.reply("SjUserCenter", "user_profile", refusal("用户不存在"));
  firstPage(works(1), 1);
  show();
  // The works bar must never contain "(null)". The streamed message prints the bar's actual text
  // when this fails.
  EXPECT_EQ(drawnWorksCount().find("(null)"), std::string::npos) << drawnWorksCount();
  EXPECT_FALSE(centre->loadFinished());
  const auto toasts = toastTexts(window);
  EXPECT_NE(std::find(toasts.begin(), toasts.end(), "用户不存在"), toasts.end());
  const auto top = header();
  ASSERT_TRUE(top);
  EXPECT_EQ(top->userNameLabel()->text(), "");
  EXPECT_EQ(top->followCount()->text(), "");
  // Never "this person left nothing" for a profile that did not come.
  EXPECT_EQ(top->profileLabel()->text(), ListReadState::kFailedPullDown);
  // With no profile, the works bar shows only its label, with no number.
  EXPECT_EQ(drawnWorksCount(), "  累计作品");
  EXPECT_EQ(top->avatar()->image()->name(), "avatarPlaceholder.jpg");
  // The header may not have these buttons at all; when it does, they stay disabled until a profile
  // arrives.
  if (top->selectFollowButton()) {
    EXPECT_FALSE(top->selectFollowButton()->isEnabled());
  }
  if (top->selectFansButton()) {
    EXPECT_FALSE(top->selectFansButton()->isEnabled());
  }
  // No profile yet: the follow area still opens the signed-in user's list.
  RunLoopTesting::advance(2);
  server.reply("SjUserCenter", "follow_list", success({{"followed_list", Value::array()}, {"total_page", 1}}));
  ASSERT_TRUE(Finger::tap(drawnHeader()->followView())) << Finger::lastError();
  waitForReplies();
  const auto list = std::dynamic_pointer_cast<FollowOrFansViewController>(navigation->topViewController());
  ASSERT_TRUE(list);
  EXPECT_EQ(list->title(), "我关注的");
  const auto asked = server.requests("SjUserCenter", "follow_list");
  ASSERT_EQ(asked.size(), 1u);
  // The list asked for is kUserId's, because no profile supplied a user id.
  EXPECT_EQ(asked[0].field("user_id"), kUserId);
}

// The profile's read fails as a connection does when the server closes it:
// the header's 关注/粉丝 wait, the failure shows, and the profile is asked
// again when the tab next appears; once it comes they are enabled.
TEST_F(PersonalCenterTest, AFailedProfileIsAskedAgainAndTheHeaderButtonsComeOn) {
  // Two unanswered replies are queued, so both the first read and its single retry fail.
  server.reply("SjUserCenter", "user_profile", Reply::unanswered());
  server.reply("SjUserCenter", "user_profile", Reply::unanswered());
  show();
  EXPECT_EQ(server.requests("SjUserCenter", "user_profile").size(), 2u) << "a read is asked again once";
  EXPECT_FALSE(centre->loadFinished());
  // Exactly one toast for the two failed attempts.
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{"网络连接失败!"});
  EXPECT_FALSE(drawnHeader()->selectFollowButton()->isEnabled());

  tabs->setSelectedIndex(0);
  settle();
  tabs->setSelectedIndex(1);
  settle();
  // The third profile request gets the default reply, so the header fills and both buttons enable.
  EXPECT_EQ(server.requests("SjUserCenter", "user_profile").size(), 3u);
  EXPECT_TRUE(centre->loadFinished());
  const auto top = drawnHeader();
  EXPECT_EQ(top->followCount()->text(), "3");
  EXPECT_TRUE(top->selectFollowButton()->isEnabled());
  EXPECT_TRUE(top->selectFansButton()->isEnabled());
}

// Once the closed connection is asked again the user sees nothing of it.
TEST_F(PersonalCenterTest, AProfileWhoseConnectionClosedUnansweredStillLoads) {
  // Only one unanswered reply is queued, so the retry gets the default profile and the screen
  // loads with no toast.
  server.reply("SjUserCenter", "user_profile", Reply::unanswered());
  show();
  EXPECT_EQ(server.requests("SjUserCenter", "user_profile").size(), 2u);
  EXPECT_TRUE(centre->loadFinished());
  EXPECT_TRUE(toastTexts(window).empty());
  EXPECT_TRUE(drawnHeader()->selectFansButton()->isEnabled());
}

TEST_F(PersonalCenterTest, EmptyIntroAndSavedCover) {
  // An empty descr shows the stock intro text.
  server.reply("SjUserCenter", "user_profile", success(profile("")));
  // A cover stored by the profile editor replaces the resource one.
  const auto cover = UIImage::imageNamed("bg123.jpg");
  ASSERT_TRUE(cover);
  ASSERT_TRUE(NSFileManager::defaultManager()->writeData_toFile_atomically(
      UIImageJPEGRepresentation(cover, 0.5), Path::imageDirectory() + "/savedPost.jpg", true));
  show();
  const auto top = header();
  ASSERT_TRUE(top);
  EXPECT_EQ(top->profileLabel()->text(), "简介:这家伙什么都没有留");
  ASSERT_TRUE(top->backImg()->image());
  EXPECT_EQ(top->backImg()->image()->name(), "");
}

// A name that is not text names no one: the header shows no dump and the
// name kept for the publishing row stays the last real one.
TEST_F(PersonalCenterTest, ANameThatIsNoTextShowsNothingAndKeepsTheSavedName) {
  const std::string savedName = Path::dataDirectory() + "/savedName.txt";
  ASSERT_TRUE(NSFileManager::defaultManager()->writeString_toFile_atomically("小周", savedName, true));
  Value reply = profile();
  // user_name becomes an object and descr an array, so neither field is text.
  reply["user_name"] = {{"comment_me_list", 1}, {"at_me_list", 0}};
  reply["descr"] = Value::array({"爱拍照"});
  server.reply("SjUserCenter", "user_profile", success(reply));
  firstPage(works(1), 1);
  show();
  ASSERT_TRUE(centre->loadFinished());
  const auto top = header();
  ASSERT_TRUE(top);
  EXPECT_EQ(top->userNameLabel()->text(), "");
  EXPECT_EQ(top->profileLabel()->text(), "简介:这家伙什么都没有留");
  // The earlier saved name survives, because a name that is not text is never written over it.
  EXPECT_EQ(savedText(savedName), "小周");
}

TEST_F(PersonalCenterTest, PagingAppendsAndNeverAsksPastTheLastPage) {
  // Two pages: three works on page 1, then works 4 and 5 on page 2.
  firstPage(works(3), 2);
  server.replyWhen("SjIndex", "index", "page", "2", success(feed(works(2, 4), 2)));
  show();
  ASSERT_TRUE(Refresh::pullUp(*centre->tableView()));
  settle();
  const auto pages = server.requests("SjIndex", "index");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[1].field("page"), "2");
  EXPECT_EQ(pages[1].field("limit"), "18");
  EXPECT_EQ(pages[1].field("flagStyle"), "5");
  EXPECT_EQ(groups(*centre), (std::vector<std::string>{"g1", "g2", "g3", "g4", "g5"}));
  // imageCurrentPage counts the pages received, here 2 of 2.
  EXPECT_EQ(centre->imageCurrentPage(), 2);

  // The return value is ignored, since at the last page the pull may not start at all; either way
  // no third page request may go out.
  Refresh::pullUp(*centre->tableView());
  settle();
  EXPECT_EQ(server.requests("SjIndex", "index").size(), 2u);
  EXPECT_FALSE(Refresh::isFooterRefreshing(*centre->tableView()));
}

TEST_F(PersonalCenterTest, FailedNextPageIsAskedAgain) {
  firstPage(works(1), 3);
  // Both replies match page=2: the refusal answers the first page-2 request and the success
  // answers the second.
  server.replyWhen("SjIndex", "index", "page", "2", refusal("忙"));
  server.replyWhen("SjIndex", "index", "page", "2", success(feed(works(1, 2), 3)));
  show();
  ASSERT_TRUE(Refresh::pullUp(*centre->tableView()));
  settle();
  // A refused page leaves the page counter and the list as they were, and the screen stays usable.
  EXPECT_EQ(centre->imageCurrentPage(), 1);
  EXPECT_EQ(groups(*centre), (std::vector<std::string>{"g1"}));
  EXPECT_TRUE(centre->view()->isUserInteractionEnabled());
  ASSERT_TRUE(Refresh::pullUp(*centre->tableView()));
  settle();
  const auto pages = server.requests("SjIndex", "index");
  ASSERT_GE(pages.size(), 3u);
  EXPECT_EQ(pages[2].field("page"), "2");
  EXPECT_EQ(groups(*centre), (std::vector<std::string>{"g1", "g2"}));
  // Still at its end with a page left (its load-more line gone, the list
  // comes back within what it holds), the list goes on by itself.
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_EQ(pages[3].field("page"), "3");
}

TEST_F(PersonalCenterTest, FailedFirstPageStillEndsTheLoad) {
  // A server error on the first page still marks the request done and stops the header refresh, so
  // the screen is not left locked.
  server.replyWhen("SjIndex", "index", "page", "1", Reply::status(500));
  show();
  EXPECT_TRUE(centre->request());
  EXPECT_TRUE(centre->view()->isUserInteractionEnabled());
  EXPECT_FALSE(Refresh::isHeaderRefreshing(*centre->tableView()));
}

TEST_F(PersonalCenterTest, BannersAreDroppedAndAnEmptyFirstPageKeepsTheList) {
  // A row from the activity table has no group of its own and is not kept as a work.
  Value banner = {{"feed_id", "activity-1"}, {"app_row_table", "activity"}, {"source", {{"activity_id", "1"}}}};
  firstPage({entry({"f1", "g1"}), banner, entry({"f2", "g2"})}, 1);
  show();
  EXPECT_EQ(groups(*centre), (std::vector<std::string>{"g1", "g2"}));
  // Page 1 is re-scripted with no entries: a pull-down that returns nothing keeps the works
  // already shown instead of clearing them.
  firstPage({}, 1);
  ASSERT_TRUE(Refresh::pullDown(*centre->tableView()));
  settle();
  EXPECT_EQ(groups(*centre), (std::vector<std::string>{"g1", "g2"}));
}

TEST_F(PersonalCenterTest, NewFansBadgeFollowsTheCountersUntilTheFansListOpens) {
  show();
  auto& center = NSNotificationCenter::defaultCenter();
  // The fans badge takes new_followed. A later notification with "0" leaves the badge at "2".
  center.postNotificationName(NEW_NOTIFICATION, Value{{"new_notify", "3"}, {"new_followed", "2"}});
  EXPECT_EQ(centre->fansTip(), "2");
  EXPECT_EQ(header()->fansTipCount(), "2");
  center.postNotificationName(NEW_NOTIFICATION, Value{{"new_notify", "3"}, {"new_followed", "0"}});
  EXPECT_EQ(centre->fansTip(), "2");

  const auto dot = header()->redDot();
  server.reply("SjUserCenter", "followed_list", success({{"followed_list", Value::array()}, {"total_page", 1}}));
  // Opening the fans list clears the badge and takes the red dot out of the header at once, before
  // the list's reply is collected.
  ASSERT_TRUE(Finger::tap(drawnHeader()->fansView())) << Finger::lastError();
  EXPECT_EQ(centre->fansTip(), "0");
  EXPECT_FALSE(dot->superview());
  settle();
  EXPECT_EQ(navigation->topViewController()->title(), "我的粉丝");
}

// A finger on a count or on its tab button under it opens the same list
// (the fans list clearing the new-fans badge either way); 作品 stays the
// tab shown, before and after, and takes no tap of its own.
TEST_F(PersonalCenterTest, TheCountsAndTheTabButtonsOpenTheSameLists) {
  using Target = std::shared_ptr<UIView> (*)(PersonalProfileHeaderView&);
  // Each case names the header view to tap and the list it must open. The fans cases must also
  // clear the badge.
  struct Case {
    const char* name;
    Target target;
    bool fans;
    const char* title;
  };
  const Case cases[] = {
      {"follow count", [](PersonalProfileHeaderView& h) -> std::shared_ptr<UIView> { return h.followView(); }, false,
       "我关注的"},
      {"关注 tab", [](PersonalProfileHeaderView& h) -> std::shared_ptr<UIView> { return h.selectFollowButton(); },
       false, "我关注的"},
      {"fans count", [](PersonalProfileHeaderView& h) -> std::shared_ptr<UIView> { return h.fansView(); }, true,
       "我的粉丝"},
      {"粉丝 tab", [](PersonalProfileHeaderView& h) -> std::shared_ptr<UIView> { return h.selectFansButton(); }, true,
       "我的粉丝"},
  };
  // Default replies, because every case opens a list and a reply that answers one request would be
  // used up after the first case.
  server.replyByDefault("SjUserCenter", "follow_list", success({{"followed_list", Value::array()}, {"total_page", 1}}));
  server.replyByDefault("SjUserCenter", "followed_list", success({{"followed_list", Value::array()}, {"total_page", 1}}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round builds a fresh centre and tab bar; the previous round popped its own off the
    // stack.
    show();
    NSNotificationCenter::defaultCenter().postNotificationName(NEW_NOTIFICATION,
                                                              Value{{"new_notify", "3"}, {"new_followed", "2"}});
    const auto before = header();
    // A status() of 1 goes with the works button being selected, both before any tap and after
    // coming back.
    EXPECT_EQ(before->status(), 1);
    EXPECT_TRUE(before->selectImageButton()->isSelected());
    // A finger on 作品 leaves the works shown.
    Finger::tap(before->selectImageButton());
    settle();
    EXPECT_EQ(top(), tabs);
    EXPECT_EQ(drawnHeader()->status(), 1);
    const auto dot = before->redDot();
    ASSERT_FALSE(dot->isHidden());

    ASSERT_TRUE(Finger::tap(c.target(*drawnHeader()))) << Finger::lastError();
    settle();
    const auto list = std::dynamic_pointer_cast<FollowOrFansViewController>(top());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), c.title);
    EXPECT_EQ(list->isFans(), c.fans);
    EXPECT_FALSE(list->custom());
    EXPECT_EQ(list->userID(), "1");
    // Only a fans case clears the badge and removes the dot; a follow case leaves "2" and the dot
    // in place.
    EXPECT_EQ(centre->fansTip(), c.fans ? "0" : "2");
    EXPECT_EQ(dot->superview() != nullptr, !c.fans);

    // Two pops, first the list and then the tab bar, so the next round starts at the root.
    navigation->popViewControllerAnimated(false);
    settle();
    const auto after = drawnHeader();
    EXPECT_EQ(after->status(), 1);
    EXPECT_TRUE(after->selectImageButton()->isSelected());
    EXPECT_FALSE(after->selectFollowButton()->isSelected());
    // The underline is centred under the works button again.
    EXPECT_EQ(after->line()->center().x, CGRectGetMidX(after->selectImageButton()->frame()));
    navigation->popViewControllerAnimated(false);
    settle();
  }
}

// Following or unfollowing on another screen shows in the centre's count once
// it is back, without a pull-down.
TEST_F(PersonalCenterTest, TheFollowCountFollowsWhatTheUserDidElsewhere) {
  // Each case acts on another screen; afterwards the centre must show the new follow count from a
  // fresh profile read.
  struct Case {
    const char* name;
    std::function<void()> act;
    const char* countAfter;
  };
  const Case cases[] = {
      {"followed from search",
       [this] {
         const auto search = SearchZavofanViewController::init();
         navigation->pushViewController_animated(search, false);
         waitForReplies();
         // The search returns user 8; tapping that row's button must send add_interest.
         server.reply(
             "SjOther", "searchUserName",
             success({{"group_list", Value::array({{{"userInfo", {{"user_id", "8"}, {"user_name", "阿八"}}}}})},
                      {"total_page", 1}}));
         server.reply("SjOther", "keyWordsNum", success({{"total_count", 0}}));
         ASSERT_TRUE(UserInput::typeInto(search->header()->txtField(), "阿八\n"));
         waitForReplies();
         search->tableView()->layoutIfNeeded();
         const auto row = std::dynamic_pointer_cast<FansTableViewCell>(
             search->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
         ASSERT_TRUE(row);
         server.reply("SjUser", "add_interest", success(Value::object()));
         ASSERT_TRUE(Finger::tap(row->fansButton()));
         waitForReplies();
         navigation->popViewControllerAnimated(false);
       },
       "4"},
      {"unfollowed from the own follow list",
       [this] {
         // The own follow list holds user 8 with is_followed 1, so tapping the row's button must
         // send un_interest.
         server.reply(
             "SjUserCenter", "follow_list",
             success({{"followed_list", Value::array({{{"user_id", "8"}, {"is_followed", 1}}})}, {"total_page", 1}}));
         ASSERT_TRUE(Finger::tap(drawnHeader()->followView()));
         waitForReplies();
         const auto list = std::dynamic_pointer_cast<FollowOrFansViewController>(top());
         ASSERT_TRUE(list);
         list->fanstableView()->layoutIfNeeded();
         const auto row = std::dynamic_pointer_cast<FansTableViewCell>(
             list->fanstableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
         ASSERT_TRUE(row);
         server.reply("SjUser", "un_interest", success(Value::object()));
         ASSERT_TRUE(Finger::tap(row->fansButton()));
         waitForReplies();
         navigation->popViewControllerAnimated(false);
       },
       "2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    show();
    // Every round starts from the default profile, following "3". The cases expect "4" after a
    // follow and "2" after an unfollow.
    ASSERT_EQ(drawnHeader()->followCount()->text(), "3");
    // The profile the centre asks for once the follow is taken: scripted
    // first, as the centre asks while the other screen is still on top.
    server.reply("SjUserCenter", "user_profile", success(countedProfile(c.countAfter, "7")));
    c.act();
    // A failed ASSERT inside the lambda only returns from the lambda, so the fatal failure is
    // checked here to stop the test.
    if (HasFatalFailure()) return;
    settle();
    EXPECT_EQ(drawnHeader()->followCount()->text(), c.countAfter);
    // Still only the first-page request: the count came from the profile read, not from a reload.
    EXPECT_EQ(server.requests("SjIndex", "index").size(), 1u) << "no pull-down";
    navigation->popViewControllerAnimated(false);
    waitForReplies();
    // Reset clears both the scripted replies and the recorded requests, so the defaults are set
    // again for the next case.
    server.reset();
    server.replyByDefault("SjUserCenter", "user_profile", success(profile()));
    server.replyByDefault("SjIndex", "index", success(feed({}, 1)));
  }
}

TEST_F(PersonalCenterTest, DeletedGroupLeavesEveryWorkOfIt) {
  firstPage({entry({"f1", "g1"}), entry({"f2", "g2"}), entry({"f3", "g1"})}, 1);
  show();
  // The notification carries a group id, and every work of that group is removed, here f1 and f3,
  // which both belong to g1.
  NSNotificationCenter::defaultCenter().postNotificationName("DELETESUCCEED", Value("g1"));
  EXPECT_EQ(groups(*centre), (std::vector<std::string>{"g2"}));
}

TEST_F(PersonalCenterTest, GotosquarSelectsTheSquare) {
  show();
  // This notification switches the tab bar to index 0.
  NSNotificationCenter::defaultCenter().postNotificationName("gotosquar");
  EXPECT_EQ(tabs->selectedIndex(), 0u);
}

TEST_F(PersonalCenterTest, GridRowsAndHeights) {
  const CGFloat width = UIScreen::mainScreen().bounds().size.width;
  struct Case {
    int works;
    NSInteger sections;
    CGFloat gridHeight;
  };
  // Expected grid heights for 8 and 10 works. Both lists fit in a single page, so section 1 holds
  // only the grid and a folded load-more row.
  const Case cases[] = {{8, 2, width + 5}, {10, 2, 4 * (width / 3 + 2.5)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.works);
    // Reset and re-scripted per case, so no page-1 reply from the previous case is left behind.
    server.reset();
    server.replyByDefault("SjUserCenter", "user_profile", success(profile()));
    firstPage(works(c.works), 1);
    show();
    const auto table = centre->tableView();
    EXPECT_EQ(table->numberOfSections(), c.sections);
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    EXPECT_EQ(table->numberOfRowsInSection(1), 2);
    EXPECT_DOUBLE_EQ(height(1, 0), c.gridHeight);
    EXPECT_DOUBLE_EQ(height(1, 1), 0.1) << "no more pages: the load-more row folds away";
    const auto grid = std::dynamic_pointer_cast<SelfTableViewCell>(cell(1, 0));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->collectionView()->tag(), -1);
    EXPECT_EQ(grid->collectionView()->numberOfItemsInSection(0), c.works);
    // Back to the root, so show() can push a fresh tab bar.
    navigation->popToRootViewControllerAnimated(false);
    settle();
  }
}

TEST_F(PersonalCenterTest, NoWorksShowsTheMessageAndNoModeBar) {
  show();
  const auto table = centre->tableView();
  // With no works there is a single section with one message row, and switching to list mode adds
  // no section for a mode bar.
  EXPECT_EQ(table->numberOfSections(), 1);
  EXPECT_EQ(table->numberOfRowsInSection(0), 1);
  EXPECT_EQ(cell(0, 0)->textLabel()->text(), "用户还没有任何作品哦");
  centre->largeSelect();
  EXPECT_EQ(table->numberOfSections(), 1);
  EXPECT_GT(height(0, 0), 0);
}

TEST_F(PersonalCenterTest, CardsInListModeAndBackToTheGrid) {
  // f1 has no likers and 3 comments; f2 has 2 likers and 3 comments. Two pages, so a load-more
  // section follows the cards.
  firstPage({entry({"f1", "g1", "squgrouppic", "1", 0, 3}), entry({"f2", "g2", "squgrouppic", "1", 2, 3})}, 2);
  show();
  const auto table = centre->tableView();
  // The header is laid out first, so largeBtn exists to be tapped.
  header();
  ASSERT_TRUE(centre->largeBtn());
  ASSERT_TRUE(Finger::tap(centre->largeBtn()));
  EXPECT_TRUE(centre->isLargePic());
  EXPECT_TRUE(centre->isLargeIcon());
  EXPECT_EQ(table->numberOfSections(), 4) << "two cards and the load-more section";
  // The two cards differ by one row: f1 without likers has 6 rows, and f2 with likers has 7.
  EXPECT_EQ(table->numberOfRowsInSection(1), 6);
  EXPECT_EQ(table->numberOfRowsInSection(2), 7);
  // The image row is as tall as the view is wide; the button row is 44 points.
  EXPECT_DOUBLE_EQ(height(1, 0), centre->view()->bounds().size.width);
  EXPECT_DOUBLE_EQ(height(1, 1), 44);

  const auto likers = strip(2);
  ASSERT_TRUE(likers);
  EXPECT_EQ(likers->tag(), 3);
  // Two likers plus the total item make 3 items, and the total item shows the like count "2".
  ASSERT_EQ(likers->numberOfItemsInSection(0), 3);
  likers->layoutIfNeeded();
  const auto total = std::dynamic_pointer_cast<AllLikeCollectionViewCell>(
      likers->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(2, 0)));
  ASSERT_TRUE(total);
  EXPECT_EQ(total->lab()->text(), "2");

  // The header is laid out again so collectionBtn can be tapped.
  header();
  ASSERT_TRUE(Finger::tap(centre->collectionBtn()));
  EXPECT_FALSE(centre->isLargePic());
  EXPECT_EQ(table->numberOfSections(), 2);
  EXPECT_EQ(groups(*centre).size(), 2u);
  // Back in the grid, both works remain and the page total from the first reply is kept.
  EXPECT_EQ(centre->imageTotalPage(), 2);
}

TEST_F(PersonalCenterTest, LikeUpdatesTheCardAtOnce) {
  // One liker, user 50, and no comments. add_digg is refused with a message, while del_digg is
  // accepted.
  firstPage({entry({"f1", "g1", "squgrouppic", "1", 1, 0})}, 1);
  server.replyByDefault("SjSqu", "add_digg", refusal("已赞过"));
  server.replyByDefault("SjSqu", "del_digg", success(Value::object()));
  show();
  centre->largeSelect();
  // Row 1 of a card is its button row.
  const auto buttons = std::dynamic_pointer_cast<UITableViewCellWithDigButton>(cell(1, 1));
  ASSERT_TRUE(buttons);
  ASSERT_TRUE(Finger::tap(buttons->iLikeButton()));
  waitForReplies();
  // The card's reload runs its animation.
  RunLoopTesting::advance(1.0);
  const auto likes = server.requests("SjSqu", "add_digg");
  ASSERT_EQ(likes.size(), 1u);
  EXPECT_EQ(likes[0].field("feed_id"), "f1");
  EXPECT_EQ(likes[0].field("access_token"), kToken);
  const auto& work = *centre->groupListArray()[0];
  EXPECT_EQ(work.feed_data_count["is_digged"], "1");
  EXPECT_EQ(work.feed_data_count["digg_count"], "2") << "the server says it is liked already: it stays";
  // Even though the like was refused, the work is marked liked and the signed-in user is put first
  // among two likers.
  ASSERT_EQ(work.likeArray.size(), 2u);
  EXPECT_EQ(work.likeArray[0]->userName, "小周");
  const auto toasts = toastTexts(window);
  EXPECT_NE(std::find(toasts.begin(), toasts.end(), "已赞过"), toasts.end());

  // The toast holds every touch until it has faded.
  RunLoopTesting::advance(Alert::kFadeDuration);
  const auto again = std::dynamic_pointer_cast<UITableViewCellWithDigButton>(cell(1, 1));
  ASSERT_TRUE(Finger::tap(again->iLikeButton())) << Finger::lastError();
  waitForReplies();
  // The second tap unlikes: del_digg goes out and the count drops back to 1.
  EXPECT_EQ(server.requests("SjSqu", "del_digg").size(), 1u);
  EXPECT_EQ(centre->groupListArray()[0]->feed_data_count["digg_count"], "1");
}

TEST_F(PersonalCenterTest, CommentIsShownAndSentAsASquareComment) {
  // An activitygrouppic work owned by user 8 with one comment; every add_comment is refused for
  // now.
  firstPage({entry({"f1", "g1", "activitygrouppic", "8", 0, 1})}, 1);
  server.replyByDefault("SjSqu", "add_comment", refusal("不行"));
  // The square's list of the work's comments, read before a comment goes:
  // the one the card shows, which the server counts.
  server.replyByDefault(
      "SjSqu", "comment_squ_list",
      success({{"user_list", Value::array({{{"uid", "8"},
                                            {"content", "早"},
                                            {"comment_info", {{"comment_id", "c1"}, {"content", "早"}}}}})},
               {"total_page", 1},
               {"total_count", 1}}));
  show();
  centre->largeSelect();
  const auto buttons = std::dynamic_pointer_cast<UITableViewCellWithDigButton>(cell(1, 1));
  ASSERT_TRUE(buttons);
  ASSERT_TRUE(Finger::tap(buttons->commentButton()));
  // The comment button sets the publish type and opens the shared comment bar.
  EXPECT_EQ(centre->publishType(), PersonalCenterViewController::kPublishTypeComment);
  const auto bar = centre->commentBar();
  RunLoopTesting::advance(1);  // the bar rides up on the keyboard
  // Sending empty text must not produce a request.
  ASSERT_TRUE(UserInput::typeInto(bar->textView(), ""));
  ASSERT_TRUE(Finger::tap(bar->sendBtn())) << Finger::lastError();
  waitForReplies();
  EXPECT_TRUE(server.requests("SjSqu", "add_comment").empty()) << "an empty comment only closes the bar";

  ASSERT_TRUE(Finger::tap(buttons->commentButton()));
  RunLoopTesting::advance(1);
  ASSERT_TRUE(UserInput::typeInto(bar->textView(), "真好"));
  ASSERT_TRUE(Finger::tap(bar->sendBtn())) << Finger::lastError();
  waitForReplies();
  const auto sent = server.requests("SjSqu", "add_comment");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].field("content"), "真好");
  // Although the work's table is activitygrouppic, the comment goes out with source_table
  // squgrouppic and with the feed id as to_comment_id.
  EXPECT_EQ(sent[0].field("source_table"), "squgrouppic");
  EXPECT_EQ(sent[0].field("source_id"), "g1");
  EXPECT_EQ(sent[0].field("if_share_feed"), "0");
  EXPECT_EQ(sent[0].field("to_comment_id"), "f1");
  // to_uid is the work's owner, 8.
  EXPECT_EQ(sent[0].field("to_uid"), "8");
  // Refused: the local comment is taken back, the text stays to send again.
  const auto& work = *centre->groupListArray()[0];
  // The refusal takes the local comment back: one comment remains, it is not the typed text, and
  // the card keeps 4 rows.
  ASSERT_EQ(work.commentArray.size(), 1u);
  EXPECT_NE(work.commentArray[0]->content, "真好");
  EXPECT_EQ(work.feed_data_count["comment_count"], "1");
  EXPECT_EQ(centre->tableView()->numberOfRowsInSection(1), 4);
  EXPECT_EQ(bar->textView()->text(), "真好");
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{"不行"}) << "a refused comment shows as refused";

  // Accepted: it stays.
  server.replyByDefault("SjSqu", "add_comment", success(Value::object()));
  // Time moves on past the refusal toast so the next taps reach the buttons.
  RunLoopTesting::advance(2);
  ASSERT_TRUE(Finger::tap(buttons->commentButton()));
  RunLoopTesting::advance(1);
  // The text kept from the refusal is sent again without retyping.
  ASSERT_TRUE(Finger::tap(bar->sendBtn())) << Finger::lastError();
  waitForReplies();
  // The accepted comment goes first in the list; the count becomes 2, the card gains a row and the
  // bar is emptied.
  ASSERT_EQ(work.commentArray.size(), 2u);
  EXPECT_EQ(work.commentArray[0]->content, "真好");
  EXPECT_EQ(work.feed_data_count["comment_count"], "2");
  EXPECT_EQ(centre->tableView()->numberOfRowsInSection(1), 5);
  EXPECT_EQ(bar->textView()->text(), "");
}

TEST_F(PersonalCenterTest, ShareMenuDeletesOnlyOwnWorks) {
  // f2 belongs to user 8, so its share menu offers no delete entry.
  firstPage({entry({"f1", "g1"}), entry({"f2", "g2", "squgrouppic", "8"})}, 1);
  server.replyByDefault("SjOther", "delWorks", success(Value::object()));
  show();
  centre->largeSelect();
  const auto other = std::dynamic_pointer_cast<UITableViewCellWithDigButton>(cell(2, 1));
  ASSERT_TRUE(other);
  ASSERT_TRUE(Finger::tap(other->downButton()));
  ASSERT_TRUE(centre->sharing()->activityShareMenu());
  RunLoopTesting::advance(1.0);
  EXPECT_EQ(UserInput::menuTitles(*centre->sharing()->activityShareMenu()),
            (std::vector<std::string>{"微博", "微信", "朋友圈", "举报"}));
  // Tapping beside the items closes the menu without choosing anything.
  ASSERT_TRUE(UserInput::tapBesideMenuItems(centre->sharing()->activityShareMenu()));
  settle();

  const auto own = std::dynamic_pointer_cast<UITableViewCellWithDigButton>(cell(1, 1));
  ASSERT_TRUE(Finger::tap(own->downButton()));
  const auto menu = centre->sharing()->activityShareMenu();
  ASSERT_TRUE(menu);
  RunLoopTesting::advance(1.0);
  EXPECT_EQ(UserInput::menuTitles(*menu), (std::vector<std::string>{"微博", "微信", "朋友圈", "举报", "删除"}));
  ASSERT_TRUE(Finger::tap("删除")) << Finger::lastError();
  RunLoopTesting::advance(1.0);
  // Delete asks for confirmation first; the request then carries the group id and the feed id of
  // the work.
  ASSERT_TRUE(Finger::tapAlertButton("确认"));
  waitForReplies();
  const auto deletions = server.requests("SjOther", "delWorks");
  ASSERT_EQ(deletions.size(), 1u);
  EXPECT_EQ(deletions[0].field("group_id"), "g1");
  EXPECT_EQ(deletions[0].field("app_row_id"), "f1");
  EXPECT_EQ(groups(*centre), (std::vector<std::string>{"g2"}));
}

TEST_F(PersonalCenterTest, TheWorksCountFollowsADelete) {
  firstPage({entry({"f1", "g1"}), entry({"f2", "g2"})}, 1);
  server.replyByDefault("SjOther", "delWorks", success(Value::object()));
  // The profile is scripted twice: photo_count 2 for the first load and 1 for the read that
  // follows the delete.
  server.reply("SjUserCenter", "user_profile", success(countedProfile("3", "2")));
  show();
  // The bar shows the profile's photo_count, not the number of works in the list.
  EXPECT_EQ(drawnWorksCount(), "  累计作品: 2张");
  centre->largeSelect();
  const auto own = std::dynamic_pointer_cast<UITableViewCellWithDigButton>(cell(1, 1));
  ASSERT_TRUE(own);
  ASSERT_TRUE(Finger::tap(own->downButton()));
  ASSERT_TRUE(centre->sharing()->activityShareMenu());
  RunLoopTesting::advance(1.0);
  ASSERT_TRUE(Finger::tap("删除")) << Finger::lastError();
  RunLoopTesting::advance(1.0);
  server.reply("SjUserCenter", "user_profile", success(countedProfile("3", "1")));
  ASSERT_TRUE(Finger::tapAlertButton("确认"));
  settle();
  EXPECT_EQ(groups(*centre), (std::vector<std::string>{"g2"}));
  EXPECT_EQ(drawnWorksCount(), "  累计作品: 1张");
  // The works and the count both changed, yet there is still only the first page request.
  EXPECT_EQ(server.requests("SjIndex", "index").size(), 1u) << "no pull-down";
}

// Counts the server sent that are no counts show as absent ones; counts too
// large for 64 bits are shortened from their digits. The reply is written
// out as text, so that numbers past 64 bits reach the app as sent.
TEST_F(PersonalCenterTest, TheHeaderShowsOnlySoundCounts) {
  // The three counts are spliced into the reply as raw JSON tokens, next to the texts each must
  // show. Counts beyond 64 bits lose their last eight digits and gain 亿: 9223372036854775808 shows
  // as 92233720368亿.
  const struct {
    const char* following;
    const char* fans;
    const char* photos;
    const char* shownFollowing;
    const char* shownFans;
    const char* shownWorks;
  } cases[] = {
      {"12", "\"5\"", "7", "12", "5", "  累计作品: 7张"},
      {"-7", "-5", "-3", "", "", "  累计作品"},
      {"\"abc\"", "1e+30", "\"abc\"", "", "", "  累计作品"},
      {"9223372036854775808", "99999999999999999999", "12345678901234567890", "92233720368亿", "999999999999亿",
       "  累计作品: 123456789012亿张"},
      {"null", "[]", "{}", "", "", "  累计作品"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.following);
    // This profile has no descr or avatar; only the three counts vary between cases.
    server.reply("SjUserCenter", "user_profile",
                 Reply::text(std::string(R"({"status":1,"info":"","data":{"user_name":"小周","user_id":"1",)") +
                                 R"("user_data":{"following_count":)" + c.following + R"(,"followed_count":)" +
                                 c.fans + R"(,"photo_count":)" + c.photos + "}}}",
                             "application/json"));
    firstPage({entry({"f1", "g1"})}, 1);
    show();
    const auto shown = drawnHeader();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->followCount()->text(), c.shownFollowing);
    EXPECT_EQ(shown->fansCount()->text(), c.shownFans);
    EXPECT_EQ(drawnWorksCount(), c.shownWorks);
    // No text on the screen shows a raw or clamped count.
    for (const auto& shownEntry : ScreenDump::entries(window)) {
      // Substrings that would reveal a raw negative, text, exponent, clamped maximum or null
      // count.
      for (const char* raw : {"-7", "-5", "-3", "abc", "e+", "9223372036854775807", "(null)"})
        EXPECT_EQ(shownEntry.line.text.find(raw), std::string::npos) << raw << "\n" << ScreenDump::describe(window);
    }
    navigation->popToRootViewControllerAnimated(false);
    // Drops the centre so the next case's show() builds a new one.
    centre.reset();
  }
}

TEST_F(PersonalCenterTest, GridItemsAndCardRowsOpenTheirPages) {
  // The pages opened load lists of their own.
  const Value none = {{"user_list", Value::array()}, {"total_page", 0}, {"total_count", 0}};
  server.replyByDefault("SjSqu", "comment_squ_list", success(none));
  server.replyByDefault("SjActivity", "comment_act_list", success(none));
  server.replyByDefault("SjSqu", "digg_squ_list", success(none));
  firstPage({entry({"f1", "g1", "squgrouppic", "1", 1, 1}), entry({"f2", "g2", "activitygrouppic"})}, 1);
  show();
  // Grid item 1 is f2, the activitygrouppic work, and the page it opens carries act_id a9.
  const auto grid = std::dynamic_pointer_cast<SelfTableViewCell>(cell(1, 0))->collectionView();
  ASSERT_TRUE(grid->tapItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(1, 0))) << Finger::lastError();
  settle();
  auto page = std::dynamic_pointer_cast<ContentViewController>(navigation->topViewController());
  ASSERT_TRUE(page);
  EXPECT_FALSE(page->isCustom());
  EXPECT_EQ(page->contentObject()->activityID, "a9");
  navigation->popViewControllerAnimated(false);
  settle();

  // In list mode, the first card's likers strip holds its one liker followed by the total item.
  centre->largeSelect();
  const auto likers = strip(1);
  ASSERT_TRUE(likers);
  // The like-total item after the one liker.
  ASSERT_TRUE(likers->tapItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(1, 0))) << Finger::lastError();
  settle();
  const auto likersPage = std::dynamic_pointer_cast<LikeViewController>(navigation->topViewController());
  ASSERT_TRUE(likersPage);
  EXPECT_EQ(likersPage->groupId(), "g1");
  EXPECT_FALSE(likersPage->activitySeed());
  navigation->popViewControllerAnimated(false);
  settle();

  // The comment line of the first card (row 4, after the likers).
  ASSERT_TRUE(centre->tableView()->tapRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(4, 1)))
      << Finger::lastError();
  settle();
  const auto comments = std::dynamic_pointer_cast<CommentViewController>(navigation->topViewController());
  ASSERT_TRUE(comments);
  EXPECT_EQ(comments->title(), "评论");
  EXPECT_EQ(comments->contentObject()->groupID, "g1");
}

// A work opened from the centre's grid shows its author row below the bar,
// where a finger reaches the avatar: one's own opens one's own profile page
// (the variant with the settings button), on top of the work.
TEST_F(PersonalCenterTest, OnesOwnAvatarOnAWorkOpenedHereOpensOnesOwnProfile) {
  server.replyByDefault("SjSqu", "comment_squ_list",
                        success({{"user_list", Value::array()}, {"total_page", 0}, {"total_count", 0}}));
  firstPage(works(1), 1);
  show();
  const auto grid = std::dynamic_pointer_cast<SelfTableViewCell>(cell(1, 0))->collectionView();
  // Item 0 is f1, owned by the signed-in user, so the author row shows the user's own avatar.
  ASSERT_TRUE(grid->tapItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(0, 0)));
  settle();
  const auto work = std::dynamic_pointer_cast<ContentViewController>(navigation->topViewController());
  ASSERT_TRUE(work);
  work->tableView()->layoutIfNeeded();
  const auto author = std::dynamic_pointer_cast<UITableViewCellWithAvatarAdjustableHeightLabel>(
      work->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
  ASSERT_TRUE(author);
  EXPECT_EQ(author->avatar()->tag(), 1);

  // Tapping one's own avatar opens a profile page instead of the centre.
  ASSERT_TRUE(Finger::tap(author->avatar())) << Finger::lastError();
  settle();
  const auto profile = std::dynamic_pointer_cast<PersonalProfileTableViewController>(navigation->topViewController());
  ASSERT_TRUE(profile) << "not the centre again";
  EXPECT_FALSE(profile->isCustom());
  EXPECT_EQ(profile->uid(), "1");
  const auto& stack = navigation->viewControllers();
  ASSERT_GE(stack.size(), 2u);
  // The profile page is pushed on top of the work rather than replacing it.
  EXPECT_EQ(stack[stack.size() - 2], work) << "the work stays below";
}

TEST_F(PersonalCenterTest, AvatarViewerCoversTheWindowUntilCancelled) {
  show();
  const auto top = header();
  ASSERT_TRUE(top);
  ASSERT_TRUE(Finger::tap(top->avatar())) << Finger::lastError();
  RunLoopTesting::advance(1.0);
  // While the viewer is up, the tab bar is hidden and a dimming view sits directly on the window.
  EXPECT_TRUE(tabs->tabBar()->isHidden());
  ASSERT_TRUE(centre->alphaView());
  EXPECT_EQ(centre->alphaView()->superview(), window);
  // The action view sits 48 points above the bottom of the screen.
  EXPECT_EQ(centre->actionView()->frame().origin.y, UIScreen::mainScreen().bounds().size.height - 48);
  ASSERT_TRUE(Finger::tap("取消"));
  RunLoopTesting::advance(1.0);
  // Cancelling removes the dimming view from the window and brings the tab bar back.
  EXPECT_FALSE(centre->alphaView()->superview());
  EXPECT_FALSE(tabs->tabBar()->isHidden());
}

TEST_F(PersonalCenterTest, LoadMoreRowSpinsOnlyWhileAPageIsOut) {
  // Enough works to fill the screen, so nothing pages before the pull.
  firstPage(works(18), 3);
  // Page 2 turns out to be the last, so bringing the row into view after it
  // (the end of the list) asks nothing more.
  server.replyWhen("SjIndex", "index", "page", "2", success(feed(works(1, 19), 2)).heldUntil("page2"));
  show();
  EXPECT_TRUE(centre->request());
  ASSERT_EQ(server.requests("SjIndex", "index").size(), 1u);
  ASSERT_TRUE(Refresh::pullUp(*centre->tableView()));
  // Waits until the second request is recorded, then drains the run loop; request() reads false
  // while the page is out.
  ASSERT_TRUE(RunLoopTesting::waitUntil([this] { return server.requests("SjIndex", "index").size() == 2; }, kPatienceSeconds));
  RunLoopTesting::runUntilIdle();
  EXPECT_FALSE(centre->request());
  // The first pull-up does not redraw the row itself; any redraw meanwhile spins.
  centre->tableView()->reloadData();
  auto more = std::dynamic_pointer_cast<MoreTableViewCell>(cell(1, 1));
  ASSERT_TRUE(more);
  EXPECT_TRUE(more->indicator()->isAnimating());
  // Releasing the reply lets page 2 arrive, giving 19 works and a row that no longer spins.
  server.release("page2");
  settle();
  EXPECT_EQ(centre->groupListArray().size(), 19u);
  more = std::dynamic_pointer_cast<MoreTableViewCell>(cell(1, 1));
  EXPECT_FALSE(more->indicator()->isAnimating());
  EXPECT_EQ(server.requests("SjIndex", "index").size(), 2u);
}

}  // namespace
