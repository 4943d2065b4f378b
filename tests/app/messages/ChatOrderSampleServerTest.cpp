// A chat shows exactly the server's conversation, against the built sample
// server, whatever reads brought it: each message once, in the server's
// order, the newest it has read last, and a drag to the top always loads
// what is older, up to the conversation's first message.
//
// - Words whose ending stayed unknown ("可能未发送"), held by the server, then
//   the app killed and the partner writing 36 messages (or 37, then older
//   pages loaded): started again, the chat shows the held message before them.
// - The chat open while the partner writes 310 messages, then a send whose
//   read reaches back ten pages: the pages read show in order, with nothing
//   older among them, and dragging to the top reads on to the first message.
// - A seeded sequence of reads (opening, older pages, the partner writing 1
//   to 350 messages, messages arriving while the chat is open, a send, a
//   send whose reply and read are lost with the next one reading back for
//   it, a relaunch), checked
//   after every step: the chat shows a stretch of the server's conversation
//   in its order, each message once, ending with the newest the chat read.
//   CI runs a few fixed seeds; ZAVO_CHAT_SEEDS=N runs N more (random ones,
//   printed), ZAVO_CHAT_SEED=S the one seed S. A failing seed prints its steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/frame/views/CommentSend.h"
#include "app/messages/ChatTableViewController.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ModalAlert.h"
#include "platform/ui/UITableView.h"
#include "tests/app/base/server/SentWordsSampleServerSupport.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace ChatOrderSampleServerTests {

namespace {

// 林间拍客 (user 3): his conversation with 小明 is list 3, 45 messages.
constexpr const char* kLinJian = "3";
constexpr const char* kLinJianList = "3";
// Luna_摄影 (user 4): list 2, her one message "可以约拍吗？".
constexpr const char* kLuna = "4";
constexpr const char* kLunaList = "2";
constexpr const char* kMe = "1";

struct Stored {
  std::string id;
  std::string text;
  bool own = false;
};

class ChatOrderTest : public SentWordsSampleServerTest {
 protected:
  void settle() {
    answerAll();
    RunLoopTesting::advance(0.5);
    answerAll();
  }

  // The conversation as the server holds it for 小明, oldest first.
  std::vector<Stored> held(const std::string& listId) const {
    const Value reply = sampleServer.postAs(token, "SjUserCenter", "message_detail",
                                            {{"list_id", listId}, {"page", "1"}, {"limit", "100000"}});
    std::vector<Stored> messages;
    for (const auto& entry : SampleServerProcess::dataOf(reply).value("message_detail_list", Value::array())) {
      messages.push_back(
          {entry.value("message_id", ""), entry.value("content", ""), entry.value("is_me_send", 0) == 1});
    }
    std::reverse(messages.begin(), messages.end());
    return messages;
  }

  // The chat's messages that are on the server (its unsent ones aside), top to bottom.
  std::vector<std::shared_ptr<ChatMessage>> shownOfServer() const {
    std::vector<std::shared_ptr<ChatMessage>> shown;
    for (const auto& message : chat->messages()) {
      if (!message->showsFailureMark() && message->note().empty()) shown.push_back(message);
    }
    return shown;
  }

  // Whether the chat shows a stretch of the conversation in the server's
  // order, each message once, and (`toTheNewest`) up to its newest message;
  // `fromTheFirst`: from its first.
  testing::AssertionResult showsTheServersOrder(const std::string& listId, bool toTheNewest,
                                                bool fromTheFirst = false) const {
    const auto server = held(listId);
    const auto shown = shownOfServer();
    const auto describe = [&] {
      std::ostringstream out;
      out << "\n  server (" << server.size() << "), oldest first:";
      for (const auto& m : server) out << " " << m.id << ":" << m.text;
      out << "\n  chat (" << shown.size() << "), top to bottom:";
      for (const auto& m : shown) out << " " << (m->identifier().empty() ? "?" : m->identifier()) << ":" << m->text();
      return out.str();
    };
    if (shown.empty()) {
      if (server.empty() || !toTheNewest) return testing::AssertionSuccess();
      return testing::AssertionFailure() << "the chat shows nothing" << describe();
    }
    // Where the chat's top message stands on the server (by its id).
    std::size_t start = server.size();
    for (std::size_t i = 0; i < server.size(); ++i) {
      if (server[i].id == shown.front()->identifier()) start = i;
    }
    if (start == server.size()) {
      return testing::AssertionFailure() << "the top message " << shown.front()->text() << " is not the server's"
                                         << describe();
    }
    if (start + shown.size() > server.size()) {
      return testing::AssertionFailure() << "the chat shows more than the server holds after its top" << describe();
    }
    for (std::size_t k = 0; k < shown.size(); ++k) {
      const Stored& expected = server[start + k];
      const auto& message = *shown[k];
      // A message sent from here that no read has named yet is known by its words.
      const bool same = message.identifier().empty()
                            ? message.text() == expected.text && expected.own &&
                                  message.bubbleMessageType() == BubbleMessageTypeSending
                            : message.identifier() == expected.id;
      if (!same) {
        return testing::AssertionFailure() << "row " << k << " shows " << message.text() << ", the server has "
                                           << expected.text << " there" << describe();
      }
    }
    if (toTheNewest && start + shown.size() != server.size()) {
      return testing::AssertionFailure() << "the chat ends before the newest message" << describe();
    }
    if (fromTheFirst && start != 0) {
      return testing::AssertionFailure() << "the chat begins after the first message" << describe();
    }
    return testing::AssertionSuccess();
  }

  // A finger drags the messages down until they stand at their top (and the
  // chat asks for what is older).
  void dragToTheTop() {
    const auto table = chat->messageTableView();
    const CGFloat top = -table->contentInset().top;
    ASSERT_TRUE(table->scrollTo(CGPointMake(0, top + 1)));
    ASSERT_TRUE(table->scrollTo(CGPointMake(0, top)));
    settle();
  }

  // Drags to the top until nothing more comes; how many drags brought more.
  // `toTheNewest`: the chat has read the conversation's newest message.
  int dragUntilTheFirst(const std::string& listId, bool toTheNewest = true) {
    int loads = 0;
    for (std::size_t before = 0; before != chat->messages().size() && loads < 100; ++loads) {
      before = chat->messages().size();
      dragToTheTop();
      EXPECT_TRUE(showsTheServersOrder(listId, toTheNewest)) << "after drag " << loads + 1;
    }
    return loads;
  }

  // `words` sent, its reply lost after the server stored them, and the read
  // after it lost too: "可能未发送".
  void sendHeldWithUnknownEnding(const std::string& words) {
    ASSERT_NO_FATAL_FAILURE(loseTheReadAfter("message_send", "drop", "message_detail", [&] { typeAndSend(words); }));
    settle();
    ASSERT_EQ(unsentWith(words, ChatTableViewController::kMaybeUnsentNote), 1);
    RunLoopTesting::advance(3);
  }
};

// ---- Held words found after a relaunch, later replies before them

class HeldAfterARelaunchTest : public ChatOrderTest,
                               public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(HeldAfterARelaunchTest, TheHeldMessageShowsBeforeTheRepliesThatCameAfterIt) {
  const int replies = std::get<0>(GetParam());
  const bool olderPages = std::get<1>(GetParam());
  ASSERT_NO_FATAL_FAILURE(showCentre());
  ASSERT_NO_FATAL_FAILURE(openFromList(kLinJian));
  settle();
  ASSERT_NO_FATAL_FAILURE(sendHeldWithUnknownEnding("周六早上见"));

  killAndStartAgain();
  ASSERT_EQ(sampleServer.writeMessages(kLinJian, kMe, replies, "回复"), kLinJianList);
  ASSERT_NO_FATAL_FAILURE(showCentre());
  ASSERT_NO_FATAL_FAILURE(openFromList(kLinJian));
  settle();
  RunLoopTesting::advance(2);
  settle();

  EXPECT_EQ(bubblesWith("周六早上见"), 1) << "shown once, as sent";
  EXPECT_EQ(unsentWith("周六早上见"), 0);
  EXPECT_TRUE(showsTheServersOrder(kLinJianList, true));
  const auto lines = chatLines();
  const auto found = std::find(lines.begin(), lines.end(), "周六早上见");
  ASSERT_NE(found, lines.end());
  EXPECT_EQ(lines.end() - found, replies + 1) << "before the " << replies << " replies";
  if (olderPages) {
    EXPECT_GE(dragUntilTheFirst(kLinJianList), 2);
    EXPECT_TRUE(showsTheServersOrder(kLinJianList, true, true));
  }
}

// As the issue met them: 36 replies; 37, then older pages loaded.
INSTANTIATE_TEST_SUITE_P(Replies, HeldAfterARelaunchTest,
                         ::testing::Values(std::make_tuple(36, false), std::make_tuple(37, true)),
                         [](const ::testing::TestParamInfo<std::tuple<int, bool>>& info) {
                           return std::to_string(std::get<0>(info.param)) + "Replies" +
                                  (std::get<1>(info.param) ? "_ThenOlderPages" : "");
                         });

// ---- A read that reaches back while the chat is open

TEST_F(ChatOrderTest, PagesReadBackForASendShowInOrderAndTheTopStillLoadsWhatIsOlder) {
  ASSERT_NO_FATAL_FAILURE(showCentre());
  ASSERT_NO_FATAL_FAILURE(openFromList(kLuna));
  settle();
  ASSERT_NO_FATAL_FAILURE(sendHeldWithUnknownEnding("周末有空吗"));
  ASSERT_EQ(sampleServer.writeMessages(kLuna, kMe, 310, "约拍"), kLunaList);

  // 重发 reads back ten pages for the earlier words and cannot tell: asked,
  // the person keeps them waiting.
  ASSERT_TRUE(chooseOnUnsent(chat, "周末有空吗", ChatTableViewController::kSendAgain)) << Finger::lastError();
  settle();
  const auto alert = ModalAlert::topAlert();
  ASSERT_TRUE(alert && alert->title() == CommentSend::kMessageMayBeSent);
  ASSERT_TRUE(Finger::tap(CommentSend::kKeepWaiting)) << Finger::lastError();
  settle();

  EXPECT_TRUE(showsTheServersOrder(kLunaList, true));
  EXPECT_GE(shownOfServer().size(), 20u);
  EXPECT_GE(dragUntilTheFirst(kLunaList), 2) << "the top loads what is older";
  EXPECT_TRUE(showsTheServersOrder(kLunaList, true, true));
  const auto lines = chatLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "可以约拍吗？"), 1);
  EXPECT_EQ(shownOfServer().front()->text(), "可以约拍吗？") << "the first message, at the top";
}

// ---- Another conversation read while the chat is open

// Words to Luna_摄影 whose ending is unknown are read again as the chat with
// 林间拍客 appears (the ledger reads what it keeps): that read names her
// conversation, and the chat open takes in none of it.
TEST_F(ChatOrderTest, AChatOpenWhileAnotherConversationIsReadTakesInNoneOfIt) {
  ASSERT_NO_FATAL_FAILURE(showCentre());
  ASSERT_NO_FATAL_FAILURE(openFromList(kLuna));
  settle();
  ASSERT_NO_FATAL_FAILURE(sendHeldWithUnknownEnding("明天见"));
  // Longer than his: her newest stand past his.
  ASSERT_EQ(sampleServer.writeMessages(kLuna, kMe, 100, "约拍"), kLunaList);
  // The read of them as the message centre appears is lost too; past the
  // pace of the ledger's reads, the next screen that appears reads them.
  ASSERT_TRUE(sampleServer.fail("message_detail", "times:2+drop"));
  ASSERT_NO_FATAL_FAILURE(back());
  ASSERT_TRUE(sampleServer.fail("message_detail", "none"));
  RunLoopTesting::advance(600);
  const std::size_t herReads = sampleServer.timesLogged("\"list_id\":\"2\"");

  ASSERT_NO_FATAL_FAILURE(openFromList(kLinJian));
  settle();
  RunLoopTesting::advance(2);
  settle();
  ASSERT_GT(sampleServer.timesLogged("\"list_id\":\"2\""), herReads) << "her conversation was read meanwhile";
  for (const auto& message : chat->messages()) {
    EXPECT_FALSE(message->text() == "可以约拍吗？" || message->text() == "明天见" ||
                 message->text().starts_with("约拍"))
        << message->text() << " is hers";
  }
  EXPECT_TRUE(showsTheServersOrder(kLinJianList, true));
  EXPECT_EQ(unsentWith("明天见"), 0);
}

// ---- A seeded sequence of reads

// The seeds run: a few fixed ones, ZAVO_CHAT_SEED=S the one seed S, or
// ZAVO_CHAT_SEEDS=N that many more (random, printed with their steps).
std::vector<unsigned> sequenceSeeds() {
  if (const char* one = std::getenv("ZAVO_CHAT_SEED")) return {static_cast<unsigned>(std::strtoul(one, nullptr, 10))};
  std::vector<unsigned> seeds = {1, 2, 3};
  if (const char* more = std::getenv("ZAVO_CHAT_SEEDS")) {
    std::random_device device;
    for (long i = std::strtol(more, nullptr, 10); i > 0; --i) seeds.push_back(device() % 1000000 + 4);
  }
  return seeds;
}

class ChatReadsSequenceTest : public ChatOrderTest, public ::testing::WithParamInterface<unsigned> {
 protected:
  // Where a message shown stands on the server (-1 when it does not).
  long indexOnServer(const std::vector<Stored>& server, const std::shared_ptr<ChatMessage>& message) const {
    for (std::size_t i = 0; i < server.size(); ++i) {
      if (server[i].id == message->identifier()) return static_cast<long>(i);
    }
    return -1;
  }

  // The chat from the message centre's list (shown first unless it is the
  // screen on top).
  void open() {
    if (!centre || top() != tabs) {
      ASSERT_NO_FATAL_FAILURE(showCentre());
    }
    ASSERT_NO_FATAL_FAILURE(openFromList(kLinJian));
    settle();
  }

  // `words` sent, the reply and the read after it lost (their ending
  // unknown), 林间拍客 writing `meanwhile` messages, then `next` sent: the
  // read before it reaches back for the earlier words (as far as it goes).
  void sendWithAReadThatReachesBack(const std::string& words, int meanwhile, const std::string& next) {
    ASSERT_NO_FATAL_FAILURE(loseTheReadAfter("message_send", "drop", "message_detail", [&] { typeAndSend(words); }));
    settle();
    RunLoopTesting::advance(3);
    ASSERT_EQ(sampleServer.writeMessages(kLinJian, kMe, meanwhile, "途中"), kLinJianList);
    ASSERT_NO_FATAL_FAILURE(typeAndSend(next));
    settle();
    // Asked when the reads cannot tell: the words wait.
    if (const auto alert = ModalAlert::topAlert(); alert && alert->title() == CommentSend::kMessageMayBeSent) {
      ASSERT_TRUE(Finger::tap(CommentSend::kKeepWaiting)) << Finger::lastError();
      settle();
    }
    RunLoopTesting::advance(3);
    settle();
  }
};

TEST_P(ChatReadsSequenceTest, AfterEveryStepTheChatShowsTheServersOrderEachMessageOnce) {
  const unsigned seed = GetParam();
  std::mt19937 random(seed);
  const auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  std::ostringstream steps;
  steps << "seed " << seed << " (ZAVO_CHAT_SEED=" << seed << "):";
  bool open = false;
  // Whether the server holds messages the chat has read no first page since.
  bool unread = false;
  int sent = 0;
  for (int step = 0; step < 12 && !HasFailure(); ++step) {
    const int kind = pick(0, 9);
    if (!open || kind == 0) {
      if (open) {
        steps << " back";
        ASSERT_NO_FATAL_FAILURE(back()) << steps.str();
      }
      steps << " open";
      ASSERT_NO_FATAL_FAILURE(this->open()) << steps.str();
      open = true;
      unread = false;
    } else if (kind <= 3) {
      const auto server = held(kLinJianList);
      const auto shown = shownOfServer();
      const long topBefore = shown.empty() ? -1 : indexOnServer(server, shown.front());
      const long endBefore = shown.empty() ? -1 : indexOnServer(server, shown.back());
      steps << " drag";
      ASSERT_NO_FATAL_FAILURE(dragToTheTop()) << steps.str();
      const auto now = shownOfServer();
      if (topBefore > 0 && !now.empty()) {
        const long top = indexOnServer(server, now.front());
        const long end = indexOnServer(server, now.back());
        EXPECT_TRUE((top >= 0 && top < topBefore) || end > endBefore)
            << "a drag to the top loads what is older\n" << steps.str();
      }
    } else if (kind <= 6) {
      const int count = pick(0, 3) == 0 ? pick(100, 350) : pick(1, 40);
      steps << " writes:" << count;
      ASSERT_EQ(sampleServer.writeMessages(kLinJian, kMe, count, "第" + std::to_string(step) + "段"), kLinJianList);
      unread = true;
    } else if (kind == 7) {
      steps << " relaunch";
      relaunch();
      ASSERT_NO_FATAL_FAILURE(this->open()) << steps.str();
      unread = false;
    } else if (kind == 8) {
      const std::string words = "出发了" + std::to_string(++sent);
      steps << " send";
      ASSERT_NO_FATAL_FAILURE(typeAndSend(words)) << steps.str();
      settle();
      unread = false;
    } else {
      const int meanwhile = pick(0, 2) == 0 ? pick(31, 320) : pick(1, 30);
      const std::string words = "到了吗" + std::to_string(++sent);
      const std::string next = "快到了" + std::to_string(sent);
      steps << " send-lost+writes:" << meanwhile << "+send";
      ASSERT_NO_FATAL_FAILURE(sendWithAReadThatReachesBack(words, meanwhile, next)) << steps.str();
      unread = false;
    }
    if (open) {
      EXPECT_TRUE(showsTheServersOrder(kLinJianList, !unread)) << steps.str();
    }
  }
  if (!open || HasFailure()) return;
  steps << " to-the-first";
  dragUntilTheFirst(kLinJianList, !unread);
  EXPECT_TRUE(showsTheServersOrder(kLinJianList, !unread, true)) << steps.str();
}

INSTANTIATE_TEST_SUITE_P(Seeds, ChatReadsSequenceTest, ::testing::ValuesIn(sequenceSeeds()),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                           return "Seed" + std::to_string(info.param);
                         });

}  // namespace

}  // namespace ChatOrderSampleServerTests
