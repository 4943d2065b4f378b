// A like, a follow, a join or a review whose reply is lost and whose
// read-back fails too, against the built sample server, driven by finger in
// the app's own tab bar: the write is kept for the account, and the next
// read of its item on any screen (the item's own page, a screen that
// appears, after a relaunch, after a log-out and the same account's sign-in)
// settles it; every screen that shows the item then shows what the server
// holds, without a pull-down.
//
// "Reply lost and read-back failed" is made on the server's manual clock:
// the write waits on the server (`delay:1`), the read after it is switched
// to lose its next two replies (a lost read is asked once more), then the
// write ends, carried out with its reply lost (`drop`) or lost on its way in
// (`lose`).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/activities/ActivityTimelineViewController.h"
#include "app/activities/DetailViewController.h"
#include "app/activities/LatestActivityViewController.h"
#include "app/activities/PerCtrTableViewCell.h"
#include "app/activities/ZZGallerySliderCell.h"
#include "app/activities/ZavoFanTableViewCell.h"
#include "app/base/server/WritesInFlight.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/frame/ZavoTabBarController.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/UITableViewCellWithAvatarFollowButton.h"
#include "app/frame/views/UITableViewCellWithAdjustableHeightLabel.h"
#include "app/frame/views/UITableViewCellWithDigButton.h"
#include "app/frame/views/ZavoAtLabel.h"
#include "app/frame/views/SelfTableViewCell.h"
#include "app/messages/ZavoNotificationCenter.h"
#include "app/base/model/ReadingRules.h"
#include "app/base/model/SourceObject.h"
#include "app/people/PersonalCenterViewController.h"
#include "app/people/PersonalProfileHeaderView.h"
#include "app/people/PersonalProfileTableViewController.h"
#include "app/works/AllSquareViewController.h"
#include "app/works/ContentViewController.h"
#include "app/works/SquareListItem.h"
#include "app/works/SquareTMViewController.h"
#include "app/works/TagViewController.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/ShellTargets.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITableView.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/app/works/SquareFeedTestSupport.h"
#include "tests/support/Patience.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace UnknownStatesSampleServerTests {

namespace {

// In the sample world 小明 (1) follows 阿青 (2) and 林间拍客 (3), not
// Luna_摄影 (4), whose work 8 heads the latest feed. 小明's own work 5,
// "#街拍# 周末的老街，光线刚好", has 3 likes, not his. 阿青's activity 1,
// 城市夜色, takes sign-ups and checks them, and 小明 is not in it. 小明
// organises activity 3, 山野晨光, where 林间拍客 waits for review.
constexpr const char* kLuna = "4";
constexpr const char* kLunasWork = "8";
constexpr const char* kStreetWork = "5";
constexpr const char* kStreetFeed = "505";
constexpr const char* kStreetTag = "#街拍#";
constexpr const char* kCityNight = "1";
constexpr const char* kCityNightTitle = "城市夜色";
constexpr const char* kMorningLight = "3";
constexpr const char* kMorningLightTitle = "山野晨光";
constexpr const char* kForestWalker = "3";
constexpr const char* kFailed = "网络连接失败!";

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

class UnknownStatesSampleServerTest : public ScreenDriversTest {
 public:
  void SetUp() override {
    ScreenDriversTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(serveSignedIn(sampleServer, &token, "13800000001", "sample1", {"--manual-clock"}));
    ASSERT_NO_FATAL_FAILURE(launch());
  }
  void TearDown() override {
    letToastsGo();
    HTTPRequestManager::shutdownNetworking();
    ScreenDriversTest::TearDown();
  }

  // ---- Moving around, as a finger does

  // Every answer in, then what a second's animations and pictures bring.
  void settle() {
    answered();
    RunLoopTesting::advance(1);
    answered();
    window->layoutIfNeeded();
    RunLoopTesting::runUntilIdle();
  }
  // The tab bar the app shows a signed-in account.
  void launch() {
    tabBar = ZavoTabBarController::init();
    navigation->pushViewController_animated(tabBar, false);
    settle();
  }
  void tap(const std::shared_ptr<UIView>& view) {
    ASSERT_TRUE(view);
    ASSERT_TRUE(Finger::tap(view)) << Finger::lastError() << "\n" << ScreenDump::describe(window);
    settle();
  }
  void tapText(const std::string& text) {
    ASSERT_TRUE(Finger::tap(text, window)) << text << ": " << Finger::lastError() << "\n"
                                           << ScreenDump::describe(window);
    settle();
  }
  // A finger where the device shell's `tap TEXT` puts it: on the row or tile
  // a label lies in, also where a label takes no touches itself.
  void tapAsTheShellDoes(const std::string& text) {
    std::vector<ShellSpot> spots;
    for (const auto& entry : ScreenDump::entries(window)) spots.push_back({window, entry});
    const auto found = ShellTargets::find(spots, "tap", text);
    ASSERT_TRUE(found.found) << text << ": " << found.problem << "\n" << ScreenDump::describe(window);
    ASSERT_TRUE(Finger::tap(found.point, window)) << Finger::lastError();
    settle();
  }
  void tab(std::size_t index) { tap(tabBar->tabBar()->buttonAtIndex(index)); }
  void back() {
    ASSERT_NO_FATAL_FAILURE(goBack());
    settle();
  }
  void letToastsGo() { RunLoopTesting::advance(Alert::kFadeDuration + 2); }

  // The write waits on the server (its outcome delayed on the manual clock);
  // once it is there `readAct` is switched to lose its next two replies, and
  // the write ends as `outcome` says.
  void loseTheReadAfter(const std::string& writeAct, const std::string& outcome, const std::string& readAct,
                        const std::function<void()>& tapWrite) {
    std::string error;
    ASSERT_TRUE(sampleServer.loseTheReadAfter(writeAct, outcome, readAct, tapWrite, &error)) << error;
    settle();
  }

  // The app ends and starts again with its data folder: what it kept in
  // memory is gone, its files stay.
  void relaunch() {
    letToastsGo();
    navigation->popToRootViewControllerAnimated(false);
    tabBar.reset();
    ZavoNotificationCenter::stopPostNotification();
    RunLoopTesting::runUntilIdle();
    WritesInFlight::forgetLoadedForTesting();
  }
  // 我的 → its settings → 退出当前账号, by finger; then the same account
  // signs in again (a session of the sample server's).
  void logOutAndSignInAgain() {
    letToastsGo();
    while (top() != tabBar) ASSERT_NO_FATAL_FAILURE(back());
    ASSERT_NO_FATAL_FAILURE(tab(ZavoTabBarController::MeTab));
    const auto me = std::dynamic_pointer_cast<PersonalCenterViewController>(tabBar->selectedViewController());
    ASSERT_TRUE(me);
    ASSERT_NO_FATAL_FAILURE(tap(me->settingButton()));
    ASSERT_NO_FATAL_FAILURE(tapText("退出当前账号"));
    ASSERT_FALSE(SignedInAccount::isSignedIn());
    tabBar.reset();
    ASSERT_NO_FATAL_FAILURE(signInWithSession(sampleServer, &token));
  }

  // ---- The square's latest feed

  std::shared_ptr<AllSquareViewController> latest() {
    const auto square = std::dynamic_pointer_cast<SquareTMViewController>(
        tabBar->viewControllers()[ZavoTabBarController::SquareTab]);
    return square ? square->allVC() : nullptr;
  }
  void pullDownLatest() {
    pullDown(*latest()->tableView());
    settle();
  }
  // Back to the tab bar, the square's tab shown.
  void closeAll() {
    while (top() != tabBar) ASSERT_NO_FATAL_FAILURE(back());
    ASSERT_NO_FATAL_FAILURE(tab(ZavoTabBarController::SquareTab));
  }
  void showLatest() {
    ASSERT_NO_FATAL_FAILURE(tab(ZavoTabBarController::SquareTab));
    ASSERT_NO_FATAL_FAILURE(tapText("最新"));
  }
  long sectionOf(const std::string& groupId) {
    const auto feed = latest();
    if (!feed) return -1;
    const auto& list = feed->groupListArray();
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (SquareListItems::work(list[i]) && SquareListItems::groupID(list[i]) == groupId) return static_cast<long>(i);
    }
    return -1;
  }
  std::string feedIdOf(const std::string& groupId) {
    const long section = sectionOf(groupId);
    if (section < 0) return "";
    return SquareListItems::work(latest()->groupListArray()[static_cast<std::size_t>(section)])->feedID.value_or("");
  }
  std::shared_ptr<DigButton> squareLikeButton(const std::string& groupId) {
    const long section = sectionOf(groupId);
    if (section < 0) return nullptr;
    const auto row = rowIn<UITableViewCellWithDigButton>(latest()->tableView(), section, 2);
    return row ? row->iLikeButton() : nullptr;
  }
  std::shared_ptr<UITableViewCellWithAvatarFollowButton> publisherRow(const std::string& groupId) {
    const long section = sectionOf(groupId);
    return section < 0 ? nullptr
                       : rowIn<UITableViewCellWithAvatarFollowButton>(latest()->tableView(), section, 0);
  }
  // The work's like on the square's row: "liked 4", "not liked 3".
  std::string likeOnSquare(const std::string& groupId) {
    const auto button = squareLikeButton(groupId);
    if (!button) return "(no row)";
    return std::string(button->isSelected() ? "liked " : "not liked ") +
           trimmed(button->titleForState(UIControlStateNormal).value_or(""));
  }
  // The publisher's follow on the square's row: "+关注" offered or not.
  std::string followOnSquare(const std::string& groupId) {
    const auto row = publisherRow(groupId);
    if (!row) return "(no row)";
    return row->followButton()->isHidden() ? "followed" : "+关注";
  }
  // The work's page from its #tag#: the tag page, then the work in its grid.
  void openWorkThroughTag(const std::string& groupId, const std::string& tag) {
    const long section = sectionOf(groupId);
    ASSERT_GE(section, 0);
    const auto text = rowIn<UITableViewCellWithAdjustableHeightLabel>(latest()->tableView(), section, 3);
    ASSERT_TRUE(text);
    ASSERT_TRUE(UserInput::tapLink(text->contentLabel(), tag));
    settle();
    const auto tagPage = std::dynamic_pointer_cast<TagViewController>(top());
    ASSERT_TRUE(tagPage) << ScreenDump::describe(window);
    const auto grid = rowIn<SelfTableViewCell>(tagPage->tableView(), 0, 0);
    ASSERT_TRUE(grid);
    grid->collectionView()->layoutIfNeeded();
    ASSERT_NO_FATAL_FAILURE(
        tap(grid->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(0, 0))));
    ASSERT_TRUE(std::dynamic_pointer_cast<ContentViewController>(top())) << ScreenDump::describe(window);
  }
  // The like on the work's page on top, its tabs brought up below the
  // photos: the 喜欢 tab's count, and its like button.
  std::string likeOnWorkPage() {
    const auto page = std::dynamic_pointer_cast<ContentViewController>(top());
    if (!page) return "(no page)";
    const auto table = page->tableView();
    const CGFloat tabs = table->rectForHeaderInSection(1).origin.y;
    if (tabs - table->contentOffset().y > page->view()->bounds().size.height - 120) {
      table->scrollTo(CGPointMake(0, tabs - 100));
    }
    table->layoutIfNeeded();
    return std::string(page->contentObject()->isDiged ? "liked " : "not liked ") +
           trimmed(page->iLikeButton()->titleForState(UIControlStateNormal).value_or(""));
  }

  // The publisher's profile, from their avatar on the square's row.
  void openPublisher(const std::string& groupId) {
    const auto row = publisherRow(groupId);
    ASSERT_TRUE(row);
    ASSERT_NO_FATAL_FAILURE(tap(row->avatar()));
    ASSERT_TRUE(std::dynamic_pointer_cast<PersonalProfileTableViewController>(top())) << ScreenDump::describe(window);
  }

  // The work's like among 我的's works, as the page keeps it for its cards.
  std::string likeOnMe(const std::string& groupId) {
    const auto me = std::dynamic_pointer_cast<PersonalCenterViewController>(
        tabBar->viewControllers()[ZavoTabBarController::MeTab]);
    if (!me) return "(no page)";
    for (const auto& work : me->groupListArray()) {
      if (!work || !work->source || work->source->gruopID != groupId) continue;
      const Value& counts = work->feed_data_count;
      return std::string(Reading::boolean(counts, "is_digged") ? "liked " : "not liked ") +
             Reading::plain(counts, "digg_count").value_or("?");
    }
    return "(not listed)";
  }

  void pullDownMe() {
    const auto me = std::dynamic_pointer_cast<PersonalCenterViewController>(
        tabBar->viewControllers()[ZavoTabBarController::MeTab]);
    ASSERT_TRUE(me);
    pullDown(*me->tableView());
    settle();
  }

  // 我的's 关注 count, as drawn.
  std::string followingOnMe() {
    const auto me = std::dynamic_pointer_cast<PersonalCenterViewController>(
        tabBar->viewControllers()[ZavoTabBarController::MeTab]);
    if (!me || !me->header()) return "(not drawn)";
    return me->header()->followCount()->text();
  }

  // ---- Activities

  std::shared_ptr<LatestActivityViewController> activitiesTab() {
    const auto timeline = std::dynamic_pointer_cast<ActivityTimelineViewController>(
        tabBar->viewControllers()[ZavoTabBarController::ActivitiesTab]);
    return timeline ? timeline->latestVC() : nullptr;
  }
  // The activity's page, from its tile's title on the activities tab.
  void openActivity(const std::string& title) {
    ASSERT_NO_FATAL_FAILURE(tab(ZavoTabBarController::ActivitiesTab));
    ASSERT_NO_FATAL_FAILURE(tapAsTheShellDoes(title));
    ASSERT_TRUE(std::dynamic_pointer_cast<DetailViewController>(top())) << ScreenDump::describe(window);
  }
  std::shared_ptr<DetailViewController> activityPage() const {
    return std::dynamic_pointer_cast<DetailViewController>(top());
  }
  std::shared_ptr<UIButton> headerJoinButton() {
    const auto page = activityPage();
    if (!page) return nullptr;
    page->tableView()->layoutIfNeeded();
    return page->header() ? page->header()->joinGameButton() : nullptr;
  }
  // What a join button says: its title, "" when hidden.
  static std::string joinTitle(const std::shared_ptr<UIButton>& button) {
    if (!button) return "(no button)";
    if (button->isHidden()) return "";
    return button->titleForState(button->isSelected() ? UIControlStateSelected : UIControlStateNormal).value_or("");
  }
  // The activity's tile on the activities tab, brought to the front of the
  // gallery, and what its join or publish button says.
  std::string joinOnTile(const std::string& activityId) {
    const auto list = activitiesTab();
    if (!list) return "(no tab)";
    const auto& activities = list->dataArray();
    std::size_t index = 0;
    while (index < activities.size() && activities[index]->activity_id != activityId) ++index;
    if (index == activities.size()) return "(not listed)";
    const auto gallery = list->galleryCollectionView();
    gallery->layoutIfNeeded();
    if (!gallery->scrollTo(CGPointMake(0, 170 * static_cast<CGFloat>(index)))) return "(gallery does not scroll)";
    RunLoopTesting::advance(1);
    gallery->layoutIfNeeded();
    const auto tile = std::dynamic_pointer_cast<ZZGallerySliderCell>(
        gallery->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(static_cast<NSInteger>(index) + 1, 0)));
    if (!tile) return "(no tile)";
    const std::string join = joinTitle(tile->joinGameButton());
    return join.empty() && !tile->pubLishButton()->isHidden()
               ? tile->pubLishButton()->titleForState(UIControlStateNormal).value_or("")
               : join;
  }
  // How the server holds the signed-in user in the activity, as a join
  // button says it.
  std::string joinHeld(const std::string& activityId) const {
    const Value data =
        SampleServerProcess::dataOf(sampleServer.postAs(token, "SjActivity", "actInfo", {{"actId", activityId}}));
    switch (data.value("loginAndActRelation", -9)) {
      case -2:
        return "参加活动";
      case 0:
        return "等待审核";
      case 1:
        return "上传作品";
      case -1:
        return "已被拒绝";
      default:
        return "(unknown)";
    }
  }

  // The participants tab of the activity page on top.
  void showParticipants() {
    const auto page = activityPage();
    ASSERT_TRUE(page);
    page->tableView()->setContentOffset(CGPointMake(0, 0));
    page->tableView()->layoutIfNeeded();
    ASSERT_TRUE(page->header());
    ASSERT_NO_FATAL_FAILURE(tap(page->header()->zavofanButton()));
  }
  std::shared_ptr<ZavoFanTableViewCell> participantRow(const std::string& userId) {
    const auto page = activityPage();
    if (!page) return nullptr;
    const auto table = page->tableView();
    for (long row = 0; row < table->numberOfRowsInSection(1); ++row) {
      const auto cell = rowIn<ZavoFanTableViewCell>(table, 1, row);
      if (cell && cell->avatar()->tag() == std::stol(userId)) return cell;
    }
    return nullptr;
  }
  // The participant's review on their row: "passed", "rejected", "waiting".
  std::string reviewShown(const std::string& userId) {
    const auto row = participantRow(userId);
    if (!row) return "(no row)";
    if (row->passButton()->isSelected()) return "passed";
    return row->rejectButton()->isSelected() ? "rejected" : "waiting";
  }
  std::string reviewHeld(const std::string& activityId, const std::string& userId) const {
    const Value data = SampleServerProcess::dataOf(
        sampleServer.postAs(token, "SjActivity", "addActZavofan", {{"actId", activityId}, {"page", "1"}, {"limit", "50"}}));
    for (const auto& entry : data.value("user_list", Value::array())) {
      if (entry.value("userInfo", Value::object()).value("user_id", "") != userId) continue;
      const int status = entry.value("userStatus", -9);
      return status == 1 ? "passed" : status == -1 ? "rejected" : status == 0 ? "waiting" : "(unknown)";
    }
    return "(not listed)";
  }

  // ---- What the server holds

  std::string likeHeld(const std::string& groupId) const {
    const Value data = SampleServerProcess::dataOf(sampleServer.postAs(token, "SjSqu", "detail", {{"group_id", groupId}}));
    const Value counts = data.value("group_data", Value::object());
    return std::string(counts.value("is_digged", 0) == 1 ? "liked " : "not liked ") +
           std::to_string(counts.value("digg_count", 0));
  }
  std::string followHeld(const std::string& userId) const {
    const Value data =
        SampleServerProcess::dataOf(sampleServer.postAs(token, "SjUserCenter", "user_profile", {{"user_id", userId}}));
    return data.value("is_followed", "0") == "1" ? "followed" : "+关注";
  }
  std::string followingHeld() const {
    const Value data = SampleServerProcess::dataOf(sampleServer.postAs(token, "SjUserCenter", "user_profile", {}));
    return data.value("user_data", Value::object()).value("following_count", "");
  }

  static bool kept(const std::string& item) { return WritesInFlight::unknownWrite(item).has_value(); }

  SampleServerProcess sampleServer;
  std::string token;
  std::shared_ptr<ZavoTabBarController> tabBar;
};

using T = UnknownStatesSampleServerTest;

// Case 8: a like from a square row, its reply lost and the read after it
// too: the row goes back to not liked. The person opens the work's page
// through its #tag#, whose read shows it liked; back on the square the row
// shows it liked, with the server's count, and the like is settled (a tap
// there would unlike it, not like it again).
TEST_F(UnknownStatesSampleServerTest, ALikeWhoseEndingIsUnknownShowsOnTheSquareOnceTheWorksPageReadsIt) {
  ASSERT_NO_FATAL_FAILURE(showLatest());
  ASSERT_EQ(likeOnSquare(kStreetWork), "not liked 3");
  const std::string item = WritesInFlight::like(feedIdOf(kStreetWork), false);

  ASSERT_NO_FATAL_FAILURE(
      loseTheReadAfter("add_digg", "drop", "detail", [&] { ASSERT_TRUE(Finger::tap(squareLikeButton(kStreetWork))); }));
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{kFailed});
  EXPECT_EQ(likeOnSquare(kStreetWork), "not liked 3") << "nobody knows yet: the row shows what it showed";
  EXPECT_TRUE(kept(item));
  ASSERT_EQ(likeHeld(kStreetWork), "liked 4");
  letToastsGo();

  ASSERT_NO_FATAL_FAILURE(openWorkThroughTag(kStreetWork, kStreetTag));
  EXPECT_EQ(likeOnWorkPage(), "liked 喜欢 4") << "the page reads it liked";
  ASSERT_NO_FATAL_FAILURE(back());
  ASSERT_NO_FATAL_FAILURE(back());
  EXPECT_EQ(likeOnSquare(kStreetWork), "liked 4") << "the square shows what the server holds";
  EXPECT_FALSE(kept(item)) << "settled";
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{});
}


// Case 5: a follow from a square row, its reply lost and the read after it
// too: the row still offers "+关注". The person opens that photographer's
// profile, whose read shows the follow; back on the square the row shows the
// follow, and 我的 (opened before) counts it, without a pull-down.
TEST_F(UnknownStatesSampleServerTest, AFollowWhoseEndingIsUnknownShowsOnTheSquareAndMeOnceTheProfileReadsIt) {
  ASSERT_NO_FATAL_FAILURE(tab(ZavoTabBarController::MeTab));
  ASSERT_EQ(followingOnMe(), "2");
  ASSERT_NO_FATAL_FAILURE(showLatest());
  ASSERT_EQ(followOnSquare(kLunasWork), "+关注");
  const std::string item = WritesInFlight::follow(kLuna);

  ASSERT_NO_FATAL_FAILURE(loseTheReadAfter("add_interest", "drop", "user_profile", [&] {
    ASSERT_TRUE(Finger::tap(publisherRow(kLunasWork)->followButton())) << Finger::lastError();
  }));
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{kFailed});
  EXPECT_EQ(followOnSquare(kLunasWork), "+关注") << "nobody knows yet: the row offers what it offered";
  EXPECT_TRUE(kept(item));
  ASSERT_EQ(followHeld(kLuna), "followed");
  letToastsGo();

  ASSERT_NO_FATAL_FAILURE(openPublisher(kLunasWork));
  const auto profile = std::dynamic_pointer_cast<PersonalProfileTableViewController>(top());
  EXPECT_EQ(profile->header()->followButton()->titleForState(UIControlStateNormal).value_or(""), "√已关注")
      << "the profile reads the follow";
  ASSERT_NO_FATAL_FAILURE(back());
  EXPECT_EQ(followOnSquare(kLunasWork), "followed") << "the square shows what the server holds";
  EXPECT_FALSE(kept(item)) << "settled";
  ASSERT_NO_FATAL_FAILURE(tab(ZavoTabBarController::MeTab));
  EXPECT_EQ(followingOnMe(), followingHeld());
  EXPECT_EQ(followingOnMe(), "3") << "小明 follows 阿青, 林间拍客 and now Luna_摄影";
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{});
}


// ---- Every kind, and every way its unknown ending is settled

// How the ending is settled, after the reply and the read after it were lost.
enum class Settled {
  // The item's own page is opened: its read finds the write done (the
  // server carried it out) or not done (it was lost on its way in).
  ItsPageReadsItDone,
  ItsPageReadsItNotDone,
  // Another screen appears over the control's and goes: the appearance
  // reads the item again.
  AnotherScreenAppears,
  // The app ends and starts again (what it kept in memory gone): its first
  // screens read it.
  Relaunch,
  // 退出当前账号, the same account signs in again: its first screens read it.
  LogOutAndSignInAgain,
  // The person taps the control again: the answer to that write tells how
  // the item stands (taken; or, for a join, refused as joined already, with
  // the activity read after it).
  TheControlIsTappedAgain,
};

struct Ending {
  const char* name;
  Settled settled;
  // The sample server's outcome for the write.
  const char* outcome;
  bool done;
};

constexpr Ending kEndings[] = {
    {"ItsPageReadsItDone", Settled::ItsPageReadsItDone, "drop", true},
    {"ItsPageReadsItNotDone", Settled::ItsPageReadsItNotDone, "lose", false},
    {"AnotherScreenAppears", Settled::AnotherScreenAppears, "drop", true},
    {"Relaunch", Settled::Relaunch, "drop", true},
    {"LogOutAndSignInAgain", Settled::LogOutAndSignInAgain, "drop", true},
    {"TheControlIsTappedAgain", Settled::TheControlIsTappedAgain, "drop", true},
};

// One kind of write, its control's screen and the screens that show its item.
struct Kind {
  const char* name;
  // The write's and its read-back's actions, for the server's switches.
  const char* writeAct;
  const char* readAct;
  // Every read that states the item (its own, and the lists that state it).
  const char* readsOfIt;
  std::string item;
  // Shows the control's screen, from the tab bar.
  std::function<void(T&)> open;
  // A finger on the control.
  std::function<void(T&)> tapWrite;
  // The item as the control's screen draws it, and as the server holds it,
  // in the same words; before the write, and once it is done.
  std::function<std::string(T&)> shown;
  std::function<std::string(const T&)> held;
  const char* before;
  const char* done;
  // From the control's screen, the item's own page and back (or, where the
  // control is on that page, the page opened again).
  std::function<void(T&)> throughItsPage;
  // From the control's screen, another screen and back.
  std::function<void(T&)> throughAnotherScreen;
  // Every other screen that shows the item agrees with the server (EXPECTs).
  std::function<void(T&)> othersAgree;
};

const std::vector<Kind>& kinds() {
  static const std::vector<Kind> all = {
      {"Like", "add_digg", "detail", "detail,SjIndex/index", WritesInFlight::like(kStreetFeed, false),
       [](T& t) {
         // 我的, whose works hold the work, drawn first: they must follow the settle.
         ASSERT_NO_FATAL_FAILURE(t.tab(ZavoTabBarController::MeTab));
         ASSERT_NO_FATAL_FAILURE(t.showLatest());
       },
       [](T& t) { ASSERT_TRUE(Finger::tap(t.squareLikeButton(kStreetWork))) << Finger::lastError(); },
       [](T& t) { return t.likeOnSquare(kStreetWork); }, [](const T& t) { return t.likeHeld(kStreetWork); },
       "not liked 3", "liked 4",
       [](T& t) {
         ASSERT_NO_FATAL_FAILURE(t.openWorkThroughTag(kStreetWork, kStreetTag));
         EXPECT_EQ(t.likeOnWorkPage(), t.likeHeld(kStreetWork) == "liked 4" ? "liked 喜欢 4" : "not liked 喜欢 3");
         ASSERT_NO_FATAL_FAILURE(t.back());
         ASSERT_NO_FATAL_FAILURE(t.back());
       },
       [](T& t) {
         ASSERT_NO_FATAL_FAILURE(t.tab(ZavoTabBarController::ActivitiesTab));
         ASSERT_NO_FATAL_FAILURE(t.tab(ZavoTabBarController::SquareTab));
       },
       [](T& t) { EXPECT_EQ(t.likeOnMe(kStreetWork), t.likeHeld(kStreetWork)) << "我的's works"; }},
      {"Follow", "add_interest", "user_profile", "user_profile,SjIndex/index", WritesInFlight::follow(kLuna),
       [](T& t) {
         // 我的 drawn first, so that its count must follow the settle.
         ASSERT_NO_FATAL_FAILURE(t.tab(ZavoTabBarController::MeTab));
         ASSERT_NO_FATAL_FAILURE(t.showLatest());
       },
       [](T& t) { ASSERT_TRUE(Finger::tap(t.publisherRow(kLunasWork)->followButton())) << Finger::lastError(); },
       [](T& t) { return t.followOnSquare(kLunasWork); }, [](const T& t) { return t.followHeld(kLuna); }, "+关注",
       "followed",
       [](T& t) {
         ASSERT_NO_FATAL_FAILURE(t.openPublisher(kLunasWork));
         ASSERT_NO_FATAL_FAILURE(t.back());
       },
       [](T& t) {
         ASSERT_NO_FATAL_FAILURE(t.tab(ZavoTabBarController::ActivitiesTab));
         ASSERT_NO_FATAL_FAILURE(t.tab(ZavoTabBarController::SquareTab));
       },
       [](T& t) {
         ASSERT_NO_FATAL_FAILURE(t.tab(ZavoTabBarController::MeTab));
         EXPECT_EQ(t.followingOnMe(), t.followingHeld()) << "我的's 关注";
       }},
      {"Join", "userAddAct", "actInfo", "actInfo,SjActivity/index,SjActivity/oldIndex", WritesInFlight::join(kCityNight),
       [](T& t) { ASSERT_NO_FATAL_FAILURE(t.openActivity(kCityNightTitle)); },
       [](T& t) { ASSERT_TRUE(Finger::tap(t.headerJoinButton())) << Finger::lastError(); },
       [](T& t) { return T::joinTitle(t.headerJoinButton()); }, [](const T& t) { return t.joinHeld(kCityNight); },
       "参加活动", "等待审核",
       [](T& t) {
         ASSERT_NO_FATAL_FAILURE(t.back());
         ASSERT_NO_FATAL_FAILURE(t.openActivity(kCityNightTitle));
       },
       [](T& t) {
         // The organiser's profile, from the page's 参与者 tab's first row.
         ASSERT_NO_FATAL_FAILURE(t.showParticipants());
         const auto row = rowIn<ZavoFanTableViewCell>(t.activityPage()->tableView(), 1, 0);
         ASSERT_TRUE(row);
         ASSERT_NO_FATAL_FAILURE(t.tap(row->avatar()));
         ASSERT_NO_FATAL_FAILURE(t.back());
       },
       [](T& t) {
         ASSERT_NO_FATAL_FAILURE(t.back());
         EXPECT_EQ(t.joinOnTile(kCityNight), t.joinHeld(kCityNight)) << "the activities tab's tile";
       }},
      {"Review", "userPassAct", "addActZavofan", "addActZavofan", WritesInFlight::review(kMorningLight, kForestWalker),
       [](T& t) {
         ASSERT_NO_FATAL_FAILURE(t.openActivity(kMorningLightTitle));
         ASSERT_NO_FATAL_FAILURE(t.showParticipants());
       },
       [](T& t) { ASSERT_TRUE(Finger::tap(t.participantRow(kForestWalker)->passButton())) << Finger::lastError(); },
       [](T& t) { return t.reviewShown(kForestWalker); },
       [](const T& t) { return t.reviewHeld(kMorningLight, kForestWalker); }, "waiting", "passed",
       [](T& t) {
         ASSERT_NO_FATAL_FAILURE(t.back());
         ASSERT_NO_FATAL_FAILURE(t.openActivity(kMorningLightTitle));
         ASSERT_NO_FATAL_FAILURE(t.showParticipants());
       },
       [](T& t) {
         ASSERT_NO_FATAL_FAILURE(t.tap(t.participantRow(kForestWalker)->avatar()));
         ASSERT_NO_FATAL_FAILURE(t.back());
       },
       [](T&) {}},
  };
  return all;
}

class UnknownEndingTest : public UnknownStatesSampleServerTest,
                          public ::testing::WithParamInterface<std::tuple<std::size_t, std::size_t>> {};

TEST_P(UnknownEndingTest, IsKeptUntilAReadSettlesItAndEveryScreenShowsWhatTheServerHolds) {
  const Kind& kind = kinds()[std::get<0>(GetParam())];
  const Ending& ending = kEndings[std::get<1>(GetParam())];
  ASSERT_NO_FATAL_FAILURE(kind.open(*this));
  ASSERT_EQ(kind.shown(*this), kind.before);
  ASSERT_EQ(kind.held(*this), kind.before);

  ASSERT_NO_FATAL_FAILURE(
      loseTheReadAfter(kind.writeAct, ending.outcome, kind.readAct, [&] { kind.tapWrite(*this); }));
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{kFailed});
  EXPECT_EQ(kind.shown(*this), kind.before) << "nobody knows yet: the control shows what it showed";
  ASSERT_TRUE(kept(kind.item)) << "kept for the account";
  ASSERT_EQ(kind.held(*this), ending.done ? kind.done : kind.before);
  letToastsGo();

  switch (ending.settled) {
    case Settled::ItsPageReadsItDone:
    case Settled::ItsPageReadsItNotDone:
      ASSERT_NO_FATAL_FAILURE(kind.throughItsPage(*this));
      break;
    case Settled::AnotherScreenAppears:
      ASSERT_NO_FATAL_FAILURE(kind.throughAnotherScreen(*this));
      break;
    case Settled::Relaunch:
      // The reads the last screens make as the app ends are lost with it.
      ASSERT_TRUE(sampleServer.fail(kind.readsOfIt, "drop"));
      relaunch();
      answered();
      ASSERT_TRUE(sampleServer.fail(kind.readsOfIt, "none"));
      EXPECT_TRUE(kept(kind.item)) << "the relaunched app finds it in the account's file";
      ASSERT_NO_FATAL_FAILURE(launch());
      ASSERT_NO_FATAL_FAILURE(kind.open(*this));
      break;
    case Settled::LogOutAndSignInAgain:
      // The way to 退出当前账号 passes screens that read it again: the
      // network is no better yet, and those reads fail too.
      ASSERT_TRUE(sampleServer.fail(kind.readsOfIt, "drop"));
      ASSERT_NO_FATAL_FAILURE(logOutAndSignInAgain());
      ASSERT_TRUE(sampleServer.fail(kind.readsOfIt, "none"));
      letToastsGo();
      EXPECT_TRUE(kept(kind.item)) << "signed in again, the account finds it";
      ASSERT_NO_FATAL_FAILURE(launch());
      ASSERT_NO_FATAL_FAILURE(kind.open(*this));
      break;
    case Settled::TheControlIsTappedAgain:
      kind.tapWrite(*this);
      settle();
      // The answer's own words (a refusal's text, a confirmation).
      letToastsGo();
      break;
  }
  EXPECT_FALSE(kept(kind.item)) << "a read has settled it";
  EXPECT_EQ(kind.held(*this), ending.done ? kind.done : kind.before);
  EXPECT_EQ(kind.shown(*this), kind.held(*this)) << "the control's screen shows what the server holds";
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{}) << "a settle says nothing";
  ASSERT_NO_FATAL_FAILURE(kind.othersAgree(*this));
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<std::size_t, std::size_t>>& info) {
  return std::string(kinds()[std::get<0>(info.param)].name) + "_" + kEndings[std::get<1>(info.param)].name;
}

INSTANTIATE_TEST_SUITE_P(EveryKindAndEnding, UnknownEndingTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, 4),
                                            ::testing::Range<std::size_t>(0, std::size(kEndings))),
                         caseName);


// A list whose entries state the item settles it too, while the item's own
// read still fails: 我的's works pulled down (the work's like, which the
// square's row then shows), the square's feed pulled down (its publisher's
// follow, which 我的 then counts), the activities tab refreshed (the join,
// which the activity's tile shows). Each list draws that very state as it
// stands.
struct ListThatStatesIt {
  const char* name;
  std::size_t kind;
  std::function<void(T&)> readTheList;
  // The screens that show the item afterwards, as drawn and as the server holds them.
  std::function<std::string(T&)> shown;
  std::function<std::string(const T&)> held;
};

const std::vector<ListThatStatesIt>& listsThatStateIt() {
  static const std::vector<ListThatStatesIt> all = {
      {"LikeByMyWorks", 0,
       [](T& t) {
         ASSERT_NO_FATAL_FAILURE(t.tab(ZavoTabBarController::MeTab));
         ASSERT_NO_FATAL_FAILURE(t.pullDownMe());
         ASSERT_NO_FATAL_FAILURE(t.tab(ZavoTabBarController::SquareTab));
       },
       [](T& t) { return t.likeOnSquare(kStreetWork); }, [](const T& t) { return t.likeHeld(kStreetWork); }},
      {"FollowByTheSquaresFeed", 1, [](T& t) { ASSERT_NO_FATAL_FAILURE(t.pullDownLatest()); },
       [](T& t) {
         const std::string row = t.followOnSquare(kLunasWork);
         t.tab(ZavoTabBarController::MeTab);
         return row + ", 关注 " + t.followingOnMe();
       },
       [](const T& t) { return t.followHeld(kLuna) + ", 关注 " + t.followingHeld(); }},
      {"JoinByTheActivitiesTab", 2,
       [](T& t) {
         ASSERT_NO_FATAL_FAILURE(t.back());
         ASSERT_NO_FATAL_FAILURE(t.tapAsTheShellDoes("image=refresh"));
       },
       [](T& t) { return t.joinOnTile(kCityNight); }, [](const T& t) { return t.joinHeld(kCityNight); }},
  };
  return all;
}

class ListSettlesTest : public UnknownStatesSampleServerTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(ListSettlesTest, AListThatStatesTheItemSettlesItWhileItsOwnReadStillFails) {
  const ListThatStatesIt& c = listsThatStateIt()[GetParam()];
  const Kind& kind = kinds()[c.kind];
  ASSERT_NO_FATAL_FAILURE(kind.open(*this));
  ASSERT_NO_FATAL_FAILURE(loseTheReadAfter(kind.writeAct, "drop", kind.readAct, [&] { kind.tapWrite(*this); }));
  ASSERT_TRUE(kept(kind.item));
  letToastsGo();
  // The item's own read fails on every screen that asks it meanwhile.
  ASSERT_TRUE(sampleServer.fail(kind.readAct, "drop"));
  ASSERT_NO_FATAL_FAILURE(c.readTheList(*this));
  ASSERT_TRUE(sampleServer.fail(kind.readAct, "none"));
  EXPECT_FALSE(kept(kind.item)) << "the list has settled it";
  EXPECT_EQ(c.shown(*this), c.held(*this));
}

INSTANTIATE_TEST_SUITE_P(EveryListThatStatesAnItem, ListSettlesTest,
                         ::testing::Range<std::size_t>(0, listsThatStateIt().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return std::string(listsThatStateIt()[info.param].name);
                         });


// 小明 joins 城市夜色; the reply is lost, and the read after it is answered
// that the activity is gone. Nothing is left to tell: the join is not kept,
// and the tabs he goes through afterwards, and a relaunch, read nothing more
// of it.
TEST_F(UnknownStatesSampleServerTest, AJoinOfAnActivityThatIsGoneIsLetGo) {
  const Kind& join = kinds()[2];
  ASSERT_NO_FATAL_FAILURE(join.open(*this));
  std::string error;
  ASSERT_TRUE(sampleServer.putOffTheWrite(
      join.writeAct, "drop", [&] { join.tapWrite(*this); },
      [&] { ASSERT_TRUE(sampleServer.fail(join.readAct, "refuse:活动不存在")); }, &error))
      << error;
  settle();
  EXPECT_FALSE(kept(join.item)) << "let go";
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{kFailed}) << "the join did not go";
  letToastsGo();

  const std::size_t reads = sampleServer.timesLogged("refusing SjActivity/actInfo");
  ASSERT_NO_FATAL_FAILURE(back());
  for (int i = 0; i < 5; ++i) {
    ASSERT_NO_FATAL_FAILURE(tab(ZavoTabBarController::SquareTab));
    ASSERT_NO_FATAL_FAILURE(tab(ZavoTabBarController::ActivitiesTab));
  }
  relaunch();
  ASSERT_NO_FATAL_FAILURE(launch());
  EXPECT_EQ(sampleServer.timesLogged("refusing SjActivity/actInfo"), reads) << "nothing reads it again";
}

// A join kept while every read of its activity is lost: back on the tab bar
// and ten tab changes in a few seconds read it once (the lost read asked
// once more); the screens
// read it again a minute on, then only after two minutes more while the
// reads keep failing; once they answer, the next read settles it.
TEST_F(UnknownStatesSampleServerTest, AKeptJoinIsReadAgainOnceAMinuteAtMostWhateverTheTabsDo) {
  const Kind& join = kinds()[2];
  ASSERT_NO_FATAL_FAILURE(join.open(*this));
  ASSERT_NO_FATAL_FAILURE(loseTheReadAfter(join.writeAct, "drop", join.readAct, [&] { join.tapWrite(*this); }));
  ASSERT_TRUE(kept(join.item));
  letToastsGo();
  ASSERT_TRUE(sampleServer.fail(join.readAct, "drop"));
  const auto asked = [this] { return sampleServer.timesLogged("POST SjActivity/actInfo "); };
  const std::size_t before = asked();
  const auto tenTabChanges = [this] {
    for (int i = 0; i < 5; ++i) {
      ASSERT_NO_FATAL_FAILURE(tab(ZavoTabBarController::SquareTab));
      ASSERT_NO_FATAL_FAILURE(tab(ZavoTabBarController::ActivitiesTab));
    }
  };

  const NSTimeInterval start = Clock::now();
  ASSERT_NO_FATAL_FAILURE(back());
  ASSERT_NO_FATAL_FAILURE(tenTabChanges());
  ASSERT_LT(Clock::now() - start, 30) << "within half a minute";
  EXPECT_EQ(asked() - before, 2u) << "one read, asked once more when lost";

  RunLoopTesting::advance(60);
  ASSERT_NO_FATAL_FAILURE(tenTabChanges());
  EXPECT_EQ(asked() - before, 4u) << "a minute on: one read more";
  RunLoopTesting::advance(60);
  ASSERT_NO_FATAL_FAILURE(tenTabChanges());
  EXPECT_EQ(asked() - before, 4u) << "failed twice: two minutes until the next";

  ASSERT_TRUE(sampleServer.fail(join.readAct, "none"));
  RunLoopTesting::advance(60);
  ASSERT_NO_FATAL_FAILURE(tenTabChanges());
  EXPECT_EQ(asked() - before, 5u) << "answered at last";
  EXPECT_FALSE(kept(join.item)) << "settled";
  EXPECT_EQ(joinOnTile(kCityNight), joinHeld(kCityNight)) << "the tile shows what the server holds";
}

}  // namespace

}  // namespace UnknownStatesSampleServerTests
