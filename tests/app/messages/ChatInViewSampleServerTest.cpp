// What a person sees of their own words in a chat, by finger against the
// built sample server, however the chat is opened (the conversation list, a
// profile's 私信, 发起聊天's picker):
//
// - a message sent while unsent ones wait at the chat's end (taller than
//   the chat above the keyboard) shows, in view, above them;
// - opened again, the chat shows its end whole: the last unsent message's
//   "!" takes a finger as it is;
// - with the keyboard up, a tap on the messages puts it away, and so does a
//   drag down on them (a drag up leaves it); the bar then rests at the bottom.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/messages/ChatTableViewController.h"
#include "platform/services/MessageInputView.h"
#include "platform/services/MessageTableViewCell.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextView.h"
#include "tests/app/base/server/SentWordsSampleServerSupport.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace ChatInViewSampleServerTests {

namespace {

using T = SentWordsSampleServerTest;

struct Way {
  const char* name;
  std::function<void(T&)> open;
};

const Way kWays[] = {
    {"FromTheList",
     [](T& t) {
       ASSERT_NO_FATAL_FAILURE(t.showCentre());
       ASSERT_NO_FATAL_FAILURE(t.openFromList("3"));
     }},
    {"FromAProfile", [](T& t) { ASSERT_NO_FATAL_FAILURE(t.openFromProfile("3")); }},
    {"FromThePicker", [](T& t) { ASSERT_NO_FATAL_FAILURE(t.openFromPicker("林间拍客")); }},
};

class ChatInViewTest : public SentWordsSampleServerTest, public ::testing::WithParamInterface<std::size_t> {
 protected:
  void SetUp() override {
    SentWordsSampleServerTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(kWays[GetParam()].open(*this));
    settle();
  }
  void settle() {
    answerAll();
    RunLoopTesting::advance(0.5);
    answerAll();
  }
  // The row of the message with `words`, wholly within what the chat shows
  // (above the bar and the keyboard).
  bool wholeInView(const std::string& words) const {
    const auto table = chat->messageTableView();
    table->layoutIfNeeded();
    const auto& messages = chat->messages();
    for (std::size_t row = 0; row < messages.size(); ++row) {
      if (messages[row]->text() != words) continue;
      const auto path = NSIndexPath::indexPathForRow_inSection(static_cast<long>(row), 0);
      const CGRect rect = table->rectForRowAtIndexPath(path);
      const CGFloat top = table->contentOffset().y + table->contentInset().top;
      const CGFloat bottom = table->contentOffset().y + table->bounds().size.height - table->contentInset().bottom;
      return rect.origin.y >= top - 0.5 && CGRectGetMaxY(rect) <= bottom + 0.5;
    }
    return false;
  }
  bool keyboardUp() const { return UIKeyboard::shared().isVisible(); }
  // The bar's bottom on screen is the chat's.
  bool barAtTheBottom() const {
    const auto bar = chat->messageInputView();
    const auto onScreen = [](const std::shared_ptr<UIView>& view) {
      return view->convertRect_toView(view->bounds(), nullptr);
    };
    return CGRectGetMaxY(onScreen(bar)) == CGRectGetMaxY(onScreen(chat->view()));
  }
  void raiseTheKeyboard() {
    ASSERT_TRUE(Finger::tap(chat->messageInputView()->inputTextView())) << Finger::lastError();
    RunLoopTesting::advance(0.5);
    ASSERT_TRUE(keyboardUp());
    ASSERT_FALSE(barAtTheBottom()) << "the bar rides on the keyboard";
  }
  // A bubble drawn on screen.
  std::shared_ptr<MessageTableViewCell> aBubbleInView() const {
    const auto table = chat->messageTableView();
    table->layoutIfNeeded();
    for (const auto& cell : table->visibleCells()) {
      const auto drawn = std::dynamic_pointer_cast<MessageTableViewCell>(cell);
      if (drawn && drawn->message()) return drawn;
    }
    return nullptr;
  }
};

TEST_P(ChatInViewTest, AMessageSentWhileUnsentOnesWaitShowsAboveThemInView) {
  // Three long messages lost on their way in: they wait at the chat's end,
  // taller together than the chat shows above the keyboard.
  std::string longWords;
  for (int i = 0; i < 6; ++i) longWords += "明天清晨五点半在山脚集合，记得带三脚架和备用电池，";
  // (A chat opened for a person writes with message_create.)
  ASSERT_TRUE(sampleServer.fail(chat->userID() ? "message_create" : "message_send", "times:3+lose"));
  ASSERT_NO_FATAL_FAILURE(raiseTheKeyboard());
  for (int i = 1; i <= 3; ++i) {
    ASSERT_NO_FATAL_FAILURE(typeAndSend(longWords + std::to_string(i)));
    settle();
    RunLoopTesting::advance(3);
    ASSERT_EQ(unsentWith(longWords + std::to_string(i), ChatTableViewController::kUnsentNote), 1);
  }
  ASSERT_NO_FATAL_FAILURE(raiseTheKeyboard());

  ASSERT_NO_FATAL_FAILURE(typeAndSend("我先出发了"));
  settle();
  EXPECT_EQ(storedMessages("3", "我先出发了"), 1);
  const auto lines = chatLines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[lines.size() - 4], "我先出发了") << "above the three that wait";
  EXPECT_TRUE(wholeInView("我先出发了")) << "the message just sent is in view";
  EXPECT_EQ(bar(), "");
}

// Opened again, the chat shows its end: the unsent message's "!" there
// takes a finger as it is, without a stroke first.
TEST_P(ChatInViewTest, OpenedAgainItsLastUnsentMessageIsInReach) {
  ASSERT_TRUE(sampleServer.fail(chat->userID() ? "message_create" : "message_send", "once+lose"));
  ASSERT_NO_FATAL_FAILURE(raiseTheKeyboard());
  ASSERT_NO_FATAL_FAILURE(typeAndSend("晚点到"));
  settle();
  RunLoopTesting::advance(3);
  ASSERT_EQ(unsentWith("晚点到", ChatTableViewController::kUnsentNote), 1);
  ASSERT_NO_FATAL_FAILURE(leaveEverything());
  ASSERT_NO_FATAL_FAILURE(kWays[GetParam()].open(*this));
  settle();
  const auto table = chat->messageTableView();
  table->layoutIfNeeded();
  const auto last = std::dynamic_pointer_cast<MessageTableViewCell>(table->cellForRowAtIndexPath(
      NSIndexPath::indexPathForRow_inSection(table->numberOfRowsInSection(0) - 1, 0)));
  ASSERT_TRUE(last && last->message());
  EXPECT_EQ(last->message()->text(), "晚点到");
  EXPECT_TRUE(wholeInView("晚点到"));
  ASSERT_TRUE(Finger::tap(last->failureMarkButton())) << Finger::lastError();
  RunLoopTesting::advance(0.5);
  EXPECT_TRUE(Finger::tap(ChatTableViewController::kSendAgain)) << "the sheet offers 重发: " << Finger::lastError();
  settle();
  EXPECT_EQ(storedMessages("3", "晚点到"), 1);
}

TEST_P(ChatInViewTest, ATapOnTheMessagesOrADragDownPutsTheKeyboardAway) {
  ASSERT_NO_FATAL_FAILURE(raiseTheKeyboard());
  const auto bubble = aBubbleInView();
  ASSERT_TRUE(bubble);
  ASSERT_TRUE(Finger::tap(bubble->bubbleTextView())) << Finger::lastError();
  RunLoopTesting::advance(0.5);
  EXPECT_FALSE(keyboardUp()) << "a tap on a message";
  EXPECT_TRUE(barAtTheBottom());

  // A drag up on the messages leaves it; a drag down puts it away.
  ASSERT_NO_FATAL_FAILURE(raiseTheKeyboard());
  const auto table = chat->messageTableView();
  const CGRect shown = table->convertRect_toView(table->bounds(), nullptr);
  const CGPoint middle = CGPointMake(CGRectGetMidX(shown), CGRectGetMidY(shown));
  ASSERT_TRUE(Finger::drag(CGPointMake(middle.x, middle.y + 40), CGPointMake(middle.x, middle.y - 40)))
      << Finger::lastError();
  RunLoopTesting::advance(0.5);
  EXPECT_TRUE(keyboardUp()) << "a drag up";
  ASSERT_TRUE(Finger::drag(CGPointMake(middle.x, middle.y - 60), CGPointMake(middle.x, middle.y + 60)))
      << Finger::lastError();
  RunLoopTesting::advance(0.5);
  EXPECT_FALSE(keyboardUp()) << "a drag down";
  EXPECT_TRUE(barAtTheBottom());
}

INSTANTIATE_TEST_SUITE_P(EveryWayToTheChat, ChatInViewTest, ::testing::Range<std::size_t>(0, std::size(kWays)),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return std::string(kWays[info.param].name);
                         });

}  // namespace

}  // namespace ChatInViewSampleServerTests
