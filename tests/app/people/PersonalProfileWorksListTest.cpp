// The works of a profile page against a scripted server: the cards' like
// state read from the likers, the profile's row heights, likes and comments
// sent as square ones, the share menu without delete on another user's works
// and with it on one's own, and the likers strip's count item.

#include <gtest/gtest.h>

#include <functional>

#include "app/activities/CommentInputBar.h"
#include "app/base/model/SquareObject.h"
#include "app/base/server/SentWords.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/LikeLIstTableViewCell.h"
#include "app/frame/views/SquCommentTableViewCell.h"
#include "app/frame/views/UITableViewCellWithDigButton.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/people/PersonalProfileTableViewController.h"
#include "app/works/LikeViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Finger.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/ModalAlert.h"
#include "platform/ui/PopMenu.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "tests/app/messages/ChatTestSupport.h"
#include "tests/support/Patience.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace PersonalProfileWorksListTests {

namespace {

using Reply = LoopbackServer::Reply;

// Wraps data in the success envelope: status 1, an empty info and the payload under "data". The
// failure cases below build their own replies with status 0 or an HTTP error instead.
Reply success(const Value& data) { return Reply::json({{"status", 1}, {"info", ""}, {"data", data}}); }

// Serves both as a user_profile payload and as a liker entry in a work. photo_count is "2" here,
// and the deletion test copies it with "1" so the header shows the smaller count.
Value person(const std::string& id, const std::string& name) {
  return {{"user_id", id}, {"user_name", name}, {"user_data", {{"photo_count", "2"}}}};
}

// Builds one feed entry with ids derived from id. For example, work("2", "activitygrouppic", [],
// 6) gives feed_id "f2", source id "g2", image "/p/2.jpg", six comment lines "评0" to "评5" by "客",
// comment_count "6" and digg_count "0". is_digged is always "0" and is_dinged always "1", so any
// liked state a card shows must come from the likers list. The owner defaults to user 8, and only
// owner "1" gets the name 小周.
Value work(const std::string& id, const std::string& table, const Value& likers, int comments,
           const std::string& owner = "8") {
  // One comment line per requested comment, numbered from 0, so tests can spot where a given
  // comment ended up.
  Value lines = Value::array();
  for (int i = 0; i < comments; ++i) {
    lines.push_back({{"content", "评" + std::to_string(i)}, {"userInfo", {{"user_name", "客"}}}});
  }
  return {{"feed_id", "f" + id},
          {"app_row_table", table},
          {"userInfo", {{"user_id", owner}, {"user_name", owner == "1" ? "小周" : "阿八"}}},
          {"source",
           {{"id", "g" + id},
            {"content", "作品"},
            {"act_id", "a3"},
            {"activity_title", "夏日"},
            {"dataList", {{{"img_url", "/p/" + id + ".jpg"}}}}}},
          {"feed_digg_user_list", likers},
          {"comment_list", lines},
          {"feed_data_count",
           {{"comment_count", std::to_string(comments)},
            {"digg_count", std::to_string(likers.size())},
            {"ding_count", "0"},
            {"is_digged", "0"},
            {"is_dinged", "1"}}}};
}

// Depth-first search that checks the view itself before its subviews, in order, and returns the
// first ZavoAtTextView found, or nullptr if the tree has none.
std::shared_ptr<ZavoAtTextView> findTextView(const std::shared_ptr<UIView>& view) {
  if (auto text = std::dynamic_pointer_cast<ZavoAtTextView>(view)) return text;
  for (const auto& subview : view->subviews()) {
    if (auto text = findTextView(subview)) return text;
  }
  return nullptr;
}

// Relies on ChatTest for the scripted server, the navigation stack, the window and the reply
// waits. The viewer is user 1 (小周), and the profile under test is user 8 unless a test opens
// another.
class PersonalProfileWorksListTest : public ChatTest {
 protected:
  void SetUp() override {
    ChatTest::SetUp();
    // Any profile request gets user 8 by default. Only a request whose user_id field is "1" gets
    // 小周, which the own-works test relies on.
    server.replyByDefault("SjUserCenter", "user_profile", success(person("8", "阿八")));
    server.replyWhen("SjUserCenter", "user_profile", "user_id", "1", success(person("1", "小周")));
    Value list = Value::array();
    // Work 1: the viewer among two likers, no comments; work 2: an activity
    // work without likers and with six comments.
    list.push_back(work("1", "squgrouppic", Value::array({person("9", "小九"), person("1", "小周")}), 0));
    // The activity work has table "activitygrouppic", which the comment and likers tests check
    // gets turned into the square form.
    list.push_back(work("2", "activitygrouppic", Value::array(), 6));
    server.replyByDefault("SjIndex", "index",
                          success({{"feedList", list}, {"total_page", 1}, {"total_count", 2}}));
    // Like, unlike and comment succeed by default. A test overrides one of them with server.reply
    // when it needs a failure or a one-off answer.
    server.replyByDefault("SjSqu", "add_digg", success(Value::object()));
    server.replyByDefault("SjSqu", "del_digg", success(Value::object()));
    server.replyByDefault("SjSqu", "add_comment", success(Value::object()));
    // The latest comments of work 2, which the tests comment on, read before
    // a comment goes (the page comments every work as a square work).
    server.replyByDefault("SjSqu", "comment_squ_list",
                          success({{"user_list", Value::array()}, {"total_page", 1}, {"total_count", "6"}}));
  }
  // Dismisses any alert left up, such as a delete confirmation, so it cannot sit over the next
  // test's window.
  void TearDown() override {
    ModalAlert::dismissAllForTesting();
    ChatTest::TearDown();
  }

  // Opens user 8's profile and waits for its replies. It then switches to the large view and lays
  // out the table so that cells exist. Section 0 is the profile, and section n holds work n, which
  // is groupListArray()[n - 1].
  void openInLargeView() {
    page = PersonalProfileTableViewController::initWithCustom_withUserID(true, "8");
    navigation->pushViewController_animated(page, false);
    settle();
    page->largeSelect();
    page->tableView()->layoutIfNeeded();
  }
  // Waits for replies, then until the page's request() holds within the patience limit, then again
  // for any replies that the first round set off.
  void settle() {
    waitForReplies();
    RunLoopTesting::waitUntil([this] { return page->request(); }, kPatienceSeconds);
    waitForReplies();
  }
  // The table returns cells only for rows it has laid out, so the row is scrolled to the middle
  // and laid out before it is read.
  std::shared_ptr<UITableViewCell> cell(NSInteger section, NSInteger row) {
    const auto table = page->tableView();
    const auto path = NSIndexPath::indexPathForRow_inSection(row, section);
    table->scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::Middle, false);
    table->layoutIfNeeded();
    return table->cellForRowAtIndexPath(path);
  }
  // Row 1 of each work section is the button bar with the like, ding, comment and share buttons.
  std::shared_ptr<UITableViewCellWithDigButton> buttons(NSInteger section) {
    return std::dynamic_pointer_cast<UITableViewCellWithDigButton>(cell(section, 1));
  }
  // Asks the page's height method directly, so the value does not depend on what is scrolled into
  // view.
  CGFloat height(NSInteger section, NSInteger row) {
    return page->worksHeightForRowAtIndexPath(*page->tableView(), NSIndexPath::indexPathForRow_inSection(row, section));
  }

  std::shared_ptr<PersonalProfileTableViewController> page;
};

TEST_F(PersonalProfileWorksListTest, LikeStateComesFromTheViewersNameAmongTheLikers) {
  openInLargeView();
  ASSERT_EQ(page->groupListArray().size(), 2u);
  ASSERT_TRUE(buttons(1));
  // Even though is_digged says "0", the card shows the viewer as a liker.
  EXPECT_EQ(buttons(1)->iLikeButton()->digStatus(), 1) << "is_digged says 0, the likers name the viewer";
  EXPECT_EQ(buttons(2)->iLikeButton()->digStatus(), 0);
  // The ding button carries the section and shows is_dinged.
  EXPECT_EQ(buttons(2)->digButton()->tag(), 2);
  EXPECT_TRUE(buttons(2)->digButton()->isSelected());

  // Unliking drops the viewer's entry and one from the count.
  ASSERT_TRUE(Finger::tap(buttons(1)->iLikeButton()));
  waitForReplies();
  // Gives any timed work a second to run before the model is read.
  RunLoopTesting::advance(1.0);
  const auto unlikes = server.requests("SjSqu", "del_digg");
  ASSERT_EQ(unlikes.size(), 1u);
  EXPECT_EQ(unlikes[0].field("feed_id"), "f1");
  const auto& first = *page->groupListArray()[0];
  ASSERT_EQ(first.likeArray.size(), 1u);
  EXPECT_EQ(first.likeArray[0]->userName, "小九");
  // The count drops from "2" to "1" along with the entry.
  EXPECT_EQ(first.feed_data_count["digg_count"], "1");

  // Liking the activity work puts the viewer first and brings the likers row.
  ASSERT_TRUE(Finger::tap(buttons(2)->iLikeButton()));
  waitForReplies();
  EXPECT_EQ(server.requests("SjSqu", "add_digg").size(), 1u);
  const auto& second = *page->groupListArray()[1];
  ASSERT_EQ(second.likeArray.size(), 1u);
  EXPECT_EQ(second.likeArray[0]->userName, "小周");
  // Before the like, row 3 of work 2 was its first comment row (see ProfileRowHeights). After it,
  // the likers strip takes that row and pushes the comments down.
  EXPECT_TRUE(std::dynamic_pointer_cast<LikeLIstTableViewCell>(cell(2, 3)));
}

TEST_F(PersonalProfileWorksListTest, ProfileRowHeights) {
  openInLargeView();
  const auto table = page->tableView();
  // Work 2: no likers, six comments: comments from row 3, the head on row 8.
  ASSERT_EQ(table->numberOfRowsInSection(2), 9);
  EXPECT_TRUE(std::dynamic_pointer_cast<SquCommentTableViewCell>(cell(2, 3)));
  // The measured text is the commenter's name, " : ", then the content, which is the form the cell
  // lays out.
  const CGFloat line = SquCommentTableViewCell::getContentLabelSizeWithText("客 : 评0").height;
  EXPECT_DOUBLE_EQ(height(2, 3), line + 12);
  // The first comment row is padded by 12 and the next by 13, so the two rows are checked
  // separately.
  EXPECT_DOUBLE_EQ(height(2, 4), SquCommentTableViewCell::getContentLabelSizeWithText("客 : 评1").height + 13);
  EXPECT_DOUBLE_EQ(height(2, 8), 36);
  // The image row is square, as tall as the page view is wide.
  EXPECT_DOUBLE_EQ(height(2, 0), page->view()->bounds().size.width);
  EXPECT_DOUBLE_EQ(height(2, 1), 44);
  // Work 1: the likers strip of three items.
  EXPECT_DOUBLE_EQ(height(1, 3), LikeLIstTableViewCell::getCollectionViewSizeWithImageCount(3).height + 5);
}

// Work 2 is an activity work, but its comment goes out with table "squgrouppic", source_id "g2"
// (the source id), to_comment_id "f2" (the feed id) and to_uid "8" (the owner).
TEST_F(PersonalProfileWorksListTest, CommentOnAnActivityWorkGoesOutAsASquareComment) {
  openInLargeView();
  ASSERT_TRUE(Finger::tap(buttons(2)->commentButton()));
  // commentIndexButton is the groupListArray index, one less than the section that was tapped.
  EXPECT_EQ(page->commentIndexButton, 1);
  EXPECT_FALSE(buttons(2)->commentButton()->isSelected()) << "评论 opens the bar and keeps no state";
  page->view()->layoutIfNeeded();
  // The bar the page made is the one on its view.
  const auto field = findTextView(page->view());
  ASSERT_TRUE(field);
  ASSERT_TRUE(field->isFirstResponder()) << "评论 gives the field the keyboard";
  ASSERT_TRUE(field->type("好看"));
  // The bar rides up on the keyboard.
  RunLoopTesting::advance(1.0);
  ASSERT_TRUE(Finger::tap("发送")) << Finger::lastError();
  waitForReplies();
  const auto sent = server.requests("SjSqu", "add_comment");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].field("source_table"), "squgrouppic");
  EXPECT_EQ(sent[0].field("source_id"), "g2");
  EXPECT_EQ(sent[0].field("if_share_feed"), "0");
  EXPECT_EQ(sent[0].field("to_comment_id"), "f2");
  EXPECT_EQ(sent[0].field("to_uid"), "8");
  const auto& second = *page->groupListArray()[1];
  // The list stays at six entries: the new comment goes in front and the oldest one drops off. The
  // count goes from "6" to "7".
  ASSERT_EQ(second.commentArray.size(), 6u) << "the new comment in, the last one out";
  EXPECT_EQ(second.commentArray[0]->content, "好看");
  EXPECT_EQ(second.feed_data_count["comment_count"], "7");
}

// In both cases the comment added locally is removed, the comment it pushed out ("评5") comes back
// and the count stays "6". The typed text stays in the field. A status-0 reply shows its
// error_info as the toast, and an HTTP 500 shows "评论失败".
TEST_F(PersonalProfileWorksListTest, AFailedCommentShowsAsFailedAndKeepsTheText) {
  struct Case {
    const char* name;
    Reply reply;
    const char* toast;
  };
  const Case cases[] = {
      {"refused", Reply::json({{"status", 0}, {"error_info", "评论太快了"}}), "评论太快了"},
      {"offline", Reply::status(500), "评论失败"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case on its own: words an earlier one kept would come back.
    SentWords::resetForTesting();
    openInLargeView();
    ASSERT_TRUE(Finger::tap(buttons(2)->commentButton()));
    page->view()->layoutIfNeeded();
    const auto field = findTextView(page->view());
    ASSERT_TRUE(field);
    ASSERT_TRUE(field->isFirstResponder()) << "评论 gives the field the keyboard";
    ASSERT_TRUE(field->type("没发出去"));
    RunLoopTesting::advance(1.0);
    // Only this case's add_comment gets the failing reply; other requests keep their defaults.
    server.reply("SjSqu", "add_comment", c.reply);
    ASSERT_TRUE(Finger::tap("发送")) << Finger::lastError();
    waitForReplies();
    const auto& second = *page->groupListArray()[1];
    ASSERT_EQ(second.commentArray.size(), 6u) << "the local copy goes, the one it pushed out returns";
    EXPECT_EQ(second.commentArray[0]->content, "评0");
    EXPECT_EQ(second.commentArray[5]->content, "评5");
    EXPECT_EQ(second.feed_data_count["comment_count"], "6");
    EXPECT_EQ(field->text(), "没发出去");
    // back() is the latest toast, which is the one this send raised.
    EXPECT_EQ(toastTexts(window).back(), c.toast);
    // Popping the page lets the next case's openInLargeView push a fresh one.
    navigation->popViewControllerAnimated(false);
    waitForReplies();
    // The toast goes, so the next case's read alone.
    RunLoopTesting::advance(2);
  }
}

// Work 1 belongs to user 8 and the viewer is user 1. Its menu has four items and ends with 举报,
// while the viewer's own works get a fifth, delete item.
TEST_F(PersonalProfileWorksListTest, AnotherUsersWorksOfferNoDelete) {
  openInLargeView();
  ASSERT_TRUE(Finger::tap(buttons(1)->downButton()));
  std::shared_ptr<PopMenu> menu;
  // Keeps the last PopMenu among the page's subviews.
  for (const auto& view : page->view()->subviews()) {
    if (auto shown = std::dynamic_pointer_cast<PopMenu>(view)) menu = shown;
  }
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->items().size(), 4u);
  EXPECT_EQ(menu->items()[3]->title(), "举报");
}

// "分享" opens the menu and is no toggle: it is never left selected, whether
// the menu is closed by a finger beside its items or an item is chosen.
TEST_F(PersonalProfileWorksListTest, TheShareButtonIsNotLeftSelected) {
  openInLargeView();
  // Only a menu whose isShowed holds counts, so the check after closing passes whether the closed
  // menu leaves the view or just hides.
  const auto shownMenu = [&]() -> std::shared_ptr<PopMenu> {
    for (const auto& view : page->view()->subviews()) {
      if (auto menu = std::dynamic_pointer_cast<PopMenu>(view); menu && menu->isShowed()) return menu;
    }
    return nullptr;
  };
  const struct {
    const char* name;
    std::function<bool(PopMenu&)> close;
  } ways[] = {
      {"closed beside the items", [](PopMenu&) { return Finger::tap(CGPointMake(160, 120)); }},
      {"report chosen", [](PopMenu& menu) { return Finger::tap(menu.buttonForItemAtIndex(3)); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    const auto share = buttons(1)->downButton();
    ASSERT_TRUE(Finger::tap(share)) << Finger::lastError();
    const auto menu = shownMenu();
    ASSERT_TRUE(menu);
    EXPECT_FALSE(share->isSelected()) << "while the menu shows";
    // Lets the menu finish appearing before the close tap.
    RunLoopTesting::advance(1);
    ASSERT_TRUE(way.close(*menu)) << Finger::lastError();
    RunLoopTesting::advance(1);
    EXPECT_FALSE(shownMenu());
    EXPECT_FALSE(share->isSelected());
    // Fetches the cell again, so a redrawn card's button is checked too.
    EXPECT_FALSE(buttons(1)->downButton()->isSelected()) << "nor once the card is drawn again";
    // Lets everything settle before the next way of closing starts.
    RunLoopTesting::advance(2);
  }
}

// Both works belong to user 1, the viewer, so the page is opened on user 1 with the flag false.
// The three sections are the profile plus two works.
TEST_F(PersonalProfileWorksListTest, DeletingAnOwnWorkTakesItsCardAwayAndTheCountDown) {
  Value own = Value::array();
  own.push_back(work("1", "squgrouppic", Value::array(), 0, "1"));
  own.push_back(work("2", "squgrouppic", Value::array(), 0, "1"));
  server.replyByDefault("SjIndex", "index", success({{"feedList", own}, {"total_page", 1}, {"total_count", 2}}));
  server.replyByDefault("SjUserCenter", "user_profile", success(person("1", "小周")));
  // The single delete request gets a success reply.
  server.reply("SjOther", "delWorks", success(Value::object()));
  page = PersonalProfileTableViewController::initWithCustom_withUserID(false, "1");
  navigation->pushViewController_animated(page, false);
  settle();
  page->largeSelect();
  page->tableView()->layoutIfNeeded();
  ASSERT_EQ(page->tableView()->numberOfSections(), 3);

  ASSERT_TRUE(Finger::tap(buttons(1)->downButton()));
  std::shared_ptr<PopMenu> menu;
  for (const auto& view : page->view()->subviews()) {
    if (auto shown = std::dynamic_pointer_cast<PopMenu>(view)) menu = shown;
  }
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->items().size(), 5u);
  RunLoopTesting::advance(1.0);
  // Item 4, the fifth, is the delete item that only own works offer.
  ASSERT_TRUE(Finger::tap(menu->buttonForItemAtIndex(4))) << Finger::lastError();
  RunLoopTesting::advance(1.0);
  // Before confirming, the profile reply changes to one photo so that the reload after deletion
  // reads a count of 1.
  Value fewer = person("1", "小周");
  fewer["user_data"]["photo_count"] = "1";
  server.replyByDefault("SjUserCenter", "user_profile", success(fewer));
  ASSERT_TRUE(Finger::tapAlertButton("确认"));
  settle();
  // The delete sends the work's source id ("g1"), not its feed id.
  EXPECT_EQ(server.requests("SjOther", "delWorks").at(0).field("group_id"), "g1");
  ASSERT_EQ(page->groupListArray().size(), 1u);
  // value_or turns a missing id into a failed comparison instead of a throw.
  EXPECT_EQ(page->groupListArray()[0]->source->gruopID.value_or(""), "g2");
  // Scrolls back to the top so that section 1's header is laid out and can be read.
  page->tableView()->scrollTo(CGPointMake(0, 0));
  page->tableView()->layoutIfNeeded();
  EXPECT_EQ(page->tableView()->numberOfSections(), 2);
  const auto bar = page->tableView()->headerViewForSection(1);
  ASSERT_TRUE(bar);
  std::string count;
  // The last UILabel in the header is taken as the count.
  for (const auto& view : bar->subviews()) {
    if (const auto label = std::dynamic_pointer_cast<UILabel>(view)) count = label->text();
  }
  EXPECT_EQ(count, "  累计作品: 1张");
}

// After the like, work 2 has one liker, so its strip holds the liker at item 0 and the count item
// at item 1. Tapping the count opens the likers page, marked as an activity work with group "g2".
TEST_F(PersonalProfileWorksListTest, LikersCountOpensTheLikersOfAnActivityWorkAsSuch) {
  openInLargeView();
  ASSERT_TRUE(Finger::tap(buttons(2)->iLikeButton()));
  waitForReplies();
  const auto strip = std::dynamic_pointer_cast<LikeLIstTableViewCell>(cell(2, 3));
  ASSERT_TRUE(strip);
  ASSERT_TRUE(strip->collectionView()->tapItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(1, 0)))
      << Finger::lastError();
  waitForReplies();
  const auto likers = std::dynamic_pointer_cast<LikeViewController>(navigation->topViewController());
  ASSERT_TRUE(likers);
  EXPECT_TRUE(likers->activitySeed());
  EXPECT_EQ(likers->groupId(), "g2");
  EXPECT_EQ(likers->title(), "喜欢");
}

}  // namespace

}  // namespace PersonalProfileWorksListTests
