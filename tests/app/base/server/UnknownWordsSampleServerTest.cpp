// Words whose ending stays unknown (the reply lost, and the read after it
// lost too), against the built sample server, as the person goes on after
// "网络连接失败！" or "评论失败":
//
// - in a chat: back and open it again from the conversation list while its
//   read fails, then the same words; back and open it again, its read showing
//   the message, then the same words again on purpose; the bar cleared and
//   other words sent;
// - the same conversation opened again another way (the conversation list,
//   a profile's 私信, the centre's 发起聊天) while its read fails, then the
//   same words: the conversation is one place however the chat is opened;
// - on a work's page, whose own read after "评论失败" lists the comment;
// - a relaunch, or 退出当前账号 and a sign-in to the same account, between
//   the unknown ending and the next send: the reply to a notice (消息 →
//   @我的 → 回复, a screen that shows no comments), the square's comment
//   bar and a chat.
//
// Each ends as the server holds it: each text stored once, each deliberate
// send sent, and the screen showing what the server holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/base/model/ContentObject.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/server/WritesInFlight.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/frame/SettingTableViewController.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/UITableViewCellWithAvatarReplyButton.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/messages/AtMeCommentDigTableViewController.h"
#include "app/messages/ChatTableViewController.h"
#include "app/messages/MessageViewController.h"
#include "app/people/PersonalProfileHeaderView.h"
#include "app/people/PersonalProfileTableViewController.h"
#include "app/publishing/PublishViewController.h"
#include "app/works/ContentViewController.h"
#include "app/works/HeaderViewWith4DigButton.h"
#include "platform/services/MessageInputView.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextView.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/base/server/SentWordsSampleServerSupport.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace UnknownWordsSampleServerTests {

namespace {

constexpr const char* kChatFailure = "网络连接失败！";

class UnknownWordsTest : public SentWordsSampleServerTest {
 protected:
  // ---- Getting about

  // The message centre, as the second tab, on the root stack.
  void showCentre() {
    centre = MessageViewController::init();
    tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({std::make_shared<UIViewController>(), centre});
    tabs->setSelectedIndex(1);
    push(tabs);
    answerAll();
  }
  // A finger on the centre's conversation with `partner`: its chat.
  void openFromList(const std::string& partner) {
    const auto& conversations = centre->messageListArray();
    const auto found = std::find_if(conversations.begin(), conversations.end(), [&](const Value& conversation) {
      return conversation.value("to_user", Value::object()).value("to_user_id", "") == partner;
    });
    ASSERT_NE(found, conversations.end()) << "the centre lists the conversation with " << partner;
    const auto row = static_cast<NSInteger>(found - conversations.begin());
    ASSERT_TRUE(centre->tableView()->tapRowAtIndexPath(
        NSIndexPath::indexPathForRow_inSection(row, MessageViewController::ConversationSection)));
    answerAll();
    chat = std::dynamic_pointer_cast<ChatTableViewController>(top());
    ASSERT_TRUE(chat) << "the conversation opens";
  }
  // `userId`'s profile, and a finger on its 私信.
  void openFromProfile(const std::string& userId) {
    const auto profile = PersonalProfileTableViewController::initWithCustom_withUserID(true, userId);
    push(profile);
    answerAll();
    ASSERT_TRUE(profile->header());
    ASSERT_TRUE(Finger::tap(profile->header()->messageButton())) << Finger::lastError();
    answerAll();
    chat = std::dynamic_pointer_cast<ChatTableViewController>(top());
    ASSERT_TRUE(chat) << "私信 opens the chat";
  }
  // The centre's 发起聊天, and a finger on `name` among the people offered.
  void openFromPicker(const std::string& name) {
    ASSERT_NO_FATAL_FAILURE(showCentre());
    ASSERT_TRUE(Finger::tap("发起聊天")) << Finger::lastError();
    answerAll();
    ASSERT_TRUE(navigation->presentedViewController());
    ASSERT_TRUE(Finger::tap(name)) << Finger::lastError();
    answerAll();
    RunLoopTesting::advance(1);
    chat = std::dynamic_pointer_cast<ChatTableViewController>(top());
    ASSERT_TRUE(chat) << "the person chosen opens the chat";
  }
  // A finger on the bar's back button.
  void back() {
    const auto bar = navigation->navigationBar();
    bar->layoutIfNeeded();
    const auto leaving = top();
    ASSERT_TRUE(Finger::tap(bar->backButton())) << Finger::lastError();
    RunLoopTesting::advance(1);
    answerAll();
    ASSERT_NE(top(), leaving);
  }
  // Everything the person had open goes (and with it every screen that
  // showed a place).
  void leaveEverything() {
    chat.reset();
    centre.reset();
    tabs.reset();
    feed.reset();
    work.reset();
    if (navigation->presentedViewController()) navigation->dismissViewControllerAnimated_completion(false);
    navigation->popToRootViewControllerAnimated(false);
    RunLoopTesting::advance(3);
    answerAll();
  }
  // The app ends and starts again on the same data folder: what was kept in
  // memory goes, the files stay.
  void relaunch() {
    leaveEverything();
    WritesInFlight::forgetLoadedForTesting();
  }
  // 设置's 退出当前账号, then the same account signed in again.
  void logOutAndSignInAgain() {
    leaveEverything();
    push(SettingTableViewController::initWithStyle(UITableViewStyle::Grouped));
    ASSERT_TRUE(Finger::tap("退出当前账号")) << Finger::lastError();
    RunLoopTesting::advance(1);
    answerAll();
    ASSERT_FALSE(SignedInAccount::isSignedIn());
    ASSERT_NO_FATAL_FAILURE(signInWithSession(sampleServer, &token));
  }

  // ---- The chat

  void typeAndSend(const std::string& words) {
    if (!words.empty()) {
      ASSERT_TRUE(chat->messageInputView()->inputTextView()->type(words));
    }
    ASSERT_TRUE(Finger::tap(chat->messageInputView()->sendButton())) << Finger::lastError();
  }
  std::string bar() const { return chat->messageInputView()->inputTextView()->text(); }
  // The bar emptied as a finger does it: everything chosen, then deleted.
  void clearBar() {
    const auto field = chat->messageInputView()->inputTextView();
    ASSERT_TRUE(field->setSelection(NSMakeRange(0, field->text().size())));
    ASSERT_TRUE(field->deleteBackward());
  }
  // `words` sent from the chat, its reply lost, and the read after it too
  // (`readAct`: the conversation's messages, or for a chat whose
  // conversation is new, the conversation list that finds it).
  void loseMessage(const std::string& writeAct, const std::string& outcome, const std::string& words,
                   const std::string& readAct = "message_detail") {
    ASSERT_NO_FATAL_FAILURE(loseTheReadAfter(writeAct, outcome, readAct, [&] { typeAndSend(words); }));
    answerAll();
    RunLoopTesting::advance(0.5);
    EXPECT_EQ(toastTexts(window), std::vector<std::string>{kChatFailure});
    EXPECT_EQ(bar(), words) << "the words stay to be sent again";
    EXPECT_EQ(bubblesWith(words), 0);
    RunLoopTesting::advance(3);
  }
  // The chat opened again while its conversation cannot be read, the words
  // not shown: once its failed read's toast has gone and the conversation
  // reads again, the same words sent from the bar end held once by the
  // server and shown once, the bar cleared, nothing said. Wrap in
  // ASSERT_NO_FATAL_FAILURE.
  void sendOnceTheReadAnswers(const std::string& partner, const std::string& words) {
    EXPECT_EQ(bubblesWith(words), 0);
    RunLoopTesting::advance(3);
    ASSERT_TRUE(sampleServer.fail("message_detail", "none"));
    ASSERT_NO_FATAL_FAILURE(typeAndSend(words));
    answerAll();
    EXPECT_EQ(toastTexts(window), std::vector<std::string>{});
    EXPECT_EQ(storedMessages(partner, words), 1) << "held once";
    EXPECT_EQ(bubblesWith(words), 1) << "shown once";
    EXPECT_EQ(bar(), "");
  }
  // The texts of the chat's messages, top to bottom.
  std::vector<std::string> messageTexts() const {
    std::vector<std::string> texts;
    for (const auto& message : chat->messages()) texts.push_back(message->text());
    return texts;
  }

  std::shared_ptr<MessageViewController> centre;
  std::shared_ptr<UITabBarController> tabs;
};

// ---- A chat after the unknown ending

enum class Then { OpenedAgainWhileItsReadFails, OpenedAgainAndSentAgain, OtherWordsNext };

struct ChatCase {
  const char* name;
  Then then;
  // How the reply was lost: after the server stored the message ("drop"),
  // or on its way in ("lose").
  const char* outcome;
  bool stored;
};

const ChatCase kChatCases[] = {
    {"OpenedAgainFromTheListWhileItsReadFailsThenTheSameWords_Stored", Then::OpenedAgainWhileItsReadFails, "drop",
     true},
    {"OpenedAgainFromTheListWhileItsReadFailsThenTheSameWords_NotStored", Then::OpenedAgainWhileItsReadFails, "lose",
     false},
    {"OpenedAgainItsReadShowsTheMessageThenTheSameWordsOnPurpose_Stored", Then::OpenedAgainAndSentAgain, "drop", true},
    {"OpenedAgainThenTheSameWords_NotStored", Then::OpenedAgainAndSentAgain, "lose", false},
    {"TheBarClearedAndOtherWordsSent_Stored", Then::OtherWordsNext, "drop", true},
    {"TheBarClearedAndOtherWordsSent_NotStored", Then::OtherWordsNext, "lose", false},
};

class ChatAfterAnUnknownEndingTest : public UnknownWordsTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(ChatAfterAnUnknownEndingTest, EndsAsTheServerHoldsIt) {
  const ChatCase& c = kChatCases[GetParam()];
  // 林间拍客's conversation (list 3), from the message centre.
  ASSERT_NO_FATAL_FAILURE(showCentre());
  ASSERT_NO_FATAL_FAILURE(openFromList("3"));
  const std::string words = "到了吗·" + std::to_string(GetParam());
  ASSERT_NO_FATAL_FAILURE(loseMessage("message_send", c.outcome, words));
  const int held = c.stored ? 1 : 0;

  switch (c.then) {
    case Then::OpenedAgainWhileItsReadFails: {
      // The conversation cannot be read for a while: on the way back, and
      // when the chat opens again.
      ASSERT_TRUE(sampleServer.fail("message_detail", "drop"));
      ASSERT_NO_FATAL_FAILURE(back());
      ASSERT_NO_FATAL_FAILURE(openFromList("3"));
      EXPECT_NE(ScreenDump::describe(window).find("加载失败，点此重试"), std::string::npos);
      ASSERT_NO_FATAL_FAILURE(sendOnceTheReadAnswers("3", words));
      break;
    }
    case Then::OpenedAgainAndSentAgain: {
      ASSERT_NO_FATAL_FAILURE(back());
      ASSERT_NO_FATAL_FAILURE(openFromList("3"));
      EXPECT_EQ(bubblesWith(words), held) << "its read shows what the server holds";
      // Sent again on purpose (or, not there, sent at last).
      ASSERT_NO_FATAL_FAILURE(typeAndSend(words));
      answerAll();
      EXPECT_EQ(toastTexts(window), std::vector<std::string>{});
      EXPECT_EQ(storedMessages("3", words), held + 1) << "a new message";
      EXPECT_EQ(bubblesWith(words), held + 1) << "shown once for each send";
      EXPECT_EQ(bar(), "");
      break;
    }
    case Then::OtherWordsNext: {
      ASSERT_NO_FATAL_FAILURE(clearBar());
      const std::string other = words + "（改）";
      ASSERT_NO_FATAL_FAILURE(typeAndSend(other));
      answerAll();
      EXPECT_EQ(toastTexts(window), std::vector<std::string>{});
      EXPECT_EQ(storedMessages("3", words), held);
      EXPECT_EQ(storedMessages("3", other), 1);
      EXPECT_EQ(bubblesWith(words), held) << "the first message shows as the server holds it";
      EXPECT_EQ(bubblesWith(other), 1);
      const auto texts = messageTexts();
      const auto first = std::find(texts.begin(), texts.end(), words);
      const auto then = std::find(texts.begin(), texts.end(), other);
      if (c.stored) {
        EXPECT_LT(first - texts.begin(), then - texts.begin()) << "in the order they went";
      }
      EXPECT_EQ(bar(), "");
      break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryCase, ChatAfterAnUnknownEndingTest, ::testing::Range<std::size_t>(0, std::size(kChatCases)),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return std::string(kChatCases[info.param].name);
                         });

// ---- One place per conversation, however the chat is opened

enum class Way { List, Profile, Picker };

struct ChatWay {
  const char* name;
  Way first;
  Way again;
  // The partner: 林间拍客 (user 3, conversation 3), or 老周的胶片 (user 5,
  // no conversation yet: the first message begins it).
  const char* partner;
  const char* partnerName;
  const char* outcome;
  bool stored;
};

const ChatWay kChatWays[] = {
    {"FromTheListThenFromAProfile_Stored", Way::List, Way::Profile, "3", "林间拍客", "drop", true},
    {"FromTheListThenFromAProfile_NotStored", Way::List, Way::Profile, "3", "林间拍客", "lose", false},
    {"FromAProfileThenFromTheList_Stored", Way::Profile, Way::List, "3", "林间拍客", "drop", true},
    {"FromThePickerThenFromAProfile_Stored", Way::Picker, Way::Profile, "3", "林间拍客", "drop", true},
    {"FromAProfileThenFromThePicker_Stored", Way::Profile, Way::Picker, "3", "林间拍客", "drop", true},
    // The first message to a person begins the conversation, which the list
    // then shows: the chat opened there knows it by its list id.
    {"AFirstMessageFromAProfileThenFromTheList_Stored", Way::Profile, Way::List, "5", "老周的胶片", "drop", true},
    {"AFirstMessageFromAProfileThenFromAProfile_NotStored", Way::Profile, Way::Profile, "5", "老周的胶片", "lose",
     false},
};

class OnePlacePerConversationTest : public UnknownWordsTest, public ::testing::WithParamInterface<std::size_t> {
 protected:
  void open(Way way, const ChatWay& c) {
    switch (way) {
      case Way::List:
        ASSERT_NO_FATAL_FAILURE(showCentre());
        ASSERT_NO_FATAL_FAILURE(openFromList(c.partner));
        break;
      case Way::Profile:
        ASSERT_NO_FATAL_FAILURE(openFromProfile(c.partner));
        break;
      case Way::Picker:
        ASSERT_NO_FATAL_FAILURE(openFromPicker(c.partnerName));
        break;
    }
  }
};

TEST_P(OnePlacePerConversationTest, TheSameWordsSentAgainAnotherWayAreFound) {
  const ChatWay& c = kChatWays[GetParam()];
  ASSERT_NO_FATAL_FAILURE(open(c.first, c));
  const std::string words = "一起去拍雾吗·" + std::to_string(GetParam());
  // A chat opened for a person writes with message_create, one opened on a
  // conversation with message_send; a first message's conversation is found
  // through the conversation list.
  const std::string writeAct = chat->userID() ? "message_create" : "message_send";
  const bool firstMessage = std::string(c.partner) == "5";
  ASSERT_NO_FATAL_FAILURE(
      loseMessage(writeAct, c.outcome, words, firstMessage ? "message_list" : "message_detail"));

  // Everything left; the conversation cannot be read while the chat opens
  // again the other way.
  ASSERT_NO_FATAL_FAILURE(leaveEverything());
  ASSERT_TRUE(sampleServer.fail("message_detail", "drop"));
  ASSERT_NO_FATAL_FAILURE(open(c.again, c));
  ASSERT_NO_FATAL_FAILURE(sendOnceTheReadAnswers(c.partner, words));
}

INSTANTIATE_TEST_SUITE_P(EveryWay, OnePlacePerConversationTest, ::testing::Range<std::size_t>(0, std::size(kChatWays)),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return std::string(kChatWays[info.param].name);
                         });

// ---- A comment on a work's page

// "评论失败" with the words back in the bar, and the page's own read of its
// comments after the answer: when it lists the comment, the bar is cleared
// and the comment shows once, with the server's count; when not, the words
// stay and 发送 sends them once.
TEST_F(UnknownWordsTest, OnAWorksPageItsOwnReadAfterTheFailureShowsTheCommentOnce) {
  const struct {
    const char* name;
    const char* outcome;
    bool stored;
  } cases[] = {{"stored, the reply and the read after it lost", "drop", true},
               {"lost on its way in, the read after it lost", "lose", false}};
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string group = "5";
    std::shared_ptr<ContentObject> fetched;
    PublicMethod::getContentFromTagViewControllerWithParameters_competionBlock_responseBlock(
        {{"access_token", token}, {"group_id", group}},
        [&fetched](std::shared_ptr<ContentObject> read) { fetched = std::move(read); }, nullptr);
    answerAll();
    ASSERT_TRUE(fetched);
    const auto page = ContentViewController::initWithGroupID_isCustom(group, true);
    page->setContentObject(fetched);
    page->setTitle("正文");
    push(page);
    answerAll();
    const auto listed = [&](const std::string& words) {
      const auto& comments = page->contentObject()->commentArray;
      return std::count_if(comments.begin(), comments.end(),
                           [&](const auto& comment) { return comment && comment->content == words; });
    };
    const std::string words = "老街的光·" + std::to_string(++round);
    ASSERT_NO_FATAL_FAILURE(loseTheReadAfter("add_comment", c.outcome, "comment_squ_list", [&] {
      ASSERT_TRUE(UserInput::typeInto(page->textView(), words));
      ASSERT_TRUE(Finger::tap(page->sendBtn())) << Finger::lastError();
    }));
    answerAll();
    EXPECT_EQ(toastTexts(window), std::vector<std::string>{"评论失败"});
    EXPECT_EQ(storedCommentsOn(group, words), c.stored ? 1 : 0);
    EXPECT_EQ(listed(words), c.stored ? 1 : 0) << "the page's own read lists what the server holds";
    EXPECT_EQ(page->textView()->text(), c.stored ? "" : words) << "words the server holds leave the bar";
    EXPECT_NE(page->headerView()->commentButton()->currentTitle().value_or("").find(storedCommentCountOf(group)),
              std::string::npos)
        << "the server's count";
    RunLoopTesting::advance(3);
    if (!c.stored) {
      // A stroke of the page brings the bar back, and 发送 sends what it holds.
      const auto table = page->tableView();
      ASSERT_TRUE(table->scrollTo(CGPointMake(0, table->contentOffset().y + 30)));
      RunLoopTesting::advance(1);
      ASSERT_TRUE(Finger::tap(page->sendBtn())) << Finger::lastError();
      answerAll();
      EXPECT_EQ(storedCommentsOn(group, words), 1);
      EXPECT_EQ(listed(words), 1);
      EXPECT_EQ(page->textView()->text(), "");
    }
    EXPECT_EQ(toastTexts(window).size(), c.stored ? 0u : 1u) << "评论成功, or nothing";
    ASSERT_NO_FATAL_FAILURE(leaveEverything());
  }
}

// ---- A relaunch, or a log-out and sign-in, before the next send

enum class Gap { Relaunch, LogOutAndSignIn };
enum class Where { Reply, SquareBar, Chat };

struct Between {
  const char* name;
  Where where;
  Gap gap;
};

const Between kBetween[] = {
    {"TheReplyToANotice_Relaunch", Where::Reply, Gap::Relaunch},
    {"TheReplyToANotice_LogOutAndSignIn", Where::Reply, Gap::LogOutAndSignIn},
    {"TheSquaresCommentBar_Relaunch", Where::SquareBar, Gap::Relaunch},
    {"TheSquaresCommentBar_LogOutAndSignIn", Where::SquareBar, Gap::LogOutAndSignIn},
    {"AChat_Relaunch", Where::Chat, Gap::Relaunch},
    {"AChat_LogOutAndSignIn", Where::Chat, Gap::LogOutAndSignIn},
};

class BetweenTheEndingAndTheNextSendTest : public UnknownWordsTest, public ::testing::WithParamInterface<std::size_t> {
 protected:
  // 消息 → @我的 → the newest notice's 回复 (阿青's "谢谢 @小明" on work 6):
  // the compose screen, with `typed` in it.
  std::shared_ptr<PublishViewController> replyToTheNotice(const std::string& typed) {
    showCentre();
    EXPECT_TRUE(centre->tableView()->tapRowAtIndexPath(
        NSIndexPath::indexPathForRow_inSection(MessageViewController::AtMeRow, MessageViewController::NoticeSection)));
    answerAll();
    const auto list = std::dynamic_pointer_cast<AtMeCommentDigTableViewController>(top());
    if (!list) {
      ADD_FAILURE() << "@我的 opens its notices";
      return nullptr;
    }
    const auto table = list->tableView();
    table->layoutIfNeeded();
    const auto head = std::dynamic_pointer_cast<UITableViewCellWithAvatarReplyButton>(
        table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
    EXPECT_TRUE(head && Finger::tap(head->replyButton())) << Finger::lastError();
    answerAll();
    const auto presented = std::dynamic_pointer_cast<UINavigationController>(navigation->presentedViewController());
    const auto compose =
        presented ? std::dynamic_pointer_cast<PublishViewController>(presented->topViewController()) : nullptr;
    if (!compose) {
      ADD_FAILURE() << "回复 opens the compose screen";
      return nullptr;
    }
    EXPECT_TRUE(Finger::tap(compose->textView())) << Finger::lastError();
    EXPECT_TRUE(compose->textView()->insertText(typed));
    return compose;
  }
  bool composeShown() const { return navigation->presentedViewController() != nullptr; }

  void gap(Gap g) {
    if (g == Gap::Relaunch) {
      relaunch();
    } else {
      ASSERT_NO_FATAL_FAILURE(logOutAndSignInAgain());
    }
  }
};

TEST_P(BetweenTheEndingAndTheNextSendTest, TheWordsAreFoundAndHeldOnce) {
  const Between& b = kBetween[GetParam()];
  const struct {
    const char* name;
    const char* outcome;
    bool stored;
  } outcomes[] = {{"stored", "drop", true}, {"lost on its way in", "lose", false}};
  int round = 0;
  for (const auto& o : outcomes) {
    SCOPED_TRACE(std::string(b.name) + ", " + o.name);
    const std::string typed = "改天见·" + std::to_string(GetParam()) + "·" + std::to_string(++round);
    switch (b.where) {
      case Where::Reply: {
        // A reply names whom it answers.
        const std::string content = "回复@阿青 ：" + typed;
        const auto compose = replyToTheNotice(typed);
        ASSERT_TRUE(compose);
        ASSERT_NO_FATAL_FAILURE(loseTheReadAfter("add_comment", o.outcome, "comment_squ_list",
                                                 [] { ASSERT_TRUE(Finger::tap("发送")) << Finger::lastError(); }));
        answerAll();
        EXPECT_EQ(toastTexts(window), std::vector<std::string>{"网络连接失败!"});
        ASSERT_TRUE(composeShown()) << "the screen stays with the words";
        RunLoopTesting::advance(3);

        ASSERT_NO_FATAL_FAILURE(gap(b.gap));
        const auto again = replyToTheNotice(typed);
        ASSERT_TRUE(again);
        ASSERT_TRUE(Finger::tap("发送")) << Finger::lastError();
        answerAll();
        RunLoopTesting::advance(1);
        EXPECT_EQ(toastTexts(window), std::vector<std::string>{});
        EXPECT_FALSE(composeShown()) << "the reply went: the screen closed";
        EXPECT_EQ(storedCommentsOn("6", content), 1) << "held once";
        break;
      }
      case Where::SquareBar: {
        ASSERT_NO_FATAL_FAILURE(showSquare());
        const std::string group = groupId;
        ASSERT_NO_FATAL_FAILURE(loseTheReadAfter("add_comment", o.outcome, "comment_squ_list", [&] {
          raiseCommentBar(typed);
          ASSERT_TRUE(Finger::tap(feed->sendBtn())) << Finger::lastError();
        }));
        answerAll();
        EXPECT_EQ(toastTexts(window), std::vector<std::string>{"评论失败"});
        EXPECT_EQ(feed->textView()->text(), typed);
        RunLoopTesting::advance(3);

        ASSERT_NO_FATAL_FAILURE(gap(b.gap));
        ASSERT_NO_FATAL_FAILURE(showSquare());
        ASSERT_EQ(groupId, group);
        EXPECT_EQ(commentLinesWith(typed), o.stored ? 1 : 0) << "the card shows what the server holds";
        EXPECT_EQ(drawnCommentCount(), storedCommentCount());
        if (!o.stored) {
          raiseCommentBar(typed);
          ASSERT_TRUE(Finger::tap(feed->sendBtn())) << Finger::lastError();
          answerAll();
          EXPECT_EQ(commentLinesWith(typed), 1);
        }
        EXPECT_EQ(toastTexts(window).size(), 0u);
        EXPECT_EQ(storedComments(typed), 1) << "held once";
        EXPECT_EQ(drawnCommentCount(), storedCommentCount());
        break;
      }
      case Where::Chat: {
        ASSERT_NO_FATAL_FAILURE(showCentre());
        ASSERT_NO_FATAL_FAILURE(openFromList("3"));
        ASSERT_NO_FATAL_FAILURE(loseMessage("message_send", o.outcome, typed));

        ASSERT_NO_FATAL_FAILURE(gap(b.gap));
        ASSERT_NO_FATAL_FAILURE(showCentre());
        ASSERT_NO_FATAL_FAILURE(openFromList("3"));
        EXPECT_EQ(bubblesWith(typed), o.stored ? 1 : 0) << "the chat shows what the server holds";
        if (!o.stored) {
          ASSERT_NO_FATAL_FAILURE(typeAndSend(typed));
          answerAll();
          EXPECT_EQ(bubblesWith(typed), 1);
        }
        EXPECT_EQ(toastTexts(window), std::vector<std::string>{});
        EXPECT_EQ(storedMessages("3", typed), 1) << "held once";
        break;
      }
    }
    ASSERT_NO_FATAL_FAILURE(leaveEverything());
    RunLoopTesting::advance(3);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, BetweenTheEndingAndTheNextSendTest,
                         ::testing::Range<std::size_t>(0, std::size(kBetween)),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return std::string(kBetween[info.param].name);
                         });

// A reply whose ending is unknown, then the work's page opened from the
// notice: its read shows the reply (the screen the person sees it on), and
// the same reply again from the notice is a new one, sent on purpose.
TEST_F(BetweenTheEndingAndTheNextSendTest, AReplySeenOnItsWorksPageIsSentAgainOnPurpose) {
  const std::string typed = "下次再聊";
  const std::string content = "回复@阿青 ：" + typed;
  ASSERT_TRUE(replyToTheNotice(typed));
  ASSERT_NO_FATAL_FAILURE(loseTheReadAfter("add_comment", "drop", "comment_squ_list",
                                           [] { ASSERT_TRUE(Finger::tap("发送")) << Finger::lastError(); }));
  answerAll();
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{"网络连接失败!"});
  RunLoopTesting::advance(3);
  // The person gives up on the screen: 取消, and 确定 to leave the words.
  ASSERT_TRUE(Finger::tap("取消")) << Finger::lastError();
  RunLoopTesting::advance(1);
  ASSERT_TRUE(Finger::tap("确定")) << Finger::lastError();
  RunLoopTesting::advance(1);
  ASSERT_FALSE(composeShown());

  // The notice's work, below it.
  const auto list = std::dynamic_pointer_cast<AtMeCommentDigTableViewController>(top());
  ASSERT_TRUE(list);
  ASSERT_TRUE(list->tableView()->tapRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(2, 0)));
  answerAll();
  const auto page = std::dynamic_pointer_cast<ContentViewController>(top());
  ASSERT_TRUE(page);
  const auto& comments = page->contentObject()->commentArray;
  EXPECT_EQ(std::count_if(comments.begin(), comments.end(),
                          [&](const auto& comment) { return comment && comment->content == content; }),
            1)
      << "the work's page shows the reply";
  ASSERT_NO_FATAL_FAILURE(leaveEverything());

  ASSERT_TRUE(replyToTheNotice(typed));
  ASSERT_TRUE(Finger::tap("发送")) << Finger::lastError();
  answerAll();
  RunLoopTesting::advance(1);
  EXPECT_FALSE(composeShown());
  EXPECT_EQ(storedCommentsOn("6", content), 2) << "sent again on purpose";
}

}  // namespace

}  // namespace UnknownWordsSampleServerTests
