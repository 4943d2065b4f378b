// What the app log keeps of a private conversation, at its most talkative
// level: the calls and their answers, never the text of a message either
// side wrote, and nothing a server or a user sent that a terminal showing the
// log would act on.

#include <gtest/gtest.h>

#include <string>

#include "app/messages/ChatTableViewController.h"
#include "platform/foundation/Log.h"
#include "platform/services/MessageInputView.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITextView.h"
#include "tests/app/messages/ChatTestSupport.h"
#include "tests/platform/foundation/TempFolder.h"

namespace PrivateMessageLogTests {

namespace {

using namespace std::string_literals;
using Reply = LoopbackServer::Reply;

// The partner's message and what the user types: an address, with an escape
// sequence and a NUL typed into it.
const std::string kReceived = "明天十点老地方见";
const std::string kTyped = "我搬家了\x1b[31m幸福路3号\0楼"s;
const std::string kPartnerName = "阿青\x1b]0;你的终端\x07";

class PrivateMessageLogTest : public ChatTest {
 protected:
  void SetUp() override {
    ChatTest::SetUp();
    savedLevel_ = Log::level();
    Log::setLevel(Log::Level::Trace);
    logFile_ = folder_ / "zavo.log";
    Log::setFile(logFile_);
  }
  void TearDown() override {
    Log::setFile("");
    Log::setLevel(savedLevel_);
    ChatTest::TearDown();
  }
  std::string logged() const { return TempFolder::read(logFile_); }

  TempFolder folder_;
  std::string logFile_;
  Log::Level savedLevel_ = Log::Level::Debug;
};

TEST_F(PrivateMessageLogTest, TheLogKeepsNoMessageTextAndNoRawControlCharacter) {
  // The conversation, as the chat reads it and again before it sends.
  server.replyByDefault("SjUserCenter", "message_detail",
               Reply::json({{"status", 1},
                            {"data",
                             {{"message_info", {{"to_user_id", "2"}, {"to_user_name", kPartnerName}}},
                              {"message_detail_list",
                               Value::array({{{"message_id", "9"},
                                              {"content", kReceived},
                                              {"send_time", "1700000000"},
                                              {"is_me_send", 0}}})},
                              {"total_page", 1},
                              {"total_count", 1}}}}));
  server.reply("SjUserCenter", "message_send", Reply::json({{"status", 1}, {"info", "发送成功"}}));
  const auto chat = ChatTableViewController::initWithListID("7");
  open(chat);
  const auto input = chat->messageInputView()->inputTextView();
  ASSERT_TRUE(Finger::tap(input));
  ASSERT_TRUE(input->insertText(kTyped));
  ASSERT_TRUE(Finger::tap(chat->messageInputView()->sendButton())) << Finger::lastError();
  waitForReplies();
  ASSERT_EQ(server.requests("SjUserCenter", "message_send").size(), 1u);
  ASSERT_EQ(server.requests("SjUserCenter", "message_send").at(0).field("content"), kTyped) << "sent whole";

  const std::string log = logged();
  EXPECT_NE(log.find("SjUserCenter/message_send"), std::string::npos) << "the call itself is logged";
  for (const std::string& text : {kReceived, "幸福路3号"s, "我搬家了"s}) {
    EXPECT_EQ(log.find(text), std::string::npos) << text << "\n" << log;
  }
  for (const char raw : {'\x1b', '\0', '\x07'}) EXPECT_EQ(log.find(raw), std::string::npos) << int(raw) << "\n" << log;
  EXPECT_NE(log.find("阿青\\x1b]0;你的终端\\x07"), std::string::npos) << "the partner's name, escaped\n" << log;
}

}  // namespace

}  // namespace PrivateMessageLogTests
