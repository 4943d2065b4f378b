// The message centre against a scripted server: the notice rows with the
// stored unread counts, the conversation rows, paging, deletion, the rows
// that open the notice lists and the chats, starting a chat from the person
// picker, and the two broadcasts it hears.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "app/base/storage/CoreDataManager.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/messages/AtMeCommentDigTableViewController.h"
#include "app/messages/ChatTableViewController.h"
#include "app/messages/MessageTableViewCell.h"
#include "app/messages/UITableViewCellWithRedTip.h"
#include "app/messages/ZavoNotificationCenter.h"
#include "app/people/PersonalProfileTableViewController.h"
#include "app/publishing/SearchTableViewController.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/services/MobClick.h"
#include "platform/ui/Finger.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationItem.h"
#include "tests/app/base/TimeCases.h"
#include "tests/app/messages/MessagesTestSupport.h"
#include "tests/support/Patience.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace MessageViewControllerTests {

namespace {

Value conversation(const std::string& listId, const std::string& name, const std::string& count,
                   const std::string& avatar = "") {
  return {{"list_id", listId},
          {"to_user", {{"to_user_id", "7" + listId}, {"to_user_name", name}, {"to_user_avatar", avatar}}},
          {"last_message", {{"content", "说" + listId}}},
          {"date", {{"create_format_time", listId + "分钟前"}}},
          {"new_message_count", count}};
}

Value conversations(int first, int count) {
  Value list = Value::array();
  for (int i = first; i < first + count; ++i) list.push_back(conversation(std::to_string(i), "用户" + std::to_string(i), "0"));
  return list;
}

Value page(const Value& list, int totalPage) {
  return {{"message_list", list}, {"total_page", totalPage}, {"total_count", 99}};
}

// A finger swipes left across the row and taps the 删除 that shows.
::testing::AssertionResult deleteByFinger(UITableView& table, const NSIndexPath& row) {
  if (!table.swipeLeftOnRowAtIndexPath(row)) return ::testing::AssertionFailure() << "no swipe across " << row.description();
  if (table.indexPathForDeleteConfirmation() != row)
    return ::testing::AssertionFailure() << "no 删除 on " << row.description();
  if (!Finger::tap("删除")) return ::testing::AssertionFailure() << Finger::lastError();
  return ::testing::AssertionSuccess();
}

std::vector<std::string> listIds(const MessageViewController& centre) {
  std::vector<std::string> ids;
  for (const auto& record : centre.messageListArray()) ids.push_back(record["list_id"].get<std::string>());
  return ids;
}

class MessageViewControllerTest : public MessagesTest {
 protected:
  void SetUp() override {
    MessagesTest::SetUp();
    server.replyByDefault("SjUserCenter", "message_list", success(page(Value::array(), 0)));
    for (const char* act : {"at_me_list", "comment_me_list", "digg_me_list"}) {
      server.replyByDefault("SjUserCenter", act,
                            success({{std::string(act) == "at_me_list" ? "at_me_list" : "comment_me_list", Value::array()},
                                     {"total_page", 0},
                                     {"total_count", 0}}));
    }
  }
  // The next page 1 answers with `list` and `totalPage`.
  void answerPageOne(const Value& list, int totalPage) {
    server.replyWhen("SjUserCenter", "message_list", "page", "1", success(page(list, totalPage)));
  }

  std::shared_ptr<UITableViewCellWithRedTip> noticeRow(NSInteger row) {
    const auto table = centre->tableView();
    table->layoutIfNeeded();
    return std::dynamic_pointer_cast<UITableViewCellWithRedTip>(
        table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(row, 0)));
  }
  std::shared_ptr<MessageCentre::MessageTableViewCell> conversationRow(NSInteger row) {
    const auto table = centre->tableView();
    const auto path = NSIndexPath::indexPathForRow_inSection(row, 1);
    table->scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::Middle, false);
    table->layoutIfNeeded();
    return std::dynamic_pointer_cast<MessageCentre::MessageTableViewCell>(table->cellForRowAtIndexPath(path));
  }
  // The red dot's count, or "hidden".
  static std::string dot(const std::shared_ptr<UITableViewCellWithRedTip>& cell) {
    return cell->redDot()->isHidden() ? "hidden" : cell->countLabel()->text();
  }

  std::shared_ptr<MessageViewController> centre;
};

TEST_F(MessageViewControllerTest, ShowsTheStoredUnreadCountsAndTheConversations) {
  CoreDataManager::addNewNotificationEntity({{"new_at", 3}, {"new_comment", "0"}, {"new_digg", "12"}});
  answerPageOne(Value::array({conversation("5", "阿青", "2", "http://img.test/a/2.jpg!168x168.webp"),
                              conversation("6", "", "0")}),
                1);
  centre = showCentre();

  // Page 1 is asked once on appearing, 40 a page as every page.
  EXPECT_EQ(sent("SjUserCenter", "message_list", "limit"), (std::vector<std::string>{"40"}));
  EXPECT_EQ(sent("SjUserCenter", "message_list", "page"), (std::vector<std::string>{"1"}));
  EXPECT_EQ(sent("SjUserCenter", "message_list", "access_token"), (std::vector<std::string>{kToken}));

  const struct {
    const char* text;
    const char* image;
    const char* dot;
  } notices[] = {{"@我的", "message_at", "3"}, {"评论", "message_comment", "hidden"}, {"喜欢", "message_like", "12"}};
  for (NSInteger row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    const auto cell = noticeRow(row);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->staticLabel()->text(), notices[row].text);
    ASSERT_TRUE(cell->imageView()->image());
    EXPECT_EQ(cell->imageView()->image()->name(), notices[row].image);
    EXPECT_EQ(dot(cell), notices[row].dot);
    EXPECT_EQ(cell->accessoryType(), UITableViewCellAccessoryType::DisclosureIndicator);
  }

  const auto first = conversationRow(0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->nameLabel()->text(), "阿青");
  EXPECT_EQ(first->contentLabel()->text(), "说5");
  EXPECT_EQ(first->dateLabel()->text(), "5分钟前");
  EXPECT_EQ(first->countLabel()->text(), "2");
  EXPECT_FALSE(first->redDot()->isHidden());
  EXPECT_EQ(first->avatar()->imageURL(), "http://img.test/a/2.jpg!168x168.webp");
  EXPECT_EQ(first->avatar()->tag(), 75);

  const auto second = conversationRow(1);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->nameLabel()->text(), "") << "an empty name shows as none";
  EXPECT_TRUE(second->redDot()->isHidden()) << "no new messages";
  ASSERT_TRUE(second->avatar()->image());
  EXPECT_EQ(second->avatar()->image()->name(), MessageViewController::kAvatarPlaceholder);
  EXPECT_EQ(second->avatar()->tag(), 76);

  const auto item = tabs->navigationItem();
  EXPECT_EQ(item->title(), "消息");
  ASSERT_TRUE(item->rightBarButtonItem());
  EXPECT_EQ(item->rightBarButtonItem()->title(), "发起聊天");
  EXPECT_TRUE(item->hidesBackButton());
  EXPECT_EQ(MobClick::pageEvents().back(), (PageEvent{true, "消息中心"}));
}

TEST_F(MessageViewControllerTest, AConversationShowsItsTimeOnlyWhenItIsATime) {
  const auto& cases = TimeCases::formatted();
  Value list = Value::array();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    Value entry = conversation(std::to_string(i + 1), "用户" + std::to_string(i + 1), "0");
    TimeCases::put(entry["date"], "create_format_time", cases[i]);
    list.push_back(entry);
  }
  answerPageOne(list, 1);
  centre = showCentre();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const auto row = conversationRow(static_cast<NSInteger>(i));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->dateLabel()->text(), cases[i].shown);
  }
}

TEST_F(MessageViewControllerTest, NoticeRowsShowNoDotBeforeAnyCountsAreStored) {
  centre = showCentre();
  for (NSInteger row = 0; row < 3; ++row) EXPECT_EQ(dot(noticeRow(row)), "hidden") << row;
}

TEST_F(MessageViewControllerTest, CountsThatAreNoNumbersShowNoBadge) {
  CoreDataManager::addNewNotificationEntity({{"new_at", "(null)"}, {"new_comment", "-1"}, {"new_digg", nullptr}});
  Value missing = conversation("6", "林间拍客", "0");
  missing.erase("new_message_count");
  answerPageOne(Value::array({conversation("5", "阿青", "(null)"), missing}), 1);
  centre = showCentre();
  for (NSInteger row = 0; row < 3; ++row) EXPECT_EQ(dot(noticeRow(row)), "hidden") << row;
  for (NSInteger row = 0; row < 2; ++row) {
    const auto cell = conversationRow(row);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->redDot()->isHidden()) << row;
    EXPECT_NE(cell->countLabel()->text(), "(null)") << row;
  }
}

TEST_F(MessageViewControllerTest, PagesOfFortyGrowWhileBelowTheLastPage) {
  answerPageOne(conversations(1, 2), 3);
  centre = showCentre();
  const auto table = centre->tableView();
  server.replyWhen("SjUserCenter", "message_list", "page", "2", success(page(conversations(3, 2), 3)));
  server.replyWhen("SjUserCenter", "message_list", "page", "3", success(page(conversations(5, 1), 3)));

  pullUp(*table);
  pullUp(*table);
  EXPECT_EQ(listIds(*centre), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(centre->currentPage(), 3);
  EXPECT_EQ(table->numberOfRowsInSection(1), 5);

  // On the last page a pull-up only stops the control.
  pullUp(*table);
  EXPECT_EQ(sent("SjUserCenter", "message_list", "page"), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_FALSE(Refresh::isFooterRefreshing(*table));
  EXPECT_EQ(sent("SjUserCenter", "message_list", "limit").back(), "40");

  // A pull-down replaces everything with page 1.
  server.reply("SjUserCenter", "message_list", success(page(conversations(1, 2), 3)));
  pullDown(*table);
  EXPECT_EQ(listIds(*centre), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(centre->currentPage(), 1);
}

TEST_F(MessageViewControllerTest, APullUpBeforeAnyReplySendsNothing) {
  server.replyByDefault("SjUserCenter", "message_list", Reply::status(500));
  centre = showCentre();
  server.reset();
  pullUp(*centre->tableView());
  EXPECT_TRUE(server.requests("SjUserCenter", "message_list").empty());
  EXPECT_EQ(centre->totalPage(), 0);
}

TEST_F(MessageViewControllerTest, AFailedPageIsToastedAndAskedAgain) {
  const struct {
    const char* name;
    Reply reply;
    const char* toast;
  } failures[] = {{"refusal", refusal("太快了"), "太快了"}, {"transport", Reply::status(500), "网络连接失败!"}};
  answerPageOne(conversations(1, 2), 2);
  centre = showCentre();
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.name);
    server.reply("SjUserCenter", "message_list", failure.reply);
    pullUp(*centre->tableView());
    EXPECT_EQ(centre->currentPage(), 1);
    EXPECT_EQ(toastTexts(window).back(), failure.toast);
    EXPECT_EQ(listIds(*centre), (std::vector<std::string>{"1", "2"}));
    RunLoopTesting::advance(2);
  }
  server.reply("SjUserCenter", "message_list", success(page(conversations(3, 1), 2)));
  pullUp(*centre->tableView());
  EXPECT_EQ(sent("SjUserCenter", "message_list", "page"), (std::vector<std::string>{"1", "2", "2", "2"}));
  EXPECT_EQ(listIds(*centre), (std::vector<std::string>{"1", "2", "3"}));
}

// A page 1 that is refused, lost or carries no list keeps the rows and the
// counters, ends the pull-down and says so once; a reply without the list
// is a failed read like a lost one.
TEST_F(MessageViewControllerTest, AFailedPageOneKeepsTheRowsAndSaysSo) {
  answerPageOne(conversations(1, 2), 1);
  centre = showCentre();
  const struct {
    const char* name;
    Reply reply;
    std::vector<std::string> toasts;
  } replies[] = {{"refused", refusal("忙"), {"忙"}},
                 {"transport failure", Reply::status(500), {"网络连接失败!"}},
                 {"no list", success({{"message_list", "none"}, {"total_page", 4}}), {"网络连接失败!"}},
                 {"data of another kind", success("none"), {"网络连接失败!"}}};
  for (const auto& reply : replies) {
    SCOPED_TRACE(reply.name);
    server.reply("SjUserCenter", "message_list", reply.reply);
    pullDown(*centre->tableView());
    EXPECT_EQ(listIds(*centre), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(centre->totalPage(), 1) << "only a page read sets the counters";
    EXPECT_FALSE(Refresh::isHeaderRefreshing(*centre->tableView()));
    EXPECT_EQ(toastTexts(window), reply.toasts);
    EXPECT_FALSE(centre->tableView()->tableFooterView()) << "rows show: no failure line";
    RunLoopTesting::advance(2);
  }
}

TEST_F(MessageViewControllerTest, ASwipeAndItsDeleteButtonDeleteAConversationOnlyWhenTheServerTakesIt) {
  answerPageOne(Value::array({conversation("5", "阿青", "0"), conversation("6", "林间拍客", "0")}), 1);
  centre = showCentre();
  const auto table = centre->tableView();

  // Refused, or not delivered while the server still lists it: the
  // conversation stays, and the failure shows.
  const struct {
    const char* name;
    LoopbackServer::Reply reply;
    const char* toast;
    // A failed request asks the list whether the conversation is still there.
    bool asksTheList = false;
  } failures[] = {{"refused", refusal("不行"), "不行"},
                  // A refusal without a text to show is no network failure.
                  {"refused without a reason", Reply::json({{"status", 0}}), "删除失败！"},
                  {"refused with a number", Reply::json({{"status", 0}, {"error_info", 3}}), "删除失败！"},
                  {"offline", LoopbackServer::Reply::status(500), "网络连接失败!", true}};
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.name);
    server.reply("SjOther", "delMsgList", failure.reply);
    if (failure.asksTheList) {
      const Value both = Value::array({conversation("5", "阿青", "0"), conversation("6", "林间拍客", "0")});
      server.replyWhen("SjUserCenter", "message_list", "page", "1", success(page(both, 1)));
    }
    ASSERT_TRUE(deleteByFinger(*table, NSIndexPath::indexPathForRow_inSection(0, 1)));
    waitForReplies();
    EXPECT_EQ(listIds(*centre), (std::vector<std::string>{"5", "6"}));
    EXPECT_EQ(table->numberOfRowsInSection(1), 2);
    ASSERT_FALSE(toastTexts(window).empty());
    EXPECT_EQ(toastTexts(window).back(), failure.toast);
    // The toast goes, so the next case's reads alone.
    RunLoopTesting::advance(2);
  }

  server.replyByDefault("SjOther", "delMsgList", success(Value::object()));
  ASSERT_TRUE(deleteByFinger(*table, NSIndexPath::indexPathForRow_inSection(1, 1)));
  waitForReplies();
  EXPECT_EQ(listIds(*centre), (std::vector<std::string>{"5"}));
  ASSERT_TRUE(deleteByFinger(*table, NSIndexPath::indexPathForRow_inSection(0, 1)));
  waitForReplies();
  EXPECT_TRUE(centre->messageListArray().empty());
  EXPECT_EQ(table->numberOfRowsInSection(1), 0);
  EXPECT_EQ(table->numberOfRowsInSection(0), 3) << "the notice rows stay";
  EXPECT_EQ(sent("SjOther", "delMsgList", "listId"), (std::vector<std::string>{"5", "5", "5", "5", "6", "5"}));
  EXPECT_EQ(sent("SjOther", "delMsgList", "access_token").front(), kToken);
  ASSERT_TRUE(table->swipeLeftOnRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
  EXPECT_FALSE(table->indexPathForDeleteConfirmation()) << "notice rows cannot be deleted";
  EXPECT_EQ(sent("SjOther", "delMsgList", "listId").size(), 6u);
}

TEST_F(MessageViewControllerTest, AConversationDeletedAfterAReloadIsFoundByItsId) {
  answerPageOne(Value::array({conversation("5", "阿青", "0"), conversation("6", "林间拍客", "0")}), 1);
  centre = showCentre();
  server.reply("SjOther", "delMsgList", success(Value::object()).heldUntil("delete"));
  ASSERT_TRUE(deleteByFinger(*centre->tableView(), NSIndexPath::indexPathForRow_inSection(1, 1)));
  // Meanwhile a new conversation comes first: the reload is answered and
  // shown while the deletion's answer is still held.
  answerPageOne(Value::array({conversation("7", "新人", "0"), conversation("5", "阿青", "0"),
                              conversation("6", "林间拍客", "0")}),
                1);
  centre->viewWillAppear(false);
  ASSERT_TRUE(server.waitForRequests("SjOther", "delMsgList", 1));
  ASSERT_TRUE(RunLoopTesting::waitUntil([] { return HTTPRequestManager::postsInFlight() == 1; }, kPatienceSeconds));
  EXPECT_EQ(listIds(*centre), (std::vector<std::string>{"7", "5", "6"}));
  server.release("delete");
  waitForReplies();
  EXPECT_EQ(listIds(*centre), (std::vector<std::string>{"7", "5"}));
}

TEST_F(MessageViewControllerTest, ANoticeRowOpensItsListAndClearsItsCountUntilTheNextPoll) {
  const struct {
    NSInteger row;
    NoticeType type;
    const char* title;
    const char* counter;
  } rows[] = {{0, NoticeTypeAtMe, "@我的", "fresh_at"},
              {1, NoticeTypeComment, "评论", "fresh_comment"},
              {2, NoticeTypeDig, "喜欢", "fresh_digg"}};
  CoreDataManager::addNewNotificationEntity({{"new_at", "1"}, {"new_comment", "2"}, {"new_digg", "3"}});
  centre = showCentre();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.title);
    ASSERT_TRUE(centre->tableView()->tapRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(row.row, 0)));
    waitForReplies();
    const auto list = std::dynamic_pointer_cast<AtMeCommentDigTableViewController>(top());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->type(), row.type);
    EXPECT_EQ(list->title(), row.title);
    EXPECT_EQ(list->tableView()->style(), UITableViewStyle::Grouped);
    EXPECT_EQ(CoreDataManager::getNewNotificationEntity()->valueForKey(row.counter), "0");
    navigation->popViewControllerAnimated(false);
    waitForReplies();
    EXPECT_EQ(dot(noticeRow(row.row)), "hidden");
  }

  // The next poll brings the server's counts back.
  server.reply("SjUserCenter", "get_new_notify",
               success({{"new_notify", "6"}, {"new_at", "1"}, {"new_comment", "2"}, {"new_digg", "3"}}));
  ZavoNotificationCenter::startPostNotification();
  waitForReplies();
  EXPECT_EQ(dot(noticeRow(1)), "2");
}

TEST_F(MessageViewControllerTest, ABroadcastOfNewCountsRedrawsTheNoticeRows) {
  centre = showCentre();
  CoreDataManager::addNewNotificationEntity({{"new_at", "0"}, {"new_comment", "9"}, {"new_digg", "0"}});
  EXPECT_EQ(dot(noticeRow(1)), "hidden") << "not before the broadcast";
  NSNotificationCenter::defaultCenter().postNotificationName(NEW_NOTIFICATION, Value::object());
  EXPECT_EQ(dot(noticeRow(1)), "9");
}

TEST_F(MessageViewControllerTest, ANewCountArrivingWhileADeleteShowsLeavesItThereToTap) {
  answerPageOne(Value::array({conversation("5", "阿青", "0"), conversation("6", "林间拍客", "0")}), 1);
  centre = showCentre();
  const auto table = centre->tableView();
  const auto row = NSIndexPath::indexPathForRow_inSection(1, 1);
  ASSERT_TRUE(table->swipeLeftOnRowAtIndexPath(row));
  ASSERT_EQ(table->indexPathForDeleteConfirmation(), row);

  // The poll answers between the swipe and the tap.
  server.reply("SjUserCenter", "get_new_notify",
               success({{"new_notify", "4"}, {"new_at", "0"}, {"new_comment", "4"}, {"new_digg", "0"}}));
  ZavoNotificationCenter::startPostNotification();
  waitForReplies();
  EXPECT_EQ(dot(noticeRow(1)), "4");
  EXPECT_EQ(table->indexPathForDeleteConfirmation(), row);

  server.reply("SjOther", "delMsgList", success(Value::object()));
  ASSERT_TRUE(Finger::tap("删除")) << Finger::lastError();
  waitForReplies();
  EXPECT_EQ(sent("SjOther", "delMsgList", "listId"), (std::vector<std::string>{"6"}));
  EXPECT_EQ(listIds(*centre), (std::vector<std::string>{"5"}));
}

TEST_F(MessageViewControllerTest, ThePublishedBroadcastSwitchesToTheSquare) {
  centre = showCentre();
  NSNotificationCenter::defaultCenter().postNotificationName(MessageViewController::kGoToSquareNotification);
  EXPECT_EQ(tabs->selectedIndex(), 0u);
}

TEST_F(MessageViewControllerTest, AConversationRowOpensItsChat) {
  answerPageOne(Value::array({conversation("5", "阿青", "2")}), 1);
  centre = showCentre();
  ASSERT_TRUE(centre->tableView()->tapRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 1)));
  waitForReplies();
  const auto chat = std::dynamic_pointer_cast<ChatTableViewController>(top());
  ASSERT_TRUE(chat);
  EXPECT_EQ(chat->listID(), "5");
  EXPECT_FALSE(chat->userID());
  EXPECT_EQ(chat->userName(), "阿青");
}

TEST_F(MessageViewControllerTest, AnAvatarOpensThatUsersProfile) {
  answerPageOne(Value::array({conversation("5", "阿青", "0", "http://img.test/a.jpg")}), 1);
  centre = showCentre();
  const auto avatar = conversationRow(0)->avatar();
  ASSERT_TRUE(Finger::tap(avatar)) << Finger::lastError();
  waitForReplies();
  const auto profile = std::dynamic_pointer_cast<PersonalProfileTableViewController>(top());
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->userID(), "75");
  EXPECT_TRUE(profile->isCustom());
}

// A conversation whose parts are missing or empty: the row shows nothing in
// their place, and its chat falls back to its own title.
TEST_F(MessageViewControllerTest, AConversationWithoutAPartnerNameNeverShowsTheNilText) {
  Value bare = {{"list_id", "9"}, {"new_message_count", "0"}};
  server.replyByDefault("SjUserCenter", "message_list",
                        success(page(Value::array({conversation("6", "", "0"), bare}), 1)));
  server.replyByDefault("SjUserCenter", "message_detail",
                        success({{"message_info", Value::object()}, {"message_detail_list", Value::array()}}));
  centre = showCentre();
  const struct {
    NSInteger row;
    const char* listId;
    const char* content;
  } rows[] = {{0, "6", "说6"}, {1, "9", ""}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.listId);
    const auto cell = conversationRow(row.row);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->nameLabel()->text(), "");
    EXPECT_EQ(cell->contentLabel()->text(), row.content);
    const std::string dump = ScreenDump::describe(window);
    EXPECT_EQ(dump.find("(null)"), std::string::npos) << dump;

    ASSERT_TRUE(centre->tableView()->tapRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(row.row, 1)));
    waitForReplies();
    const auto chat = std::dynamic_pointer_cast<ChatTableViewController>(top());
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->listID(), row.listId);
    EXPECT_EQ(chat->title(), "私信");
    navigation->popViewControllerAnimated(false);
    waitForReplies();
  }
}

// The picker lists the people the user follows; picking one the user
// already talks with opens that conversation (its history, and what is sent
// goes into it), anyone else a new chat. The chat shows at once under the
// picker, which then goes.
TEST_F(MessageViewControllerTest, StartingAChatOpensTheConversationWithAKnownPartner) {
  server.replyByDefault(
      "SjUserCenter", "message_list",
      success(page(Value::array({conversation("4", "林间拍客", "0"), conversation("5", "阿青", "1")}), 1)));
  server.replyByDefault("SjUserCenter", "new_follow_list",
                        success({{"followed_list", Value::array({{{"user_name", "阿青"}, {"user_id", "75"}},
                                                                 {{"user_name", "老周的胶片"}, {"user_id", "5"}}})}}));
  server.replyByDefault("SjUserCenter", "message_detail",
                        success({{"message_info", Value::object()}, {"message_detail_list", Value::array()}}));
  const struct {
    const char* name;
    const char* listId;
    std::optional<std::string> userId;
    const char* historyListId;
  } picks[] = {{"阿青", "5", std::nullopt, "5"}, {"老周的胶片", "-1", "5", "-1"}};
  centre = showCentre();
  for (const auto& pick : picks) {
    SCOPED_TRACE(pick.name);
    ASSERT_TRUE(Finger::tap("发起聊天")) << Finger::lastError();
    waitForReplies();
    const auto presented = std::dynamic_pointer_cast<UINavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(presented);
    const auto picker = std::dynamic_pointer_cast<SearchTableViewController>(presented->topViewController());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->title(), "选择联系人");

    ASSERT_TRUE(Finger::tap(pick.name)) << Finger::lastError();
    const auto chat = std::dynamic_pointer_cast<ChatTableViewController>(top());
    ASSERT_TRUE(chat) << "pushed at once, under the picker";
    waitForReplies();
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_EQ(chat->listID(), pick.listId);
    EXPECT_EQ(chat->userID(), pick.userId);
    EXPECT_EQ(chat->title(), pick.name);
    EXPECT_EQ(sent("SjUserCenter", "message_detail", "list_id").back(), pick.historyListId);
    navigation->popViewControllerAnimated(false);
    waitForReplies();
  }
}

}  // namespace

}  // namespace MessageViewControllerTests
