// The three notice lists against a scripted server: what each kind asks
// for and shows, paging, the picture of the referred item, opening that
// item, answering a notice and the avatars.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/activities/DetailViewController.h"
#include "app/base/util/Alert.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/UITableViewCellWithAdjustableHeightLabel.h"
#include "app/frame/views/UITableViewCellWithAvatarReplyButton.h"
#include "app/frame/views/ZavoAtLabel.h"
#include "app/messages/AtMeCommentDigTableViewController.h"
#include "app/messages/CommentDigTableViewCell.h"
#include "app/people/PersonalProfileTableViewController.h"
#include "app/publishing/PublishViewController.h"
#include "app/works/ContentViewController.h"
#include "app/works/TagViewController.h"
#include "platform/services/MobClick.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/CAAnimation.h"
#include "platform/ui/Finger.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "tests/app/base/TimeCases.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/messages/MessagesTestSupport.h"
#include "tests/support/Patience.h"

namespace {

// Holds the four fields that vary between notices in these tests. An empty photo makes notice()
// send an empty photo_list, and an empty poster is sent as an empty string rather than left out.
struct NoticeFixture {
  std::string id;
  std::string table;
  std::string poster;
  std::string photo;
};

// The photo defaults to "/w/<id>.jpg".
NoticeFixture fixture(std::string id, std::string table = "squgrouppic", std::string poster = "",
                std::optional<std::string> photo = std::nullopt) {
  // value_or is used rather than a default string so that a caller can pass "" to mean no photo at
  // all, which differs from passing nothing. fixture("7") gets "/w/7.jpg", while fixture("5",
  // "squgrouppic", "", "") keeps "" and its notice carries no photo.
  std::string path = photo.value_or("/w/" + id + ".jpg");
  return {std::move(id), std::move(table), std::move(poster), std::move(path)};
}

// A notice entry as the server sends it, from user 2 ("阿青") about an item of user 1.
Value notice(const NoticeFixture& fixture) {
  Value photos = Value::array();
  // photo_list holds at most one entry, and none when the fixture's photo is empty. The picture
  // test relies on this for a referred item that has no image.
  if (!fixture.photo.empty()) photos.push_back({{"photo_id", "p" + fixture.id}, {"photo_url", fixture.photo}});
  // Every id is fixture.id with its own prefix, so an assertion can tell which field a shown value
  // came from. fixture("2") yields comment_id "c2", app_row_id "r2", source_id "s2", content
  // "看[smile]2" and group_descr "作品2". The acting user is always id 2, and the item's owner is
  // always "小明".
  return {{"comment_id", "c" + fixture.id},
          {"app_row_table", fixture.table},
          {"app_row_id", "r" + fixture.id},
          {"content", "看[smile]" + fixture.id},
          {"create_format_time", "刚刚"},
          {"user_info", {{"user_id", "2"}, {"user_name", "阿青"}, {"user_avatar", "/a/2.jpg"}}},
          {"source_user_info", {{"user_id", "1"}, {"user_name", "小明"}}},
          {"source",
           {{"source_content",
             {{"source_table", fixture.table},
              {"source_id", "s" + fixture.id},
              {"app_row_id", "r" + fixture.id},
              {"group_descr", "作品" + fixture.id},
              {"poster", fixture.poster}}},
            {"photo_list", photos}}}};
}

// Builds `count` notices with consecutive ids starting at `first`. notices(3, 1) is the single
// notice whose source_id is "s3", so the ids that sources() returns show which pages were appended
// and in what order.
Value notices(int first, int count) {
  Value list = Value::array();
  for (int i = first; i < first + count; ++i) list.push_back(notice(fixture(std::to_string(i))));
  return list;
}

// Describes one notice kind: the server act its list asks, the key that act's page reply carries
// the list under, the analytics page name MobClick must log, and whether the head row shows a
// reply button.
struct Kind {
  NoticeType type;
  const char* act;
  const char* listKey;
  const char* pageName;
  bool replies;
};

// open() looks entries up as kKinds[type], so entry i must describe the kind whose NoticeType
// value is i. The dig kind asks digg_me_list but reads its list under comment_me_list, and it
// alone hides the reply button.
constexpr Kind kKinds[] = {{NoticeTypeAtMe, "at_me_list", "at_me_list", "@我", true},
                           {NoticeTypeComment, "comment_me_list", "comment_me_list", "评论我", true},
                           {NoticeTypeDig, "digg_me_list", "comment_me_list", "赞我", false}};

// Returns the factory that matches the kind. NoticeTypeDig breaks out of the switch, so the dig
// factory also serves as the fallback and every path returns a controller.
std::shared_ptr<AtMeCommentDigTableViewController> make(NoticeType type) {
  switch (type) {
    case NoticeTypeAtMe:
      return AtMeCommentDigTableViewController::initWithStyleForAtMe(UITableViewStyle::Grouped);
    case NoticeTypeComment:
      return AtMeCommentDigTableViewController::initWithStyleForComment(UITableViewStyle::Grouped);
    case NoticeTypeDig:
      break;
  }
  return AtMeCommentDigTableViewController::initWithStyleForDig(UITableViewStyle::Grouped);
}

// Flattens the controller's cellList into source ids in display order. The items are variants
// whose alternatives all expose msgSource->source_id, hence the generic lambda; a missing id shows
// as "".
std::vector<std::string> sources(const AtMeCommentDigTableViewController& list) {
  std::vector<std::string> ids;
  for (const auto& item : list.cellList()) {
    std::visit([&](const auto& record) { ids.push_back(record->msgSource->source_id.value_or("")); }, item);
  }
  return ids;
}

class AtMeCommentDigTableViewControllerTest : public MessagesTest {
 protected:
  // Wraps a notice list as a successful page reply under `key`, stating the total page count;
  // total_count stays fixed at 30.
  static Value page(const Value& list, int totalPage, const char* key = "comment_me_list") {
    return {{key, list}, {"total_page", totalPage}, {"total_count", 30}};
  }
  // Scripts the page-1 reply before pushing, so the request the list sends when it appears is
  // answered. The reply claims three pages, so later pull-ups keep asking for more.
  std::shared_ptr<AtMeCommentDigTableViewController> open(NoticeType type, const Value& firstPage) {
    server.reply("SjUserCenter", kKinds[type].act, success(page(firstPage, 3, kKinds[type].listKey)));
    auto list = make(type);
    push(list);
    return list;
  }
  template <class Cell>
  std::shared_ptr<Cell> row(const std::shared_ptr<AtMeCommentDigTableViewController>& list, NSInteger section,
                            NSInteger row) {
    // Scrolls the row to the middle and lays the table out first, because cellForRowAtIndexPath
    // only returns rows that are on screen. The result is null when the row is missing or holds
    // another cell class.
    const auto table = list->tableView();
    const auto path = NSIndexPath::indexPathForRow_inSection(row, section);
    table->scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::Middle, false);
    table->layoutIfNeeded();
    return std::dynamic_pointer_cast<Cell>(table->cellForRowAtIndexPath(path));
  }
  void tapItem(const std::shared_ptr<AtMeCommentDigTableViewController>& list, NSInteger section) {
    // Row 2 of each notice's section is its referred item. The wait lets the detail request made
    // by opening that item be answered before the caller inspects the top screen.
    ASSERT_TRUE(list->tableView()->tapRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(2, section)));
    waitForReplies();
  }
};

// Every time case is tried for every kind. The list is popped after each one so the next open
// builds a fresh controller, and c.shown is what the head row must display for the value that
// TimeCases::put wrote.
TEST_F(AtMeCommentDigTableViewControllerTest, ANoticeShowsItsTimeOnlyWhenItIsATime) {
  for (const Kind& kind : kKinds) {
    for (const auto& c : TimeCases::formatted()) {
      SCOPED_TRACE(std::string(kind.act) + ": " + c.name);
      Value entry = notice(fixture("1"));
      TimeCases::put(entry, "create_format_time", c);
      const auto list = open(kind.type, Value::array({entry}));
      const auto head = row<UITableViewCellWithAvatarReplyButton>(list, 0, 0);
      ASSERT_TRUE(head);
      EXPECT_EQ(head->timeLabel()->text(), c.shown);
      navigation->popViewControllerAnimated(false);
      waitForReplies();
    }
  }
}

// An empty owner name must leave the reference label empty rather than showing a lone "@"; a named
// owner appears as "@小明", as the next test checks.
TEST_F(AtMeCommentDigTableViewControllerTest, ANoticeWithoutItsOwnersNameShowsNoLoneAt) {
  Value entry = notice(fixture("1"));
  entry["source_user_info"]["user_name"] = "";
  const auto list = open(NoticeTypeComment, Value::array({entry}));
  const auto item = row<CommentDigTableViewCell>(list, 0, 2);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->referenceNameLabel()->text(), "");
}

TEST_F(AtMeCommentDigTableViewControllerTest, EachKindAsksItsActionAndShowsItsNotices) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.act);
    // Both resets run so that sent() and pageEvents() only see this kind's traffic. notices(1, 2)
    // gives two sections, and section 1 holds notice "2".
    server.reset();
    MobClick::resetForTesting();
    const auto list = open(kind.type, notices(1, 2));
    EXPECT_EQ(list->type(), kind.type);
    EXPECT_EQ(sent("SjUserCenter", kind.act, "page"), std::vector<std::string>{"1"});
    EXPECT_EQ(sent("SjUserCenter", kind.act, "limit"), std::vector<std::string>{"10"});
    EXPECT_EQ(sent("SjUserCenter", kind.act, "access_token"), std::vector<std::string>{kToken});
    EXPECT_EQ(sources(*list), (std::vector<std::string>{"s1", "s2"}));
    EXPECT_EQ(list->tableView()->numberOfSections(), 2);
    // Appearing logs a begin event (true) under the kind's page name; the pop below must log the
    // matching end event (false).
    EXPECT_EQ(MobClick::pageEvents().back(), (PageEvent{true, kind.pageName}));

    // Section 1 is notice "2", so its text "看[smile]2" shows as "看😄2", and its referred item shows
    // group_descr "作品2".
    const auto head = row<UITableViewCellWithAvatarReplyButton>(list, 1, 0);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->nickNameLabel()->text(), "阿青");
    EXPECT_EQ(head->timeLabel()->text(), "刚刚");
    EXPECT_EQ(head->avatar()->tag(), 2) << "the acting user's id";
    EXPECT_EQ(head->replyButton()->isHidden(), !kind.replies);
    const auto text = row<UITableViewCellWithAdjustableHeightLabel>(list, 1, 1);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->textForContent(), "看😄2") << "emoji codes replaced";
    const auto item = row<CommentDigTableViewCell>(list, 1, 2);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->referenceNameLabel()->text(), "@小明");
    EXPECT_EQ(item->referenceContentLabel()->text(), "作品2");

    navigation->popViewControllerAnimated(false);
    waitForReplies();
    EXPECT_EQ(MobClick::pageEvents().back(), (PageEvent{false, kind.pageName}));
  }
}

TEST_F(AtMeCommentDigTableViewControllerTest, PagesGrowWhileBelowTheLastAndAFailedPageIsAskedAgain) {
  const auto list = open(NoticeTypeComment, notices(1, 2));
  const auto table = list->tableView();
  // replyWhen answers only a request whose page is "2", so the list of three sources also proves
  // that the first pull-up asked for the page after 1.
  server.replyWhen("SjUserCenter", "comment_me_list", "page", "2", success(page(notices(3, 1), 3)));
  pullUp(*table);
  EXPECT_EQ(sources(*list), (std::vector<std::string>{"s1", "s2", "s3"}));

  // A refusal and an HTTP 500 must each leave currentPage at 2, leave the list unchanged and stop
  // the footer spinner, so the next pull-up asks for page 3 again. advance(2) lets the run loop's
  // timers from each failure fire before the next attempt.
  for (const auto& failure : {refusal("忙"), Reply::status(500)}) {
    server.reply("SjUserCenter", "comment_me_list", failure);
    pullUp(*table);
    EXPECT_EQ(list->currentPage(), 2);
    EXPECT_EQ(sources(*list), (std::vector<std::string>{"s1", "s2", "s3"}));
    EXPECT_FALSE(Refresh::isFooterRefreshing(*table));
    RunLoopTesting::advance(2);
  }
  server.reply("SjUserCenter", "comment_me_list", success(page(notices(4, 1), 3)));
  pullUp(*table);
  EXPECT_EQ(list->currentPage(), 3);
  pullUp(*table);
  // Trace: page 1 comes from open(), 2 from the first pull-up, then 3 twice failed and 3 once
  // succeeded. The pull-up at currentPage 3 equals total_page 3 and sends nothing, so there are
  // five entries.
  EXPECT_EQ(sent("SjUserCenter", "comment_me_list", "page"), (std::vector<std::string>{"1", "2", "3", "3", "3"}))
      << "nothing past the last page";

  // A pull-down starts again from page 1.
  server.reply("SjUserCenter", "comment_me_list", success(page(notices(1, 1), 3)));
  // A pull-down asks for page 1, replaces the list rather than appending and resets currentPage,
  // so the next pull-up asks for page 2 again.
  pullDown(*table);
  EXPECT_EQ(list->currentPage(), 1);
  EXPECT_EQ(sources(*list), std::vector<std::string>{"s1"});
  server.reply("SjUserCenter", "comment_me_list", success(page(notices(2, 1), 3)));
  pullUp(*table);
  EXPECT_EQ(sent("SjUserCenter", "comment_me_list", "page").back(), "2");
}

TEST_F(AtMeCommentDigTableViewControllerTest, APullUpBeforeAnyReplySendsNothing) {
  // The first reply is held, so the list has no answer yet when the pull-up comes. That pull-up
  // must send no page. Once the 500 is released, totalPage stays 0 and the only toast is the
  // network failure.
  server.reply("SjUserCenter", "digg_me_list", Reply::status(500).heldUntil("page 1"));
  const auto list = make(NoticeTypeDig);
  navigation->pushViewController_animated(list, false);
  RunLoopTesting::runUntilIdle();
  ASSERT_TRUE(Refresh::pullUp(*list->tableView()));
  server.release("page 1");
  waitForReplies();
  EXPECT_EQ(sent("SjUserCenter", "digg_me_list", "page"), std::vector<std::string>{"1"});
  EXPECT_EQ(list->totalPage(), 0);
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{"网络连接失败！"});
}

TEST_F(AtMeCommentDigTableViewControllerTest, APageOneReplyReplacesTheListOnlyWhenItHoldsOne) {
  const auto list = open(NoticeTypeAtMe, notices(1, 2));
  // A successful reply with no list under at_me_list must leave the old notices in place and still
  // end the header refresh. An empty list with total_page 0 does empty the table, down to zero
  // sections.
  server.reply("SjUserCenter", "at_me_list", success({{"total_page", 1}}));
  pullDown(*list->tableView());
  EXPECT_EQ(sources(*list), (std::vector<std::string>{"s1", "s2"})) << "no list: the old one stays";
  EXPECT_FALSE(Refresh::isHeaderRefreshing(*list->tableView()));

  server.reply("SjUserCenter", "at_me_list", success(page(Value::array(), 0, "at_me_list")));
  pullDown(*list->tableView());
  EXPECT_TRUE(list->cellList().empty());
  EXPECT_EQ(list->tableView()->numberOfSections(), 0);
}

TEST_F(AtMeCommentDigTableViewControllerTest, TheReferredItemShowsItsPosterOrItsFirstPhoto) {
  // The picture URL is imageHost + "/" + path + "!168x168.webp", so a path that begins with "/"
  // gives a double slash. An Activity comment or dig uses the poster. An at-me notice uses the
  // first photo even for an Activity item, as does a squgrouppic item. No photo at all gives no
  // URL.
  const std::string host = server.imageHost();
  const struct {
    NoticeType type;
    NoticeFixture fixture;
    std::string picture;
  } cases[] = {
      {NoticeTypeComment, fixture("1", "Activity", "/p/1.jpg"), host + "//p/1.jpg!168x168.webp"},
      {NoticeTypeDig, fixture("2", "Activity", "/p/2.jpg"), host + "//p/2.jpg!168x168.webp"},
      {NoticeTypeAtMe, fixture("3", "Activity", "/p/3.jpg"), host + "//w/3.jpg!168x168.webp"},
      {NoticeTypeComment, fixture("4", "squgrouppic", "/p/4.jpg"), host + "//w/4.jpg!168x168.webp"},
      {NoticeTypeComment, fixture("5", "squgrouppic", "", ""), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture.id);
    // The picture's load is held until the test lets it end (here: fail).
    const std::string gate = "picture " + c.fixture.id;
    // Serves the image path (the URL without the host) with a 404 held until `gate`, so the
    // picture can be checked while its load is still pending.
    if (!c.picture.empty()) server.serve(c.picture.substr(host.size()), Reply::status(404).heldUntil(gate));
    const auto list = open(c.type, Value::array({notice(c.fixture)}));
    const auto picture = row<CommentDigTableViewCell>(list, 0, 2)->referenceImageView();
    EXPECT_EQ(picture->imageURL(), c.picture);
    if (!c.picture.empty()) {
      // Hidden until the load ends, then faded in.
      EXPECT_EQ(picture->alpha(), 0);
      server.release(gate);
      ASSERT_TRUE(RunLoopTesting::waitUntil([&] { return picture->alpha() == 1; }, kPatienceSeconds));
      const auto fade = picture->layer()->animationForKey("opacity");
      ASSERT_TRUE(fade);
      EXPECT_DOUBLE_EQ(fade->duration(), 0.7);
    }
    // Without a URL, the picture is at full alpha straight away, with nothing to wait for.
    EXPECT_EQ(picture->alpha(), 1);
    navigation->popViewControllerAnimated(false);
    waitForReplies();
  }
}

TEST_F(AtMeCommentDigTableViewControllerTest, TheThirdRowOpensTheReferredItem) {
  // Default replies cover every request the three opened pages make, so each tap finds its page
  // answered. An ActivityGroupPic item opens a work through actGroupDetails, an Activity item
  // opens the activity details, and a squgrouppic item opens a square work through SjSqu detail.
  server.replyByDefault(
      "SjActivity", "actGroupDetails",
      success({{"content", "夜色作品"}, {"act_id", "9"}, {"act_title", "城市夜色"}, {"act_group_id", "g6"},
               {"feed_id", "f6"}, {"ctime", "昨天"}, {"group_data", {{"comment_count", "4"}, {"digg_count", "5"}}},
               {"works_list", Value::array({{{"act_img", "/a/6.jpg"}}})}}));
  server.replyByDefault("SjActivity", "actInfo", success({{"activity_id", "s2"}, {"title", "城市夜色"}}));
  server.replyByDefault("SjSqu", "detail", success({{"group_id", "s3"}, {"group_descr", "老街"}}));
  // The opened detail pages load their comments.
  server.replyByDefault("SjActivity", "comment_act_list", success({{"user_list", Value::array()}}));
  server.replyByDefault("SjSqu", "comment_squ_list", success({{"user_list", Value::array()}}));
  // The activity detail page loads its works and the viewer's profile.
  server.replyByDefault("SjActivity", "actWorks", success({{"feedList", Value::array()}}));
  server.replyByDefault("SjUserCenter", "user_profile", success(Value::object()));
  // The three notices fill sections 0, 1 and 2, so tapItem(list, n) opens the item of the nth
  // notice.
  const auto list = open(NoticeTypeComment, Value::array({notice(fixture("1", "ActivityGroupPic")), notice(fixture("2", "Activity")),
                                                          notice(fixture("3", "squgrouppic"))}));

  // Rows 0 and 1 open nothing.
  for (NSInteger r : {0, 1}) {
    // Tapping the head row or the text row must leave the list on top; only row 2 opens anything.
    ASSERT_TRUE(list->tableView()->tapRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(r, 0)));
    waitForReplies();
    EXPECT_EQ(top(), list);
  }

  tapItem(list, 0);
  auto work = std::dynamic_pointer_cast<ContentViewController>(top());
  ASSERT_TRUE(work);
  EXPECT_EQ(sent("SjActivity", "actGroupDetails", "group_id"), std::vector<std::string>{"s1"});
  EXPECT_FALSE(work->isCustom());
  EXPECT_EQ(work->groupID(), "s1");
  EXPECT_EQ(work->title(), "正文");
  // The shown work is built from the actGroupDetails reply: feed_id becomes appRowID, act_group_id
  // becomes groupID, digg_count becomes likeCount and each works_list entry adds one image URL.
  const auto& shown = *work->contentObject();
  EXPECT_EQ(shown.content, "夜色作品");
  EXPECT_EQ(shown.activityID, "9");
  EXPECT_EQ(shown.appRowID, "f6");
  EXPECT_EQ(shown.groupID, "g6");
  EXPECT_EQ(shown.likeCount, "5");
  EXPECT_EQ(shown.imageUrlArray.size(), 1u);
  navigation->popViewControllerAnimated(false);
  waitForReplies();

  tapItem(list, 1);
  const auto activity = std::dynamic_pointer_cast<DetailViewController>(top());
  ASSERT_TRUE(activity);
  EXPECT_EQ(activity->activityID(), "s2");
  EXPECT_EQ(activity->title(), "活动详情");
  navigation->popViewControllerAnimated(false);
  waitForReplies();

  tapItem(list, 2);
  work = std::dynamic_pointer_cast<ContentViewController>(top());
  ASSERT_TRUE(work);
  EXPECT_TRUE(work->isCustom());
  EXPECT_EQ(work->contentObject()->content, "老街");
  EXPECT_EQ(work->title(), "正文");
}

TEST_F(AtMeCommentDigTableViewControllerTest, ARefusedWorkIsToastedAndNotOpened) {
  // The item is a squgrouppic one, so tapping it asks SjSqu detail. The refusal's message is
  // toasted and no work page is pushed.
  server.replyByDefault("SjSqu", "detail", refusal("作品已删除"));
  const auto list = open(NoticeTypeAtMe, Value::array({notice(fixture("3"))}));
  tapItem(list, 0);
  EXPECT_EQ(top(), list);
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{"作品已删除"});
}

TEST_F(AtMeCommentDigTableViewControllerTest, AReplyAnswersTheNoticeInTheComposeScreen) {
  // The compose screen answers a mention under its source_id ("s1") but a comment notice under its
  // comment_id ("c1"). For both, toCommentID is the app_row_id "r1", and toUID and userName are
  // the acting user's.
  const struct {
    NoticeType type;
    const char* source;
  } cases[] = {{NoticeTypeAtMe, "s1"}, {NoticeTypeComment, "c1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const auto list = open(c.type, Value::array({notice(fixture("1"))}));
    const auto head = row<UITableViewCellWithAvatarReplyButton>(list, 0, 0);
    ASSERT_TRUE(head);
    ASSERT_TRUE(Finger::tap(head->replyButton())) << Finger::lastError();
    waitForReplies();
    // Compose is presented modally inside its own navigation controller, so it is read as that
    // controller's top view controller.
    const auto presented = std::dynamic_pointer_cast<UINavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(presented);
    const auto compose = std::dynamic_pointer_cast<PublishViewController>(presented->topViewController());
    ASSERT_TRUE(compose);
    EXPECT_EQ(compose->publishType(), PublishTypeComment);
    EXPECT_EQ(compose->sourceID(), c.source);
    EXPECT_EQ(compose->toCommentID(), "r1");
    EXPECT_EQ(compose->toUID(), "2");
    EXPECT_EQ(compose->userName(), "阿青");
    EXPECT_TRUE(compose->isCommentOtherComment());
    EXPECT_TRUE(compose->isToolAccessoryViewHidden());
    EXPECT_EQ(compose->title(), "回复");
    presented->dismissViewControllerAnimated_completion(false);
    navigation->popViewControllerAnimated(false);
    waitForReplies();
  }
}

// Every notice list draws the @names and #tags# of a notice's text as links,
// and a finger on one opens what it names.
TEST_F(AtMeCommentDigTableViewControllerTest, ALinkInANoticesTextOpensWhatItNames) {
  for (const auto& kind : kKinds) {
    SCOPED_TRACE(kind.act);
    Value entry = notice(fixture("1"));
    entry["content"] = "拍得好 @老周的胶片 看 #街拍#";
    const auto list = open(kind.type, Value::array({entry}));
    // This reply is scripted after open(), so the name lookup that the link tap sends resolves to
    // user 5. The sent names are then searched rather than compared whole.
    server.reply("SjUserCenter", "user_profile", success({{"user_id", "5"}, {"user_name", "老周的胶片"}}));
    const auto text = [&] { return row<UITableViewCellWithAdjustableHeightLabel>(list, 0, 1)->contentLabel(); };
    ASSERT_TRUE(UserInput::tapLink(text(), "@老周的胶片"));
    waitForReplies();
    const auto names = sent("SjUserCenter", "user_profile", "user_name");
    EXPECT_NE(std::find(names.begin(), names.end(), "老周的胶片"), names.end());
    const auto profile = std::dynamic_pointer_cast<PersonalProfileTableViewController>(top());
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->userID(), "5");
    EXPECT_TRUE(profile->isCustom());
    navigation->popViewControllerAnimated(false);
    waitForReplies();

    // Guards that the pop really returned to the list before the tag link is tapped in the same
    // row.
    ASSERT_EQ(top(), list);
    ASSERT_TRUE(UserInput::tapLink(text(), "#街拍#"));
    waitForReplies();
    const auto tag = std::dynamic_pointer_cast<TagViewController>(top());
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->keyWord(), "街拍");
    navigation->popToRootViewControllerAnimated(false);
    waitForReplies();
    // The tag page's unanswered lists toast: the toast goes before the next case.
    RunLoopTesting::advance(Alert::kFadeDuration + Alert::kRemovalDelay);
  }
}

// The acting user's id decides the profile: another user ("2") opens a custom profile, and the
// signed-in user's own kUserId opens a non-custom one.
TEST_F(AtMeCommentDigTableViewControllerTest, AnAvatarOpensTheActingUsersProfile) {
  const struct {
    const char* userId;
    bool custom;
  } cases[] = {{"2", true}, {kUserId, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.userId);
    Value entry = notice(fixture("1"));
    entry["user_info"]["user_id"] = c.userId;
    const auto list = open(NoticeTypeComment, Value::array({entry}));
    ASSERT_TRUE(Finger::tap(row<UITableViewCellWithAvatarReplyButton>(list, 0, 0)->avatar())) << Finger::lastError();
    waitForReplies();
    const auto profile = std::dynamic_pointer_cast<PersonalProfileTableViewController>(top());
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->userID(), c.userId);
    EXPECT_EQ(profile->isCustom(), c.custom);
    navigation->popToRootViewControllerAnimated(false);
    waitForReplies();
  }
}

}  // namespace
