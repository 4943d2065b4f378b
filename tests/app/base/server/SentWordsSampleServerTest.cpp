// Words whose reply is lost, against the built sample server, on every kind
// of screen that sends them: a chat opened from its conversation, a chat
// begun for a person (the server starts their conversation with the first
// message), and the square's comment bar. Each ending is read from what is
// drawn (the bubbles and unsent messages, the card's comment rows and its
// count, the field, the send button) and from what the server holds: after
// the server stored the words or lost them on the way in, with the read-back
// lost too, also beside the same words sent just before; then sent again
// (发送 with what the bar holds, or in a chat the unsent message's "重发").
// The server ends holding the words once and the screen shows them once.
//
// And a comment whose reply is lost while others comment on the work: the
// card counts the comments the server holds, not its own count plus one.

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/frame/views/DigButton.h"
#include "app/frame/views/SquCommentTableViewCell.h"
#include "app/frame/views/UITableViewCellWithDigButton.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/messages/ChatTableViewController.h"
#include "app/works/AllSquareViewController.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/services/MessageInputView.h"
#include "platform/services/MessageTableViewCell.h"
#include "platform/ui/Finger.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextView.h"
#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/app/base/server/SentWordsSampleServerSupport.h"
#include "tests/app/works/SquareFeedTestSupport.h"
#include "tests/support/Patience.h"

namespace SentWordsSampleServerTests {

namespace {

using T = SentWordsSampleServerTest;

// One screen that sends words, as a person drives and reads it.
struct WordsScreen {
  const char* name;
  // The write's and the list read's actions, for the server's switches.
  const char* writeAct;
  const char* readAct;
  // The words each case sends, with its number after them.
  const char* words;
  // What a failure says.
  const char* failure;
  // The most characters the server keeps, and its refusal of more.
  int longest;
  const char* pastLongest;
  // A chat keeps words that did not go as an unsent message; a comment bar
  // keeps them in its field.
  bool chat;
  std::function<void(T&)> open;
  // Types `words` into the field (after what it holds; nothing: what it
  // holds) and taps 发送.
  std::function<void(T&, const std::string& words)> typeAndTapSend;
  std::function<int(const T&, const std::string& words)> drawn;
  // The field, and its text as drawn.
  std::function<std::shared_ptr<UITextView>(const T&)> fieldView;
  std::string field(const T& t) const { return fieldView(t)->text(); }
  std::function<bool(const T&)> sendTakesTaps;
  std::function<int(const T&, const std::string& words)> stored;
};

std::function<void(T&, const std::string&)> chatSend() {
  return [](T& t, const std::string& words) {
    if (!words.empty()) {
      ASSERT_TRUE(t.chat->messageInputView()->inputTextView()->type(words));
    }
    ASSERT_TRUE(Finger::tap(t.chat->messageInputView()->sendButton())) << Finger::lastError();
  };
}

const std::vector<WordsScreen>& wordsScreens() {
  static const std::vector<WordsScreen> all = [] {
    const auto chatField = [](const T& t) { return t.chat->messageInputView()->inputTextView(); };
    const auto chatSendTakesTaps = [](const T& t) {
      const auto send = t.chat->messageInputView()->sendButton();
      return send->isEnabled() && send->isUserInteractionEnabled();
    };
    const auto bubbles = [](const T& t, const std::string& words) { return t.bubblesWith(words); };
    return std::vector<WordsScreen>{
        {"Chat", "message_send", "message_detail", "到了吗·", "网络连接失败！", 1000, "私信不能超过1000个字", true,
         [](T& t) { t.openChat(ChatTableViewController::initWithListID("3"), "林间拍客"); }, chatSend(), bubbles,
         chatField, chatSendTakesTaps,
         [](const T& t, const std::string& words) { return t.storedMessages("3", words); }},
        // A chat begun for a person reads their conversation through the
        // user's conversation list.
        {"NewChat", "message_create", "message_list", "想请教胶片冲洗·", "网络连接失败！", 1000,
         "私信不能超过1000个字", true,
         [](T& t) { t.openChat(ChatTableViewController::initWithToUserID("5"), "老周的胶片"); }, chatSend(), bubbles,
         chatField, chatSendTakesTaps,
         [](const T& t, const std::string& words) { return t.storedMessages("5", words); }},
        {"SquareComment", "add_comment", "comment_squ_list", "光线真好·", "评论失败", 500, "评论不能超过500个字",
         false, [](T& t) { ASSERT_NO_FATAL_FAILURE(t.showSquare()); },
         [](T& t, const std::string& words) {
           ASSERT_NO_FATAL_FAILURE(t.raiseCommentBar(words));
           ASSERT_TRUE(Finger::tap(t.feed->sendBtn())) << Finger::lastError();
         },
         [](const T& t, const std::string& words) { return t.commentLinesWith(words); },
         [](const T& t) -> std::shared_ptr<UITextView> { return t.feed->textView(); },
         [](const T& t) { return t.feed->sendBtn()->isEnabled() && t.feed->sendBtn()->isUserInteractionEnabled(); },
         [](const T& t, const std::string& words) { return t.storedComments(words); }},
    };
  }();
  return all;
}

// The ways a write's reply is lost (the sample server's `fail` outcomes):
// after the server stored the words or on their way in, with the read after
// it lost too or not, also when the same words were sent, and taken, just
// before (a person may mean them twice).
struct LostReply {
  const char* name;
  bool sentBefore;
  const char* outcome;
  bool stored;
  bool readBackLost;
};
constexpr LostReply kLostReplies[] = {
    {"StoredTheReplyLost", false, "drop", true, false},
    {"LostOnItsWayIn", false, "lose", false, false},
    {"TheSameWordsAgainStoredTheReplyLost", true, "drop", true, false},
    {"TheSameWordsAgainLostOnItsWayIn", true, "lose", false, false},
    {"StoredTheReplyAndTheReadAfterItLost", false, "drop", true, true},
    {"LostOnItsWayInTheReadAfterItLost", false, "lose", false, true},
    {"TheSameWordsAgainStoredTheReplyAndTheReadAfterItLost", true, "drop", true, true},
};

class LostWordsSampleServerTest : public SentWordsSampleServerTest,
                                  public ::testing::WithParamInterface<std::tuple<std::size_t, std::size_t>> {
 protected:
  const WordsScreen& screen() const { return wordsScreens()[std::get<0>(GetParam())]; }
  void send(const std::string& words) {
    ASSERT_NO_FATAL_FAILURE(screen().typeAndTapSend(*this, words));
    waitForReplies();
    RunLoopTesting::advance(0.5);
  }
  // Sends again what did not go: 发送 with what the field holds, or in a chat
  // the unsent message's "!" and "重发".
  void sendAgain(const std::string& words) {
    if (screen().chat) {
      ASSERT_TRUE(chooseOnUnsent(chat, words, ChatTableViewController::kSendAgain)) << Finger::lastError();
    } else {
      ASSERT_NO_FATAL_FAILURE(screen().typeAndTapSend(*this, ""));
    }
    waitForReplies();
    RunLoopTesting::advance(0.5);
  }
};

TEST_P(LostWordsSampleServerTest, WordsWhoseReplyIsLostAreStoredAndDrawnOnce) {
  const WordsScreen& s = screen();
  const LostReply& c = kLostReplies[std::get<1>(GetParam())];
  ASSERT_NO_FATAL_FAILURE(s.open(*this));
  const std::string words = s.words + std::to_string(std::get<1>(GetParam()));
  int before = 0;
  if (c.sentBefore) {
    ASSERT_NO_FATAL_FAILURE(send(words));
    before = 1;
  }
  if (c.readBackLost) {
    ASSERT_NO_FATAL_FAILURE(
        loseTheReadAfter(s.writeAct, c.outcome, s.readAct, [&] { s.typeAndTapSend(*this, words); }));
    waitForReplies();
    RunLoopTesting::advance(0.5);
  } else {
    ASSERT_TRUE(sampleServer.fail(s.writeAct, std::string("once+") + c.outcome));
    ASSERT_NO_FATAL_FAILURE(send(words));
  }
  // Told only when the read after the lost reply found the words.
  const bool told = c.stored && !c.readBackLost;
  if (told) {
    EXPECT_EQ(toastTexts(window), std::vector<std::string>{}) << "words the server holds are no failure";
    EXPECT_EQ(s.field(*this), "") << "sent: the field is cleared";
  } else {
    EXPECT_EQ(toastTexts(window), std::vector<std::string>{s.failure});
    if (s.chat) {
      EXPECT_EQ(s.field(*this), "") << "the words are in an unsent message";
      EXPECT_EQ(unsentWith(words, c.readBackLost ? ChatTableViewController::kMaybeUnsentNote
                                                 : ChatTableViewController::kUnsentNote),
                1);
    } else {
      EXPECT_EQ(s.field(*this), words) << "the words stay to be sent again";
    }
  }
  EXPECT_EQ(s.drawn(*this, words), before + (told ? 1 : 0));
  EXPECT_EQ(s.stored(*this, words), before + (c.stored ? 1 : 0));
  EXPECT_TRUE(s.sendTakesTaps(*this)) << "发送 takes taps again";
  if (told) return;

  RunLoopTesting::advance(2);
  ASSERT_NO_FATAL_FAILURE(sendAgain(words));
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{});
  EXPECT_EQ(s.drawn(*this, words), before + 1) << "shown once";
  EXPECT_EQ(s.stored(*this, words), before + 1) << "held once";
  EXPECT_EQ(s.field(*this), "");
  if (s.chat) {
    EXPECT_EQ(unsentWith(words), 0);
  }
}

std::string lostReplyName(const ::testing::TestParamInfo<std::tuple<std::size_t, std::size_t>>& info) {
  return std::string(wordsScreens()[std::get<0>(info.param)].name) + "_" +
         kLostReplies[std::get<1>(info.param)].name;
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfScreen, LostWordsSampleServerTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, wordsScreens().size()),
                                            ::testing::Range<std::size_t>(0, std::size(kLostReplies))),
                         lostReplyName);

// Words the server will not keep (past their length, or a body past what it
// takes at all, which it answers HTTP 413) are refused with its text: the
// words stay in the field (in a chat too: they are changed there), nothing is
// stored or drawn, and nothing is read back, since a refusal says the server
// did not take them.
class RefusedWordsSampleServerTest : public SentWordsSampleServerTest,
                                     public ::testing::WithParamInterface<std::tuple<std::size_t, bool>> {};

TEST_P(RefusedWordsSampleServerTest, WordsTheServerWillNotKeepAreRefusedWithItsTextAndStayInTheField) {
  const WordsScreen& screen = wordsScreens()[std::get<0>(GetParam())];
  const bool pastTheBody = std::get<1>(GetParam());
  std::string words;
  if (pastTheBody) {
    // Words with blanks between them, as a long text is written: 100,000
    // characters, a body of 740 KB.
    for (int i = 0; i < 20000; ++i) words += "评论评论 ";
  } else {
    for (int i = 0; i <= screen.longest; ++i) words += "字";
  }
  const std::string refused = pastTheBody ? "提交的内容过大（不能超过256KB）" : screen.pastLongest;
  ASSERT_NO_FATAL_FAILURE(screen.open(*this));
  const std::string read = std::string("/") + screen.readAct + " ";
  const std::size_t readsBefore = sampleServer.timesLogged(read);
  ASSERT_NO_FATAL_FAILURE(screen.typeAndTapSend(*this, words));
  waitForReplies();
  RunLoopTesting::advance(0.5);
  // Before the test's own reads of what the server holds.
  EXPECT_EQ(sampleServer.timesLogged(read), readsBefore + 1) << "the page read before sending, and no read-back";
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{refused}) << "the server's text, never a failure";
  EXPECT_EQ(screen.field(*this), words) << "the words stay to be shortened";
  EXPECT_EQ(screen.drawn(*this, words), 0);
  if (screen.chat) {
    EXPECT_EQ(unsentWith(words), 0) << "changed in the bar, not sent again as they are";
  }
  EXPECT_EQ(screen.stored(*this, words), 0);
  EXPECT_TRUE(screen.sendTakesTaps(*this)) << "发送 takes taps again";
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfScreen, RefusedWordsSampleServerTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, wordsScreens().size()), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<std::size_t, bool>>& info) {
                           return std::string(wordsScreens()[std::get<0>(info.param)].name) +
                                  (std::get<1>(info.param) ? "_PastTheBodyTheServerTakes" : "_PastTheLongest");
                         });

// Another user comments on the work while the app's comment is out and its
// reply is lost: the card's count is the server's, read back with the
// comment, not the count the card had plus one; also when the read after the
// lost reply fails and 发送 again finds the comment.
class OthersCommentMeanwhileTest : public SentWordsSampleServerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OthersCommentMeanwhileTest, ACommentWhoseReplyIsLostCountsWhatOthersWroteMeanwhile) {
  const bool readBackLost = GetParam();
  ASSERT_NO_FATAL_FAILURE(showSquare());
  const auto other = sampleServer.signIn("13800000002", "sample2");
  ASSERT_TRUE(other);
  const std::string words = std::string("好光线·") + (readBackLost ? "2" : "1");
  const std::string countBefore = drawnCommentCount();
  ASSERT_EQ(countBefore, storedCommentCount());
  for (const char* theirs : {"同感", "构图很稳"}) {
    ASSERT_EQ(SampleServerProcess::statusOf(sampleServer.postAs(
                  other->token, "SjSqu", "add_comment",
                  {{"content", theirs}, {"source_table", "squgrouppic"}, {"source_id", groupId}})),
              1);
  }
  const auto typeAndSend = [&] {
    raiseCommentBar(words);
    ASSERT_TRUE(Finger::tap(feed->sendBtn())) << Finger::lastError();
  };
  if (readBackLost) {
    ASSERT_NO_FATAL_FAILURE(loseTheReadAfter("add_comment", "drop", "comment_squ_list", typeAndSend));
    waitForReplies();
    EXPECT_EQ(toastTexts(window), std::vector<std::string>{"评论失败"});
    RunLoopTesting::advance(2);
    raiseCommentBar("");
    ASSERT_TRUE(Finger::tap(feed->sendBtn())) << Finger::lastError();
  } else {
    ASSERT_TRUE(sampleServer.fail("add_comment", "once+drop"));
    typeAndSend();
  }
  waitForReplies();
  RunLoopTesting::advance(0.5);
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{});
  EXPECT_EQ(commentLinesWith(words), 1);
  EXPECT_EQ(storedComments(words), 1);
  EXPECT_EQ(drawnCommentCount(), storedCommentCount()) << "the count the server holds";
  EXPECT_EQ(drawnCommentCount(), std::to_string(std::stoi(countBefore) + 3)) << "theirs two, and this one";
}

INSTANTIATE_TEST_SUITE_P(ReadBackLostOrNot, OthersCommentMeanwhileTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "TheReplyAndTheReadAfterItLostThenSentAgain"
                                                         : "TheReplyLost");
                         });

}  // namespace

}  // namespace SentWordsSampleServerTests
