// The activity detail page: loading and paging its works and participants,
// the tabs, the header's join button, the card rows of the large view and
// the local updates after a like or a comment.

#include <algorithm>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "app/activities/CommentInputBar.h"
#include "app/activities/DetailViewController.h"
#include "app/activities/PerCtrTableViewCell.h"
#include "app/activities/WorkSharing.h"
#include "app/activities/ZavoFanTableViewCell.h"
#include "app/base/server/SentWords.h"
#include "app/base/storage/EncryptedPreferences.h"
#include "app/base/util/Alert.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/CommentHeadTableViewCell.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/SquCommentTableViewCell.h"
#include "app/frame/views/UITableViewCellWithAvatarFollowButton.h"
#include "app/frame/views/UITableViewCellWithDigButton.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/publishing/UploadNotifications.h"
#include "app/works/CommentViewController.h"
#include "app/works/LikeViewController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/BlurModalView.h"
#include "platform/ui/Finger.h"
#include "platform/ui/PopMenu.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/StatusBarNotification.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "tests/app/activities/ActivitiesTestSupport.h"
#include "tests/app/base/TimeCases.h"

namespace {

// Builds the JSON array a works page carries, one workJSON entry per record in the given order. An
// empty initializer list gives an empty array, which open uses to reach the page's no-works row.
Value works(std::initializer_list<WorkRecord> records) {
  Value list = Value::array();
  for (const auto& record : records) list.push_back(workJSON(record));
  return list;
}

// Each test keeps one page under test in `page`. open and openDescribed set the server's answers
// before the controller exists, so its first loads find replies waiting; the other helpers read
// that page's table, header and works.
class DetailViewControllerTest : public ActivitiesTest {
 protected:
  // Works pages carry their entries under "feedList" and participant pages under "user_list", each
  // with the total page count the paging logic reads.
  Reply worksPage(const Value& list, int totalPage) { return success(listPage("feedList", list, totalPage)); }
  Reply peoplePage(const Value& list, int totalPage) { return success(listPage("user_list", list, totalPage)); }

  // The page opened from a list that saw the activity as `record`; the
  // server describes it the same way unless told otherwise.
  std::shared_ptr<DetailViewController> open(const Value& firstPage, int totalPage = 1, ActivityRecord record = {"7"}) {
    // The list's record and the server's actInfo answer come from the same ActivityRecord, so by
    // default the header starts and refreshes with identical data.
    return openDescribed(record.id, activityJSON(record), firstPage, totalPage);
  }
  // The same for the activity `id` as `activity` describes it.
  std::shared_ptr<DetailViewController> openDescribed(const std::string& id, const Value& activity,
                                                      const Value& firstPage, int totalPage = 1) {
    // Default replies stay in place for later requests too; tests that need a refresh to return
    // something new replace the actInfo default rather than queue a one-off reply.
    server.replyByDefault("SjUserCenter", "user_profile",
                          success({{"user_id", "1"}, {"user_name", "小明"}, {"user_avatar", "/a/1.jpg"}}));
    server.replyByDefault("SjActivity", "actInfo", success(activity));
    // The first work's latest comments, read before a comment goes: the
    // server counts what the work says.
    const Value count = firstPage.empty() ? Value("0")
                                          : firstPage[0].value("feed_data_count", Value::object())
                                                .value("comment_count", Value("0"));
    // The comment list's total_count comes from the first work's feed_data_count.comment_count,
    // defaulting to "0" when there are no works or no such field; a work sent with comment_count 9
    // makes this reply total_count "9".
    server.replyByDefault("SjActivity", "comment_act_list",
                          success({{"user_list", Value::array()}, {"total_page", 1}, {"total_count", count}}));
    // The first works page is queued last, just before the controller is built, so the load that
    // its first appearance starts takes exactly this page.
    server.reply("SjActivity", "actWorks", worksPage(firstPage, totalPage));
    // The activity is set on the controller before push, so the header already has a title, dates
    // and counts when the first layout runs.
    page = DetailViewController::initWithActivityId(id);
    page->setTitle("活动详情");
    page->setHuodong(HuoDongObject::parseHuoDongWithDictionary(activity));
    push(page);
    return page;
  }
  template <class Cell>
  std::shared_ptr<Cell> row(NSInteger section, NSInteger r) {
    const auto table = page->tableView();
    const auto path = NSIndexPath::indexPathForRow_inSection(r, section);
    table->scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::Middle, false);
    table->layoutIfNeeded();
    return std::dynamic_pointer_cast<Cell>(table->cellForRowAtIndexPath(path));
  }
  std::shared_ptr<PerCtrTableViewCell> header() {
    // The header is a cell at the top of the table, so it is only present after scrolling back to
    // offset zero and laying out.
    page->tableView()->setContentOffset(CGPointMake(0, 0));
    page->tableView()->layoutIfNeeded();
    return page->header();
  }
  // A finger on the header's participants tab (or works tab); the list
  // reloads a moment after the switch.
  void showTab(const std::function<std::shared_ptr<UIButton>(const PerCtrTableViewCell&)>& button) {
    // Uses ASSERT inside a void helper; callers wrap it in ASSERT_NO_FATAL_FAILURE so a missing
    // header or a failed tap ends the test.
    const auto top = header();
    ASSERT_TRUE(top);
    ASSERT_TRUE(Finger::tap(button(*top))) << Finger::lastError();
    // The first wait takes whatever the tap itself sends. The clock then passes kTabReloadDelay so
    // the delayed reload fires, and the second wait takes anything that reload asks for.
    waitForReplies();
    RunLoopTesting::advance(DetailViewController::kTabReloadDelay);
    waitForReplies();
  }
  // zavofanButton switches to the participants tab and imageButton back to the works tab.
  void showParticipants() { showTab([](const PerCtrTableViewCell& top) { return top.zavofanButton(); }); }
  void showWorks() { showTab([](const PerCtrTableViewCell& top) { return top.imageButton(); }); }
  // The toast a refusal showed holds every touch until it has faded.
  static void letToastGo() { RunLoopTesting::advance(Alert::kFadeDuration); }
  // Returns a reference to the page's own works array, so tests can reorder or edit the works in
  // place and the page sees the change.
  std::vector<std::shared_ptr<SquareObject>>& list() { return page->huodong()->groupListArray; }
  // Switches to the large view, where each work becomes its own card section after the header
  // section.
  void large() {
    page->largeSelect();
    waitForReplies();
  }

  std::shared_ptr<DetailViewController> page;
};

// The first appearance asks page 1 of activity 7 with limit 18 and display 1. In grid view the
// table has two sections, the header and the works, with one row per work in section 1.
TEST_F(DetailViewControllerTest, TheFirstAppearanceLoadsTheWorks) {
  open(works({{"1"}, {"2"}}));
  EXPECT_EQ(sent("SjActivity", "actWorks", "actId"), std::vector<std::string>{"7"});
  EXPECT_EQ(sent("SjActivity", "actWorks", "limit"), std::vector<std::string>{"18"});
  EXPECT_EQ(sent("SjActivity", "actWorks", "display"), std::vector<std::string>{"1"});
  EXPECT_EQ(sent("SjActivity", "actWorks", "page"), std::vector<std::string>{"1"});
  EXPECT_EQ(list().size(), 2u);
  EXPECT_TRUE(page->request());
  EXPECT_TRUE(page->view()->isUserInteractionEnabled());
  const auto table = page->tableView();
  EXPECT_EQ(table->numberOfSections(), 2) << "grid view";
  EXPECT_EQ(table->numberOfRowsInSection(1), 2);
  // The viewer's name comes from the user_profile default reply set in openDescribed.
  EXPECT_EQ(page->user()->userName.value_or(""), "小明");
  ASSERT_TRUE(header());
  EXPECT_EQ(header()->nameLabel()->text(), "活动7");
  EXPECT_EQ(header()->timeLabel()->text(), "2015-03-01--2015-03-31");
  EXPECT_EQ(header()->zavoFanCount()->text(), "3") << "as the server sent it";
}

TEST_F(DetailViewControllerTest, TheActivitysDaysAndItsWorksShowTimesOnlyWhenTheyAreTimes) {
  // TimeCases supplies each time value in the forms the server may send, with the text the page is
  // expected to show for it; an empty `shown` means that form is not treated as a time.
  const auto& cases = TimeCases::formatted();
  // Each work of the list carries one case as its time.
  Value list = Value::array();
  // Work i carries case i, so in the large view its card sits in section i + 1.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    Value entry = workJSON({std::to_string(i + 1)});
    TimeCases::put(entry, "publish_time", cases[i]);
    list.push_back(entry);
  }
  // Each case opens a fresh page and pops it again, so every header is built from that case's
  // activity alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The activity's first and last days both as the case sends them.
    Value activity = activityJSON({"7"});
    TimeCases::put(activity, "F_start_time", c);
    TimeCases::put(activity, "F_end_time", c);
    openDescribed("7", activity, list);
    ASSERT_TRUE(header());
    // Both ends show as "shown--shown"; a case the page does not take as a time leaves the whole
    // label empty rather than a bare "--".
    EXPECT_EQ(header()->timeLabel()->text(), c.shown.empty() ? "" : c.shown + "--" + c.shown);
    navigation->popViewControllerAnimated(false);
    waitForReplies();
  }
  // One end missing: the other shows, the span open on that side.
  Value activity = activityJSON({"7"});
  // With the end day sent as "(null)", only the start day shows and the label ends in "--".
  activity["F_end_time"] = "(null)";
  openDescribed("7", activity, list);
  ASSERT_TRUE(header());
  EXPECT_EQ(header()->timeLabel()->text(), "2015-03-01--");

  // The works' rows, in list mode.
  large();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    // Row 0 of each card is the publisher row, which holds the work's time label.
    const auto publisher = row<UITableViewCellWithAvatarFollowButton>(static_cast<NSInteger>(i + 1), 0);
    ASSERT_TRUE(publisher);
    EXPECT_EQ(publisher->timeLabel()->text(), cases[i].shown);
  }
}

// With no works the table has one section holding a single placeholder row, and the height asked
// for section 1's header is 0.1.
TEST_F(DetailViewControllerTest, AnActivityWithoutWorksSaysSo) {
  open(Value::array());
  const auto table = page->tableView();
  EXPECT_EQ(table->numberOfSections(), 1);
  EXPECT_EQ(table->numberOfRowsInSection(0), 1);
  const auto cell = row<UITableViewCell>(0, 0);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->textLabel()->text(), "快来上传作品(￣ε(#￣)");
  EXPECT_EQ(page->tableView_heightForHeaderInSection(*table, 1), 0.1);
}

TEST_F(DetailViewControllerTest, PagingStopsAtTheLastPage) {
  // A single page in total: totalPage 1.
  open(works({{"1"}}), 1);
  const auto table = page->tableView();
  // The one page is here: a pull-up asks nothing past it.
  page->PushUp();
  waitForReplies();
  EXPECT_EQ(sent("SjActivity", "actWorks", "page"), (std::vector<std::string>{"1"}));
  EXPECT_EQ(list().size(), 1u);
  EXPECT_TRUE(page->request());
  EXPECT_FALSE(Refresh::isFooterRefreshing(*table));
  EXPECT_TRUE(page->view()->isUserInteractionEnabled());

  // A pull-down with an empty list keeps the works, and a page that gave
  // nothing ends the paging, whatever count it says.
  server.reply("SjActivity", "actWorks", worksPage(Value::array(), 3));
  page->PullDown();
  waitForReplies();
  EXPECT_EQ(list().size(), 1u);
  page->PushUp();
  waitForReplies();
  // Two page-1 requests only: one from the first load, one from the pull-down; the pull-up after
  // the empty page asked nothing.
  EXPECT_EQ(sent("SjActivity", "actWorks", "page"), (std::vector<std::string>{"1", "1"}));

  // Once page 1 gives works, the next pull-up asks page 2.
  server.reply("SjActivity", "actWorks", worksPage(works({{"1"}}), 3));
  page->PullDown();
  waitForReplies();
  // Page 1 now returned works, so the next pull-up asks page 2 and appends it, giving two works.
  server.reply("SjActivity", "actWorks", worksPage(works({{"2"}}), 3));
  page->PushUp();
  waitForReplies();
  EXPECT_EQ(sent("SjActivity", "actWorks", "page").back(), "2");
  EXPECT_EQ(list().size(), 2u);

  // A failed page is asked again.
  server.reply("SjActivity", "actWorks", refusal("忙"));
  page->PushUp();
  waitForReplies();
  EXPECT_EQ(page->imageCurrentPage(), 2);
  EXPECT_TRUE(page->view()->isUserInteractionEnabled());
}

TEST_F(DetailViewControllerTest, TheParticipantsTabLoadsOnceThenOnlyReloads) {
  open(works({{"1"}}));
  // Participant statuses in participantJSON: 0 reads back as pending in a later test, and the
  // organiser test shows -1 with the reject button selected.
  server.reply("SjActivity", "addActZavofan",
               peoplePage(Value::array({participantJSON("3", 0), participantJSON("4", 1)}), 1));
  ASSERT_NO_FATAL_FAILURE(showParticipants());
  // status 1 is the participants tab; the request sends actId 7 and no display value.
  EXPECT_EQ(page->status(), 1);
  EXPECT_EQ(sent("SjActivity", "addActZavofan", "actId"), std::vector<std::string>{"7"});
  EXPECT_EQ(sent("SjActivity", "addActZavofan", "display"), std::vector<std::string>{"(none)"});
  EXPECT_EQ(page->tableView()->numberOfRowsInSection(1), 2);

  // Going back to works and again to participants loads nothing new: each list was asked for
  // exactly once.
  ASSERT_NO_FATAL_FAILURE(showWorks());
  ASSERT_NO_FATAL_FAILURE(showParticipants());
  EXPECT_EQ(server.requests("SjActivity", "addActZavofan").size(), 1u);
  EXPECT_EQ(server.requests("SjActivity", "actWorks").size(), 1u);
}

TEST_F(DetailViewControllerTest, TheOrganiserPassesAndRejectsInPlace) {
  ActivityRecord mine{"7"};
  // The viewer is the organiser here, which shows the pass and reject buttons on every participant
  // row.
  mine.organiser = kUserId;
  open(works({{"1"}}), 1, mine);
  server.reply("SjActivity", "addActZavofan",
               peoplePage(Value::array({participantJSON("1", 0), participantJSON("3", -1)}), 1));
  ASSERT_NO_FATAL_FAILURE(showParticipants());
  for (NSInteger r : {0, 1}) {
    const auto cell = row<ZavoFanTableViewCell>(1, r);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->passButton()->isHidden()) << "also on the organiser's own row";
    EXPECT_TRUE(cell->fansButton()->isHidden());
  }
  // Participant 3 was sent with status -1, so its row starts with reject selected.
  EXPECT_TRUE(row<ZavoFanTableViewCell>(1, 1)->rejectButton()->isSelected());

  server.reply("SjActivity", "userPassAct", success(Value::object()));
  // A pass sends the participant's id as otherUid and the activity as actID, then flips that row
  // in place: pass selected, reject cleared.
  ASSERT_TRUE(Finger::tap(row<ZavoFanTableViewCell>(1, 1)->passButton())) << Finger::lastError();
  waitForReplies();
  EXPECT_EQ(sent("SjActivity", "userPassAct", "otherUid"), std::vector<std::string>{"3"});
  EXPECT_EQ(sent("SjActivity", "userPassAct", "actID"), std::vector<std::string>{"7"});
  const auto passed = row<ZavoFanTableViewCell>(1, 1);
  ASSERT_TRUE(passed);
  EXPECT_TRUE(passed->passButton()->isSelected());
  EXPECT_FALSE(passed->rejectButton()->isSelected());

  // The server's reason when it gives one, else the tab's own text.
  server.reply("SjActivity", "userRefuseAct", refusal("不行"));
  ASSERT_TRUE(Finger::tap(row<ZavoFanTableViewCell>(1, 0)->rejectButton())) << Finger::lastError();
  waitForReplies();
  EXPECT_EQ(page->huodong()->joinedArray[0]->userStatus, ParticipantStatusPending);
  EXPECT_EQ(toastTexts(window).back(), "不行");
  // A status 0 answer with no message is also a failure; the toast then falls back to the page's
  // own text.
  server.reply("SjActivity", "userRefuseAct", Reply::json({{"status", 0}}));
  // The previous toast must fade first, or it would swallow this tap.
  letToastGo();
  ASSERT_TRUE(Finger::tap(row<ZavoFanTableViewCell>(1, 0)->rejectButton())) << Finger::lastError();
  waitForReplies();
  EXPECT_EQ(page->huodong()->joinedArray[0]->userStatus, ParticipantStatusPending);
  EXPECT_EQ(toastTexts(window).back(), "操作失败!");
}

TEST_F(DetailViewControllerTest, TheOrganisersButtonsTakeAFingerAfterReloads) {
  ActivityRecord mine{"7"};
  mine.organiser = kUserId;
  open(works({{"1"}}), 1, mine);
  server.reply("SjActivity", "addActZavofan",
               peoplePage(Value::array({participantJSON("3", 0), participantJSON("4", 0)}), 1));
  ASSERT_NO_FATAL_FAILURE(showParticipants());
  // Reloading reuses the cells, so the buttons must act on the row they now sit in rather than on
  // whichever participant the cell first showed.
  page->tableView()->reloadData();
  page->tableView()->layoutIfNeeded();

  server.reply("SjActivity", "userRefuseAct", success(Value::object()));
  const auto reject = row<ZavoFanTableViewCell>(1, 1)->rejectButton();
  ASSERT_TRUE(Finger::tap(reject)) << Finger::lastError();
  waitForReplies();
  // Row 1 is participant 4, so the reject goes out for 4 and marks that record rejected.
  EXPECT_EQ(sent("SjActivity", "userRefuseAct", "otherUid"), std::vector<std::string>{"4"});
  EXPECT_EQ(page->huodong()->joinedArray[1]->userStatus, ParticipantStatusRejected);

  server.reply("SjActivity", "userPassAct", success(Value::object()));
  // Row 0 after the reload is participant 3.
  ASSERT_TRUE(Finger::tap(row<ZavoFanTableViewCell>(1, 0)->passButton())) << Finger::lastError();
  waitForReplies();
  EXPECT_EQ(sent("SjActivity", "userPassAct", "otherUid"), std::vector<std::string>{"3"});
}

TEST_F(DetailViewControllerTest, OtherViewersFollowParticipantsButNotThemselves) {
  open(works({{"1"}}));
  server.reply("SjActivity", "addActZavofan",
               peoplePage(Value::array({participantJSON("1", 0), participantJSON("3", 1, true, true)}), 1));
  ASSERT_NO_FATAL_FAILURE(showParticipants());
  // The viewer's own row hides both the organiser's pass button and the follow button.
  const auto own = row<ZavoFanTableViewCell>(1, 0);
  EXPECT_TRUE(own->passButton()->isHidden());
  EXPECT_TRUE(own->fansButton()->isHidden());
  const auto other = row<ZavoFanTableViewCell>(1, 1);
  const auto follow = other->fansButton();
  // Participant 3 is sent as already followed, so its follow button shows selected with the
  // eachfans image.
  EXPECT_FALSE(follow->isHidden());
  EXPECT_TRUE(follow->isSelected());
  ASSERT_TRUE(follow->imageForState(UIControlStateSelected));
  EXPECT_EQ(follow->imageForState(UIControlStateSelected)->name(), "eachfans");

  // The unfollow reply is held until released, so the test can see the button disabled while the
  // request is in flight.
  server.reply("SjUser", "un_interest", success(Value::object()).heldUntil("unfollow"));
  ASSERT_TRUE(Finger::tap(follow)) << Finger::lastError();
  EXPECT_FALSE(follow->isEnabled()) << "no second tap while the first runs";
  server.release("unfollow");
  waitForReplies();
  EXPECT_TRUE(follow->isEnabled());
  // The unfollow carries the participant's id and the session token, and once it succeeds the
  // record no longer reads as followed.
  EXPECT_EQ(sent("SjUser", "un_interest", "user_id_list"), std::vector<std::string>{"3"});
  EXPECT_EQ(sent("SjUser", "un_interest", "token"), std::vector<std::string>{kToken});
  EXPECT_FALSE(page->huodong()->joinedArray[1]->user->isFollowed) << "the record follows what the server took";
}

TEST_F(DetailViewControllerTest, AFollowOnAParticipantKeepsWhatTheServerAnswered) {
  open(works({{"1"}}));
  server.reply("SjActivity", "addActZavofan", peoplePage(Value::array({participantJSON("3", 1)}), 1));
  ASSERT_NO_FATAL_FAILURE(showParticipants());

  // Accepted: the record is followed, so a reload still shows it followed.
  server.reply("SjUser", "add_interest", success(Value::object()));
  ASSERT_TRUE(Finger::tap(row<ZavoFanTableViewCell>(1, 0)->fansButton())) << Finger::lastError();
  waitForReplies();
  EXPECT_TRUE(page->huodong()->joinedArray[0]->user->isFollowed);
  page->tableView()->reloadData();
  EXPECT_TRUE(row<ZavoFanTableViewCell>(1, 0)->fansButton()->isSelected());

  // Refused: the toggle returns to its old state, with the server's text.
  server.reply("SjUser", "un_interest", refusal("关注不了"));
  const auto follow = row<ZavoFanTableViewCell>(1, 0)->fansButton();
  ASSERT_TRUE(Finger::tap(follow)) << Finger::lastError();
  waitForReplies();
  EXPECT_TRUE(follow->isEnabled());
  EXPECT_TRUE(follow->isSelected());
  EXPECT_EQ(follow->digStatus(), 1);
  EXPECT_TRUE(page->huodong()->joinedArray[0]->user->isFollowed);
  EXPECT_EQ(toastTexts(window).back(), "关注不了");
}

// A state (waiting for review, rejected, sign-up closed, ended) shows on a
// button that takes no taps; only an action takes them.
TEST_F(DetailViewControllerTest, TheJoinButtonFollowsRelationAndState) {
  // Each case sets the viewer's relation to the activity, its time status and its status, then
  // names the button title and whether the button takes taps.
  struct Case {
    long long relation, timeStatus, status;
    const char* title;
    bool enabled;
  };
  // Only the two action titles, joining and uploading a work, leave the button enabled; the four
  // state titles show on a disabled button.
  const Case cases[] = {{-2, 1, 0, "参加活动", true}, {-2, 0, 0, "报名结束", false}, {1, 0, 1, "活动结束", false},
                        {0, 1, 0, "等待审核", false}, {-1, 1, 0, "已被拒绝", false}, {1, 1, 0, "上传作品", true}};
  // Each case opens a page with no works from its own record and pops it before the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ActivityRecord record{"7"};
    record.relation = c.relation;
    record.timeStatus = c.timeStatus;
    record.status = c.status;
    open(Value::array(), 1, record);
    const auto join = header()->joinGameButton();
    EXPECT_EQ(join->titleForState(UIControlStateNormal), c.title);
    EXPECT_EQ(join->isEnabled(), c.enabled);
    navigation->popViewControllerAnimated(false);
    waitForReplies();
  }
}

// A pull-down whose answer holds no activity, or another one, leaves the
// header as it was: the page never takes an empty record (a blank title and
// counts, a join button reading as a stranger's) or another activity's.
TEST_F(DetailViewControllerTest, APullDownAnsweredWithoutThisActivityKeepsTheHeader) {
  Value another = activityJSON({"8"});
  // The other activity's work count differs from this one's, so taking its record would show in
  // the header.
  another["zp_num"] = "40";
  const struct {
    const char* name;
    Value data;
  } cases[] = {
      {"data without an activity", {{"total_page", 1}, {"total_count", 0}}},
      {"an activity without an id", [] {
         Value activity = activityJSON({"7", ActivityRelationshipJoined});
         activity.erase("activity_id");
         activity["zp_num"] = "0";
         return activity;
       }()},
      {"another activity", another},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Opened as joined, so the join button reads as the upload action and the header shows 12
    // works before the pull-down.
    open(works({{"1"}}), 1, {"7", ActivityRelationshipJoined});
    const auto before = header();
    ASSERT_EQ(before->joinGameButton()->currentTitle(), "上传作品");
    ASSERT_EQ(before->imageCount()->text(), "12");

    // The pull-down's actInfo answer is replaced with the case's data while the works reply stays
    // ordinary.
    server.replyByDefault("SjActivity", "actInfo", success(c.data));
    server.reply("SjActivity", "actWorks", worksPage(works({{"1"}}), 1));
    pullDown(*page->tableView());
    waitForReplies();

    const auto shown = header();
    // After each bad answer, the title, both counts, the id and the title of the stored activity
    // are all unchanged.
    EXPECT_EQ(shown->joinGameButton()->currentTitle(), "上传作品");
    EXPECT_EQ(shown->imageCount()->text(), "12");
    EXPECT_EQ(shown->zavoFanCount()->text(), "3");
    EXPECT_EQ(page->huodong()->activity_id, "7");
    EXPECT_EQ(page->huodong()->title, "活动7");
    navigation->popViewControllerAnimated(false);
    waitForReplies();
  }
}

// The header draws the activity as the server has it now: after a join,
// on every tab, after a pull-down and after a work is posted into it.
TEST_F(DetailViewControllerTest, TheHeaderShowsTheActivityAsItIsNow) {
  ActivityRecord listed{"7"};
  open(works({{"1"}}), 1, listed);
  // Reads the join title and the works and participants counts from a freshly laid-out header.
  const auto shows = [&](const char* join, const char* works, const char* people) {
    const auto shown = header();
    EXPECT_EQ(shown->joinGameButton()->currentTitle(), join);
    EXPECT_EQ(shown->imageCount()->text(), works);
    EXPECT_EQ(shown->zavoFanCount()->text(), people);
  };
  shows("参加活动", "12", "3");

  // Joined: waiting for the organiser, one participant more.
  Value joined = activityJSON({"7", ActivityRelationshipPending});
  // The server's record after the join: pending, with four participants instead of three.
  joined["add_user_num"] = "4";
  server.replyByDefault("SjActivity", "actInfo", success(joined));
  // The join reply is held so the test can look at the button while the request runs.
  server.reply("SjActivity", "userAddAct", success(Value::object()).heldUntil("join"));
  ASSERT_TRUE(Finger::tap(header()->joinGameButton())) << Finger::lastError();
  ASSERT_TRUE(server.waitForRequests("SjActivity", "userAddAct", 1));
  // Until the join is answered the title stays as it was and the button is disabled.
  EXPECT_EQ(header()->joinGameButton()->currentTitle(), "参加活动") << "nothing shows before the server has it";
  EXPECT_FALSE(header()->joinGameButton()->isEnabled()) << "the button waits for the answer";
  server.release("join");
  waitForReplies();
  EXPECT_EQ(toastTexts(window).back(), "申请参加成功！");
  // After the join succeeds, the page reads actInfo again and the header shows the pending state
  // and the new participant count.
  shows("等待审核", "12", "4");
  // The join's toast fades before the next tap; the reread sends the activity id and the session
  // token.
  RunLoopTesting::advance(Alert::kFadeDuration);
  EXPECT_EQ(sent("SjActivity", "actInfo", "actId").back(), "7");
  EXPECT_EQ(sent("SjActivity", "actInfo", "access_token").back(), kToken);

  // The same on the participants tab and back on the works tab.
  server.reply("SjActivity", "addActZavofan", peoplePage(Value::array(), 1));
  // The header is drawn again on each tab switch, and must keep the activity read after the join.
  ASSERT_TRUE(Finger::tap(header()->zavofanButton())) << Finger::lastError();
  waitForReplies();
  RunLoopTesting::advance(DetailViewController::kTabReloadDelay);
  shows("等待审核", "12", "4");
  ASSERT_TRUE(Finger::tap(header()->imageButton())) << Finger::lastError();
  RunLoopTesting::advance(DetailViewController::kTabReloadDelay);
  shows("等待审核", "12", "4");

  // Passed by the organiser meanwhile: a pull-down shows it.
  Value passed = joined;
  // The organiser has passed the viewer in the meantime; the pull-down's actInfo answer carries
  // the joined relation.
  passed["loginAndActRelation"] = ActivityRelationshipJoined;
  server.replyByDefault("SjActivity", "actInfo", success(passed));
  server.reply("SjActivity", "actWorks", worksPage(works({{"1"}}), 1));
  pullDown(*page->tableView());
  shows("上传作品", "12", "4");

  // A work of the user's went into it.
  Value posted = passed;
  // After an upload finishes, the page reads the activity and the works again, so the works count
  // moves from 12 to 13.
  posted["zp_num"] = "13";
  server.replyByDefault("SjActivity", "actInfo", success(posted));
  server.reply("SjActivity", "actWorks", worksPage(works({{"1"}, {"2"}}), 1));
  NSNotificationCenter::defaultCenter().postNotificationName(ZavoUploadDidFinishNotification);
  waitForReplies();
  shows("上传作品", "13", "4");
}

TEST_F(DetailViewControllerTest, ARefusedFollowOfAPublisherBringsTheButtonBack) {
  open(works({{"1"}}));
  large();
  // In the large view row 0 of the first card holds the publisher's follow button.
  const auto follow = row<UITableViewCellWithAvatarFollowButton>(1, 0)->followButton();
  server.reply("SjUser", "add_interest", refusal("关注失败"));
  ASSERT_TRUE(Finger::tap(follow)) << Finger::lastError();
  // The button stays visible but disabled while the follow request runs.
  EXPECT_FALSE(follow->isHidden()) << "there until the server takes the follow";
  EXPECT_FALSE(follow->isEnabled()) << "while the request runs";
  waitForReplies();
  // After the refusal the button is back, enabled, unselected and titled as a follow action, and
  // the publisher's record is not marked followed.
  EXPECT_FALSE(follow->isHidden()) << "to be tapped again";
  EXPECT_TRUE(follow->isEnabled());
  EXPECT_FALSE(follow->isSelected());
  EXPECT_EQ(follow->currentTitle(), "+关注") << "not \"取消关注\": nothing was followed";
  EXPECT_EQ(toastTexts(window).back(), "关注失败");
  EXPECT_FALSE(list()[0]->user->isFollowed);

  // Once the toast has gone, a second try.
  RunLoopTesting::advance(Alert::kFadeDuration);
  server.reply("SjUser", "add_interest", success(Value::object()));
  ASSERT_TRUE(Finger::tap(follow)) << Finger::lastError();
  waitForReplies();
  // A successful follow hides the button and marks the publisher followed; both requests carried
  // publisher id 2.
  EXPECT_TRUE(follow->isHidden());
  EXPECT_EQ(toastTexts(window).back(), "关注成功！");
  EXPECT_TRUE(list()[0]->user->isFollowed);
  EXPECT_EQ(sent("SjUser", "add_interest", "user_id_list"), (std::vector<std::string>{"2", "2"}));
}

TEST_F(DetailViewControllerTest, ACardHasItsRowsAndItsSixthCommentHeadsTheList) {
  // Three works: one with six comments and no likers, and two with two likers and six comments
  // whose comment counts are 5 and 9.
  WorkRecord noLikers{"1"};
  noLikers.comments = 6;
  WorkRecord fewComments{"2"};
  fewComments.likers = 2;
  fewComments.comments = 6;
  fewComments.commentCount = 5;
  WorkRecord manyComments{"3"};
  manyComments.likers = 2;
  manyComments.comments = 6;
  manyComments.commentCount = 9;
  open(works({noLikers, fewComments, manyComments}));
  large();
  const auto table = page->tableView();
  // The large view has one header section and one card section per work.
  EXPECT_EQ(table->numberOfSections(), 4);
  // The card without likers has ten rows and the cards with likers eleven, the liker row
  // accounting for the difference.
  EXPECT_EQ(table->numberOfRowsInSection(1), 10);
  EXPECT_EQ(table->numberOfRowsInSection(2), 11);
  // In the first card the sixth comment entry, row 9, is the comment head.
  EXPECT_TRUE(row<CommentHeadTableViewCell>(1, 9)) << "no likers: the sixth entry is the head";
  // A comment count of 5 keeps the last row of the second card as a comment, while the third
  // card's count of 9 turns its last row into the head.
  EXPECT_TRUE(row<SquCommentTableViewCell>(2, 10)) << "comment_count 5: a comment";
  const auto head = row<CommentHeadTableViewCell>(3, 10);
  ASSERT_TRUE(head);
  EXPECT_EQ(head->label()->text(), "评论详情");
  // Row 0 of a card (the publisher) is 70 high and row 2 (the action buttons) is 44.
  EXPECT_EQ(page->tableView_heightForRowAtIndexPath(*table, NSIndexPath::indexPathForRow_inSection(0, 1)), 70);
  EXPECT_EQ(page->tableView_heightForRowAtIndexPath(*table, NSIndexPath::indexPathForRow_inSection(2, 1)), 44);

  const auto publisher = row<UITableViewCellWithAvatarFollowButton>(1, 0);
  // The publisher row shows the work's author name, the avatar's tag is the publisher id 2, and
  // its follow button shows for a publisher not followed.
  EXPECT_EQ(publisher->nickNameLabel()->text(), "作者2");
  EXPECT_EQ(publisher->avatar()->tag(), 2);
  EXPECT_FALSE(publisher->followButton()->isHidden());

  // Tapping the comment head pushes the comment list for that work.
  Finger::tap(row<CommentHeadTableViewCell>(3, 10));
  waitForReplies();
  const auto comments = std::dynamic_pointer_cast<CommentViewController>(top());
  ASSERT_TRUE(comments);
  EXPECT_EQ(comments->title(), "评论");
}

TEST_F(DetailViewControllerTest, OwnWorksAndFollowedPublishersHaveNoFollowButton) {
  WorkRecord own{"1"};
  // Setting the publisher to the viewer hides the follow button on that card.
  own.publisher = kUserId;
  open(works({own}));
  large();
  EXPECT_TRUE(row<UITableViewCellWithAvatarFollowButton>(1, 0)->followButton()->isHidden());
}

TEST_F(DetailViewControllerTest, ALikeShowsAtOnceTheListKeepsFourteenAndARefusalIsTakenBack) {
  WorkRecord full{"1"};
  // Fourteen likers already fill the liker list.
  full.likers = 14;
  open(works({full}));
  large();
  // Row 2 of the card holds the like, comment and share buttons.
  const auto like = row<UITableViewCellWithDigButton>(1, 2)->iLikeButton();
  server.reply("SjSqu", "add_digg", success(Value::object()));
  Finger::tap(like);
  waitForReplies();
  // A like puts the viewer first and keeps the list at fourteen entries, while digg_count reads 15
  // and the request names the work's feed id.
  EXPECT_EQ(list()[0]->likeArray.size(), 14u);
  EXPECT_EQ(list()[0]->likeArray.front()->userName.value_or(""), "小明");
  EXPECT_EQ(list()[0]->feed_data_count["digg_count"], "15");
  EXPECT_EQ(sent("SjSqu", "add_digg", "feed_id"), std::vector<std::string>{"f1"});

  // The unlike is refused: the count, the liked flag, the viewer's place in the list and the
  // selected button all return to their state before the tap, and the server's text is the toast.
  server.reply("SjSqu", "del_digg", refusal("不行"));
  Finger::tap(row<UITableViewCellWithDigButton>(1, 2)->iLikeButton());
  waitForReplies();
  EXPECT_EQ(server.requests("SjSqu", "del_digg").size(), 1u);
  EXPECT_EQ(list()[0]->feed_data_count["digg_count"], "15") << "a refused unlike is taken back";
  EXPECT_EQ(list()[0]->feed_data_count["is_digged"], "1");
  EXPECT_EQ(list()[0]->likeArray.front()->userName.value_or(""), "小明");
  EXPECT_TRUE(row<UITableViewCellWithDigButton>(1, 2)->iLikeButton()->isSelected());
  EXPECT_EQ(toastTexts(window).back(), "不行");
}

TEST_F(DetailViewControllerTest, UnlikingRemovesTheViewersOwnEntry) {
  WorkRecord liked{"1"};
  liked.likers = 3;
  open(works({liked}));
  auto& work = *list()[0];
  // The viewer is inserted as the second liker, not the first, so the unlike must find its own
  // entry rather than drop the front one.
  const auto viewer = UserObject::init();
  viewer->user_id = kUserId;
  viewer->userName = "小明";
  work.likeArray.insert(work.likeArray.begin() + 1, viewer);
  // The work is marked as liked, with four likes counted.
  work.feed_data_count["is_digged"] = "1";
  work.feed_data_count["digg_count"] = "4";
  large();
  server.reply("SjSqu", "del_digg", success(Value::object()));
  Finger::tap(row<UITableViewCellWithDigButton>(1, 2)->iLikeButton());
  waitForReplies();
  std::vector<std::string> names;
  for (const auto& liker : list()[0]->likeArray) names.push_back(liker->userName.value_or(""));
  // Only the viewer's entry is removed, the three sample likers keep their order, and the count
  // drops from 4 to 3.
  EXPECT_EQ(names, (std::vector<std::string>{"赞0", "赞1", "赞2"}));
  EXPECT_EQ(list()[0]->feed_data_count["digg_count"], "3");
}

TEST_F(DetailViewControllerTest, ACommentAndAShareActOnTheWorkTappedThoughTheListReloads) {
  WorkRecord own{"2"};
  own.publisher = kUserId;
  open(works({{"1"}, own}));
  large();
  // Reversing the works array in place stands for a reload that reorders the list between a tap
  // and the action it leads to.
  const auto reorder = [this] { std::reverse(list().begin(), list().end()); };

  // The comment button of the second work, then the list reorders before sending.
  ASSERT_TRUE(Finger::tap(row<UITableViewCellWithDigButton>(2, 2)->commentButton()));
  reorder();
  server.reply("SjSqu", "add_comment", success(Value::object()));
  ASSERT_TRUE(page->textView()->isFirstResponder()) << "the comment button gives the field the keyboard";
  ASSERT_TRUE(page->textView()->type("第二个"));
  RunLoopTesting::advance(1);  // the bar rides up on the keyboard
  ASSERT_TRUE(Finger::tap(page->inputBar()->sendBtn())) << Finger::lastError();
  waitForReplies();
  // The comment is sent for f2 and added to that work, which after the reversal sits at index 0,
  // while the other work gets nothing.
  EXPECT_EQ(sent("SjSqu", "add_comment", "to_comment_id"), std::vector<std::string>{"f2"});
  EXPECT_EQ(list()[0]->commentArray.front()->content.value_or(""), "第二个");
  EXPECT_TRUE(list()[1]->commentArray.empty());
  reorder();

  // The share menu of the second (own) work: delete, confirmed after a reorder.
  page->tableView()->reloadData();
  ASSERT_TRUE(Finger::tap(row<UITableViewCellWithDigButton>(2, 2)->downButton()));
  ASSERT_TRUE(page->workSharing()->activityShareMenu());
  reorder();
  RunLoopTesting::advance(1);
  ASSERT_TRUE(Finger::tap("删除")) << Finger::lastError();
  waitForReplies();
  server.reply("SjOther", "delWorks", success(Value::object()));
  ASSERT_TRUE(Finger::tapAlertButton("确认"));
  waitForReplies();
  // The delete goes out with f2's group and row ids even though the list changed under the open
  // menu.
  EXPECT_EQ(sent("SjOther", "delWorks", "group_id"), std::vector<std::string>{"g2"});
  EXPECT_EQ(sent("SjOther", "delWorks", "app_row_id"), std::vector<std::string>{"f2"});
}

TEST_F(DetailViewControllerTest, AFailedCommentShowsAsFailedAndKeepsTheText) {
  struct Case {
    const char* name;
    Reply reply;
    const char* toast;
  };
  // A refusal shows the server's text; a 500 answer, having no text, shows the page's fallback.
  const Case cases[] = {{"refused", refusal("评论太快了"), "评论太快了"},
                        {"offline", LoopbackServer::Reply::status(500), "评论失败"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case on its own: words an earlier one kept would come back.
    SentWords::resetForTesting();
    WorkRecord two{"1"};
    two.comments = 2;
    // Each case opens a fresh page with a work holding two comments.
    open(works({two}));
    large();
    ASSERT_TRUE(Finger::tap(row<UITableViewCellWithDigButton>(1, 2)->commentButton()));
    server.reply("SjSqu", "add_comment", c.reply);
    ASSERT_TRUE(page->textView()->type("没发出去"));
    RunLoopTesting::advance(1);
    ASSERT_TRUE(Finger::tap(page->inputBar()->sendBtn())) << Finger::lastError();
    waitForReplies();
    const auto& work = *list()[0];
    // The comment shown locally before the answer is removed again and the count returns to 2,
    // while the typed words stay in the field for a retry.
    EXPECT_EQ(work.commentArray.size(), 2u) << "the local copy goes";
    EXPECT_EQ(list()[0]->feed_data_count["comment_count"], "2");
    EXPECT_EQ(page->textView()->text(), "没发出去");
    EXPECT_EQ(toastTexts(window).back(), c.toast);
    // The page is popped so the next case opens its own.
    navigation->popViewControllerAnimated(false);
    waitForReplies();
    // The toast goes, so the next case's read alone.
    RunLoopTesting::advance(2);
  }
}

TEST_F(DetailViewControllerTest, ACommentShowsAtOnceAndGoesOutForTheActivityWork) {
  WorkRecord five{"1"};
  five.comments = 5;
  open(works({five}));
  large();
  ASSERT_TRUE(Finger::tap(row<UITableViewCellWithDigButton>(1, 2)->commentButton()));
  const auto field = page->textView();
  ASSERT_TRUE(field->isFirstResponder());
  // The comment button puts the page in comment mode and gives the field the keyboard.
  EXPECT_EQ(page->publishType(), DetailViewController::PublishTypeComment);
  server.reply("SjSqu", "add_comment", success(Value::object()));
  ASSERT_TRUE(field->type("好看"));
  RunLoopTesting::advance(1);
  ASSERT_TRUE(Finger::tap(page->inputBar()->sendBtn())) << Finger::lastError();
  waitForReplies();
  const auto& work = *list()[0];
  // The new comment goes first and the card's list stays at five, while comment_count rises from 5
  // to 6 and the field is cleared.
  EXPECT_EQ(work.commentArray.size(), 5u);
  EXPECT_EQ(work.commentArray.front()->content.value_or(""), "好看");
  EXPECT_EQ(work.feed_data_count["comment_count"], "6");
  EXPECT_EQ(field->text(), "");
  // The comment is sent as one on an activity work: the source table, the work's group id, its
  // feed id and its publisher id 2, with no share flag.
  EXPECT_EQ(sent("SjSqu", "add_comment", "source_table"), std::vector<std::string>{"activitygrouppic"});
  EXPECT_EQ(sent("SjSqu", "add_comment", "source_id"), std::vector<std::string>{"g1"});
  EXPECT_EQ(sent("SjSqu", "add_comment", "to_comment_id"), std::vector<std::string>{"f1"});
  EXPECT_EQ(sent("SjSqu", "add_comment", "to_uid"), std::vector<std::string>{"2"});
  EXPECT_EQ(sent("SjSqu", "add_comment", "if_share_feed"), std::vector<std::string>{"(none)"});

  // An empty field only hides the bar.
  ASSERT_TRUE(Finger::tap(row<UITableViewCellWithDigButton>(1, 2)->commentButton()));
  RunLoopTesting::advance(1);
  ASSERT_TRUE(Finger::tap(page->inputBar()->sendBtn())) << Finger::lastError();
  waitForReplies();
  EXPECT_EQ(server.requests("SjSqu", "add_comment").size(), 1u);
  EXPECT_EQ(list()[0]->commentArray.size(), 5u);
}

TEST_F(DetailViewControllerTest, GridAndLargeTogglesSwitchTheView) {
  open(works({{"1"}, {"2"}}));
  const auto table = page->tableView();
  // In grid view the bar over the works, section 1's header, is 40 high.
  EXPECT_EQ(page->tableView_heightForHeaderInSection(*table, 1), 40);
  // The toggles on the bar over the works, as the list lays it out.
  header();
  ASSERT_TRUE(Finger::tap(page->largeBtn())) << Finger::lastError();
  waitForReplies();
  EXPECT_TRUE(page->isLargePic());
  // Large view gives one section per work (two here) plus the header section, and the large button
  // shows its selected image; the grid toggle goes back to two sections.
  EXPECT_EQ(table->numberOfSections(), 3);
  header();
  ASSERT_TRUE(page->largeBtn()->imageForState(UIControlStateNormal));
  EXPECT_EQ(page->largeBtn()->imageForState(UIControlStateNormal)->name(), "bcolor2");
  ASSERT_TRUE(Finger::tap(page->collectionBtn())) << Finger::lastError();
  waitForReplies();
  EXPECT_EQ(table->numberOfSections(), 2);
}

TEST_F(DetailViewControllerTest, TheDetailsTabShowsTheActivitysPage) {
  open(works({{"1"}}));
  // The details tab sets status to 0 and shows the activity's page in a modal.
  page->selectDetail();
  waitForReplies();
  ASSERT_TRUE(page->detailModal());
  EXPECT_EQ(page->status(), 0);
}

TEST_F(DetailViewControllerTest, BackgroundUploadsShowInTheBanner) {
  open(works({{"1"}}));
  auto& center = NSNotificationCenter::defaultCenter();
  // A start shows the sending banner; progress at 0.5 keeps it up.
  center.postNotificationName(ZavoUploadDidStartNotification);
  EXPECT_EQ(StatusBarNotification::currentStatus(), "发送中...");
  center.postNotificationName(ZavoUploadDidProgressingNotification, 0.5);
  server.reply("SjActivity", "actWorks", worksPage(works({{"1"}, {"2"}}), 1));
  // A finish hides the banner within a second and reads the works again, which now number two.
  center.postNotificationName(ZavoUploadDidFinishNotification);
  waitForReplies();
  RunLoopTesting::advance(1);
  EXPECT_FALSE(StatusBarNotification::isVisible());
  EXPECT_EQ(list().size(), 2u) << "the works load again";
  // A failure shows the failure toast.
  center.postNotificationName(ZavoUploadDidFailNotification);
  EXPECT_EQ(toastTexts(window).back(), "发送失败！");
}

// The finish broadcast carries the submitted form: a work filed in this
// activity has the works read again (at once on the works tab, else when that
// tab shows next); one filed elsewhere leaves them as they are.
TEST_F(DetailViewControllerTest, APublishedWorkIsReadAgainOnlyWhenItWasFiledHere) {
  const struct {
    const char* name;
    Value form;
    bool readAgain;
  } cases[] = {
      {"into this activity", {{"type", "activity"}, {"actID", "7"}}, true},
      {"into another activity", {{"type", "activity"}, {"actID", "8"}}, false},
      {"to the square", {{"type", "squ"}}, false},
  };
  // Every case runs on both tabs; server.reset clears earlier requests, so the counts below belong
  // to this case alone.
  for (const bool onParticipants : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (onParticipants ? ", participants tab" : ", works tab"));
      server.reset();
      open(works({{"1"}}));
      // The participants reply is a default so switching tabs again still gets an answer.
      server.replyByDefault("SjActivity", "addActZavofan", peoplePage(Value::array({participantJSON("3", 0)}), 1));
      if (onParticipants) {
        ASSERT_NO_FATAL_FAILURE(showParticipants());
      }
      server.replyByDefault("SjActivity", "actWorks", worksPage(works({{"1"}, {"2"}}), 1));
      // The broadcast carries the case's form; every case shows the success toast.
      NSNotificationCenter::defaultCenter().postNotificationName(ZavoUploadDidFinishNotification, c.form);
      waitForReplies();
      EXPECT_EQ(toastTexts(window).back(), "发送成功！");
      letToastGo();
      // On the participants tab the page stays there, and the works it read are seen after
      // switching back.
      if (onParticipants) {
        EXPECT_EQ(page->status(), 1) << "the participants tab stays in front";
        ASSERT_NO_FATAL_FAILURE(showWorks());
      }
      // A work filed in this activity makes a second actWorks request and brings two works, and
      // any other filing leaves one request and one work.
      EXPECT_EQ(server.requests("SjActivity", "actWorks").size(), c.readAgain ? 2u : 1u);
      EXPECT_EQ(list().size(), c.readAgain ? 2u : 1u);
      // Popping to the root ends this page before the next case opens another.
      navigation->popToRootViewControllerAnimated(false);
      waitForReplies();
    }
  }
}

TEST_F(DetailViewControllerTest, AStartFromTheUploadQueueBuildsTheBannerOnTheMainQueue) {
  open(works({{"1"}}));
  // A serial queue standing for the background upload queue posts the start broadcast.
  const auto queue = DispatchQueue::serial("uploadImageBackground");
  std::atomic<bool> shownOnQueue{false};
  queue->async([&shownOnQueue] {
    NSNotificationCenter::defaultCenter().postNotificationName(ZavoUploadDidStartNotification);
    shownOnQueue = StatusBarNotification::isVisible();
  });
  // The empty synchronous block returns only after the async block has run, so shownOnQueue has
  // been set.
  queue->sync([] {});
  EXPECT_FALSE(shownOnQueue) << "the banner is not built on the upload queue";
  EXPECT_FALSE(StatusBarNotification::isVisible());
  // The banner shows only once the main run loop has run the work handed to it.
  RunLoopTesting::runUntilIdle();
  EXPECT_TRUE(StatusBarNotification::isVisible());
  EXPECT_EQ(StatusBarNotification::currentStatus(), "发送中...");
}

TEST(DetailViewControllerText, CountsNonOverlappingPieces) {
  // Pieces are counted without overlap: "aaaa" holds "aa" twice, not three times; "#" appears four
  // times, and an absent piece gives 0.
  EXPECT_EQ(DetailViewController::getSubStringShowNumsInStringBy_andSubstring("aaaa", "aa"), 2u);
  EXPECT_EQ(DetailViewController::getSubStringShowNumsInStringBy_andSubstring("#春# #夏#", "#"), 4u);
  EXPECT_EQ(DetailViewController::getSubStringShowNumsInStringBy_andSubstring("abc", "x"), 0u);
}

}  // namespace
