// The chat against the built sample server, as the running app meets it:
// a long conversation read page by page up to its first message, a reply
// sent into it, and a first message to a user from that user's profile.
// (Messages whose reply is lost, or that the server will not keep:
// SentWordsSampleServerTest.)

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

  // Read again from the start, the reply is the newest message, and it is
  // ours: the read names the bubble sent, which shows once among the rest.
  chat->loadDataSource();
  waitForReplies();
  ASSERT_EQ(chat->messages().size(), 46u);
  EXPECT_EQ(chat->messages().back()->text(), "下周见");
  EXPECT_FALSE(chat->messages().back()->identifier().empty()) << "named by the read";
  const auto texts = messageTexts(chat);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "下周见"), 1);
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

}  // namespace
