// Words whose ending stays unknown (the reply lost, and the read after it
// lost too), against the built sample server, as the person goes on after
// "网络连接失败！" or "评论失败":
//
// - in a chat, the words wait as an unsent message ("可能未发送"): opened
//   again from the conversation list while its read fails, then "重发"; opened
//   again, its read showing the message or that it did not go, then the same
//   words typed again; other words sent next;
// - the same conversation opened again another way (the conversation list,
//   a profile's 私信, the centre's 发起聊天) while its read fails, then "重发":
//   the conversation is one place however the chat is opened;
// - on a work's page, whose own read after "评论失败" lists the comment;
// - a reply seen on its work's page, then sent again on purpose.
//
// Each ends as the server holds it: each text stored once, each deliberate
// send sent, and the screen showing what the server holds. (A relaunch, a
// kill or a log-out between the ending and the next send, for every place
// words go: KeptWordsSampleServerTest.)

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
  // `words` sent from the chat, its reply lost, and the read after it too
  // (`readAct`: the conversation's messages, or for a chat whose
  // conversation is new, the conversation list that finds it): the failure
  // said once, and the words move from the bar to an unsent message whose
  // ending is unknown.
  void loseMessage(const std::string& writeAct, const std::string& outcome, const std::string& words,
                   const std::string& readAct = "message_detail") {
    ASSERT_NO_FATAL_FAILURE(loseTheReadAfter(writeAct, outcome, readAct, [&] { typeAndSend(words); }));
    answerAll();
    RunLoopTesting::advance(0.5);
    EXPECT_EQ(toastTexts(window), std::vector<std::string>{kChatFailure});
    EXPECT_EQ(bar(), "") << "the words are in the unsent message";
    EXPECT_EQ(unsentWith(words, ChatTableViewController::kMaybeUnsentNote), 1);
    EXPECT_EQ(bubblesWith(words), 0);
    RunLoopTesting::advance(3);
  }
  // The chat opened again while its conversation cannot be read: the words
  // wait as an unsent message; once the failed read's toast has gone and
  // the conversation reads again, its "!" and "重发" end with the words held
  // once by the server and shown once, nothing said. Wrap in
  // ASSERT_NO_FATAL_FAILURE.
  void sendAgainOnceTheReadAnswers(const std::string& partner, const std::string& words) {
    EXPECT_EQ(bubblesWith(words), 0);
    EXPECT_EQ(unsentWith(words), 1) << "the words wait to be sent again";
    RunLoopTesting::advance(3);
    ASSERT_TRUE(sampleServer.fail("message_detail", "none"));
    ASSERT_TRUE(chooseOnUnsent(chat, words, ChatTableViewController::kSendAgain)) << Finger::lastError();
    answerAll();
    EXPECT_EQ(toastTexts(window), std::vector<std::string>{});
    EXPECT_EQ(storedMessages(partner, words), 1) << "held once";
    EXPECT_EQ(bubblesWith(words), 1) << "shown once";
    EXPECT_EQ(unsentWith(words), 0);
  }
  // The texts of the chat's messages, top to bottom.
  std::vector<std::string> messageTexts() const {
    std::vector<std::string> texts;
    for (const auto& message : chat->messages()) texts.push_back(message->text());
    return texts;
  }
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
    {"OpenedAgainFromTheListWhileItsReadFailsThenSentAgain_Stored", Then::OpenedAgainWhileItsReadFails, "drop", true},
    {"OpenedAgainFromTheListWhileItsReadFailsThenSentAgain_NotStored", Then::OpenedAgainWhileItsReadFails, "lose",
     false},
    {"OpenedAgainItsReadShowsTheMessageThenTheSameWordsOnPurpose_Stored", Then::OpenedAgainAndSentAgain, "drop", true},
    {"OpenedAgainThenTheSameWordsTyped_NotStored", Then::OpenedAgainAndSentAgain, "lose", false},
    {"OtherWordsSent_Stored", Then::OtherWordsNext, "drop", true},
    {"OtherWordsSent_NotStored", Then::OtherWordsNext, "lose", false},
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
      ASSERT_NO_FATAL_FAILURE(sendAgainOnceTheReadAnswers("3", words));
      break;
    }
    case Then::OpenedAgainAndSentAgain: {
      ASSERT_NO_FATAL_FAILURE(back());
      ASSERT_NO_FATAL_FAILURE(openFromList("3"));
      EXPECT_EQ(bubblesWith(words), held) << "its read shows what the server holds";
      EXPECT_EQ(unsentWith(words, ChatTableViewController::kUnsentNote), 1 - held) << "or that they did not go";
      // Typed again: sent on purpose, or, not there, sent at last (the
      // unsent message goes with them).
      ASSERT_NO_FATAL_FAILURE(typeAndSend(words));
      answerAll();
      EXPECT_EQ(toastTexts(window), std::vector<std::string>{});
      EXPECT_EQ(storedMessages("3", words), held + 1) << "a new message";
      EXPECT_EQ(bubblesWith(words), held + 1) << "shown once for each send";
      EXPECT_EQ(unsentWith(words), 0);
      EXPECT_EQ(bar(), "");
      break;
    }
    case Then::OtherWordsNext: {
      const std::string other = words + "（改）";
      ASSERT_NO_FATAL_FAILURE(typeAndSend(other));
      answerAll();
      EXPECT_EQ(toastTexts(window), std::vector<std::string>{});
      EXPECT_EQ(storedMessages("3", words), held);
      EXPECT_EQ(storedMessages("3", other), 1);
      EXPECT_EQ(bubblesWith(words), held) << "the first message shows as the server holds it";
      EXPECT_EQ(unsentWith(words, ChatTableViewController::kUnsentNote), 1 - held) << "or waits, unsent";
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

TEST_P(OnePlacePerConversationTest, TheWordsSentAgainAnotherWayAreFound) {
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

  // Everything left (the screen that shows on the way reads the words
  // again); the conversation cannot be read while the chat opens again the
  // other way. Found on the server, the message shows as sent; not there,
  // it waits as an unsent message, and "重发" sends it once the
  // conversation reads again.
  ASSERT_NO_FATAL_FAILURE(leaveEverything());
  ASSERT_TRUE(sampleServer.fail("message_detail", "drop"));
  ASSERT_NO_FATAL_FAILURE(open(c.again, c));
  if (c.stored) {
    EXPECT_EQ(bubblesWith(words), 1) << "shown once, as the server holds it";
    EXPECT_EQ(unsentWith(words), 0);
    ASSERT_TRUE(sampleServer.fail("message_detail", "none"));
    EXPECT_EQ(storedMessages(c.partner, words), 1);
    return;
  }
  ASSERT_NO_FATAL_FAILURE(sendAgainOnceTheReadAnswers(c.partner, words));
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
class WorksPageTest : public UnknownWordsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WorksPageTest, ItsOwnReadAfterTheFailureShowsTheCommentOnce) {
  const bool stored = GetParam();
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
  const std::string words = std::string("老街的光·") + (stored ? "1" : "2");
  ASSERT_NO_FATAL_FAILURE(loseTheReadAfter("add_comment", stored ? "drop" : "lose", "comment_squ_list", [&] {
    ASSERT_TRUE(UserInput::typeInto(page->textView(), words));
    ASSERT_TRUE(Finger::tap(page->sendBtn())) << Finger::lastError();
  }));
  answerAll();
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{"评论失败"});
  EXPECT_EQ(storedCommentsOn(group, words), stored ? 1 : 0);
  EXPECT_EQ(listed(words), stored ? 1 : 0) << "the page's own read lists what the server holds";
  EXPECT_EQ(page->textView()->text(), stored ? "" : words) << "words the server holds leave the bar";
  EXPECT_NE(page->headerView()->commentButton()->currentTitle().value_or("").find(storedCommentCountOf(group)),
            std::string::npos)
      << "the server's count";
  RunLoopTesting::advance(3);
  if (!stored) {
    // The bar holding the words is in view without a stroke of the page, and
    // 发送 sends what it holds.
    ASSERT_TRUE(Finger::tap(page->sendBtn())) << Finger::lastError();
    answerAll();
    EXPECT_EQ(storedCommentsOn(group, words), 1);
    EXPECT_EQ(listed(words), 1);
    EXPECT_EQ(page->textView()->text(), "");
  }
  EXPECT_EQ(toastTexts(window).size(), stored ? 0u : 1u) << "评论成功, or nothing";
}

INSTANTIATE_TEST_SUITE_P(StoredOrNot, WorksPageTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "StoredTheReplyAndTheReadAfterItLost"
                                                         : "LostOnItsWayInTheReadAfterItLost");
                         });

// A reply whose ending is unknown, then the work's page opened from the
// notice: its read shows the reply (the screen the person sees it on), and
// the same reply again from the notice is a new one, sent on purpose.
TEST_F(UnknownWordsTest, AReplySeenOnItsWorksPageIsSentAgainOnPurpose) {
  const std::string typed = "下次再聊";
  const std::string content = "回复@阿青 ：" + typed;
  const auto compose = replyToTheNotice();
  ASSERT_TRUE(compose);
  ASSERT_TRUE(compose->textView()->insertText(typed));
  ASSERT_NO_FATAL_FAILURE(loseTheReadAfter("add_comment", "drop", "comment_squ_list",
                                           [] { ASSERT_TRUE(Finger::tap("发送")) << Finger::lastError(); }));
  answerAll();
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{"网络连接失败!"});
  EXPECT_EQ(compose->textView()->text(), typed) << "the words stay on the screen";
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

  const auto again = replyToTheNotice();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->textView()->text(), "") << "seen, the reply is the person's no more";
  ASSERT_TRUE(again->textView()->insertText(typed));
  ASSERT_TRUE(Finger::tap("发送")) << Finger::lastError();
  answerAll();
  RunLoopTesting::advance(1);
  EXPECT_FALSE(composeShown());
  EXPECT_EQ(storedCommentsOn("6", content), 2) << "sent again on purpose";
}

}  // namespace

}  // namespace UnknownWordsSampleServerTests
