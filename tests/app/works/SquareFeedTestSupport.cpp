/*
 * Builds the fixtures shared by the square feed tests. Set-up stores the signed-in user's name and
 * avatar and marks the token as already reported, and the `Value` builders turn a `WorkFixture`
 * into the entries and pages the loopback server returns. A feed is shown by putting it in a fresh
 * `UITabBarController` kept in `tabs` and pushing that onto `navigation`. `showFeed` then drains
 * replies until only held-back requests remain, and `listed` and `cell` read back what the feed
 * draws. `ScreenDriversTest` empties the address book and friends list on both sides of each case
 * and adds drivers for leaving a screen and going back.
 */
#include "tests/app/works/SquareFeedTestSupport.h"

#include "app/base/storage/EncryptedPreferences.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/frame/AppDelegate.h"
#include "app/people/FindFriendsViewController.h"
#include "app/people/PersonalProfileTableViewController.h"
#include "app/works/AllSquareViewController.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/services/ABAddressBook.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITableView.h"

// The works set-up runs first, and the name and avatar are stored after it, so every feed a test
// shows labels the signed-in user's rows with `kUserName` and "/avatar/1.jpg".
void SquareFeedTest::SetUp() {
  WorksTest::SetUp();
  EncryptedPreferences::setEncryptedValue_forKey(kUserName, PreferenceKeys::kUserName);
  EncryptedPreferences::setEncryptedValue_forKey("/avatar/1.jpg", PreferenceKeys::kUserAvatar);
  // The token was reported already: set-up sends nothing unless a test asks.
  NSUserDefaults::standardUserDefaults()->setObject_forKey(1, PreferenceKeys::kIsSameToken);
}

// With the fixture defaults, an id of "7" gives feed_id "f7", publisher "2", table "squgrouppic"
// and one photo at "/w/7-0.jpg". The counts in `feed_data_count` are the liker and comment counts
// as strings, so they always agree with the lists built here.
Value SquareFeedTest::work(const WorkFixture& fixture) {
  Value photos = Value::array();
  for (int i = 0; i < fixture.photos; ++i) {
    photos.push_back({{"img_url", "/w/" + fixture.id + "-" + std::to_string(i) + ".jpg"}, {"content", "作品"}});
  }
  Value likers = Value::array();
  // Liker ids start at "100", so three likers are "100", "101" and "102".
  for (int i = 0; i < fixture.likers; ++i) likers.push_back(person(std::to_string(100 + i), "赞" + std::to_string(i)));
  Value comments = Value::array();
  for (int i = 0; i < fixture.comments; ++i) {
    // Every commenter is person "3"; only the names differ.
    comments.push_back({{"content", "评论" + std::to_string(i)}, {"user_info", person("3", "评" + std::to_string(i))}});
  }
  return {{"feed_id", "f" + fixture.id},
          {"uid", fixture.uid},
          {"app_row_table", fixture.table},
          {"publish_time", "刚刚"},
          {"share_url", "http://share.test/" + fixture.id},
          {"userInfo", person(fixture.uid, "作者" + fixture.uid)},
          {"source", {{"id", fixture.id}, {"act_id", "a1"}, {"activity_title", "夏天"}, {"content", "内容" + fixture.id},
                      {"dataList", photos}}},
          {"comment_list", comments},
          {"feed_digg_user_list", likers},
          {"feed_data_count",
           {{"comment_count", std::to_string(fixture.comments)},
            {"digg_count", std::to_string(fixture.likers)},
            {"ding_count", "0"},
            {"is_digged", "0"},
            {"is_dinged", "0"}}}};
}

// For example, works(3, 2) gives two entries with ids "3" and "4", each built from the
// `WorkFixture` defaults.
Value SquareFeedTest::works(int first, int count) {
  Value list = Value::array();
  for (int i = first; i < first + count; ++i) list.push_back(work({std::to_string(i)}));
  return list;
}

// A banner carries only its id, table and `source` poster fields, with none of a work's counts or
// lists; its feed_id is "activity-" followed by the id.
Value SquareFeedTest::banner(const std::string& activityId) {
  return {{"feed_id", "activity-" + activityId},
          {"app_row_table", "activity"},
          {"source", {{"activity_id", activityId}, {"title", "活动" + activityId}, {"app_poster", "/p.jpg"}}}};
}

// The page count is the caller's, while total_count is always 99.
Value SquareFeedTest::feedPage(const Value& list, int totalPage) {
  return {{"feedList", list}, {"total_page", totalPage}, {"total_count", 99}};
}

// Each of the `reads` replies matches only an index request whose flagStyle field is "5", and
// answers it with an empty page of zero pages.
void SquareFeedTest::noOwnWorks(int reads) {
  for (int i = 0; i < reads; ++i) {
    server.replyWhen("SjIndex", "index", "flagStyle", "5", success(feedPage(Value::array(), 0)));
  }
}

std::shared_ptr<HuoDongObject> SquareFeedTest::activity(const std::string& id, const std::string& joined) {
  auto activity = HuoDongObject::init();
  activity->activity_id = id;
  activity->title = "活动" + id;
  activity->joinedNumber = joined;
  activity->postImageURL = "/poster/" + id + ".jpg";
  return activity;
}

// The list goes out as the notification's object on the default centre, with no sender and no user
// info.
void SquareFeedTest::broadcastActivities(std::vector<std::shared_ptr<HuoDongObject>> activities) {
  NSNotificationCenter::defaultCenter().postNotificationName(GetHuoDongInfoNotification, nullptr, nullptr,
                                                             std::make_shared<HuoDongList>(std::move(activities)));
}

// After the first wait, the loop keeps waiting while more requests are in flight than the test
// holds back. Held replies therefore never stall it, and the cap of 10 rounds bounds a feed that
// keeps asking.
std::shared_ptr<SquareFeedUnderTest> SquareFeedTest::showFeed(std::vector<std::shared_ptr<HuoDongObject>> activities) {
  auto feed = presentFeed(nullptr, std::move(activities));
  waitForReplies();
  // A first page that leaves the list's end in view asks the next one as it
  // lands: that is answered too.
  for (int hop = 0; hop < 10 && HTTPRequestManager::postsInFlight() > repliesHeldOut(); ++hop) waitForReplies();
  return feed;
}

std::shared_ptr<SquareFeedUnderTest> SquareFeedTest::presentFeed(std::shared_ptr<SquareFeedUnderTest> feed,
                                                                 std::vector<std::shared_ptr<HuoDongObject>> activities) {
  // A null `feed` makes a fresh one; a feed the test built earlier keeps whatever view it already
  // loaded.
  if (!feed) feed = std::make_shared<SquareFeedUnderTest>();
  // The view is loaded before the broadcast, so the feed has its view when the activities arrive,
  // before it is pushed. With no activities, nothing is broadcast.
  if (!activities.empty()) {
    feed->view();
    broadcastActivities(std::move(activities));
  }
  // Each call replaces `tabs` and `refreshButton`, so only the feed shown last is reachable
  // through them.
  tabs = std::make_shared<UITabBarController>();
  tabs->setViewControllers({feed});
  // The button's action captures the feed only weakly, so the button keeps no feed alive; a tap
  // after the feed is gone does nothing.
  const std::weak_ptr<SquareFeedUnderTest> weakFeed = feed;
  refreshButton = UIBarButtonItem::initWithTitle_style_target_action(
      "刷新", UIBarButtonItemStyle::Plain, nullptr, "refresh", [weakFeed](UIBarButtonItem&) {
        if (const auto shown = weakFeed.lock()) shown->refresh();
      });
  tabs->navigationItem()->setRightBarButtonItem(refreshButton);
  navigation->pushViewController_animated(tabs, false);
  return feed;
}

// Unlike `showFeed`, this pushes through `push` and waits for replies just once.
std::shared_ptr<AllSquareViewController> SquareFeedTest::showLatest() {
  auto feed = AllSquareViewController::init();
  tabs = std::make_shared<UITabBarController>();
  tabs->setViewControllers({feed});
  push(tabs);
  waitForReplies();
  return feed;
}

// A fake work reads "pending", so every placeholder lists the same way. A non-work item reads
// "activity:" plus its id, or just "activity:" when it has none.
std::vector<std::string> SquareFeedTest::listed(const BaseSquareViewController& feed) {
  std::vector<std::string> ids;
  for (const auto& item : feed.groupListArray()) {
    if (const auto square = SquareListItems::work(item)) {
      ids.push_back(square->isFake ? "pending" : SquareListItems::groupID(item));
    } else {
      ids.push_back("activity:" + SquareListItems::activityID(item).value_or(""));
    }
  }
  return ids;
}

std::shared_ptr<UITableViewCell> SquareFeedTest::cell(const BaseSquareViewController& feed, long section, long row) {
  // `tableView()` is called on a non-const feed, hence the cast. The result is null when the table
  // has no such row or draws another cell kind there.
  return rowIn<UITableViewCell>(const_cast<BaseSquareViewController&>(feed).tableView(), section, row);
}

// The base set-up runs before the address book and friends list are emptied. Tear-down empties
// them again, in reverse order, before the base tear-down.
void ScreenDriversTest::SetUp() {
  SquareFeedTest::SetUp();
  ABAddressBook::resetForTesting();
  FindFriendsViewController::dropFriendsList();
}

void ScreenDriversTest::TearDown() {
  FindFriendsViewController::dropFriendsList();
  ABAddressBook::resetForTesting();
  SquareFeedTest::TearDown();
}

std::string ScreenDriversTest::dataFolder() const { return dataRoot_->path(); }

// The first tab is an empty controller and `page` is selected as the second. `show` also records
// the tab bar as `screen`.
std::shared_ptr<UITabBarController> ScreenDriversTest::showSecondTab(const std::shared_ptr<UIViewController>& page) {
  tabs = std::make_shared<UITabBarController>();
  tabs->setViewControllers({std::make_shared<UIViewController>(), page});
  tabs->setSelectedIndex(1);
  show(tabs);
  return tabs;
}

// Popping drops the pushed screens and `screen` releases this test's hold on the shown one.
// Advancing the clock by 10 lets timed work run, and its requests are then answered.
void ScreenDriversTest::leave() {
  navigation->popToRootViewControllerAnimated(false);
  screen.reset();
  RunLoopTesting::advance(10);
  waitForReplies();
}

// The bar is laid out first so its back button exists. When the bar is hidden there is no bar
// button to use, so the route is chosen in order: a profile page's own button, otherwise the first
// left bar item whenever the bar's button is missing or not in a view.
void ScreenDriversTest::goBack() {
  const auto bar = navigation->navigationBar();
  bar->layoutIfNeeded();
  std::shared_ptr<UIView> back = navigation->isNavigationBarHidden() ? nullptr : bar->backButton();
  if (const auto profile = std::dynamic_pointer_cast<PersonalProfileTableViewController>(top())) {
    back = profile->backButton();
  } else if (!back || !back->superview()) {
    const auto& items = top()->navigationItem()->leftBarButtonItems();
    ASSERT_FALSE(items.empty()) << "no way back on the screen on top";
    back = items.front()->view();
  }
  const auto leaving = top();
  // A failed hit-test tap stops the driver with the finger's error.
  ASSERT_TRUE(Finger::tap(back)) << Finger::lastError();
  RunLoopTesting::advance(1);
  // After one clock tick the top screen must have changed, or the back control did nothing.
  ASSERT_NE(top(), leaving) << "the back button took the screen away";
}

// The first round always waits, even with nothing in flight. Later rounds continue only while any
// post is in flight, including held ones, up to 100 rounds.
void ScreenDriversTest::answered() {
  for (int hop = 0; hop < 100 && (hop == 0 || HTTPRequestManager::postsInFlight() > 0); ++hop) waitForReplies();
}
