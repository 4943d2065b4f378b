// A comment and a private message whose reply is lost: the server, which
// keeps its connections open as a real one does, takes the call and closes
// the connection without answering, and the transport never sends it again.
// Here the list read afterwards does not hold the words (this server changes
// nothing by itself), so the screen says it failed, once, and the typed
// words stay for the user to send again: in the comment bar, and in the
// chat as an unsent message.

#include <gtest/gtest.h>

#include "app/frame/views/ZavoAtTextView.h"
#include "app/messages/ChatTableViewController.h"
#include "app/works/CommentViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITextView.h"
#include "tests/app/messages/MessagesTestSupport.h"

namespace ReplyLostAfterSendingTests {

class ReplyLostAfterSendingTest : public MessagesTest {
 protected:
  ReplyLostAfterSendingTest() : MessagesTest(LoopbackServer::Connections::KeptAlive) {}

  // Whether `request` came on a connection that had carried an earlier
  // request: the case in which the transport used to send it again by itself.
  bool cameOnAKeptConnection(const LoopbackServer::Request& request) const {
    for (const auto& earlier : server.requests()) {
      if (earlier.mod == request.mod && earlier.act == request.act) break;
      if (earlier.clientPort == request.clientPort) return true;
    }
    return false;
  }

  // The call's reply is lost; a second send would be taken, and would hide
  // the first.
  void loseTheReplyOf(const std::string& mod, const std::string& act) {
    server.reply(mod, act, Reply::unanswered());
    server.reply(mod, act, success(Value::object()));
  }
};

TEST_F(ReplyLostAfterSendingTest, ACommentIsSentOnceAndItsWordsComeBack) {
  server.replyByDefault("SjSqu", "comment_squ_list",
                        success({{"user_list", Value::array()}, {"total_page", "1"}, {"total_count", "0"}}));
  auto content = ContentObject::init();
  content->groupID = "g7";
  content->appRowID = "r7";
  content->user = UserObject::init();
  content->user->user_id = "5";
  const auto screen = CommentViewController::init();
  screen->setContentObject(content);
  screen->setTitle("评论");
  push(screen);
  loseTheReplyOf("SjSqu", "add_comment");

  ASSERT_TRUE(Finger::tap(screen->textView())) << Finger::lastError();
  ASSERT_TRUE(screen->textView()->type("真好"));
  RunLoopTesting::advance(0.5);
  ASSERT_TRUE(Finger::tap(screen->sendBtn())) << Finger::lastError();
  waitForReplies();

  const auto sent = server.requests("SjSqu", "add_comment");
  ASSERT_EQ(sent.size(), 1u) << "one tap, one comment on the server";
  EXPECT_EQ(sent[0].field("content"), "真好");
  EXPECT_TRUE(cameOnAKeptConnection(sent[0]));
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{"评论失败"});
  EXPECT_EQ(screen->textView()->text(), "真好") << "the words are there to send again";
}

TEST_F(ReplyLostAfterSendingTest, AMessageIsSentOnceAndStaysAsAnUnsentMessage) {
  server.replyByDefault("SjUserCenter", "message_detail",
                        success({{"message_info", {{"to_user_id", "2"}, {"to_user_name", "阿青"}, {"to_user_avatar", ""}}},
                        {"message_detail_list", Value::array()},
                        {"total_page", 1},
                        {"total_count", 0}}));
  const auto chat = ChatTableViewController::initWithListID("7");
  open(chat);
  loseTheReplyOf("SjUserCenter", "message_send");

  const auto field = chat->messageInputView()->inputTextView();
  ASSERT_TRUE(Finger::tap(field)) << Finger::lastError();
  ASSERT_TRUE(field->type("晚上见"));
  ASSERT_TRUE(Finger::tap(chat->messageInputView()->sendButton())) << Finger::lastError();
  waitForReplies();

  const auto sent = server.requests("SjUserCenter", "message_send");
  ASSERT_EQ(sent.size(), 1u) << "one tap, one message on the server";
  EXPECT_EQ(sent[0].field("content"), "晚上见");
  EXPECT_TRUE(cameOnAKeptConnection(sent[0]));
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{"网络连接失败！"});
  ASSERT_EQ(messageTexts(chat), std::vector<std::string>{"晚上见"});
  EXPECT_TRUE(chat->messages()[0]->showsFailureMark()) << "not shown as sent";
  EXPECT_EQ(chat->messages()[0]->note(), ChatTableViewController::kUnsentNote);
  EXPECT_EQ(field->text(), "") << "the words are in the unsent message";
}

}  // namespace ReplyLostAfterSendingTests
