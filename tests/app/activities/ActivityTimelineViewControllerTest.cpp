// The activities tab: its three galleries load page by page from their own
// action and filter, show the empty and end texts, join activities, take the
// start-up list and open an activity's detail page.

#include <gtest/gtest.h>

#include "app/activities/ActivityTimelineViewController.h"
#include "app/activities/BaseActivityViewController.h"
#include "app/activities/DetailViewController.h"
#include "app/activities/LatestActivityViewController.h"
#include "app/activities/MeActivityViewController.h"
#include "app/activities/OldActivityViewController.h"
#include "app/activities/PerCtrTableViewCell.h"
#include "app/activities/ZZGallerySliderCell.h"
#include "app/activities/ZZGallerySliderLayout.h"
#include "app/base/util/Alert.h"
#include "app/frame/AppDelegate.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/DigButton.h"
#include "app/publishing/PublishViewController.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationItem.h"
#include "tests/app/activities/ActivitiesTestSupport.h"

namespace {

// Drives the activities tab against the scripted server of the message tests: replies are queued
// per action, held or refused, and the sent form fields are read back.
class ActivityTimelineViewControllerTest : public ActivitiesTest {
 protected:
  // Wraps a list as a successful "act_list" page that gives total_page.
  Reply page(const Value& list, int totalPage) { return success(listPage("act_list", list, totalPage)); }

  // totalPage defaults to 3, so the first page is never also the last unless a test says so.
  std::shared_ptr<ActivityTimelineViewController> showTab(const Value& firstPage, int totalPage = 3) {
    showTabAskingFor(page(firstPage, totalPage));
    waitForReplies();
    return timeline;
  }
  // The tab on screen, its first page asked for and answered with `firstPage`.
  void showTabAskingFor(const Reply& firstPage) {
    // The reply is queued before the tab exists because the tab asks for its first page as soon as
    // it shows.
    server.reply("SjActivity", "index", firstPage);
    timeline = ActivityTimelineViewController::init();
    tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({std::make_shared<UIViewController>(), timeline});
    tabs->setSelectedIndex(1);
    navigation->pushViewController_animated(tabs, false);
    // This only runs until idle and does not wait for replies, so a held first page stays
    // unanswered for the caller to check.
    RunLoopTesting::runUntilIdle();
  }
  std::shared_ptr<BaseActivityViewController> latest() const { return timeline->latestVC(); }
  std::shared_ptr<ZZGallerySliderCell> tile(const std::shared_ptr<BaseActivityViewController>& list, NSInteger item) {
    const auto gallery = list->galleryCollectionView();
    gallery->layoutIfNeeded();
    return std::dynamic_pointer_cast<ZZGallerySliderCell>(
        gallery->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(item, 0)));
  }
  // The list a finger lands on in the middle of the screen.
  std::shared_ptr<UICollectionView> galleryUnderFinger() {
    // Hit-tests the screen's centre and walks up the superviews to the first collection view, the
    // gallery a real finger would drag.
    const CGRect b = window->bounds();
    UIEvent probe({}, 0);
    for (auto v = window->hitTest_withEvent(CGPointMake(CGRectGetMidX(b), CGRectGetMidY(b)), &probe); v; v = v->superview())
      if (const auto gallery = std::dynamic_pointer_cast<UICollectionView>(v)) return gallery;
    return nullptr;
  }
  // A finger flicks the gallery on, one activity at a time, the replies
  // coming in between, until it rests where it was.
  void flickToTheEnd(UICollectionView& gallery) {
    // Each flick starts 60 points past the current offset, and replies are awaited before the next
    // one. Sixty flicks is the cap before the test fails.
    for (int flick = 0; flick < 60; ++flick) {
      const CGFloat before = gallery.contentOffset().y;
      ASSERT_TRUE(gallery.drag(CGPointMake(0, before + 60), CGPointMake(0, 0.5)));
      waitForReplies();
      if (gallery.contentOffset().y == before) return;
    }
    FAIL() << "the gallery never came to its end";
  }
  void scrollGallery(const std::shared_ptr<BaseActivityViewController>& list, CGFloat offset) {
    // Sets the offset directly, with no drag, and then answers any page request the new offset
    // triggered.
    list->galleryCollectionView()->setContentOffset(CGPointMake(0, offset));
    waitForReplies();
  }

  std::shared_ptr<ActivityTimelineViewController> timeline;
};

TEST_F(ActivityTimelineViewControllerTest, EachPageAsksItsOwnActionAndFilter) {
  showTab(activityList(1, 2));
  // The tab holds three pages: the latest, the past and the followed activities.
  EXPECT_EQ(timeline->viewControllers().size(), 3u);
  EXPECT_EQ(timeline->latestVC()->title(), "最新");
  EXPECT_EQ(timeline->oldVC()->title(), "往期");
  EXPECT_EQ(timeline->meVC()->title(), "关注");
  EXPECT_EQ(latest()->dataArray().size(), 2u);
  EXPECT_EQ(latest()->layout()->count(), 2u);

  // Each reply is queued before its page is selected, because a page that holds no activities asks
  // for its list as soon as it shows.
  server.reply("SjActivity", "oldIndex", page(activityList(5, 1), 1));
  timeline->setSelectedIndex(1);
  waitForReplies();
  server.reply("SjActivity", "index", page(activityList(8, 1), 1));
  timeline->setSelectedIndex(2);
  waitForReplies();

  // The latest page and the followed page share the "index" action and differ by flag: "1" for the
  // latest, "4" for the followed. The past page uses "oldIndex".
  EXPECT_EQ(sent("SjActivity", "index", "flag"), (std::vector<std::string>{"1", "4"}));
  EXPECT_EQ(sent("SjActivity", "oldIndex", "flag"), std::vector<std::string>{"1"});
  EXPECT_EQ(sent("SjActivity", "index", "limit"), (std::vector<std::string>{"15", "15"}));
  EXPECT_EQ(sent("SjActivity", "oldIndex", "page"), std::vector<std::string>{"1"});
  EXPECT_EQ(sent("SjActivity", "index", "access_token"), (std::vector<std::string>{kToken, kToken}));
  EXPECT_EQ(timeline->oldVC()->dataArray().size(), 1u);
  EXPECT_EQ(latest()->dataArray().size(), 2u) << "each page keeps its own list";

  // Back on a page that holds activities: no new request.
  timeline->setSelectedIndex(0);
  waitForReplies();
  EXPECT_EQ(server.requests("SjActivity", "index").size(), 2u);

  // The refresh button refreshes the page shown only.
  timeline->setSelectedIndex(1);
  waitForReplies();
  server.reply("SjActivity", "oldIndex", page(activityList(6, 2), 1));
  // The refresh button sits on the tab bar controller's navigation item, because the timeline is
  // shown inside it.
  const auto refresh = tabs->navigationItem()->rightBarButtonItem();
  ASSERT_TRUE(refresh);
  timeline->refresh();
  waitForReplies();
  EXPECT_EQ(server.requests("SjActivity", "oldIndex").size(), 2u);
  EXPECT_EQ(server.requests("SjActivity", "index").size(), 2u);
  EXPECT_EQ(timeline->oldVC()->dataArray().size(), 2u);
  // The button is enabled again once the refresh has been answered.
  EXPECT_TRUE(refresh->isEnabled());
}

TEST_F(ActivityTimelineViewControllerTest, AnEmptyListSaysSoUntilActivitiesCome) {
  showTab(Value::array(), 1);
  const auto label = latest()->emptyLab();
  EXPECT_EQ(label->text(), "你还没有活动，快去参加吧~");
  // The empty text is placed inside the gallery itself.
  EXPECT_EQ(label->superview(), latest()->galleryCollectionView());

  server.reply("SjActivity", "index", page(activityList(1, 1), 1));
  latest()->refresh();
  waitForReplies();
  EXPECT_EQ(latest()->dataArray().size(), 1u);
  // Once activities come, the label is taken out of the gallery.
  EXPECT_EQ(label->superview(), nullptr);
}

TEST_F(ActivityTimelineViewControllerTest, NoEmptyCardShowsBeforeOrUnderTheActivities) {
  // The first page is held, and showTabAskingFor does not wait, so the screen is checked while the
  // list is still on its way.
  showTabAskingFor(page(activityList(1, 2), 1).heldUntil("list"));
  EXPECT_FALSE(Finger::findViewShowingText(" 0", window)) << "no card of zero works and zero participants";
  server.release("list");
  waitForReplies();
  ASSERT_EQ(latest()->dataArray().size(), 2u);
  // " 12" comes from activityJSON's zp_num "12"; a count button shows its number after a space,
  // hence the " 0" searched for above.
  EXPECT_EQ(tile(latest(), 1)->photoCountButton()->currentTitle(), " 12");
  EXPECT_FALSE(Finger::findViewShowingText(" 0", window));
}

TEST_F(ActivityTimelineViewControllerTest, PagesAreAskedUpToTheLastPageOneAtATime) {
  showTab(activityList(1, 3), 3);
  const auto list = latest();
  // The offset at which the last activity is in front asks for the next page.
  server.reply("SjActivity", "index", page(activityList(4, 2), 3).heldUntil("page 2"));
  // Three pushes while page 2 is held must make only one request; CurrentPage moves to 2 only once
  // the reply lands.
  list->pushUp();
  list->pushUp();
  list->pushUp();
  server.release("page 2");
  waitForReplies();
  EXPECT_EQ(list->dataArray().size(), 5u);
  EXPECT_EQ(list->CurrentPage(), 2);
  EXPECT_EQ(sent("SjActivity", "index", "page"), (std::vector<std::string>{"1", "2"}))
      << "no page is asked while one is on its way";

  // Page 3 is the last one, and it comes too.
  server.reply("SjActivity", "index", page(activityList(6, 2), 3));
  list->pushUp();
  waitForReplies();
  EXPECT_EQ(list->dataArray().size(), 7u);
  EXPECT_EQ(list->CurrentPage(), 3);

  // Past the last page: the end text, nothing asked, the counter stays.
  list->pushUp();
  list->pushUp();
  waitForReplies();
  EXPECT_EQ(server.requests("SjActivity", "index").size(), 3u);
  EXPECT_EQ(list->CurrentPage(), 3);
  EXPECT_EQ(list->LAB()->text(), "更多活动，敬请期待~");
  // The end text, like the empty text, is placed inside the gallery.
  EXPECT_EQ(list->LAB()->superview(), list->galleryCollectionView());

  // A pull-down starts over.
  server.reply("SjActivity", "index", page(activityList(1, 1), 3));
  list->refresh();
  waitForReplies();
  // A refresh resets the page counter and replaces the list: 7 activities become 1.
  EXPECT_EQ(list->CurrentPage(), 1);
  EXPECT_EQ(list->dataArray().size(), 1u);
}

TEST_F(ActivityTimelineViewControllerTest, FlickingToTheLastActivityBringsTheNextPageOnce) {
  // Fifteen activities fill one page at the limit of 15, and the total of 2 leaves exactly one
  // more page to bring.
  showTab(activityList(1, 15), 2);
  const auto gallery = galleryUnderFinger();
  ASSERT_EQ(gallery, latest()->galleryCollectionView());
  server.reply("SjActivity", "index", page(activityList(16, 2), 2));
  flickToTheEnd(*gallery);
  EXPECT_EQ(sent("SjActivity", "index", "page"), (std::vector<std::string>{"1", "2"}));
  ASSERT_EQ(latest()->dataArray().size(), 17u);
  EXPECT_EQ(gallery->contentOffset().y, 16 * 170) << "the seventeenth activity in front";
  // Item 17 is the 17th activity, and activityJSON titles it "活动17".
  EXPECT_EQ(tile(latest(), 17)->nameTitle()->text(), "活动17");
  // The end text shows because page 2 of 2 has come.
  EXPECT_EQ(latest()->LAB()->superview(), gallery) << "nothing more to come";
}

TEST_F(ActivityTimelineViewControllerTest, TwoPagesShowBoth) {
  showTab(activityList(1, 3), 2);
  server.reply("SjActivity", "index", page(activityList(4, 1), 2));
  latest()->pushUp();
  waitForReplies();
  // The 3 activities of page 1 and the 1 of page 2 are both kept: 4.
  EXPECT_EQ(latest()->dataArray().size(), 4u);
  EXPECT_EQ(sent("SjActivity", "index", "page"), (std::vector<std::string>{"1", "2"}));
}

TEST_F(ActivityTimelineViewControllerTest, AFailedNextPageIsAskedAgainAndAnEmptyOneChangesNothing) {
  showTab(activityList(1, 2), 5);
  const auto list = latest();
  // A refused page 2 leaves the counter at 1 and the list as it was, so the next push asks for
  // page 2 again.
  server.reply("SjActivity", "index", refusal("忙"));
  list->pushUp();
  waitForReplies();
  EXPECT_EQ(list->CurrentPage(), 1);
  EXPECT_EQ(list->dataArray().size(), 2u);

  server.reply("SjActivity", "index", page(Value::array(), 5));
  list->pushUp();
  waitForReplies();
  // Page 2 is asked a second time after the refusal; the empty reply adds nothing.
  EXPECT_EQ(sent("SjActivity", "index", "page"), (std::vector<std::string>{"1", "2", "2"}));
  EXPECT_EQ(list->dataArray().size(), 2u);
}

TEST_F(ActivityTimelineViewControllerTest, AnEmptyGalleryOfOnePageAsksNothingMore) {
  showTab(Value::array(), 1);
  const auto list = latest();
  EXPECT_EQ(list->CurrentPage(), 1);
  // Small offsets on an empty gallery of one page must not ask for anything, since page 1 is
  // already the last.
  scrollGallery(list, 3);
  scrollGallery(list, 6);
  EXPECT_EQ(list->CurrentPage(), 1);
  EXPECT_EQ(server.requests("SjActivity", "index").size(), 1u) << "page 1 of 1: no request";
}

TEST_F(ActivityTimelineViewControllerTest, ARefusedFirstPageToastsAndKeepsTheList) {
  showTab(activityList(1, 2));
  server.reply("SjActivity", "index", refusal("活动暂停"));
  latest()->refresh();
  waitForReplies();
  // A refused refresh keeps the 2 activities already shown, toasts the server's text and leaves
  // the refresh button enabled.
  EXPECT_EQ(latest()->dataArray().size(), 2u);
  const auto toasts = toastTexts(window);
  ASSERT_FALSE(toasts.empty());
  EXPECT_EQ(toasts.back(), "活动暂停");
  EXPECT_TRUE(tabs->navigationItem()->rightBarButtonItem()->isEnabled());
}

TEST_F(ActivityTimelineViewControllerTest, JoiningFollowsTheActivitysReviewRule) {
  // isCheck decides the rule. With 1, the join waits for review, and the join button stays shown,
  // titled "等待审核" and taking no touches. With 0, the join is immediate and the publish button
  // takes the join button's place.
  struct Case {
    long long isCheck;
    ActivityRelationship relation;
    bool joinShown;
    const char* title;
  };
  for (const Case& c : {Case{1, ActivityRelationshipPending, true, "等待审核"},
                        Case{0, ActivityRelationshipJoined, false, "上传作品"}}) {
    SCOPED_TRACE(c.isCheck);
    // The server is reset so that sent() sees only this case's requests.
    server.reset();
    Value list = Value::array();
    ActivityRecord record{"1"};
    record.isCheck = c.isCheck;
    list.push_back(activityJSON(record));
    showTab(list, 1);
    const auto join = tile(latest(), 1)->joinGameButton();
    ASSERT_EQ(join->titleForState(UIControlStateNormal), "参加活动");
    server.reply("SjActivity", "userAddAct", success(Value::object()));
    ASSERT_TRUE(Finger::tap(join)) << Finger::lastError();
    waitForReplies();
    EXPECT_EQ(sent("SjActivity", "userAddAct", "actID"), std::vector<std::string>{"1"});
    EXPECT_EQ(latest()->dataArray()[0]->self_activityRelationship, c.relation);
    const auto after = tile(latest(), 1);
    EXPECT_EQ(!after->joinGameButton()->isHidden(), c.joinShown);
    if (c.joinShown) {
      EXPECT_EQ(after->joinGameButton()->titleForState(UIControlStateNormal), c.title);
      // The pending button takes no touches, so the join cannot be sent twice.
      EXPECT_FALSE(after->joinGameButton()->isUserInteractionEnabled());
    } else {
      EXPECT_EQ(after->pubLishButton()->titleForState(UIControlStateNormal), c.title);
    }
    EXPECT_EQ(toastTexts(window).back(), "申请参加成功！");
    // The tabs are taken down before the next case pushes fresh ones.
    navigation->popToRootViewControllerAnimated(false);
    waitForReplies();
    // The toast holds every touch until it has faded.
    RunLoopTesting::advance(Alert::kFadeDuration);
  }
}

TEST_F(ActivityTimelineViewControllerTest, AFailedJoinChangesNothing) {
  showTab(activityList(1, 1), 1);
  server.reply("SjActivity", "userAddAct", refusal("名额已满"));
  ASSERT_TRUE(Finger::tap(tile(latest(), 1)->joinGameButton())) << Finger::lastError();
  waitForReplies();
  // The refusal leaves the record not joined and shows the server's text as a toast.
  EXPECT_EQ(latest()->dataArray()[0]->self_activityRelationship, ActivityRelationshipNotJoined);
  EXPECT_EQ(toastTexts(window).back(), "名额已满");
}

TEST_F(ActivityTimelineViewControllerTest, TilesAndCountButtonsOpenTheActivity) {
  showTab(activityList(1, 2), 1);
  // What the activity's page loads (a failure's toast would hold the next finger).
  server.replyByDefault("SjActivity", "actInfo", success(activityJSON({"1"})));
  server.replyByDefault("SjUserCenter", "user_profile", success({{"user_id", "1"}, {"user_name", "小明"}}));
  server.replyByDefault("SjActivity", "actWorks", success(listPage("feedList", Value::array(), 1)));
  const auto list = latest();
  for (const auto& open : std::vector<std::function<bool()>>{
           // The tile itself, where it shows the activity's name (its middle holds the join button).
           [&] {
             // The tap lands on the name label's own point, not the tile's centre, so it opens the
             // activity instead of pressing the join button.
             CGPoint name;
             return Finger::touchPoint(tile(list, 1)->nameTitle(), name) && Finger::tap(name);
           },
           [&] { return Finger::tap(tile(list, 1)->photoCountButton()); },
           [&] { return Finger::tap(tile(list, 1)->zavofanCountButton()); }}) {
    ASSERT_TRUE(open()) << Finger::lastError();
    waitForReplies();
    const auto detail = std::dynamic_pointer_cast<DetailViewController>(top());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->activityID(), "1");
    EXPECT_EQ(detail->title(), "活动详情");
    // A record of its own, of the same activity: what the page loads stays on the page.
    ASSERT_TRUE(detail->huodong());
    // The page's record is a distinct object from the tab's record for the same activity.
    EXPECT_NE(detail->huodong(), list->dataArray()[0]);
    EXPECT_EQ(detail->huodong()->activity_id, "1");
    // Each way of opening is checked from the tab again.
    navigation->popViewControllerAnimated(false);
    waitForReplies();
  }
}

// The activity page loads participants of its own and takes the server's
// state into a record of its own: back on the tab, the tile still shows its
// four avatars, and the count the server now gives (through the broadcast).
TEST_F(ActivityTimelineViewControllerTest, VisitingAnActivityLeavesTheTilesAvatars) {
  Value record = activityJSON({"1"});
  record["add_user_num"] = "4";
  Value people = Value::array();
  for (const char* id : {"11", "12", "13", "14"}) people.push_back(participantJSON(id, 1));
  // The tile's record starts with four participants and a count of 4.
  record["add_user_list"] = people;
  showTab(Value::array({record}), 1);
  const auto avatarsShown = [&] {
    // An avatar counts as shown only when it has an image and takes touches.
    int shown = 0;
    for (const auto& avatar : tile(latest(), 1)->avatars()) {
      if (avatar->image() && avatar->isUserInteractionEnabled()) ++shown;
    }
    return shown;
  };
  ASSERT_EQ(avatarsShown(), 4);

  // On the page: one participant on its list, five counted by the server now.
  Value now = record;
  now["add_user_num"] = "5";
  // The page's actInfo reports a count of 5, while its participants tab lists a single new
  // participant, "20".
  server.replyByDefault("SjActivity", "actInfo", success(now));
  server.replyByDefault("SjUserCenter", "user_profile", success({{"user_id", "1"}, {"user_name", "小明"}}));
  server.reply("SjActivity", "actWorks", success(listPage("feedList", Value::array(), 1)));
  server.reply("SjActivity", "addActZavofan",
               success(listPage("user_list", Value::array({participantJSON("20", 1)}), 1)));
  ASSERT_TRUE(Finger::tap(tile(latest(), 1)->zavofanCountButton())) << Finger::lastError();
  waitForReplies();
  const auto page = std::dynamic_pointer_cast<DetailViewController>(top());
  ASSERT_TRUE(page);
  // The table is laid out so the header and its participants button exist.
  page->tableView()->layoutIfNeeded();
  ASSERT_TRUE(Finger::tap(page->header()->zavofanButton())) << Finger::lastError();
  waitForReplies();
  RunLoopTesting::advance(DetailViewController::kTabReloadDelay);
  // Section 1 holds the participants tab's rows: only the one participant the page loaded.
  EXPECT_EQ(page->tableView()->numberOfRowsInSection(1), 1);

  ASSERT_TRUE(Finger::tap("返回")) << Finger::lastError();
  waitForReplies();
  ASSERT_EQ(top(), tabs);
  // The tile keeps its own four avatars and list; only the count, "5", comes back from the page.
  EXPECT_EQ(avatarsShown(), 4);
  EXPECT_EQ(latest()->dataArray()[0]->joinedArray.size(), 4u);
  EXPECT_EQ(latest()->dataArray()[0]->joinedNumber, "5");
}

TEST_F(ActivityTimelineViewControllerTest, AJoinedActivityPublishesIntoItself) {
  Value list = Value::array();
  ActivityRecord record{"4"};
  // An activity already joined shows the publish button on its tile, not the join button.
  record.relation = ActivityRelationshipJoined;
  list.push_back(activityJSON(record));
  showTab(list, 1);
  ASSERT_TRUE(Finger::tap(tile(latest(), 1)->pubLishButton())) << Finger::lastError();
  waitForReplies();
  // Publishing is presented modally from the root navigation, inside a navigation controller of
  // its own.
  const auto presented = std::dynamic_pointer_cast<UINavigationController>(navigation->presentedViewController());
  ASSERT_TRUE(presented);
  EXPECT_TRUE(std::dynamic_pointer_cast<PublishViewController>(presented->topViewController()));
}

// The start-up read is the latest activities' first page: it fills that
// page, never 往期 or 关注, which list other activities.
TEST_F(ActivityTimelineViewControllerTest, TheStartUpListFillsTheLatestActivitiesOnly) {
  showTab(activityList(1, 1), 1);
  // The past page is given one activity, "s0", whose id matches the first start-up record, so the
  // broadcast below can reach it.
  server.reply("SjActivity", "oldIndex", page(Value::array({activityJSON({"s0"})}), 1));
  timeline->setSelectedIndex(1);
  waitForReplies();
  auto startUp = std::make_shared<HuoDongList>();
  for (int i = 0; i < 4; ++i) startUp->push_back(HuoDongObject::parseHuoDongWithDictionary(activityJSON({"s" + std::to_string(i)})));
  // The start-up list is posted as the notification's object, with its page total in the user
  // info.
  NSNotificationCenter::defaultCenter().postNotificationName(GetHuoDongInfoNotification, nullptr, {{"total_page", 1}},
                                                             startUp);
  // The start-up list replaces the latest page's single activity with 4; it does not append to it.
  EXPECT_EQ(latest()->dataArray().size(), 4u);
  EXPECT_EQ(timeline->oldVC()->dataArray().size(), 1u) << "the past activities keep their own list";
  EXPECT_EQ(latest()->layout()->count(), 4u);
  // The total page count is taken from the notification's user info.
  EXPECT_EQ(latest()->TotalPage(), 1) << "four activities: one page";

  // Each page keeps records of its own (the square keeps the list itself): a
  // join on one page's tile reaches the other pages through the broadcast.
  EXPECT_NE(latest()->dataArray()[0], (*startUp)[0]);
  EXPECT_NE(latest()->dataArray()[0], timeline->oldVC()->dataArray()[0]);
  // The latest page is shown again so its tile can be tapped.
  timeline->setSelectedIndex(0);
  waitForReplies();
  server.reply("SjActivity", "userAddAct", success(Value::object()));
  ASSERT_TRUE(Finger::tap(tile(latest(), 1)->joinGameButton())) << Finger::lastError();
  waitForReplies();
  EXPECT_EQ(latest()->dataArray()[0]->self_activityRelationship, ActivityRelationshipPending);
  // The past page's own "s0" record turns pending through the broadcast.
  EXPECT_EQ(timeline->oldVC()->dataArray()[0]->self_activityRelationship, ActivityRelationshipPending);
  // The posted record itself stays not joined.
  EXPECT_EQ((*startUp)[0]->self_activityRelationship, ActivityRelationshipNotJoined);
}

// A server paging at its own size answers the start-up read with fewer
// activities than asked: the list reads on from there, page 2 at its own
// size, up to the last page the start-up reply said.
TEST_F(ActivityTimelineViewControllerTest, TheStartUpListReadsOnToTheLastPageItsReplySaid) {
  showTab(activityList(1, 1), 1);
  auto startUp = std::make_shared<HuoDongList>();
  // The start-up read brings only 2 activities, fewer than the 15 asked, and says there are 3
  // pages.
  for (const auto& activity : activityList(1, 2)) startUp->push_back(HuoDongObject::parseHuoDongWithDictionary(activity));
  NSNotificationCenter::defaultCenter().postNotificationName(GetHuoDongInfoNotification, nullptr, {{"total_page", 3}},
                                                             startUp);
  // Replies are used in order: the first answers page 2, the second page 3.
  server.reply("SjActivity", "index", page(activityList(3, 2), 3));
  server.reply("SjActivity", "index", page(activityList(5, 1), 3));
  waitForReplies();
  // A layout pass is needed first so the hit test finds the gallery where it sits on screen.
  window->layoutIfNeeded();
  const auto gallery = galleryUnderFinger();
  ASSERT_EQ(gallery, latest()->galleryCollectionView());
  flickToTheEnd(*gallery);
  EXPECT_EQ(sent("SjActivity", "index", "page"), (std::vector<std::string>{"1", "2", "3"}));
  // Each request keeps asking for 15 even though the server answered with fewer per page.
  EXPECT_EQ(sent("SjActivity", "index", "limit"), (std::vector<std::string>{"15", "15", "15"}));
  // The start-up list replaced the first page: 2 start-up activities, 2 from page 2 and 1 from
  // page 3 make 5.
  EXPECT_EQ(latest()->dataArray().size(), 5u);
  EXPECT_EQ(latest()->LAB()->superview(), gallery) << "nothing more to come";
}

}  // namespace
