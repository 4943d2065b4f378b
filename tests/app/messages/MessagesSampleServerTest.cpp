// The message centre against the built sample server, signed in through its
// login call: a conversation deleted with a swipe and its 删除 (also when its
// reply is lost), a reply written from a notice is filed under the work the
// notice is about (once, also when its answer is lost), a chat started with
// someone the user already talks with
// opens that conversation (from the centre's picker and from a profile's
// private-message button), and one's own avatar shows on one's earlier
// messages as on a new one.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/base/model/CommentObject.h"
#include "app/base/model/ContentObject.h"
#include "app/base/server/ReplyEnvelope.h"
#include "app/base/server/ServerCall.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/UITableViewCellWithAvatarReplyButton.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/messages/AtMeCommentDigTableViewController.h"
#include "app/messages/CommentDigTableViewCell.h"
#include "app/messages/MessageTableViewCell.h"
#include "app/people/PersonalProfileHeaderView.h"
#include "app/people/PersonalProfileTableViewController.h"
#include "app/publishing/PublishViewController.h"
#include "app/works/ContentViewController.h"
#include "platform/image/UIImage.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITextView.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/app/messages/MessagesTestSupport.h"
#include "tests/support/Patience.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace MessagesSampleServerTests {

namespace {

class MessagesSampleServerTest : public MessagesTest {
 protected:
  void SetUp() override {
    MessagesTest::SetUp();
    std::string error;
    ASSERT_TRUE(sampleServer.start(&error)) << error;
    sampleServer.serveApp(dataRoot_->path());
  }
  void TearDown() override {
    EXPECT_TRUE(toastTexts(window).empty()) << "a toast is a failure (server log: " << sampleServer.logPath() << ")";
    HTTPRequestManager::shutdownNetworking();
    MessagesTest::TearDown();
  }

  // Signs in with the sample account's number and password and keeps the
  // session the server hands out.
  void signInAs(const std::string& mobile, const std::string& password) {
    auto session = std::make_shared<Value>();
    ServerCall::post(
        "SjUser", "authorize", {{"user", mobile}, {"password", password}}, IndicatorUse::Untouched,
        [session](const ReplyEnvelope& envelope) {
          if (const Value* data = envelope.succeeded() ? envelope.dataDictionary() : nullptr) *session = *data;
        },
        [](const NSError&) {});
    waitForReplies();
    ASSERT_TRUE(session->is_object()) << "the sample account " << mobile << " did not sign in";
    signIn(session->value("access_token", ""), session->value("user_id", ""));
  }

  void tap(const std::shared_ptr<UIView>& view) {
    ASSERT_TRUE(Finger::tap(view)) << Finger::lastError();
    waitForReplies();
  }
  void tapRow(const std::shared_ptr<UITableView>& table, NSInteger row, NSInteger section) {
    ASSERT_TRUE(table->tapRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(row, section)));
    waitForReplies();
  }
  template <class Screen>
  std::shared_ptr<Screen> topAs() const {
    return std::dynamic_pointer_cast<Screen>(top());
  }
  // On top: 阿青's chat with 小明. It shows their earlier messages, and what
  // she sends joins them in their one conversation, as the centre then lists.
  void expectTheConversationWithXiaoMing(const MessageViewController& centre) {
    const auto chat = topAs<ChatTableViewController>();
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->title(), "小明");
    EXPECT_EQ(messageTexts(chat), (std::vector<std::string>{"你好，夜色活动欢迎参加", "谢谢，一定参加", "期待你的作品"}));
    ASSERT_TRUE(UserInput::typeInto(chat->messageInputView()->inputTextView(), "明天见"));
    ASSERT_TRUE(Finger::tap(chat->messageInputView()->sendButton())) << Finger::lastError();
    waitForReplies();
    EXPECT_EQ(messageTexts(chat).back(), "明天见");

    navigation->popToViewController_animated(tabs, false);
    waitForReplies();
    ASSERT_EQ(centre.messageListArray().size(), 1u) << "still one conversation with 小明";
    EXPECT_EQ(centre.messageListArray()[0]["last_message"].value("content", ""), "明天见");
  }

  SampleServerProcess sampleServer;
};

// 小明 answers a comment on his work from "评论", and a mention from "@我的"
// (both notices of the sample set, the newest of their lists); each reply is
// then among the comments of the work the notice is about.
TEST_F(MessagesSampleServerTest, AReplyFromANoticeIsFiledUnderItsWork) {
  const struct {
    const char* list;
    NSInteger row;
    const char* notice;
    const char* work;
    const char* reply;
    // How the reply's answer is lost, if it is: after the server stored it
    // ("once+drop": the work's comments hold it and the screen closes), or
    // on its way in ("once+lose": the screen stays with the words and one
    // toast, and 发送 again sends it).
    const char* lost;
  } cases[] = {
      {"评论", 1, "第二张构图很棒", "#街拍# 周末的老街，光线刚好", "回复@老周的胶片 ：谢谢夸奖", nullptr},
      {"@我的", 0, "谢谢 @小明", "#夜色# 雨后的霓虹 @小明", "回复@阿青 ：不客气", nullptr},
      {"评论, its answer lost", 1, "第二张构图很棒", "#街拍# 周末的老街，光线刚好", "回复@老周的胶片 ：下次一起拍",
       "once+drop"},
      {"@我的, lost on its way in", 0, "谢谢 @小明", "#夜色# 雨后的霓虹 @小明", "回复@阿青 ：改天见", "once+lose"},
  };
  signInAs("13800000001", "sample1");
  const auto centre = showCentre();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    tapRow(centre->tableView(), c.row, MessageViewController::NoticeSection);
    const auto list = topAs<AtMeCommentDigTableViewController>();
    ASSERT_TRUE(list);
    ASSERT_FALSE(list->cellList().empty());
    const auto table = list->tableView();
    table->layoutIfNeeded();
    const auto head = std::dynamic_pointer_cast<UITableViewCellWithAvatarReplyButton>(
        table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
    ASSERT_TRUE(head);
    EXPECT_TRUE(Finger::findViewShowingText(c.notice)) << "the newest notice";

    tap(head->replyButton());
    const auto presented = std::dynamic_pointer_cast<UINavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(presented);
    const auto compose = std::dynamic_pointer_cast<PublishViewController>(presented->topViewController());
    ASSERT_TRUE(compose);
    tap(compose->textView());
    const std::string typed = std::string(c.reply).substr(std::string(c.reply).find("：") + std::string("：").size());
    ASSERT_TRUE(compose->textView()->insertText(typed));
    if (c.lost) {
      ASSERT_TRUE(sampleServer.fail("add_comment", c.lost));
    }
    ASSERT_TRUE(Finger::tap("发送")) << Finger::lastError();
    waitForReplies();
    if (c.lost && std::string(c.lost) == "once+lose") {
      EXPECT_EQ(toastTexts(window), std::vector<std::string>{"网络连接失败!"});
      ASSERT_EQ(navigation->presentedViewController(), presented) << "the reply did not go: the screen stays";
      EXPECT_EQ(compose->textView()->text(), typed);
      RunLoopTesting::advance(3);
      ASSERT_TRUE(Finger::tap("发送")) << Finger::lastError();
      waitForReplies();
    }
    ASSERT_FALSE(navigation->presentedViewController()) << "the server holds the reply and the screen closed";

    tapRow(table, 2, 0);
    const auto work = topAs<ContentViewController>();
    ASSERT_TRUE(work);
    EXPECT_EQ(work->contentObject()->content, c.work);
    const auto& comments = work->contentObject()->commentArray;
    EXPECT_EQ(std::count_if(comments.begin(), comments.end(),
                            [&](const auto& comment) { return comment && comment->content == c.reply; }),
              1)
        << "the reply is under the work, once";
    navigation->popToViewController_animated(tabs, false);
    waitForReplies();
  }
}

// A mention notice shows, below its text, the work it is about with that
// work's owner: 阿青 reads Luna_摄影's work that mentions her as Luna_摄影's
// (not her own), 小明 the works and the comment that mention him as their
// authors'. Newest first.
TEST_F(MessagesSampleServerTest, AMentionNoticeNamesTheOwnerOfTheWorkItShows) {
  using Shown = std::vector<std::pair<std::string, std::string>>;
  const struct {
    const char* mobile;
    const char* password;
    // Each notice's work text and the owner named above it.
    Shown shown;
  } readers[] = {
      {"13800000002", "sample2", {{"#人像# 逆光里的阿青 @阿青", "@Luna_摄影"}}},
      {"13800000001",
       "sample1",
       {{"#夜色# 雨后的霓虹 @小明", "@阿青"},
        {"#森林# 午后的溪流，和 @小明 一起拍的", "@林间拍客"},
        {"#夜色# 雨后的霓虹 @小明", "@阿青"}}},
  };
  for (const auto& reader : readers) {
    SCOPED_TRACE(reader.mobile);
    signInAs(reader.mobile, reader.password);
    showCentre();
    ASSERT_TRUE(Finger::tap("@我的")) << Finger::lastError();
    waitForReplies();
    const auto list = topAs<AtMeCommentDigTableViewController>();
    ASSERT_TRUE(list);
    const auto table = list->tableView();
    Shown shown;
    for (NSInteger section = 0; section < table->numberOfSections(); ++section) {
      const auto reference = NSIndexPath::indexPathForRow_inSection(2, section);
      table->scrollToRowAtIndexPath_atScrollPosition_animated(reference, UITableViewScrollPosition::Bottom, false);
      table->layoutIfNeeded();
      const auto row = std::dynamic_pointer_cast<CommentDigTableViewCell>(table->cellForRowAtIndexPath(reference));
      ASSERT_TRUE(row && row->referenceNameLabel() && row->referenceContentLabel());
      shown.emplace_back(row->referenceContentLabel()->text(), row->referenceNameLabel()->text());
    }
    EXPECT_EQ(shown, reader.shown);
    navigation->popToRootViewControllerAnimated(false);
    waitForReplies();
  }
}

// 阿青 deletes her conversation with 小明 as a finger does: a left swipe
// across its row shows 删除, a tap on it deletes it at the server, and the
// list pulled down again no longer has it.
TEST_F(MessagesSampleServerTest, ALeftSwipeAndItsDeleteButtonDeleteAConversationAtTheServer) {
  signInAs("13800000002", "sample2");
  const auto centre = showCentre();
  ASSERT_EQ(centre->messageListArray().size(), 1u);
  const auto table = centre->tableView();
  const auto row = NSIndexPath::indexPathForRow_inSection(0, MessageViewController::ConversationSection);
  ASSERT_TRUE(table->swipeLeftOnRowAtIndexPath(row));
  ASSERT_EQ(table->indexPathForDeleteConfirmation(), row) << "the row shows its 删除";
  ASSERT_TRUE(Finger::tap("删除")) << Finger::lastError();
  waitForReplies();
  EXPECT_TRUE(centre->messageListArray().empty());
  EXPECT_EQ(table->numberOfRowsInSection(MessageViewController::ConversationSection), 0);

  ASSERT_TRUE(Refresh::pullDown(*table));
  waitForReplies();
  EXPECT_TRUE(centre->messageListArray().empty()) << "the server no longer lists it";
  EXPECT_EQ(table->numberOfRowsInSection(MessageViewController::NoticeSection), 3);
}

// 阿青 deletes her conversation with 小明 and the reply is lost: first the
// call never reaches the server (lose), then the server deletes it and the
// reply never comes (drop). The centre reads the server's list and shows
// what it holds: the row stays with one "网络连接失败!" while the server
// keeps the conversation, and goes without a word once the server has
// deleted it; a pull-down agrees.
TEST_F(MessagesSampleServerTest, AConversationDeletionWhoseReplyIsLostEndsAsTheServerHoldsIt) {
  signInAs("13800000002", "sample2");
  const auto centre = showCentre();
  ASSERT_EQ(centre->messageListArray().size(), 1u);
  const auto table = centre->tableView();
  const auto row = NSIndexPath::indexPathForRow_inSection(0, MessageViewController::ConversationSection);
  const struct {
    const char* outcome;
    bool deleted;
  } cases[] = {{"once+lose", false}, {"once+drop", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outcome);
    ASSERT_TRUE(sampleServer.fail("delMsgList", c.outcome));
    ASSERT_TRUE(table->swipeLeftOnRowAtIndexPath(row));
    ASSERT_TRUE(Finger::tap("删除")) << Finger::lastError();
    waitForReplies();
    const std::size_t listed = c.deleted ? 0 : 1;
    EXPECT_EQ(centre->messageListArray().size(), listed);
    EXPECT_EQ(table->numberOfRowsInSection(MessageViewController::ConversationSection), static_cast<NSInteger>(listed));
    EXPECT_EQ(toastTexts(window), c.deleted ? std::vector<std::string>{} : std::vector<std::string>{"网络连接失败!"});

    ASSERT_TRUE(Refresh::pullDown(*table));
    waitForReplies();
    EXPECT_EQ(centre->messageListArray().size(), listed) << "as the server lists it";
    // The toast fades.
    RunLoopTesting::advance(5);
  }
}

// 阿青 starts a chat with 小明, with whom she has a conversation: it opens
// with their earlier messages, and what she sends goes into it.
TEST_F(MessagesSampleServerTest, StartingAChatWithAKnownPartnerShowsTheirEarlierMessages) {
  signInAs("13800000002", "sample2");
  const auto centre = showCentre();
  ASSERT_EQ(centre->messageListArray().size(), 1u);
  ASSERT_TRUE(Finger::tap("发起聊天")) << Finger::lastError();
  waitForReplies();
  ASSERT_TRUE(navigation->presentedViewController());
  ASSERT_TRUE(Finger::tap("小明")) << Finger::lastError();
  waitForReplies();
  EXPECT_FALSE(navigation->presentedViewController());

  expectTheConversationWithXiaoMing(*centre);
}

// 阿青 opens 小明's profile from the avatar on their conversation and taps
// its private-message button: the chat shows their earlier messages, and
// what she sends joins them in the one conversation.
TEST_F(MessagesSampleServerTest, APrivateMessageFromAProfileOpensTheConversationWithItsHistory) {
  signInAs("13800000002", "sample2");
  const auto centre = showCentre();
  ASSERT_EQ(centre->messageListArray().size(), 1u);
  const auto row = std::dynamic_pointer_cast<MessageCentre::MessageTableViewCell>(
      centre->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 1)));
  ASSERT_TRUE(row);
  tap(row->avatar());
  const auto profile = topAs<PersonalProfileTableViewController>();
  ASSERT_TRUE(profile);
  ASSERT_TRUE(profile->header());
  tap(profile->header()->messageButton());
  waitForRequestChain();

  expectTheConversationWithXiaoMing(*centre);
}

// 小明 opens his conversation with 阿青 and answers: his earlier message
// shows his avatar as the new one does, not the placeholder.
TEST_F(MessagesSampleServerTest, OnesOwnAvatarShowsOnEarlierMessagesAsOnANewOne) {
  signInAs("13800000001", "sample1");
  const auto centre = showCentre();
  ASSERT_TRUE(Finger::tap("期待你的作品")) << Finger::lastError();
  waitForReplies();
  const auto chat = topAs<ChatTableViewController>();
  ASSERT_TRUE(chat);
  ASSERT_EQ(messageTexts(chat), (std::vector<std::string>{"你好，夜色活动欢迎参加", "谢谢，一定参加", "期待你的作品"}));
  ASSERT_TRUE(UserInput::typeInto(chat->messageInputView()->inputTextView(), "好的"));
  ASSERT_TRUE(Finger::tap(chat->messageInputView()->sendButton())) << Finger::lastError();
  waitForReplies();
  ASSERT_EQ(chat->messages().size(), 4u);

  const auto placeholder = UIImage::imageNamed(ChatTableViewController::kAvatarPlaceholder);
  const auto avatarOf = [&](long r) {
    const auto cell = row(chat, r);
    return cell ? cell->avatarButton()->currentImage() : nullptr;
  };
  const auto loaded = [&](long r) {
    const auto shown = avatarOf(r);
    return shown && shown->name() != placeholder->name();
  };
  ASSERT_TRUE(RunLoopTesting::waitUntil([&] { return loaded(3); }, kPatienceSeconds)) << "the new message shows the avatar";
  EXPECT_TRUE(RunLoopTesting::waitUntil([&] { return loaded(1); }, kPatienceSeconds)) << "the earlier one shows the placeholder";
  EXPECT_EQ(avatarOf(1)->size(), avatarOf(3)->size());
}

}  // namespace

}  // namespace MessagesSampleServerTests
