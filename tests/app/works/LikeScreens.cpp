/*
 * Describes each screen that shows a like button, so the like tests can run the same checks on all
 * of them. all() builds five Screen records, each with a lambda that scripts the server's replies
 * and opens the screen with the work liked or not, a reader that turns what is on screen into a
 * Shown, and a getter for the button itself. shownOf and the tapLarge/openFromGrid helpers are
 * shared by those lambdas. LikeScreensTest gives every test the same default replies, a way to let
 * pending replies and timers run out, and a way to walk back to a given screen.
 */
#include "tests/app/works/LikeScreens.h"

#include <algorithm>

#include "app/activities/DetailViewController.h"
#include "app/base/model/ContentObject.h"
#include "app/base/model/HuoDongObject.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/SelfTableViewCell.h"
#include "app/frame/views/UITableViewCellWithAdjustableHeightLabel.h"
#include "app/frame/views/UITableViewCellWithDigButton.h"
#include "app/frame/views/ZavoAtLabel.h"
#include "app/people/PersonalCenterViewController.h"
#include "app/people/PersonalProfileTableViewController.h"
#include "app/works/ContentViewController.h"
#include "app/works/SquareListItem.h"
#include "app/works/TagViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITableView.h"
#include "tests/app/activities/ActivitiesTestSupport.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/works/ContentTestSupport.h"
#include "tests/support/Patience.h"

namespace LikeScreens {

namespace {

using T = ScreenDriversTest;

// A missing button reads as neither pressed nor enabled, so a row that is not drawn yields a Shown
// instead of a crash. The liked flag and count are read from the work's feed_data_count strings,
// with an empty string when the key is absent.
Shown shownOf(const std::shared_ptr<DigButton>& button, const SquareObject& work) {
  return {button && button->digStatus() == 1, work.feed_data_count.value("is_digged", "") == "1",
          work.feed_data_count.value("digg_count", ""), work.likeArray.size(), button && button->isEnabled()};
}

// The work of user 2 with two likers, and the signed-in user first among
// them when `liked`, as the square, the activity and the profile send it.
Value likedWork(bool liked, const std::string& table = "squgrouppic") {
  // When liked, the viewer is put in front of the two existing likers and both the flag and the
  // count are bumped: two likers plus one gives a count of "3".
  Value entry = T::work({"1", kOther, 2, 0, table});
  if (liked) {
    Value likers = Value::array({viewer()});
    for (const auto& liker : entry["feed_digg_user_list"]) likers.push_back(liker);
    entry["feed_digg_user_list"] = likers;
    entry["feed_data_count"]["is_digged"] = "1";
    entry["feed_data_count"]["digg_count"] = "3";
  }
  return entry;
}

Value feedOf(const Value& entry) { return T::feedPage(Value::array({entry}), 1); }

// The likers list for the detail page. Unlike likedWork, the viewer is added at the end here,
// making three entries when liked.
Value likersOf(bool liked) {
  Value list = Value::array({T::person("201", "喜欢者1"), T::person("202", "喜欢者2")});
  if (liked) list.push_back(viewer());
  return list;
}

// Returns null when the row is not a UITableViewCellWithDigButton, and shownOf accepts that.
std::shared_ptr<DigButton> likeInRow(const std::shared_ptr<UITableView>& table, NSInteger section, NSInteger row) {
  const auto bar = rowIn<UITableViewCellWithDigButton>(table, section, row);
  return bar ? bar->iLikeButton() : nullptr;
}

// The large view (or the grid), by its button in the bar over the works
// (section 1's header, made anew whenever the table draws it).
void tapLarge(const std::shared_ptr<UITableView>& table, const std::function<std::shared_ptr<UIButton>()>& large) {
  // Layout comes first so the header's rectangle is current before it is measured.
  table->layoutIfNeeded();
  const CGFloat bar = table->rectForHeaderInSection(1).origin.y;
  // The header is scrolled to sit 100 points below the top when it lies behind the top edge or
  // within 100 points of the bottom. Example: with a height of 600, an offset of 0 and the header
  // at 700, 700 > 500, so the table scrolls to 600. The target is clamped at 0.
  if (bar - table->contentOffset().y > table->bounds().size.height - 100 || bar < table->contentOffset().y) {
    ASSERT_TRUE(table->scrollTo(CGPointMake(0, std::max<CGFloat>(0, bar - 100))));
  }
  table->layoutIfNeeded();
  // large() is called again after the second layout, because the scroll may have rebuilt the
  // header and its button.
  ASSERT_TRUE(large());
  ASSERT_TRUE(Finger::tap(large())) << Finger::lastError();
  // The tap may send a request. It is answered, and a second passes so the switch of views can
  // finish.
  T::answered();
  RunLoopTesting::advance(1);
}

// The grid by its button, then a finger on the one work's tile: its detail page.
void openFromGrid(const std::shared_ptr<UITableView>& table, const std::function<std::shared_ptr<UIButton>()>& grid) {
  ASSERT_NO_FATAL_FAILURE(tapLarge(table, grid));
  // In the grid view, section 1 row 0 holds one cell whose collection view carries the tiles.
  const auto tiles = rowIn<SelfTableViewCell>(table, 1, 0);
  ASSERT_TRUE(tiles) << "the grid of works";
  // The collection view is laid out first, because cellForItemAtIndexPath gives nothing for a tile
  // that has not been laid out yet.
  tiles->collectionView()->layoutIfNeeded();
  ASSERT_TRUE(Finger::tap(tiles->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(0, 0))))
      << Finger::lastError();
  T::answered();
  RunLoopTesting::advance(1);
}

// The personal centre is reached through the selected tab, so the result is null when no tab bar
// controller is on top.
std::shared_ptr<PersonalCenterViewController> centreOf(T& t) {
  const auto tabs = t.shownAs<UITabBarController>();
  return tabs ? std::dynamic_pointer_cast<PersonalCenterViewController>(tabs->selectedViewController()) : nullptr;
}

}  // namespace

// "(waiting)" marks a disabled button.
std::ostream& operator<<(std::ostream& out, const Shown& s) {
  return out << "button " << s.button << (s.enabled ? "" : " (waiting)") << ", liked " << s.liked << ", count "
             << s.count << ", likers " << s.likers;
}

Value viewer() { return T::person(T::kUserId, T::kUserName); }

Value detailOf(bool liked) {
  // Unlike the feed entries, is_digged is sent here as a number, not the string "1".
  return {{"group_id", "1"},
          {"feed_id", "f1"},
          {"group_data",
           {{"comment_count", "0"}, {"digg_count", liked ? "3" : "2"}, {"is_digged", liked ? 1 : 0}}}};
}

std::vector<Screen> all() {
  std::vector<Screen> all;
  all.push_back({"square feed",
                 [](T& t, bool liked) {
                   // The feed's first page carries only the one work, so it is the first element
                   // of groupListArray.
                   t.scripted().reply("SjIndex", "index", T::ok(feedOf(likedWork(liked))));
                   t.showSquare();
                 },
                 [](T& t) {
                   const auto feed = t.shownAs<SquareFeedUnderTest>();
                   // On the square, the like bar of the work is row 2 of section 0.
                   return shownOf(likeInRow(feed->tableView(), 0, 2),
                                  *SquareListItems::work(feed->groupListArray()[0]));
                 },
                 [](T& t) { return likeInRow(t.shownAs<SquareFeedUnderTest>()->tableView(), 0, 2); }});
  all.push_back({"work detail page",
                 [](T& t, bool liked) {
                   // This screen gets its work as an object that is built locally, not from a feed
                   // reply. The author is kOther, so the viewer is not liking their own work.
                   auto work = ContentObject::init();
                   auto author = UserObject::init();
                   author->user_id = kOther;
                   author->userName = "作者";
                   work->user = author;
                   work->content = "老街的夜";
                   work->groupID = "g1";
                   work->appRowID = "f1";
                   work->commentCount = "0";
                   work->likeCount = liked ? "3" : "2";
                   work->isDiged = liked;
                   // Comments come back empty. The likers list and its total follow `liked`,
                   // matching likeCount.
                   t.scripted().reply("SjSqu", "comment_squ_list",
                                      T::ok({{"user_list", Value::array()}, {"total_page", 0}, {"total_count", 0}}));
                   t.scripted().reply(
                       "SjSqu", "digg_squ_list",
                       T::ok({{"user_list", likersOf(liked)}, {"total_page", 1}, {"total_count", liked ? 3 : 2}}));
                   const auto page = ContentViewController::initWithCustom(true);
                   page->setContentObject(work);
                   page->setTitle("正文");
                   t.show(page);
                   // The likers' tab, which shows the like button.
                   ASSERT_NO_FATAL_FAILURE(ContentTest::showTabs(page));
                   // The tap goes to iLikeButton, while the reader and the getter use likeButton.
                   ASSERT_TRUE(Finger::tap(page->iLikeButton())) << Finger::lastError();
                   T::answered();
                 },
                 [](T& t) {
                   const auto page = t.shownAs<ContentViewController>();
                   const auto& work = *page->contentObject();
                   const auto button = page->likeButton();
                   // likeCount is optional, and a missing value reads as an empty string.
                   return Shown{button->digStatus() == 1, work.isDiged, work.likeCount.value_or(""),
                                work.likeArray.size(), button->isEnabled()};
                 },
                 [](T& t) { return t.shownAs<ContentViewController>()->likeButton(); }});
  all.push_back({"activity page works",
                 [](T& t, bool liked) {
                   const ActivityRecord record{"7"};
                   // actInfo is a default reply, so any reload of the activity is also answered.
                   t.scripted().replyByDefault("SjActivity", "actInfo", T::ok(activityJSON(record)));
                   t.scripted().reply(
                       "SjActivity", "actWorks",
                       T::ok({{"feedList", Value::array({likedWork(liked, "activitygrouppic")})}, {"total_page", 1}, {"total_count", 1}}));
                   const auto page = DetailViewController::initWithActivityId(record.id);
                   page->setTitle("活动详情");
                   // The activity is set from the same JSON the server sends, so the page has its
                   // data before actInfo is answered.
                   page->setHuodong(HuoDongObject::parseHuoDongWithDictionary(activityJSON(record)));
                   t.show(page);
                   // The activity page is switched to the large view before it is read.
                   tapLarge(page->tableView(), [page] { return page->largeBtn(); });
                 },
                 [](T& t) {
                   const auto page = t.shownAs<DetailViewController>();
                   // In the large view, the like bar of the first work is row 2 of section 1.
                   return shownOf(likeInRow(page->tableView(), 1, 2), *page->huodong()->groupListArray[0]);
                 },
                 [](T& t) { return likeInRow(t.shownAs<DetailViewController>()->tableView(), 1, 2); },
                 "SjActivity",
                 "actGroupDetails",
                 [](T& t) {
                   const auto page = t.shownAs<DetailViewController>();
                   openFromGrid(page->tableView(), [page] { return page->collectionBtn(); });
                 },
                 [](T& t) {
                   const auto page = t.shownAs<DetailViewController>();
                   tapLarge(page->tableView(), [page] { return page->largeBtn(); });
                 },
                 true});
  all.push_back({"profile page works",
                 [](T& t, bool liked) {
                   Value other = viewer();
                   other["user_id"] = kOther;
                   other["user_name"] = "作者";
                   // Only a profile request for kOther gets the author's record. Any other request
                   // falls back to the viewer's default reply set in resetServer.
                   t.scripted().replyWhen("SjUserCenter", "user_profile", "user_id", kOther, T::ok(other));
                   t.scripted().reply("SjIndex", "index", T::ok(feedOf(likedWork(liked))));
                   const auto page = PersonalProfileTableViewController::initWithCustom_withUserID(true, kOther);
                   t.show(page);
                   // The result of the wait is not checked; answered() runs whether or not the
                   // request has appeared.
                   RunLoopTesting::waitUntil([page] { return page->request(); }, kPatienceSeconds);
                   T::answered();
                   tapLarge(page->tableView(), [page] { return page->largeBtn(); });
                 },
                 [](T& t) {
                   const auto page = t.shownAs<PersonalProfileTableViewController>();
                   // On the profile, the like bar of the first work is row 1 of section 1, not row
                   // 2 as on the activity page.
                   return shownOf(likeInRow(page->tableView(), 1, 1), *page->groupListArray()[0]);
                 },
                 [](T& t) { return likeInRow(t.shownAs<PersonalProfileTableViewController>()->tableView(), 1, 1); },
                 "SjSqu",
                 "detail",
                 [](T& t) {
                   const auto page = t.shownAs<PersonalProfileTableViewController>();
                   openFromGrid(page->tableView(), [page] { return page->collectionBtn(); });
                 },
                 [](T& t) {
                   const auto page = t.shownAs<PersonalProfileTableViewController>();
                   tapLarge(page->tableView(), [page] { return page->largeBtn(); });
                 }});
  all.push_back({"personal centre works",
                 [](T& t, bool liked) {
                   // Only page 1 of the index is scripted.
                   t.scripted().replyWhen("SjIndex", "index", "page", "1", T::ok(feedOf(likedWork(liked))));
                   const auto centre = PersonalCenterViewController::init();
                   t.showSecondTab(centre);
                   RunLoopTesting::waitUntil([centre] { return centre->request(); }, kPatienceSeconds);
                   T::answered();
                   tapLarge(centre->tableView(), [centre] { return centre->largeBtn(); });
                 },
                 [](T& t) {
                   const auto centre = centreOf(t);
                   return shownOf(likeInRow(centre->tableView(), 1, 1), *centre->groupListArray()[0]);
                 },
                 [](T& t) { return likeInRow(centreOf(t)->tableView(), 1, 1); },
                 "SjSqu",
                 "detail",
                 [](T& t) {
                   const auto centre = centreOf(t);
                   openFromGrid(centre->tableView(), [centre] { return centre->collectionBtn(); });
                 },
                 [](T& t) {
                   const auto centre = centreOf(t);
                   tapLarge(centre->tableView(), [centre] { return centre->largeBtn(); });
                 }});
  return all;
}

}  // namespace LikeScreens

// The default replies are installed only after the base SetUp has run.
void LikeScreensTest::SetUp() {
  ScreenDriversTest::SetUp();
  resetServer();
}

// The replies are cleared first, then the profile and notification requests get default answers,
// so the side requests that screens make while loading never stay unanswered.
void LikeScreensTest::resetServer() {
  server.reset();
  server.replyByDefault("SjUserCenter", "user_profile", success(LikeScreens::viewer()));
  server.replyByDefault("SjUserCenter", "get_new_notify", success(Value::object()));
}

// Answering a second time after a second has passed also covers requests that timers or animations
// sent during that second.
void LikeScreensTest::settle() {
  answered();
  RunLoopTesting::advance(1);
  answered();
}

// At most four steps back are taken, and then the test fails if the wanted screen is not on top.
void LikeScreensTest::backTo(const std::shared_ptr<UIViewController>& screenOnStack) {
  for (int step = 0; step < 4 && top() != screenOnStack; ++step) {
    // A tab bar controller under a hidden navigation bar is popped directly instead of going
    // through goBack().
    if (std::dynamic_pointer_cast<UITabBarController>(top()) && navigation->isNavigationBarHidden()) {
      navigation->popViewControllerAnimated(false);
      RunLoopTesting::advance(1);
    } else {
      ASSERT_NO_FATAL_FAILURE(goBack());
    }
  }
  ASSERT_EQ(top(), screenOnStack) << "back on the screen that shows the item";
  settle();
}

// Follows a tag from the feed's text row to the tag page, opens its one work, and likes it on the
// detail page.
void LikeScreensTest::openDetailThroughTag(const SquareFeedUnderTest& feed, const std::string& tag) {
  // The tag page's works: the one work; its people: none.
  server.replyWhen("SjOther", "searchKeyWorks", "isUser", "0",
                   success({{"dataList", Value::array({{{"group_id", "1"},
                                                        {"uid", LikeScreens::kOther},
                                                        {"gname", "作品1"},
                                                        {"imgUrl", "/w/1-0.jpg"},
                                                        {"table", "SquGroupPic"}}})},
                            {"total_page", "1"},
                            {"total_count", "1"}}));
  // The search for people on the tag page returns an empty list.
  server.replyWhen("SjOther", "searchKeyWorks", "isUser", "1",
                   success({{"dataList", Value::array()}, {"total_page", "1"}, {"total_count", "0"}}));
  // Section 0 row 3 is the feed's text row holding the tag links.
  const auto text = std::dynamic_pointer_cast<UITableViewCellWithAdjustableHeightLabel>(cell(feed, 0, 3));
  ASSERT_TRUE(text);
  ASSERT_TRUE(UserInput::tapLink(text->contentLabel(), tag));
  settle();
  const auto tagPage = std::dynamic_pointer_cast<TagViewController>(top());
  ASSERT_TRUE(tagPage);
  const auto grid = rowIn<SelfTableViewCell>(tagPage->tableView(), 0, 0);
  ASSERT_TRUE(grid);
  grid->collectionView()->layoutIfNeeded();
  ASSERT_TRUE(Finger::tap(grid->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(0, 0))))
      << Finger::lastError();
  settle();
  const auto detail = std::dynamic_pointer_cast<ContentViewController>(top());
  ASSERT_TRUE(detail);
  // The tabs are shown first, as on the work detail screen, before iLikeButton is tapped.
  ASSERT_NO_FATAL_FAILURE(ContentTest::showTabs(detail));
  ASSERT_TRUE(Finger::tap(detail->iLikeButton())) << Finger::lastError();
  settle();
}
