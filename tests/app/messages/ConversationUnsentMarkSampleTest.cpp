// The message centre marks a conversation whose chat holds words of the
// person's that did not go, against the built sample server, by finger: 小明
// writes to 阿青 from her row; his words are left "可能未发送" (the reply and
// the read after it lost) or "未发送" (the read before the send lost). Her
// row then shows the note in red before his words, at once and after the
// chat is left (a read then tells they did not go: "未发送"), a relaunch, and
// 退出当前账号 with the same account signed in again; another account signed in meanwhile never sees it. Once the words
// go ("重发") or are let go ("删除"), the row shows the conversation's last
// message again.

#include <gtest/gtest.h>

#include <string>

#include "app/messages/ChatTableViewController.h"
#include "app/messages/MessageTableViewCell.h"
#include "app/messages/MessageViewController.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "tests/app/base/server/SentWordsSampleServerSupport.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace ConversationUnsentMarkTests {

namespace {

// 阿青 (user 2), and her conversation's last message as the sample world has it.
constexpr const char* kPartner = "2";
constexpr const char* kLastMessage = "期待你的作品";
// 小明 (user 1), on 阿青's side of the same conversation.
constexpr const char* kOther = "1";

class ConversationUnsentMarkSampleTest : public SentWordsSampleServerTest {
 protected:
  void settle() {
    answerAll();
    RunLoopTesting::advance(0.5);
    answerAll();
  }

  // What the centre's row of the conversation with `partner` shows on its
  // second line: the red note ("" when none shows) and the words after it.
  struct Row {
    std::string note;
    std::string content;
  };
  Row rowOf(const std::string& partner) {
    const auto& conversations = centre->messageListArray();
    const auto found = std::find_if(conversations.begin(), conversations.end(), [&](const Value& conversation) {
      return conversation.value("to_user", Value::object()).value("to_user_id", "") == partner;
    });
    if (found == conversations.end()) {
      ADD_FAILURE() << "no row of the conversation with " << partner;
      return {};
    }
    const auto table = centre->tableView();
    const auto path = NSIndexPath::indexPathForRow_inSection(static_cast<NSInteger>(found - conversations.begin()),
                                                             MessageViewController::ConversationSection);
    table->scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::Middle, false);
    table->layoutIfNeeded();
    const auto cell = std::dynamic_pointer_cast<MessageCentre::MessageTableViewCell>(table->cellForRowAtIndexPath(path));
    if (!cell) {
      ADD_FAILURE() << "the row does not show\n" << ScreenDump::describe(window);
      return {};
    }
    const auto note = cell->unsentLabel();
    return {note->isHidden() ? "" : note->text(), cell->contentLabel()->text()};
  }
  void expectMarked(const std::string& words, const std::string& note, const std::string& when) {
    SCOPED_TRACE(when);
    const Row row = rowOf(kPartner);
    EXPECT_EQ(row.note, note);
    EXPECT_EQ(row.content, words);
  }
  void expectUnmarked(const std::string& partner, const std::string& content, const std::string& when) {
    SCOPED_TRACE(when);
    const Row row = rowOf(partner);
    EXPECT_EQ(row.note, "");
    EXPECT_EQ(row.content, content);
  }
  // The centre anew, as after every screen went.
  void showCentreAgain() {
    leaveEverything();
    showCentre();
  }
};

TEST_F(ConversationUnsentMarkSampleTest, WordsWhoseEndingIsUnknownMarkTheirRowUntilTheyGo) {
  const std::string words = "明天几点见？";
  showCentre();
  ASSERT_NO_FATAL_FAILURE(openFromList(kPartner));
  ASSERT_NO_FATAL_FAILURE(loseTheReadAfter("message_send", "lose", "message_detail", [&] { typeAndSend(words); }));
  settle();
  ASSERT_EQ(unsentWith(words, ChatTableViewController::kMaybeUnsentNote), 1);
  // The row under the chat follows at once.
  expectMarked(words, ChatTableViewController::kMaybeUnsentNote, "under the chat");
  // Back in the centre, which reads the kept send's place as it shows: the
  // words did not go.
  ASSERT_NO_FATAL_FAILURE(back());
  settle();
  expectMarked(words, ChatTableViewController::kUnsentNote, "back in the centre");

  relaunch();
  showCentre();
  settle();
  expectMarked(words, ChatTableViewController::kUnsentNote, "after a relaunch");

  ASSERT_NO_FATAL_FAILURE(logOutAndSignInAgain());
  showCentre();
  expectMarked(words, ChatTableViewController::kUnsentNote, "signed in again");

  // 阿青 on this phone: her row of the same conversation is 小明's, unmarked.
  leaveEverything();
  ASSERT_NO_FATAL_FAILURE(signInWithSession(sampleServer, &token, "13800000002", "sample2"));
  showCentre();
  expectUnmarked(kOther, kLastMessage, "another account");
  leaveEverything();
  ASSERT_NO_FATAL_FAILURE(signInWithSession(sampleServer, &token));
  showCentre();
  expectMarked(words, ChatTableViewController::kUnsentNote, "小明 again");

  // 重发: they go, and the row shows them as the last message.
  ASSERT_NO_FATAL_FAILURE(openFromList(kPartner));
  ASSERT_TRUE(chooseOnUnsent(chat, words, ChatTableViewController::kSendAgain));
  settle();
  EXPECT_EQ(storedMessages(kPartner, words), 1);
  ASSERT_NO_FATAL_FAILURE(back());
  settle();
  expectUnmarked(kPartner, words, "sent again");
}

TEST_F(ConversationUnsentMarkSampleTest, UnsentWordsLetGoLeaveTheRowAsTheServerHasIt) {
  const std::string words = "周末一起去拍夜景";
  showCentre();
  expectUnmarked(kPartner, kLastMessage, "before");
  ASSERT_NO_FATAL_FAILURE(openFromList(kPartner));
  // The read before the send fails (asked twice): nothing goes, the words wait.
  ASSERT_TRUE(sampleServer.fail("message_detail", "times:2+drop"));
  ASSERT_NO_FATAL_FAILURE(typeAndSend(words));
  settle();
  ASSERT_EQ(unsentWith(words, ChatTableViewController::kUnsentNote), 1);
  EXPECT_EQ(storedMessages(kPartner, words), 0);
  ASSERT_NO_FATAL_FAILURE(back());
  expectMarked(words, ChatTableViewController::kUnsentNote, "back in the centre");

  ASSERT_NO_FATAL_FAILURE(openFromList(kPartner));
  ASSERT_TRUE(chooseOnUnsent(chat, words, ChatTableViewController::kDiscard));
  settle();
  ASSERT_NO_FATAL_FAILURE(back());
  expectUnmarked(kPartner, kLastMessage, "let go");
  showCentreAgain();
  expectUnmarked(kPartner, kLastMessage, "shown again");
}

}  // namespace

}  // namespace ConversationUnsentMarkTests
