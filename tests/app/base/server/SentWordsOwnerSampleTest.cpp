// Words whose reply is lost while someone else writes the very same words
// into the same list, against the built sample server, by finger: 小明
// comments on the square's newest work from its comment bar, or answers 阿青
// in their chat opened from the message centre; his write is put off on the
// server while 阿青 writes the same words there (a comment on that work, a
// message in that conversation); then his write is carried out with its reply
// lost, or is lost on its way in. Her entry is never taken for his: the
// screen shows his words sent only when the server holds his own entry, and
// otherwise says it failed and keeps them (in the field, in a chat as an
// unsent message); sent again (发送, or the unsent message's "重发"), they go.
// The same when the read after his lost reply is lost too and she writes the
// words before he sends again: the read made before that send does not take
// hers for his earlier one.

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/frame/views/ZavoAtTextView.h"
#include "app/messages/ChatTableViewController.h"
#include "app/messages/MessageViewController.h"
#include "app/works/AllSquareViewController.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/services/MessageInputView.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITextView.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/base/server/SentWordsSampleServerSupport.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace SentWordsOwnerSampleTests {

namespace {

// 小明's conversation with 阿青 (user 2), and the last message the message
// centre shows on its row.
constexpr const char* kConversation = "1";
constexpr const char* kPartner = "2";
constexpr const char* kItsLastMessage = "期待你的作品";

class SentWordsOwnerSampleTest : public SentWordsSampleServerTest {
 public:
  void SetUp() override {
    // 小明 signed in, the server on its manual clock, so that his write can
    // wait there while 阿青 writes.
    ASSERT_NO_FATAL_FAILURE(SentWordsSampleServerTest::SetUp());
    const auto aQing = sampleServer.signIn("13800000002", "sample2");
    ASSERT_TRUE(aQing);
    theirToken = aQing->token;
    // The square and the message centre, as the tab bar shows them.
    feed = AllSquareViewController::init();
    tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({feed, MessageViewController::init()});
    navigation->pushViewController_animated(tabs, false);
    waitForReplies();
  }

  // ---- The square's comment bar, on its newest work, from the square's tab

  void showSquareTab() {
    ASSERT_TRUE(Finger::tap(tabs->tabBar()->buttonAtIndex(0))) << Finger::lastError();
    waitForReplies();
    ASSERT_FALSE(feed->groupListArray().empty());
    groupId = SquareListItems::groupID(feed->groupListArray()[0]);
  }
  void commentAndTapSend(const std::string& words) {
    ASSERT_NO_FATAL_FAILURE(raiseCommentBar(words));
    ASSERT_TRUE(Finger::tap(feed->sendBtn())) << Finger::lastError();
  }

  // ---- The chat with 阿青, opened from the message centre

  void openTheirChat() {
    ASSERT_TRUE(Finger::tap(tabs->tabBar()->buttonAtIndex(1))) << Finger::lastError();
    waitForReplies();
    ASSERT_TRUE(Finger::tap(kItsLastMessage)) << Finger::lastError();
    for (int hop = 0; hop < 20 && HTTPRequestManager::postsInFlight() > 0; ++hop) waitForReplies();
    chat = std::dynamic_pointer_cast<ChatTableViewController>(navigation->topViewController());
    ASSERT_TRUE(chat);
  }
  void messageAndTapSend(const std::string& words) {
    if (!words.empty()) {
      ASSERT_TRUE(UserInput::typeInto(chat->messageInputView()->inputTextView(), words));
    }
    ASSERT_TRUE(Finger::tap(chat->messageInputView()->sendButton())) << Finger::lastError();
  }

  // Lets 小明's write wait on the server (`outcome` put off on its clock);
  // once it is there, `meanwhile` runs, then the write ends.
  void putOffTheWrite(const std::string& writeAct, const std::string& outcome, const std::function<void()>& tapSend,
                      const std::function<void()>& meanwhile) {
    std::string error;
    ASSERT_TRUE(sampleServer.putOffTheWrite(writeAct, outcome, tapSend, meanwhile, &error)) << error;
    waitForReplies();
    RunLoopTesting::advance(0.5);
  }

  std::string theirToken;
};

using T = SentWordsOwnerSampleTest;

// A screen that sends words into a list 阿青 writes into too.
struct WordsScreen {
  const char* name;
  // The write's and the list read's actions, for the server's switches.
  const char* writeAct;
  const char* readAct;
  const char* words;
  const char* failure;
  std::function<void(T&)> open;
  // Types `words` into the field (after what it holds) and taps 发送.
  std::function<void(T&, const std::string& words)> typeAndTapSend;
  // 阿青 writes `words` into the list.
  std::function<void(T&, const std::string& words)> theyWrite;
  std::function<int(const T&, const std::string& words)> ownDrawn;
  std::function<int(const T&, bool mine, const std::string& words)> stored;
  std::function<std::string(const T&)> field;
  // The words kept for him as they show (the field, or an unsent message).
  std::function<int(const T&, const std::string& words)> kept;
  // Sends what did not go again.
  std::function<void(T&, const std::string& words)> sendAgain;
};

const std::vector<WordsScreen>& wordsScreens() {
  static const std::vector<WordsScreen> all{
      {"SquareComment", "add_comment", "comment_squ_list", "好光线·", "评论失败",
       [](T& t) { ASSERT_NO_FATAL_FAILURE(t.showSquareTab()); },
       [](T& t, const std::string& words) { ASSERT_NO_FATAL_FAILURE(t.commentAndTapSend(words)); },
       [](T& t, const std::string& words) {
         EXPECT_EQ(SampleServerProcess::statusOf(t.sampleServer.postAs(
                       t.theirToken, "SjSqu", "add_comment",
                       {{"content", words}, {"source_table", "squgrouppic"}, {"source_id", t.groupId}})),
                   1);
       },
       [](const T& t, const std::string& words) { return t.commentLinesWith(words); },
       [](const T& t, bool mine, const std::string& words) {
         return t.storedCommentsOn(t.groupId, words, mine ? "1" : "2");
       },
       [](const T& t) { return t.feed->textView()->text(); },
       [](const T& t, const std::string& words) { return t.feed->textView()->text() == words ? 1 : 0; },
       [](T& t, const std::string&) { ASSERT_NO_FATAL_FAILURE(t.commentAndTapSend("")); }},
      {"Chat", "message_send", "message_detail", "明天几点·", "网络连接失败！",
       [](T& t) { ASSERT_NO_FATAL_FAILURE(t.openTheirChat()); },
       [](T& t, const std::string& words) { ASSERT_NO_FATAL_FAILURE(t.messageAndTapSend(words)); },
       [](T& t, const std::string& words) {
         EXPECT_EQ(SampleServerProcess::statusOf(t.sampleServer.postAs(
                       t.theirToken, "SjUserCenter", "message_send", {{"content", words}, {"list_id", kConversation}})),
                   1);
       },
       [](const T& t, const std::string& words) { return t.ownBubblesWith(words); },
       [](const T& t, bool mine, const std::string& words) { return t.storedMessages(kPartner, words, mine); },
       [](const T& t) { return t.chat->messageInputView()->inputTextView()->text(); },
       [](const T& t, const std::string& words) { return t.unsentWith(words); },
       [](T& t, const std::string& words) {
         ASSERT_TRUE(T::chooseOnUnsent(t.chat, words, ChatTableViewController::kSendAgain)) << Finger::lastError();
       }},
  };
  return all;
}

// How 小明's write ends while 阿青 writes the same words.
struct Meanwhile {
  const char* name;
  // The write's outcome on the server: "drop" (stored, the reply lost) or
  // "lose" (lost on its way in).
  const char* outcome;
  // The read after the lost reply is lost too, and 阿青 writes after it
  // (before 小明 sends again); else she writes while his write waits.
  bool readBackLost;
};

constexpr Meanwhile kMeanwhile[] = {
    {"HisLostOnItsWayInWhileSheWritesTheSameWords", "lose", false},
    {"HisStoredItsReplyLostWhileSheWritesTheSameWords", "drop", false},
    {"HisLostAndTheReadAfterItLostSheWritesTheSameWordsBeforeHeSendsAgain", "lose", true},
};

class SameWordsByAnotherSampleTest : public SentWordsOwnerSampleTest,
                                     public ::testing::WithParamInterface<std::tuple<std::size_t, std::size_t>> {};

TEST_P(SameWordsByAnotherSampleTest, TheirEntryIsNeverTakenForHis) {
  const WordsScreen& screen = wordsScreens()[std::get<0>(GetParam())];
  const Meanwhile& c = kMeanwhile[std::get<1>(GetParam())];
  ASSERT_NO_FATAL_FAILURE(screen.open(*this));
  const std::string words = screen.words + std::to_string(std::get<1>(GetParam()));
  const bool stored = std::string(c.outcome) == "drop";
  ASSERT_NO_FATAL_FAILURE(putOffTheWrite(
      screen.writeAct, c.outcome, [&] { screen.typeAndTapSend(*this, words); },
      [&] {
        if (c.readBackLost) {
          ASSERT_TRUE(sampleServer.fail(screen.readAct, "times:2+drop"));
        } else {
          screen.theyWrite(*this, words);
        }
      }));
  if (c.readBackLost) {
    EXPECT_EQ(toastTexts(window), std::vector<std::string>{screen.failure}) << "nothing could be told";
    RunLoopTesting::advance(3);
    screen.theyWrite(*this, words);
  } else if (stored) {
    EXPECT_EQ(toastTexts(window), std::vector<std::string>{}) << "his words the server holds are no failure";
    EXPECT_EQ(screen.field(*this), "") << "sent: the field is cleared";
  } else {
    EXPECT_EQ(toastTexts(window), std::vector<std::string>{screen.failure}) << "hers are not his";
    EXPECT_EQ(screen.kept(*this, words), 1) << "the words stay to be sent again";
  }
  EXPECT_EQ(screen.ownDrawn(*this, words), stored && !c.readBackLost ? 1 : 0);
  EXPECT_EQ(screen.stored(*this, true, words), stored ? 1 : 0);
  EXPECT_EQ(screen.stored(*this, false, words), 1) << "hers";
  if (stored) return;

  // Sent again: they go.
  RunLoopTesting::advance(3);
  ASSERT_NO_FATAL_FAILURE(screen.sendAgain(*this, words));
  waitForReplies();
  RunLoopTesting::advance(0.5);
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{});
  EXPECT_EQ(screen.field(*this), "");
  EXPECT_EQ(screen.kept(*this, words), 0);
  EXPECT_EQ(screen.ownDrawn(*this, words), 1) << "shown once";
  EXPECT_EQ(screen.stored(*this, true, words), 1) << "his, held once";
}

INSTANTIATE_TEST_SUITE_P(Screens, SameWordsByAnotherSampleTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, wordsScreens().size()),
                                            ::testing::Range<std::size_t>(0, std::size(kMeanwhile))),
                         [](const ::testing::TestParamInfo<std::tuple<std::size_t, std::size_t>>& info) {
                           return std::string(wordsScreens()[std::get<0>(info.param)].name) + "_" +
                                  kMeanwhile[std::get<1>(info.param)].name;
                         });

}  // namespace

}  // namespace SentWordsOwnerSampleTests
