// Sends of words against the built sample server, as seeded random
// sequences of what a person does and what the network does to them, in one
// place each (a chat opened from the list, a profile's 私信 or 发起聊天; the
// square's comment bar; a work's page):
//
// - type and 发送 new words; 发送 the same words again (from the bar, or
//   typed again); a chat's "!" → "重发" / "删除" / "取消"; the question
//   "这条…可能已发送成功" answered "重发" or "取消"; the bar cleared;
// - the read before the send, the write and the read after a lost reply each
//   lost, dropped after the server did it, refused, garbled or held on the
//   server's clock; the list's reads failing for a while;
// - a kill at any moment (a request held, the question showing), a relaunch,
//   退出当前账号 and back, another account signed in between;
// - the partner or others writing 1 to 350 entries (now and then, while a
//   send's ending is unknown, more than its reads reach back, so that the
//   question comes); time passing; leaving and coming back; the work
//   deleted by its owner.
//
// After every step the server's world (read from its file, so no check
// takes a fault meant for the app) and the app are checked:
//
// - the server never holds more copies of a person's words than they chose
//   (one, and one more for each "重发" answered on the question);
// - no words are lost: each is on the server, kept in the account's ledger
//   (waiting in a bar, shown unsent, or still being sent), in the bar shown
//   now, or let go by the person or by a place that is gone;
// - the person is told the truth: no words the server holds are kept as
//   unsent, nor shown "未发送";
// - one record a send: the ledger keeps at most one record of the same
//   words in a place;
// - the list shows what it names in the server's order (a work's page; in
//   a chat the person's own messages, narrow and marked: where the other
//   messages go is the chat's merge of the pages it reads, whose own tests
//   check it; ZAVO_SEND_SEQUENCE_CHAT_ORDER=1 checks them all).
//
// Seeds 1 and 14 of every place run by default, 30 steps each (seed 14 asks
// the question in a chat and deletes the work of a work's page).
// ZAVO_SEND_SEQUENCE_SEEDS=N runs seeds 1 to N of every place (a seed takes
// 2 to 4 seconds: a test program's 900 s holds about 200),
// ZAVO_SEND_SEQUENCE_SEED=S seed S alone, and ZAVO_SEND_SEQUENCE_STEPS=M M
// steps a seed; ZAVO_SEND_SEQUENCE_PRINT=1 prints the steps of each seed, 2
// each step as it goes. A failing seed prints every step it took.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/base/model/ContentObject.h"
#include "app/base/model/ReadingRules.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/server/SentWords.h"
#include "app/base/server/WritesInFlight.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Additions.h"
#include "app/frame/SettingTableViewController.h"
#include "app/frame/views/CommentSend.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/messages/ChatTableViewController.h"
#include "app/works/ContentViewController.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/services/MessageInputView.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ModalAlert.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextView.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/base/server/SentWordsSampleServerSupport.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace SendsSequenceSampleServerTests {

namespace {

enum class Where { Chat, SquareBar, WorksPage };

constexpr const char* kWhereNames[] = {"Chat", "SquareBar", "WorksPage"};

// The chat's partner, 林间拍客 (user 3, conversation 3).
constexpr const char* kPartner = "3";
constexpr const char* kPartnerName = "林间拍客";

std::optional<long> environmentNumber(const char* name) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return std::nullopt;
  return std::strtol(text, nullptr, 10);
}

// The seeds a place runs.
std::vector<unsigned> seeds() {
  if (const auto one = environmentNumber("ZAVO_SEND_SEQUENCE_SEED")) return {static_cast<unsigned>(*one)};
  const auto count = environmentNumber("ZAVO_SEND_SEQUENCE_SEEDS");
  if (!count) return {1, 14};
  std::vector<unsigned> all;
  for (long seed = 1; seed <= *count; ++seed) all.push_back(static_cast<unsigned>(seed));
  return all;
}

int stepsASeed() { return static_cast<int>(environmentNumber("ZAVO_SEND_SEQUENCE_STEPS").value_or(30)); }

// Words a person typed and sent, as the person knows them.
struct Words {
  std::string text;
  // The times the person answered the question with "重发".
  int resends = 0;
  // Let go by the person (删除, the bar cleared) or by a place that is gone.
  bool letGo = false;
};

// An entry of a list as the server's world keeps it.
struct Held {
  std::string id;
  std::string author;
  std::string text;
};

class SendsSequenceSampleServerTest : public SentWordsSampleServerTest, public ::testing::WithParamInterface<Where> {
 protected:
  // ---- The place

  Where where() const { return GetParam(); }
  bool chatPlace() const { return where() == Where::Chat; }

  std::string readAct() const { return chatPlace() ? "message_detail" : "comment_squ_list"; }
  std::string writeActs() const { return chatPlace() ? "message_send,message_create" : "add_comment"; }

  // `way` to the chat: 0 the list, 1 a profile's 私信, 2 发起聊天 (-1 any).
  void openPlace(int chosenWay = -1) {
    // The fixture's ways there wait for every answer but those the server holds.
    const HoldingReplies holding(heldNow());
    switch (where()) {
      case Where::Chat: {
        const int way = chosenWay >= 0 ? chosenWay : pick(3);
        note(std::string("open the chat ") + (way == 0 ? "from the list" : way == 1 ? "from a profile's 私信" : "from 发起聊天"));
        if (way == 0) {
          ASSERT_NO_FATAL_FAILURE(showCentre());
          ASSERT_NO_FATAL_FAILURE(openFromList(kPartner));
        } else if (way == 1) {
          ASSERT_NO_FATAL_FAILURE(openFromProfile(kPartner));
        } else {
          ASSERT_NO_FATAL_FAILURE(openFromPicker(kPartnerName));
        }
        break;
      }
      case Where::SquareBar:
        note("open the square");
        ASSERT_NO_FATAL_FAILURE(showSquare());
        if (place.empty()) place = groupId;
        ASSERT_EQ(groupId, place) << "the square's first work is the one commented on";
        break;
      case Where::WorksPage: {
        note("open the work's page");
        // Kept past this step: a late answer lands here, not on a stack gone.
        auto read = std::make_shared<std::shared_ptr<ContentObject>>();
        PublicMethod::getContentFromTagViewControllerWithParameters_competionBlock_responseBlock(
            {{"access_token", SignedInAccount::token()}, {"group_id", place}},
            [read](std::shared_ptr<ContentObject> work) { *read = std::move(work); }, nullptr);
        settle();
        const auto fetched = *read;
        if (!fetched) {
          // Its detail does not read now (a fault, or the work is gone).
          note("  its detail does not read: not opened");
          return;
        }
        page = ContentViewController::initWithGroupID_isCustom(place, true);
        page->setContentObject(fetched);
        page->setTitle("正文");
        push(page);
        break;
      }
    }
    settle();
    open = true;
  }

  void closePlace() {
    page.reset();
    open = false;
  }

  // The field words are typed into; for the square, its bar raised.
  std::shared_ptr<UITextView> field() {
    switch (where()) {
      case Where::Chat:
        return chat ? chat->messageInputView()->inputTextView() : nullptr;
      case Where::SquareBar:
        if (!feed) return nullptr;
        if (!feed->textView()->isFirstResponder()) {
          raiseCommentBar("");
          settle();
        }
        return feed->textView();
      case Where::WorksPage:
        if (!page) return nullptr;
        // The bar goes away with a send taken; a stroke of the page brings it back.
        if (CGPoint at; !Finger::touchPoint(page->textView(), at)) {
          const auto table = page->tableView();
          (void)table->scrollTo(CGPointMake(0, table->contentOffset().y + 30));
          RunLoopTesting::advance(1);
        }
        return page->textView();
    }
    return nullptr;
  }
  std::shared_ptr<UIButton> sendButton() {
    switch (where()) {
      case Where::Chat:
        return chat ? chat->messageInputView()->sendButton() : nullptr;
      case Where::SquareBar:
        return feed ? feed->sendBtn() : nullptr;
      case Where::WorksPage:
        return page ? page->sendBtn() : nullptr;
    }
    return nullptr;
  }
  // What the bar shows now, without raising it.
  std::string barText() const {
    switch (where()) {
      case Where::Chat:
        return chat ? chat->messageInputView()->inputTextView()->text() : "";
      case Where::SquareBar:
        return feed ? feed->textView()->text() : "";
      case Where::WorksPage:
        return page ? page->textView()->text() : "";
    }
    return "";
  }

  // A finger on 发送; false when it takes no taps (a send is out).
  bool tapSend() {
    const auto button = sendButton();
    if (!button || !button->isEnabled()) {
      note("  发送 waits: it takes no taps");
      return false;
    }
    if (Finger::tap(button)) return true;
    // The page's bar put away by a stroke: a finger brings it back.
    if (page) {
      const auto table = page->tableView();
      (void)table->scrollTo(CGPointMake(0, table->contentOffset().y + 30));
      RunLoopTesting::advance(1);
      if (Finger::tap(button)) return true;
    }
    note("  发送 out of reach: " + Finger::lastError());
    return false;
  }

  // ---- The network

  // How many requests the server holds on its clock: the app's, since what
  // it held for a run or a sign-in gone is let go at once (endOrphans).
  std::size_t heldNow() const {
    const std::string log = sampleServer.logText();
    return SampleServerProcess::timesIn(log, "delaying ") - SampleServerProcess::timesIn(log, "delayed ");
  }

  // Pumps the main loop until `done` holds, looking again every 50 ms of
  // real time: what the server does on its own (its log) wakes nothing here.
  static bool pollUntil(const std::function<bool()>& done) {
    for (int poll = 0; poll < static_cast<int>(kPatienceSeconds * 20); ++poll) {
      RunLoopTesting::runUntilIdle();
      if (done()) return true;
      (void)RunLoopTesting::waitUntil([] { return false; }, 0.05);
    }
    return done();
  }

  // Every answer in but those the server holds, and what they led to.
  void settle() {
    const auto answered = [this] { return HTTPRequestManager::postsInFlight() <= heldNow(); };
    for (int round = 0; round < 20; ++round) {
      (void)pollUntil(answered);
      RunLoopTesting::advance(1);
      RunLoopTesting::runUntilIdle();
      if (answered()) return;
    }
  }


  // Every screen left, as the fixture's leaveEverything, but waiting only
  // for what the server does not hold.
  void leaveAll() {
    closeEveryScreen();
    closePlace();
    RunLoopTesting::advance(3);
    settle();
  }
  // The app ends and starts again (relaunch), the same way: what it still
  // waited for ends with it, as in a kill, unanswered.
  void relaunchApp() {
    leaveAll();
    HTTPRequestManager::shutdownNetworking();
    WritesInFlight::forgetLoadedForTesting();
    SentWords::forgetSendsForTesting();
    ASSERT_NO_FATAL_FAILURE(endOrphans());
    settle();
  }


  // Switches the server's calls; reset after each send, but for the reads
  // that fail for a while.
  void failAs(const std::string& acts, const std::string& outcome) {
    ASSERT_TRUE(sampleServer.fail(acts, outcome)) << acts << "=" << outcome;
    note("  the server: " + acts + "=" + outcome);
  }
  void resetSwitches() {
    ASSERT_TRUE(sampleServer.control("/sample/fail", "reset=1"));
    if (readsFail) {
      ASSERT_TRUE(sampleServer.fail(readAct(), "drop"));
    }
  }

  // A send as the person taps it, with what the network does to it. Words
  // the app has shown as sent (held by the server, no longer kept) sent
  // again are a copy the person chooses.
  void sendWith(const std::function<bool()>& tap, const std::string& words) {
    const auto records = kept();
    // Sends out at once end in the order their answers come, which the
    // chat's merge of what it reads then leaves (see checkOrder).
    for (const auto& record : records) {
      if (record.state != SentWords::Kept::State::Sending) continue;
      concurrent.insert(record.words);
      concurrent.insert(words);
    }
    const bool seenSent = copiesOf(heldByServer(), words) > 0 &&
                          std::none_of(records.begin(), records.end(),
                                       [&](const SentWords::Kept& record) { return record.words == words; });
    // The read before the send.
    const int before = pick(10);
    if (before == 0) failAs(readAct(), "times:2+drop");
    if (before == 1) failAs(readAct(), "once+refuse:系统繁忙");
    if (before == 2) failAs(readAct(), "once+garble:cut");
    if (before == 3) failAs(readAct(), "once+delay:5+answer");
    // The write, and the read after a lost reply.
    // A garbled answer no client can read as one: "{\"status\":1}" would
    // be a server saying it took what it did not.
    static const char* const kWrites[] = {"lose", "drop", "refuse:内容不合适", "garble:cut", "answer"};
    const int write = pick(8);
    const int after = pick(3);
    bool tapped = false;
    // A read before held on the server would be taken for the write held.
    if (before != 3 && write < 5 && after > 0 && (write == 0 || write == 1 || write == 3)) {
      // The write waits on the server while the read after it is switched.
      failAs(writeActs(), std::string("once+delay:1+") + kWrites[write]);
      const std::size_t delaying = sampleServer.timesLogged("delaying ");
      tapped = tap();
      if (tapped) {
        const bool arrived = pollUntil([&] {
          return sampleServer.timesLogged("delaying ") > delaying || HTTPRequestManager::postsInFlight() <= heldNow();
        });
        ASSERT_TRUE(arrived);
        if (sampleServer.timesLogged("delaying ") > delaying) {
          failAs(readAct(), after == 1 ? "times:2+drop" : "once+delay:5+answer");
          ASSERT_TRUE(sampleServer.advanceClock(1));
        }
      }
    } else {
      if (write < 5) failAs(writeActs(), std::string("once+") + (pick(4) == 0 ? "delay:5+" : "") + kWrites[write]);
      tapped = tap();
    }
    if (tapped) note("  发送 \"" + words + "\"" + (seenSent ? ", a copy the person chooses" : ""));
    if (tapped && seenSent) {
      for (auto& sentWords : sent) {
        if (sentWords.text == words) ++sentWords.resends;
      }
    }
    settle();
    resetSwitches();
    if (tapped) asked = words;
  }

  // ---- What the server holds

  std::vector<Held> heldByServer() const {
    std::vector<Held> held;
    const auto world = parseJSON(sampleServer.worldText());
    if (!world) return held;
    if (chatPlace()) {
      for (const auto& conversation : world->value("conversations", Value::array())) {
        if (conversation.value("list_id", "") != kPartner) continue;
        for (const auto& message : conversation.value("messages", Value::array())) {
          held.push_back({message.value("message_id", ""), message.value("from", ""), message.value("content", "")});
        }
      }
      return held;
    }
    for (const auto& work : world->value("works", Value::array())) {
      if (work.value("group_id", "") != place) continue;
      for (const auto& comment : work.value("comments", Value::array())) {
        held.push_back({comment.value("comment_id", ""), comment.value("uid", ""), comment.value("content", "")});
      }
    }
    return held;
  }
  bool workThere() const {
    const auto world = parseJSON(sampleServer.worldText());
    if (!world) return false;
    for (const auto& work : world->value("works", Value::array())) {
      if (work.value("group_id", "") == place) return true;
    }
    return false;
  }
  static int copiesOf(const std::vector<Held>& held, const std::string& words) {
    return static_cast<int>(std::count_if(held.begin(), held.end(), [&](const Held& entry) {
      return entry.author == "1" && entry.text == words;
    }));
  }

  // ---- The ledger

  std::optional<SentWords::Place> ledgerPlace() const {
    if (chatPlace()) return SentWords::Place::conversation(kPartner, kPartner);
    if (place.empty()) return std::nullopt;
    return SentWords::Place::comments(place, false);
  }
  std::vector<SentWords::Kept> kept() const {
    const auto at = ledgerPlace();
    return at ? SentWords::keptIn(*at) : std::vector<SentWords::Kept>{};
  }
  // Words that wait, or may be on the server, for the person to send again.
  std::vector<std::string> unsettled() const {
    std::vector<std::string> found;
    for (const auto& record : kept()) {
      if (record.state != SentWords::Kept::State::Held) found.push_back(record.words);
    }
    return found;
  }

  // ---- The checks after every step

  void check() {
    const auto held = heldByServer();
    const auto records = kept();
    const bool gone = placeGone;
    for (const auto& words : sent) {
      const int copies = copiesOf(held, words.text);
      if (!gone) {
        EXPECT_LE(copies, 1 + words.resends) << "\"" << words.text << "\" held more often than the person chose";
      }
      const bool inLedger = std::any_of(records.begin(), records.end(),
                                        [&](const SentWords::Kept& record) { return record.words == words.text; });
      const bool inBar = open && SentWords::sameWords(barText(), words.text);
      if (!words.letGo && !gone) {
        EXPECT_TRUE(copies > 0 || inLedger || inBar) << "\"" << words.text << "\" lost";
      }
      if (copies > 0) {
        for (const auto& record : records) {
          EXPECT_FALSE(record.words == words.text && record.state == SentWords::Kept::State::Unsent)
              << "\"" << words.text << "\" kept as unsent while the server holds it";
        }
        if (open && chat) {
          EXPECT_EQ(unsentShown(words.text, ChatTableViewController::kUnsentNote), 0)
              << "\"" << words.text << "\" shown 未发送 while the server holds it";
        }
      }
    }
    std::map<std::string, int> recordsOf;
    for (const auto& record : records) ++recordsOf[Additions::trim(record.words)];
    for (const auto& [words, count] : recordsOf) EXPECT_LE(count, 1) << "records of \"" << words << "\"";
    if (open) checkOrder(held);
  }

  // The entries the screen names by their server ids, in the server's order.
  void checkOrder(const std::vector<Held>& held) {
    std::map<std::string, std::size_t> position;
    for (std::size_t i = 0; i < held.size(); ++i) position[held[i].id] = i;
    std::vector<std::size_t> shown;
    if (chat) {
      // Narrow, and marked so: by default only the person's own messages of
      // the sequence that went one at a time, which the sends put in place.
      // Where the rest goes is the chat's merge of the pages it reads, which
      // has tests of its own: it places what a read brings among what is
      // shown, but moves nothing shown already, so two messages out at once
      // stay in the order their answers came even once a read names them
      // (ZAVO_SEND_SEQUENCE_CHAT_ORDER=1 checks every message named).
      const bool everyMessage = environmentNumber("ZAVO_SEND_SEQUENCE_CHAT_ORDER").value_or(0) != 0;
      std::vector<std::string> texts;
      for (const auto& message : chat->messages()) {
        const auto found = position.find(message->identifier());
        if (found == position.end()) continue;
        if (!everyMessage && (!message->text().starts_with("词" + std::to_string(seed) + "·") ||
                              concurrent.contains(message->text()))) {
          continue;
        }
        shown.push_back(found->second);
        texts.push_back(message->text());
      }
      const auto inversion = std::is_sorted_until(shown.begin(), shown.end());
      if (inversion != shown.end()) {
        const auto at = static_cast<std::size_t>(inversion - shown.begin());
        ADD_FAILURE() << "the chat names messages out of the server's order: \"" << texts[at - 1] << "\" (the server's "
                      << shown[at - 1] << "th) above \"" << texts[at] << "\" (its " << shown[at] << "th)";
      }
      return;
    }
    if (page && page->contentObject()) {
      for (const auto& comment : page->contentObject()->commentArray) {
        const auto id = comment ? Reading::plain(comment->commentInfo, "comment_id").value_or("") : "";
        const auto found = position.find(id);
        if (found != position.end()) shown.push_back(found->second);
      }
      // Newest first.
      EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend())) << "the page lists comments out of the server's order";
    }
  }

  // The chat's unsent messages with `words` (and `note`, when given), as
  // it holds them: no row is scrolled to, so no older page is asked for.
  int unsentShown(const std::string& words, const std::string& withNote = "") const {
    if (!chat) return 0;
    const auto& shown = chat->messages();
    return static_cast<int>(std::count_if(shown.begin(), shown.end(), [&](const auto& message) {
      return message->text() == words && message->showsFailureMark() &&
             (withNote.empty() || message->note() == withNote);
    }));
  }

  // ---- The steps

  // Whether 发送 takes taps (no send is out from the bar): a person waits
  // for it before typing more.
  bool sendTakesTaps() {
    const auto button = sendButton();
    if (button && button->isEnabled()) return true;
    note("(发送 waits)");
    return false;
  }

  void sendNew() {
    const auto bar = field();
    ASSERT_TRUE(bar);
    if (!sendTakesTaps()) return;
    const std::string words = "词" + std::to_string(seed) + "·" + std::to_string(++made);
    note("type \"" + words + "\" and 发送");
    // What the bar held (words given back) is given up for the new ones.
    letGoOfBar();
    ASSERT_TRUE(UserInput::typeInto(bar, words));
    sent.push_back({words});
    sendWith([this] { return tapSend(); }, words);
    // A tap that took none sent nothing: the words are only typed.
    if (asked != words) sent.pop_back();
  }

  void sendSame() {
    const auto waiting = unsettled();
    const auto bar = field();
    ASSERT_TRUE(bar);
    if (!sendTakesTaps()) return;
    const std::string inBar = Additions::trim(bar->text());
    if (!inBar.empty()) {
      note("发送 again what the bar holds");
      sendWith([this] { return tapSend(); }, inBar);
      return;
    }
    if (waiting.empty()) {
      note("(nothing to send again)");
      return;
    }
    const std::string words = waiting[static_cast<std::size_t>(pick(static_cast<int>(waiting.size())))];
    note("type \"" + words + "\" again and 发送");
    ASSERT_TRUE(UserInput::typeInto(bar, words));
    sendWith([this] { return tapSend(); }, words);
  }

  // A chat's unsent message: "!" and a choice.
  void onUnsent(const std::string& choice) {
    for (const auto& record : kept()) {
      if (!record.waits() || record.form != SentWords::Form::Bubble) continue;
      if (unsentShown(record.words) == 0) continue;
      note("\"!\" of \"" + record.words + "\" → " + choice);
      if (choice == ChatTableViewController::kSendAgain) {
        sendWith([&] { return chooseOnUnsent(chat, record.words, choice); }, record.words);
        return;
      }
      ASSERT_TRUE(chooseOnUnsent(chat, record.words, choice)) << Finger::lastError();
      if (choice == ChatTableViewController::kDiscard) letGo(record.words);
      settle();
      return;
    }
    note("(no unsent message)");
  }

  void answerQuestion(bool resend) {
    note(std::string("the question → ") + (resend ? "重发" : "取消"));
    if (!resend) {
      ASSERT_TRUE(Finger::tap(CommentSend::kKeepWaiting)) << Finger::lastError();
      settle();
      return;
    }
    for (auto& words : sent) {
      if (words.text == asked) ++words.resends;
    }
    const std::string words = asked;
    sendWith([] { return Finger::tap(CommentSend::kSendAgain); }, words);
  }

  void letGo(const std::string& words) {
    for (auto& sentWords : sent) {
      if (sentWords.text == words) sentWords.letGo = true;
    }
  }
  // The bar emptied as a finger does it: what it held is let go.
  void letGoOfBar() {
    const std::string held = Additions::trim(barText());
    if (held.empty()) return;
    letGo(held);
    note("  the bar's \"" + held + "\" cleared");
  }

  // Killed while requests wait on the server: they end there (a write
  // carried out or not) with no app to answer.
  void kill() {
    note(heldNow() > 0 ? "kill the app while the server holds " + std::to_string(heldNow()) + " of its requests"
                       : "kill the app");
    ModalAlert::dismissAllForTesting();
    killAndStartAgain();
    ASSERT_NO_FATAL_FAILURE(endOrphans());
    closePlace();
    settle();
  }
  // Requests the server holds for a sign-in or a run that is gone end
  // there, answered to no one.
  void endOrphans() {
    if (heldNow() == 0) return;
    ASSERT_TRUE(sampleServer.advanceClock(10));
    ASSERT_TRUE(sampleServer.waitForLog([this](const std::string&) { return heldNow() == 0; }));
  }
  // 设置's 退出当前账号: what the server holds for the account then answers no one.
  void signOut() {
    leaveAll();
    {
      // The fixture's push waits for every answer but those the server holds.
      const HoldingReplies holding(heldNow());
      push(SettingTableViewController::initWithStyle(UITableViewStyle::Grouped));
    }
    ASSERT_TRUE(Finger::tap("退出当前账号")) << Finger::lastError();
    RunLoopTesting::advance(1);
    ASSERT_NO_FATAL_FAILURE(endOrphans());
    settle();
  }

  void wait() {
    const double seconds = 10 + pick(120);
    note("time passes: " + std::to_string(static_cast<int>(seconds)) + " s");
    ASSERT_TRUE(sampleServer.advanceClock(seconds));
    ASSERT_TRUE(sampleServer.waitForLog([this](const std::string&) { return heldNow() == 0; }));
    RunLoopTesting::advance(seconds);
    settle();
    heldSince = 0;
  }

  void othersWrite() {
    // While a send's ending is unknown, more than the ten pages its reads
    // reach back now and then, so that the question comes.
    const auto records = kept();
    const bool unknown = std::any_of(records.begin(), records.end(), [](const SentWords::Kept& record) {
      return record.state == SentWords::Kept::State::Unknown;
    });
    const int count = unknown && pick(3) == 0 ? SentWords::kMostPagesReadBack * SentWords::kLatestPageSize + 1 + pick(50)
                      : pick(10) == 0         ? 30 + pick(321)
                                              : 1 + pick(40);
    note("others write " + std::to_string(count));
    const std::string by = chatPlace() ? "13800000003" : "13800000002";
    const std::string password = chatPlace() ? "sample3" : "sample2";
    if (othersToken.empty()) othersToken = sampleServer.tokenOf(by, password);
    ASSERT_FALSE(othersToken.empty());
    for (int i = 0; i < count; ++i) {
      const std::string words = "路人" + std::to_string(seed) + "·" + std::to_string(++othersMade);
      const Value reply =
          chatPlace() ? sampleServer.postAs(othersToken, "SjUserCenter", "message_send",
                                            {{"content", words}, {"list_id", kPartner}})
                      : sampleServer.postAs(othersToken, "SjSqu", "add_comment",
                                            {{"content", words}, {"source_table", "squgrouppic"}, {"source_id", place}});
      ASSERT_EQ(SampleServerProcess::statusOf(reply), 1) << SampleServerProcess::refusalOf(reply);
    }
  }

  void anotherAccountBetween() {
    note("退出当前账号, 阿青 signs in and opens the place, then back");
    ASSERT_NO_FATAL_FAILURE(signOut());
    std::string theirs;
    ASSERT_NO_FATAL_FAILURE(signInWithSession(sampleServer, &theirs, "13800000002", "sample2"));
    // She has no conversation with him in her list: his profile's 私信.
    ASSERT_NO_FATAL_FAILURE(openPlace(1));
    if (open) {
      EXPECT_TRUE(Additions::trim(barText()).empty()) << "阿青 never meets 小明's words";
      if (chat) {
        for (const auto& words : sent) EXPECT_EQ(unsentShown(words.text), 0) << "阿青 never meets 小明's words";
      }
    }
    ASSERT_NO_FATAL_FAILURE(signOut());
    ASSERT_NO_FATAL_FAILURE(signInWithSession(sampleServer, &token));
  }

  // A square work of a sample user's (who may delete it), another for each
  // seed: one deleted stays deleted.
  void chooseTheWork() {
    const auto world = parseJSON(sampleServer.worldText());
    ASSERT_TRUE(world);
    std::vector<std::pair<std::string, int>> works;
    for (const auto& work : world->value("works", Value::array())) {
      const int owner = std::atoi(work.value("uid", "0").c_str());
      if (owner >= 2 && owner <= 27 && work.value("activity_id", "").empty()) {
        works.emplace_back(work.value("group_id", ""), owner);
      }
    }
    ASSERT_FALSE(works.empty());
    const auto& chosen = works[seed % works.size()];
    place = chosen.first;
    placeOwner = chosen.second;
  }

  void deleteTheWork() {
    note("its owner (user " + std::to_string(placeOwner) + ") deletes the work");
    char number[16];
    std::snprintf(number, sizeof number, "138%08d", placeOwner);
    const std::string owner = sampleServer.tokenOf(number, "sample" + std::to_string(placeOwner));
    const Value reply = sampleServer.postAs(owner, "SjOther", "delWorks", {{"group_id", place}});
    ASSERT_EQ(SampleServerProcess::statusOf(reply), 1) << SampleServerProcess::refusalOf(reply);
    placeGone = true;
  }

  // After the work is gone: 发送 on its page says so with the server's text,
  // and nothing of the place is kept.
  void sendIntoTheGonePlace() {
    if (!open || !page) return;
    note("发送 into the work that is gone");
    const std::string words = "词" + std::to_string(seed) + "·" + std::to_string(++made);
    const auto bar = field();
    ASSERT_TRUE(bar);
    ASSERT_TRUE(UserInput::typeInto(bar, words));
    (void)toastTexts(window);
    if (!tapSend()) return;
    settle();
    const auto toasts = toastTexts(window);
    EXPECT_NE(std::find(toasts.begin(), toasts.end(), "作品不存在"), toasts.end()) << "the server's words";
    EXPECT_TRUE(kept().empty()) << "nothing kept for a place that is gone";
    EXPECT_EQ(page->textView()->text(), words) << "the words stay in the bar while the screen shows";
  }

  // ---- The sequence

  int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }

  void note(const std::string& step) {
    const auto now = std::chrono::steady_clock::now();
    const double since = std::chrono::duration<double>(now - lastNote).count();
    lastNote = now;
    if (since > 5 && !steps.empty()) steps.back() += " (took " + std::to_string(static_cast<int>(since)) + " s)";
    steps.push_back(step);
    if (printing) std::cout << "  " << step << " (held " << heldNow() << ", out " << HTTPRequestManager::postsInFlight() << ")" << std::endl;
  }

  std::string transcript() const {
    std::ostringstream out;
    out << kWhereNames[static_cast<int>(where())] << ", seed " << seed << ":\n";
    for (const auto& step : steps) out << "  " << step << "\n";
    return out.str();
  }

  bool questionShows() const {
    const auto alert = ModalAlert::topAlert();
    return alert && (alert->title() == CommentSend::kMessageMayBeSent || alert->title() == CommentSend::kCommentMayBeSent);
  }

  // One step, chosen by what the person can do now.
  void step() {
    if (questionShows()) {
      const int choice = pick(7);
      if (choice < 3) return answerQuestion(true);
      if (choice < 6) return answerQuestion(false);
      return kill();
    }
    // The server holds a request for a few steps at most, and two at once:
    // each holds one of its threads.
    if (heldNow() > 0 && (++heldSince > 5 || heldNow() > 1)) return wait();
    if (!open) {
      const int choice = pick(10);
      if (choice < 6) return openPlace();
      if (choice == 6) return othersWrite();
      if (choice == 7) return wait();
      if (choice == 8) {
        note("relaunch");
        relaunchApp();
        return;
      }
      return anotherAccountBetween();
    }
    const bool bubbles = chatPlace() && std::any_of(sent.begin(), sent.end(), [this](const Words& words) {
                           return unsentShown(words.text) > 0;
                         });
    const int choice = pick(100);
    if (choice < 35) return sendNew();
    if (choice < 50) return sendSame();
    if (choice < 58 && bubbles) return onUnsent(ChatTableViewController::kSendAgain);
    if (choice < 60 && bubbles) return onUnsent(ChatTableViewController::kDiscard);
    if (choice == 60 && bubbles) return onUnsent(ChatTableViewController::kCancel);
    if (choice >= 61 && choice < 67) return kill();
    if (choice >= 67 && choice < 72) return othersWrite();
    if (choice >= 72 && choice < 78) return wait();
    if (choice >= 78 && choice < 81) {
      note("leave and come back");
      leaveAll();
      closePlace();
      return openPlace();
    }
    if (choice >= 81 && choice < 83) {
      note("relaunch");
      relaunchApp();
      closePlace();
      return;
    }
    if (choice >= 83 && choice < 85) {
      note("退出当前账号 and back");
      ASSERT_NO_FATAL_FAILURE(signOut());
      ASSERT_NO_FATAL_FAILURE(signInWithSession(sampleServer, &token));
      return;
    }
    if (choice >= 85 && choice < 87) return anotherAccountBetween();
    if (choice >= 87 && choice < 90) {
      readsFail = !readsFail;
      note(readsFail ? "the list's reads fail from now on" : "the list's reads answer again");
      resetSwitches();
      return;
    }
    if (choice >= 90 && choice < 92 && !barText().empty()) {
      note("clear the bar");
      letGoOfBar();
      const auto bar = field();
      ASSERT_TRUE(UserInput::typeInto(bar, ""));
      settle();
      return;
    }
    if (choice == 92 && where() == Where::WorksPage && steps.size() > 20) {
      deleteTheWork();
      return sendIntoTheGonePlace();
    }
    return sendNew();
  }

  void play(unsigned seedToPlay) {
    seed = seedToPlay;
    random.seed(seed * 7919u + static_cast<unsigned>(where()));
    steps.clear();
    sent.clear();
    concurrent.clear();
    made = 0;
    readsFail = false;
    placeGone = false;
    if (where() == Where::WorksPage) {
      ASSERT_NO_FATAL_FAILURE(chooseTheWork());
    }
    ASSERT_NO_FATAL_FAILURE(openPlace());
    for (int n = 0; n < stepsASeed() && !placeGone; ++n) {
      step();
      if (!HasFailure()) check();
      if (HasFailure()) {
        ADD_FAILURE() << "at step " << n + 1 << " of " << transcript();
        return;
      }
    }
    // In the end everything answers: nothing held, the reads well.
    readsFail = false;
    ModalAlert::dismissAllForTesting();
    resetSwitches();
    ASSERT_TRUE(sampleServer.advanceClock(600));
    ASSERT_TRUE(sampleServer.waitForLog([this](const std::string&) { return heldNow() == 0; }));
    leaveAll();
    check();
    if (HasFailure()) {
      ADD_FAILURE() << "at the end of " << transcript();
    } else if (environmentNumber("ZAVO_SEND_SEQUENCE_PRINT").value_or(0) != 0) {
      std::cout << transcript();
    }
  }

  std::mt19937 random;
  const bool printing = environmentNumber("ZAVO_SEND_SEQUENCE_PRINT").value_or(0) > 1;
  std::chrono::steady_clock::time_point lastNote = std::chrono::steady_clock::now();
  unsigned seed = 0;
  std::vector<std::string> steps;
  std::vector<Words> sent;
  // Words sent while another send of the place was out.
  std::set<std::string> concurrent;
  int made = 0;
  int othersMade = 0;
  std::string othersToken;
  // The work commented on, and its owner.
  std::string place;
  int placeOwner = 0;
  std::shared_ptr<ContentViewController> page;
  bool open = false;
  bool readsFail = false;
  bool placeGone = false;
  int heldSince = 0;
  // The words of the last send, which the question asks about.
  std::string asked;
};

TEST_P(SendsSequenceSampleServerTest, EveryStepKeepsTheWordsOnceAndTheRecordsTrue) {
  for (const unsigned seedToPlay : seeds()) {
    SCOPED_TRACE("seed " + std::to_string(seedToPlay));
    ASSERT_NO_FATAL_FAILURE(play(seedToPlay));
    if (HasFailure()) return;
    SentWords::resetForTesting();
  }
}

INSTANTIATE_TEST_SUITE_P(EveryPlace, SendsSequenceSampleServerTest,
                         ::testing::Values(Where::Chat, Where::SquareBar, Where::WorksPage),
                         [](const ::testing::TestParamInfo<Where>& info) {
                           return std::string(kWhereNames[static_cast<int>(info.param)]);
                         });

}  // namespace

}  // namespace SendsSequenceSampleServerTests
