// The chat against the built sample server, as the running app meets it:
// a long conversation read page by page up to its first message, a reply
// sent into it, a first message to a user from that user's profile, and
// messages whose reply is lost: shown once when the server stored them, kept
// in the bar when it did not, never stored twice.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/net/HTTPRequestManager.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITextView.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/app/messages/ChatTestSupport.h"

namespace {

class ChatSampleServerTest : public ChatTest {
 protected:
  void SetUp() override {
    ChatTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(serveSignedIn(sampleServer, &token));
  }
  void TearDown() override {
    EXPECT_TRUE(toastTexts(window).empty()) << "a toast is a failure (server log: " << sampleServer.logPath() << ")";
    HTTPRequestManager::shutdownNetworking();
    ChatTest::TearDown();
  }

  void send(const std::shared_ptr<ChatTableViewController>& chat, const std::string& text) {
    ASSERT_TRUE(UserInput::typeInto(chat->messageInputView()->inputTextView(), text));
    ASSERT_TRUE(Finger::tap(chat->messageInputView()->sendButton())) << Finger::lastError();
    waitForReplies();
  }

  // How many of the signed-in user's messages in conversation `listId` the
  // server holds with exactly `words` (its latest 100).
  int storedOwn(const std::string& listId, const std::string& words) const {
    const Value reply = sampleServer.postAs(token, "SjUserCenter", "message_detail",
                                            {{"list_id", listId}, {"page", "1"}, {"limit", "100"}});
    int count = 0;
    for (const auto& message : SampleServerProcess::dataOf(reply).value("message_detail_list", Value::array())) {
      if (message.value("is_me_send", 0) == 1 && message.value("content", "") == words) ++count;
    }
    return count;
  }
  static int shown(const std::shared_ptr<ChatTableViewController>& chat, const std::string& words) {
    const auto texts = messageTexts(chat);
    return static_cast<int>(std::count(texts.begin(), texts.end(), words));
  }

  SampleServerProcess sampleServer;
  std::string token;
};

TEST_F(ChatSampleServerTest, ALongConversationReadsBackToItsFirstMessageAndTakesAReply) {
  const auto chat = ChatTableViewController::initWithListID("3");
  chat->setUserName("林间拍客");
  open(chat);
  EXPECT_EQ(chat->title(), "林间拍客");
  ASSERT_EQ(chat->messages().size(), 20u);
  EXPECT_EQ(chat->messages().back()->bubbleMessageType(), BubbleMessageTypeReceiving) << "the newest is theirs";

  for (const std::size_t shown : {40u, 45u, 45u}) {
    dragToTop(chat);
    waitForReplies();
    EXPECT_EQ(chat->messages().size(), shown);
  }
  EXPECT_EQ(chat->currentPage(), 3);
  EXPECT_FALSE(chat->loadingMoreMessage());
  const auto& messages = chat->messages();
  for (std::size_t i = 1; i < messages.size(); ++i) {
    EXPECT_LT(messages[i - 1]->timestamp(), messages[i]->timestamp()) << "oldest first, row " << i;
  }
  EXPECT_EQ(messages.front()->text(), "周末去山里拍雾吗？");

  send(chat, "下周见");
  ASSERT_EQ(chat->messages().size(), 46u);
  EXPECT_EQ(chat->messages().back()->text(), "下周见");

  // Read again from the start, the reply is the newest message, and it is ours.
  chat->loadDataSource();
  waitForReplies();
  ASSERT_EQ(chat->messages().size(), 20u);
  EXPECT_EQ(chat->messages().back()->text(), "下周见");
  EXPECT_EQ(chat->messages().back()->bubbleMessageType(), BubbleMessageTypeSending);
  const std::string dump = ScreenDump::describe(window);
  EXPECT_NE(dump.find("下周见"), std::string::npos) << dump;
}

TEST_F(ChatSampleServerTest, AFirstMessageToAUserStartsTheirConversation) {
  const auto chat = ChatTableViewController::initWithToUserID("5");
  chat->setUserName("老周的胶片");
  open(chat);
  EXPECT_TRUE(chat->messages().empty());
  send(chat, "你好，想请教胶片冲洗");
  send(chat, "方便时回复");
  ASSERT_EQ(chat->messages().size(), 2u);
  EXPECT_EQ(chat->messages().back()->text(), "方便时回复");
  EXPECT_EQ(chat->messageInputView()->inputTextView()->text(), "");
}

TEST_F(ChatSampleServerTest, AMessageWhoseReplyIsLostIsShownAndStoredOnceWhateverTheServerDid) {
  const auto chat = ChatTableViewController::initWithListID("3");
  chat->setUserName("林间拍客");
  open(chat);
  const auto bar = chat->messageInputView()->inputTextView();
  int round = 0;
  for (const auto& c : SampleServerProcess::kLostReplies) {
    SCOPED_TRACE(c.name);
    const std::string words = "到了吗" + std::to_string(++round);
    int expected = 0;
    if (c.sentBefore) {
      send(chat, words);
      expected = 1;
    }
    ASSERT_TRUE(sampleServer.fail("message_send", c.outcome));
    send(chat, words);
    if (c.stored) {
      ++expected;
      EXPECT_EQ(toastTexts(window), std::vector<std::string>{}) << "a message the server holds is no failure";
      EXPECT_EQ(bar->text(), "") << "sent: the bar is cleared";
    } else {
      EXPECT_EQ(toastTexts(window), std::vector<std::string>{"网络连接失败！"});
      EXPECT_EQ(bar->text(), words) << "the words stay to be sent again";
    }
    EXPECT_EQ(shown(chat, words), expected);
    EXPECT_EQ(storedOwn("3", words), expected);
    EXPECT_TRUE(chat->messageInputView()->sendButton()->isEnabled()) << "发送 takes taps again";

    // 发送 again: what the bar holds goes (nothing, when it was sent).
    RunLoopTesting::advance(2);
    ASSERT_TRUE(Finger::tap(chat->messageInputView()->sendButton())) << Finger::lastError();
    waitForReplies();
    if (!c.stored) ++expected;
    EXPECT_EQ(shown(chat, words), expected) << "the chat shows it once";
    EXPECT_EQ(storedOwn("3", words), expected) << "the server holds it once";
    EXPECT_EQ(bar->text(), "");
    RunLoopTesting::advance(2);
  }
}

// Words the server will not keep (past the message's length, or a body past
// what it takes at all, which it answers HTTP 413) are refused with its
// text: the words stay in the bar, nothing is stored or shown, and nothing
// is read back, since a refusal says the server did not take them.
TEST_F(ChatSampleServerTest, AMessageTheServerWillNotKeepIsRefusedWithItsTextAndStaysInTheBar) {
  std::string pastItsLength;
  for (int i = 0; i < 1001; ++i) pastItsLength += "字";
  std::string pastTheBodyLimit;
  for (int i = 0; i < 100000; ++i) pastTheBodyLimit += "字";
  const struct {
    const char* name;
    const std::string& words;
    const char* refused;
  } cases[] = {
      {"1,001 characters", pastItsLength, "私信不能超过1000个字"},
      {"100,000 characters, a body of 900 KB", pastTheBodyLimit, "提交的内容过大（不能超过256KB）"},
  };
  const auto chat = ChatTableViewController::initWithListID("3");
  chat->setUserName("林间拍客");
  open(chat);
  const std::size_t before = chat->messages().size();
  const auto bar = chat->messageInputView()->inputTextView();
  const auto reads = [this] { return sampleServer.timesLogged("SjUserCenter/message_detail "); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t readsBefore = reads();
    send(chat, c.words);
    EXPECT_EQ(toastTexts(window), std::vector<std::string>{c.refused}) << "the server's text, never a lost connection";
    EXPECT_EQ(bar->text(), c.words) << "the words stay to be shortened";
    EXPECT_EQ(chat->messages().size(), before);
    EXPECT_EQ(reads(), readsBefore + 1) << "the page read before sending, and no read-back";
    EXPECT_EQ(storedOwn("3", c.words), 0);
    EXPECT_TRUE(chat->messageInputView()->sendButton()->isEnabled()) << "发送 takes taps again";
    RunLoopTesting::advance(3);
  }
}

// A first message to someone whose reply is lost after the server started
// their conversation with it: the chat reads the conversation it finds with
// them, shows the message once, and the server holds it once.
TEST_F(ChatSampleServerTest, AFirstMessageWhoseReplyIsLostStartsTheConversationOnce) {
  const auto chat = ChatTableViewController::initWithToUserID("5");
  chat->setUserName("老周的胶片");
  open(chat);
  ASSERT_TRUE(chat->messages().empty());
  ASSERT_TRUE(sampleServer.fail("message_create", "once+drop"));
  send(chat, "你好，想请教胶片冲洗");
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{});
  EXPECT_EQ(shown(chat, "你好，想请教胶片冲洗"), 1);
  EXPECT_EQ(chat->messageInputView()->inputTextView()->text(), "");

  std::string listId;
  const Value conversations =
      SampleServerProcess::dataOf(sampleServer.postAs(token, "SjUserCenter", "message_list", {{"page", "1"}}));
  for (const auto& conversation : conversations.value("message_list", Value::array())) {
    if (conversation.value("to_user", Value::object()).value("to_user_id", "") == "5") {
      listId = conversation.value("list_id", "");
    }
  }
  ASSERT_FALSE(listId.empty()) << "the server started the conversation";
  EXPECT_EQ(storedOwn(listId, "你好，想请教胶片冲洗"), 1);
}

}  // namespace
