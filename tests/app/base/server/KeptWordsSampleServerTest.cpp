// Words a person taps 发送 on stay theirs until the server holds them or they
// let them go, against the built sample server, by finger, on every place
// words go: a chat (opened from the conversation list, a profile's 私信, and
// the centre's 发起聊天), the square's comment bar, a work's page, and the
// reply to a notice.
//
// - The reply lost and the read after it lost too, or the app killed right
//   after 发送 (the write put off on the server's clock while the app ends,
//   then carried out or lost on its way in); then a relaunch, 退出当前账号
//   and a sign-in, or leaving everything (a screen's appearance reads them
//   again): the place shows what the server holds; words it does not hold
//   wait there (in the bar, or in a chat as an unsent message) and go once
//   when sent again.
// - Another account signed in between sees none of them; signed in again,
//   the person finds them.
// - Others write more than a page in between: the read before the next send
//   reads back to the page read before the first; past the pages it reads
//   back it never sends blind: "这条私信可能已发送成功" (or "这条评论…") asks,
//   "取消" keeps the words, "重发" sends them.
// - A message arriving while the chat is open shows, before the one sent
//   after it, and counts as read.
// - A comment seen on an activity's list view, then the same words again: a
//   new comment, and the counts as the server's.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/activities/CommentInputBar.h"
#include "app/activities/DetailViewController.h"
#include "app/base/model/ContentObject.h"
#include "app/base/model/HuoDongObject.h"
#include "app/base/model/ReadingRules.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/server/SentWords.h"
#include "app/frame/SettingTableViewController.h"
#include "app/frame/views/CommentSend.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/UITableViewCellWithDigButton.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/messages/ChatTableViewController.h"
#include "app/messages/MessageTableViewCell.h"
#include "app/messages/MessageViewController.h"
#include "app/people/WorkCards.h"
#include "app/publishing/PublishViewController.h"
#include "app/works/ContentViewController.h"
#include "app/works/HeaderViewWith4DigButton.h"
#include "platform/services/MessageInputView.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ModalAlert.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextView.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/base/server/SentWordsSampleServerSupport.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace KeptWordsSampleServerTests {

namespace {

using T = SentWordsSampleServerTest;

// 林间拍客 (user 3): his conversation with 小明 is list 3.
constexpr const char* kPartner = "3";
constexpr const char* kPartnerName = "林间拍客";
// The work the page shows, and the work the notice's reply goes to.
constexpr const char* kPageWork = "5";
constexpr const char* kNoticeWork = "6";
// A reply names whom it answers.
constexpr const char* kReplyPrefix = "回复@阿青 ：";

// A place words go, as a person gets there, writes and reads it.
struct WordsPlace {
  const char* name;
  const char* writeAct;
  const char* readAct;
  const char* failure;
  std::function<void(T&)> open;
  // Types `words` into the empty field and taps 发送.
  std::function<void(T&, const std::string& words)> typeAndSend;
  // Sends the words kept for the person again: 发送 with what the field
  // holds, or in a chat the unsent message's "!" and "重发".
  std::function<void(T&, const std::string& words)> sendAgain;
  // Whether the words wait for the person there (the field holds them, or an
  // unsent message shows them).
  std::function<bool(T&, const std::string& words)> waits;
  // The words drawn as sent or read (-1 where the place shows none: the
  // reply's compose screen, which closes when they go).
  std::function<int(T&, const std::string& words)> drawn;
  std::function<int(T&, const std::string& words)> stored;
  // Someone else writes into the place.
  std::function<void(T&, const std::string& token, const std::string& words)> othersWrite;
  const char* otherAccount;
  const char* otherPassword;
  // The place reads its list again after every answer (a work's page): words
  // the server stored show there at once.
  bool readsAfterEveryAnswer = false;
};

// ---- Chats

void chatTypeAndSend(T& t, const std::string& words) {
  ASSERT_TRUE(Finger::tap(t.chat->messageInputView()->inputTextView())) << Finger::lastError();
  ASSERT_NO_FATAL_FAILURE(t.typeAndSend(words));
}

WordsPlace chatPlace(const char* name, const char* writeAct, std::function<void(T&)> open) {
  return {name,
          writeAct,
          "message_detail",
          "网络连接失败！",
          std::move(open),
          chatTypeAndSend,
          [](T& t, const std::string& words) {
            ASSERT_TRUE(T::chooseOnUnsent(t.chat, words, ChatTableViewController::kSendAgain)) << Finger::lastError();
          },
          [](T& t, const std::string& words) { return t.unsentWith(words) == 1 && t.bar().empty(); },
          [](T& t, const std::string& words) { return t.ownBubblesWith(words); },
          [](T& t, const std::string& words) { return t.storedMessages(kPartner, words); },
          [](T& t, const std::string& token, const std::string& words) {
            EXPECT_EQ(SampleServerProcess::statusOf(t.sampleServer.postAs(
                          token, "SjUserCenter", "message_send", {{"content", words}, {"list_id", "3"}})),
                      1);
          },
          "13800000003",
          "sample3"};
}

// ---- Comments

void othersComment(T& t, const std::string& token, const std::string& group, const std::string& words) {
  EXPECT_EQ(SampleServerProcess::statusOf(t.sampleServer.postAs(
                token, "SjSqu", "add_comment",
                {{"content", words}, {"source_table", "squgrouppic"}, {"source_id", group}})),
            1);
}

// The work's page, opened on work `group` (its detail read first, as the
// grid that opens it does), and its comment bar.
std::shared_ptr<ContentViewController> openWorkPage(T& t, const std::string& group) {
  std::shared_ptr<ContentObject> fetched;
  PublicMethod::getContentFromTagViewControllerWithParameters_competionBlock_responseBlock(
      {{"access_token", t.token}, {"group_id", group}},
      [&fetched](std::shared_ptr<ContentObject> read) { fetched = std::move(read); }, nullptr);
  T::answerAll();
  if (!fetched) {
    ADD_FAILURE() << "work " << group << " reads";
    return nullptr;
  }
  const auto page = ContentViewController::initWithGroupID_isCustom(group, true);
  page->setContentObject(fetched);
  page->setTitle("正文");
  t.push(page);
  T::answerAll();
  return page;
}

std::shared_ptr<ContentViewController> workPage(T& t) {
  return std::dynamic_pointer_cast<ContentViewController>(t.top());
}

// A stroke of the page brings its bar back, as a finger does after a send.
void strokeThePage(const std::shared_ptr<ContentViewController>& page) {
  const auto table = page->tableView();
  ASSERT_TRUE(table->scrollTo(CGPointMake(0, table->contentOffset().y + 30)));
  RunLoopTesting::advance(1);
}

int listedOnPage(T& t, const std::string& words) {
  const auto page = workPage(t);
  if (!page) return 0;
  const auto& comments = page->contentObject()->commentArray;
  return static_cast<int>(std::count_if(comments.begin(), comments.end(),
                                        [&](const auto& comment) { return comment && comment->content == words; }));
}

// The square's bar, raised by the card's 评论 unless it is up.
void raiseTheBar(T& t) {
  if (!t.feed->textView()->isFirstResponder()) {
    ASSERT_NO_FATAL_FAILURE(t.raiseCommentBar(""));
  }
}

std::shared_ptr<PublishViewController> shownCompose(T& t) {
  const auto presented = std::dynamic_pointer_cast<UINavigationController>(t.navigation->presentedViewController());
  return presented ? std::dynamic_pointer_cast<PublishViewController>(presented->topViewController()) : nullptr;
}

const std::vector<WordsPlace>& places() {
  static const std::vector<WordsPlace> all = [] {
    std::vector<WordsPlace> list;
    list.push_back(chatPlace("ChatFromTheList", "message_send", [](T& t) {
      ASSERT_NO_FATAL_FAILURE(t.showCentre());
      ASSERT_NO_FATAL_FAILURE(t.openFromList(kPartner));
    }));
    list.push_back(chatPlace("ChatFromAProfile", "message_create",
                             [](T& t) { ASSERT_NO_FATAL_FAILURE(t.openFromProfile(kPartner)); }));
    // The picker opens the conversation it has loaded for the person.
    list.push_back(chatPlace("ChatFromThePicker", "message_send",
                             [](T& t) { ASSERT_NO_FATAL_FAILURE(t.openFromPicker(kPartnerName)); }));
    list.push_back({"TheSquaresCommentBar", "add_comment", "comment_squ_list", "评论失败",
                    [](T& t) { ASSERT_NO_FATAL_FAILURE(t.showSquare()); },
                    [](T& t, const std::string& words) {
                      ASSERT_NO_FATAL_FAILURE(t.raiseCommentBar(words));
                      ASSERT_TRUE(Finger::tap(t.feed->sendBtn())) << Finger::lastError();
                    },
                    [](T& t, const std::string& words) {
                      ASSERT_NO_FATAL_FAILURE(raiseTheBar(t));
                      ASSERT_EQ(t.feed->textView()->text(), words) << "the words are back in the bar";
                      ASSERT_TRUE(Finger::tap(t.feed->sendBtn())) << Finger::lastError();
                    },
                    [](T& t, const std::string& words) {
                      // The bar rises for the work with what waits for it.
                      raiseTheBar(t);
                      return t.feed->textView()->text() == words;
                    },
                    [](T& t, const std::string& words) { return t.commentLinesWith(words); },
                    [](T& t, const std::string& words) { return t.storedComments(words); },
                    [](T& t, const std::string& token, const std::string& words) {
                      othersComment(t, token, t.groupId, words);
                    },
                    "13800000002", "sample2"});
    list.push_back({"AWorksPage", "add_comment", "comment_squ_list", "评论失败",
                    [](T& t) { ASSERT_TRUE(openWorkPage(t, kPageWork)); },
                    [](T& t, const std::string& words) {
                      const auto page = workPage(t);
                      ASSERT_TRUE(page);
                      ASSERT_TRUE(UserInput::typeInto(page->textView(), words));
                      ASSERT_TRUE(Finger::tap(page->sendBtn())) << Finger::lastError();
                    },
                    [](T& t, const std::string& words) {
                      const auto page = workPage(t);
                      ASSERT_TRUE(page);
                      ASSERT_NO_FATAL_FAILURE(strokeThePage(page));
                      ASSERT_EQ(page->textView()->text(), words) << "the words are back in the bar";
                      ASSERT_TRUE(Finger::tap(page->sendBtn())) << Finger::lastError();
                    },
                    [](T& t, const std::string& words) {
                      const auto page = workPage(t);
                      return page && page->textView()->text() == words;
                    },
                    listedOnPage,
                    [](T& t, const std::string& words) { return t.storedCommentsOn(kPageWork, words); },
                    [](T& t, const std::string& token, const std::string& words) {
                      othersComment(t, token, kPageWork, words);
                    },
                    "13800000002", "sample2", true});
    list.push_back({"TheReplyToANotice", "add_comment", "comment_squ_list", "网络连接失败!",
                    [](T& t) { ASSERT_TRUE(t.replyToTheNotice()); },
                    [](T& t, const std::string& words) {
                      const auto compose = shownCompose(t);
                      ASSERT_TRUE(compose);
                      ASSERT_TRUE(compose->textView()->insertText(words));
                      ASSERT_TRUE(Finger::tap("发送")) << Finger::lastError();
                    },
                    [](T& t, const std::string& words) {
                      const auto compose = shownCompose(t);
                      ASSERT_TRUE(compose);
                      ASSERT_EQ(compose->textView()->text(), words) << "the reply's words are back";
                      ASSERT_TRUE(Finger::tap("发送")) << Finger::lastError();
                    },
                    [](T& t, const std::string& words) {
                      const auto compose = shownCompose(t);
                      return compose && compose->textView()->text() == words;
                    },
                    [](T&, const std::string&) { return -1; },
                    [](T& t, const std::string& words) { return t.storedCommentsOn(kNoticeWork, kReplyPrefix + words); },
                    [](T& t, const std::string& token, const std::string& words) {
                      othersComment(t, token, kNoticeWork, words);
                    },
                    "13800000003", "sample3"});
    return list;
  }();
  return all;
}

// ---- Between the ending and the next send

enum class Gap { Relaunch, LogOutAndSignIn, KillRightAfterSend, LeaveAndComeBack };

constexpr struct {
  const char* name;
  Gap gap;
} kGaps[] = {
    {"Relaunch", Gap::Relaunch},
    {"LogOutAndSignIn", Gap::LogOutAndSignIn},
    {"KillRightAfterSend", Gap::KillRightAfterSend},
    {"LeaveAndComeBack", Gap::LeaveAndComeBack},
};

class KeptWordsTest : public SentWordsSampleServerTest {
 protected:
  void settle() {
    answerAll();
    RunLoopTesting::advance(0.5);
    answerAll();
  }
  // `words` sent from the place, its reply lost after the server stored
  // them or on their way in, and the read after it lost too: the failure
  // said once, the words waiting there.
  void loseTheSend(const WordsPlace& place, const std::string& words, bool stored) {
    ASSERT_NO_FATAL_FAILURE(loseTheReadAfter(place.writeAct, stored ? "drop" : "lose", place.readAct,
                                             [&] { place.typeAndSend(*this, words); }));
    settle();
    EXPECT_EQ(toastTexts(window), std::vector<std::string>{place.failure});
    if (stored && place.readsAfterEveryAnswer) {
      EXPECT_EQ(place.drawn(*this, words), 1) << "its own read after the answer shows them";
      EXPECT_FALSE(place.waits(*this, words));
    } else {
      EXPECT_TRUE(place.waits(*this, words)) << "the words stay to be sent again";
    }
    RunLoopTesting::advance(3);
  }
  // Opened again: what the server holds shows; words it does not hold wait,
  // and sent again they go once.
  void endsAsTheServerHoldsIt(const WordsPlace& place, const std::string& words, bool stored) {
    ASSERT_NO_FATAL_FAILURE(place.open(*this));
    settle();
    EXPECT_EQ(toastTexts(window), std::vector<std::string>{});
    const int drawn = place.drawn(*this, words);
    if (stored) {
      if (drawn >= 0) {
        EXPECT_EQ(drawn, 1) << "the place shows what the server holds, once";
      }
      EXPECT_FALSE(place.waits(*this, words)) << "held: nothing waits to be sent";
      EXPECT_EQ(place.stored(*this, words), 1);
      return;
    }
    if (drawn >= 0) {
      EXPECT_EQ(drawn, 0);
    }
    EXPECT_TRUE(place.waits(*this, words)) << "not held: the words wait, never lost";
    RunLoopTesting::advance(3);
    ASSERT_NO_FATAL_FAILURE(place.sendAgain(*this, words));
    settle();
    RunLoopTesting::advance(1);
    const auto toasts = toastTexts(window);
    EXPECT_EQ(std::count(toasts.begin(), toasts.end(), place.failure), 0) << "no failure";
    EXPECT_EQ(place.stored(*this, words), 1) << "held once";
    const int after = place.drawn(*this, words);
    if (after >= 0) {
      EXPECT_EQ(after, 1) << "shown once";
      EXPECT_FALSE(place.waits(*this, words));
    } else {
      EXPECT_FALSE(composeShown()) << "the reply went: the screen closed";
    }
  }
};

class BetweenTheEndingAndTheNextSendTest
    : public KeptWordsTest,
      public ::testing::WithParamInterface<std::tuple<std::size_t, std::size_t, bool>> {};

TEST_P(BetweenTheEndingAndTheNextSendTest, TheWordsAreNeverLostNorHeldTwice) {
  const WordsPlace& place = places()[std::get<0>(GetParam())];
  const Gap gap = kGaps[std::get<1>(GetParam())].gap;
  const bool stored = std::get<2>(GetParam());
  const std::string words = std::string("改天见·") + std::to_string(std::get<1>(GetParam())) + (stored ? "存" : "失");
  ASSERT_NO_FATAL_FAILURE(place.open(*this));
  settle();
  if (gap == Gap::KillRightAfterSend) {
    // The write waits on the server while the app is killed; then the
    // server carries it out, or it was lost on its way in.
    std::string error;
    ASSERT_TRUE(sampleServer.putOffTheWrite(
        place.writeAct, stored ? "drop" : "lose", [&] { place.typeAndSend(*this, words); },
        [&] { killAndStartAgain(); }, &error))
        << error;
    settle();
  } else {
    ASSERT_NO_FATAL_FAILURE(loseTheSend(place, words, stored));
    switch (gap) {
      case Gap::Relaunch:
        relaunch();
        break;
      case Gap::LogOutAndSignIn:
        ASSERT_NO_FATAL_FAILURE(logOutAndSignInAgain());
        break;
      case Gap::LeaveAndComeBack:
        leaveEverything();
        break;
      case Gap::KillRightAfterSend:
        break;
    }
  }
  ASSERT_NO_FATAL_FAILURE(endsAsTheServerHoldsIt(place, words, stored));
}

INSTANTIATE_TEST_SUITE_P(EveryPlace, BetweenTheEndingAndTheNextSendTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, places().size()),
                                            ::testing::Range<std::size_t>(0, std::size(kGaps)), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<std::size_t, std::size_t, bool>>& info) {
                           return std::string(places()[std::get<0>(info.param)].name) + "_" +
                                  kGaps[std::get<1>(info.param)].name +
                                  (std::get<2>(info.param) ? "_Stored" : "_NotStored");
                         });

// ---- Words the server refused

// Refused with the server's text, the words stay in the bar to be changed,
// a chat's too, and come back into it after a relaunch; cleared, they are
// let go.
class RefusedWordsComeBackTest : public KeptWordsTest, public ::testing::WithParamInterface<std::size_t> {
 protected:
  std::shared_ptr<UITextView> field() {
    if (chat) return chat->messageInputView()->inputTextView();
    if (feed) return feed->textView();
    const auto page = workPage(*this);
    return page ? page->textView() : nullptr;
  }
};

TEST_P(RefusedWordsComeBackTest, TheyStayInTheBarAcrossARelaunchUntilCleared) {
  const WordsPlace& place = places()[GetParam()];
  const std::string words = "这句被拒了";
  // Started again and back at the place, its bar up.
  const auto reopenAfterARelaunch = [&] {
    relaunch();
    ASSERT_NO_FATAL_FAILURE(place.open(*this));
    settle();
    if (feed) {
      ASSERT_NO_FATAL_FAILURE(raiseTheBar(*this));
    }
  };
  ASSERT_NO_FATAL_FAILURE(place.open(*this));
  settle();
  ASSERT_TRUE(sampleServer.fail(place.writeAct, "once+refuse:内容不合适"));
  ASSERT_NO_FATAL_FAILURE(place.typeAndSend(*this, words));
  settle();
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{"内容不合适"});
  ASSERT_TRUE(field());
  EXPECT_EQ(field()->text(), words) << "to be changed there";
  if (chat) {
    EXPECT_EQ(unsentWith(words), 0);
  }

  ASSERT_NO_FATAL_FAILURE(reopenAfterARelaunch());
  ASSERT_TRUE(field());
  EXPECT_EQ(field()->text(), words) << "back in the bar after a relaunch";

  // Cleared as a finger does it: let go, and not back the next time.
  const auto bar = field();
  ASSERT_TRUE(Finger::tap(bar)) << Finger::lastError();
  ASSERT_TRUE(bar->setSelection(NSMakeRange(0, bar->text().size())));
  ASSERT_TRUE(bar->deleteBackward());
  ASSERT_NO_FATAL_FAILURE(reopenAfterARelaunch());
  ASSERT_TRUE(field());
  EXPECT_EQ(field()->text(), "");
  EXPECT_EQ(place.stored(*this, words), 0);
}

INSTANTIATE_TEST_SUITE_P(AChatAndCommentBars, RefusedWordsComeBackTest, ::testing::Values(0u, 3u, 4u),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return std::string(places()[info.param].name);
                         });

// ---- Another account signed in between

class AnotherAccountBetweenTest : public KeptWordsTest, public ::testing::WithParamInterface<std::size_t> {
 protected:
  // 设置's 退出当前账号, then `account` signed in.
  void signInAs(const std::string& account, const std::string& password) {
    leaveEverything();
    push(SettingTableViewController::initWithStyle(UITableViewStyle::Grouped));
    ASSERT_TRUE(Finger::tap("退出当前账号")) << Finger::lastError();
    RunLoopTesting::advance(1);
    answerAll();
    ASSERT_NO_FATAL_FAILURE(signInWithSession(sampleServer, &token, account, password));
  }
};

TEST_P(AnotherAccountBetweenTest, TheWordsShowForTheirAccountOnly) {
  const WordsPlace& place = places()[GetParam()];
  const std::string words = "只给我自己看";
  ASSERT_NO_FATAL_FAILURE(place.open(*this));
  settle();
  ASSERT_NO_FATAL_FAILURE(loseTheSend(place, words, false));

  ASSERT_NO_FATAL_FAILURE(signInAs("13800000002", "sample2"));
  ASSERT_NO_FATAL_FAILURE(place.open(*this));
  settle();
  EXPECT_FALSE(place.waits(*this, words)) << "阿青 never sees 小明's words";

  ASSERT_NO_FATAL_FAILURE(signInAs("13800000001", "sample1"));
  ASSERT_NO_FATAL_FAILURE(endsAsTheServerHoldsIt(place, words, false));
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfPlace, AnotherAccountBetweenTest, ::testing::Values(1u, 3u, 4u),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return std::string(places()[info.param].name);
                         });

// ---- Others write more than a page in between

class OthersWriteMoreThanAPageTest : public KeptWordsTest,
                                     public ::testing::WithParamInterface<std::tuple<std::size_t, bool>> {};

TEST_P(OthersWriteMoreThanAPageTest, TheReadBeforeTheNextSendReadsBackAndNeverSendsBlind) {
  const WordsPlace& place = places()[std::get<0>(GetParam())];
  const bool stored = std::get<1>(GetParam());
  const std::string words = std::string("明早出发·") + (stored ? "存" : "失");
  const auto other = sampleServer.signIn(place.otherAccount, place.otherPassword);
  ASSERT_TRUE(other);
  ASSERT_NO_FATAL_FAILURE(place.open(*this));
  settle();
  ASSERT_NO_FATAL_FAILURE(loseTheSend(place, words, stored));
  for (int i = 0; i < 35; ++i) place.othersWrite(*this, other->token, "山路第" + std::to_string(i) + "段");
  // A page that showed them at once has nothing left to send.
  if (!(stored && place.readsAfterEveryAnswer)) {
    ASSERT_NO_FATAL_FAILURE(place.sendAgain(*this, words));
  }
  settle();
  RunLoopTesting::advance(1);
  EXPECT_EQ(place.stored(*this, words), 1) << "held once: found on a page further back, or sent once";
  const int drawn = place.drawn(*this, words);
  if (drawn >= 0) {
    EXPECT_EQ(drawn, 1);
    EXPECT_FALSE(place.waits(*this, words));
  } else {
    EXPECT_FALSE(composeShown()) << "the reply went, or was found: the screen closed";
  }
  if (chat) {
    // Every message the reads brought shows: all 35 of his.
    int theirs = 0;
    for (const auto& message : chat->messages()) theirs += message->text().starts_with("山路第") ? 1 : 0;
    EXPECT_EQ(theirs, 35);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryPlace, OthersWriteMoreThanAPageTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, places().size()), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<std::size_t, bool>>& info) {
                           return std::string(places()[std::get<0>(info.param)].name) +
                                  (std::get<1>(info.param) ? "_Stored" : "_NotStored");
                         });

// ---- Others write more than what is read back: the person is asked

class BeyondWhatIsReadBackTest : public KeptWordsTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(BeyondWhatIsReadBackTest, NothingIsSentUnlessThePersonChoosesToSendAgain) {
  const WordsPlace& place = places()[GetParam()];
  const bool chatPlace = GetParam() < 3;
  const std::string words = "等我消息";
  const auto other = sampleServer.signIn(place.otherAccount, place.otherPassword);
  ASSERT_TRUE(other);
  ASSERT_NO_FATAL_FAILURE(place.open(*this));
  settle();
  ASSERT_NO_FATAL_FAILURE(loseTheSend(place, words, false));
  // More than the pages a read goes back through.
  const int pages = SentWords::kMostPagesReadBack * SentWords::kLatestPageSize + 5;
  for (int i = 0; i < pages; ++i) place.othersWrite(*this, other->token, "路过" + std::to_string(i));

  const std::string question = chatPlace ? CommentSend::kMessageMayBeSent : CommentSend::kCommentMayBeSent;
  const auto asked = [&] {
    const auto alert = ModalAlert::topAlert();
    return alert && alert->title() == question && alert->message() == CommentSend::kMayBeSentTwice;
  };
  ASSERT_NO_FATAL_FAILURE(place.sendAgain(*this, words));
  settle();
  ASSERT_TRUE(asked()) << "asked before the words go again";
  ASSERT_TRUE(Finger::tap(CommentSend::kKeepWaiting)) << Finger::lastError();
  settle();
  EXPECT_EQ(place.stored(*this, words), 0) << "取消 sends nothing";
  EXPECT_TRUE(place.waits(*this, words)) << "the words stay as they were";

  ASSERT_NO_FATAL_FAILURE(place.sendAgain(*this, words));
  settle();
  ASSERT_TRUE(asked());
  ASSERT_TRUE(Finger::tap(CommentSend::kSendAgain)) << Finger::lastError();
  settle();
  EXPECT_EQ(place.stored(*this, words), 1) << "the person's 重发 sends";
  EXPECT_FALSE(place.waits(*this, words));
}

INSTANTIATE_TEST_SUITE_P(AChatAndACommentBar, BeyondWhatIsReadBackTest, ::testing::Values(0u, 3u),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return std::string(places()[info.param].name);
                         });

// ---- A message arriving while the chat is open

class ArrivingWhileOpenTest : public KeptWordsTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(ArrivingWhileOpenTest, ItShowsBeforeTheMessageSentAfterItAndCountsAsRead) {
  const WordsPlace& place = places()[GetParam()];
  const auto partner = sampleServer.signIn("13800000003", "sample3");
  ASSERT_TRUE(partner);
  ASSERT_NO_FATAL_FAILURE(place.open(*this));
  settle();
  place.othersWrite(*this, partner->token, "刚到山脚");
  ASSERT_NO_FATAL_FAILURE(place.typeAndSend(*this, "我也快到了"));
  settle();
  const auto lines = chatLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "刚到山脚") << "what came in before the send";
  EXPECT_EQ(lines.back(), "我也快到了");
  EXPECT_EQ(bubblesWith("刚到山脚"), 1);

  // Back to the message centre: the conversation's row has nothing unread.
  ASSERT_NO_FATAL_FAILURE(leaveEverything());
  ASSERT_NO_FATAL_FAILURE(showCentre());
  const auto& conversations = centre->messageListArray();
  const auto found = std::find_if(conversations.begin(), conversations.end(), [](const Value& conversation) {
    return conversation.value("to_user", Value::object()).value("to_user_id", "") == kPartner;
  });
  ASSERT_NE(found, conversations.end());
  const auto row = std::dynamic_pointer_cast<MessageCentre::MessageTableViewCell>(
      rowIn<UITableViewCell>(centre->tableView(), MessageViewController::ConversationSection,
                             static_cast<NSInteger>(found - conversations.begin())));
  ASSERT_TRUE(row);
  EXPECT_TRUE(row->tipCount().empty() || row->tipCount() == "0") << "read: " << row->tipCount();
}

INSTANTIATE_TEST_SUITE_P(EveryWayToTheChat, ArrivingWhileOpenTest, ::testing::Values(0u, 1u, 2u),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return std::string(places()[info.param].name);
                         });

// ---- A comment seen on an activity's list view, then the same words again

class ActivityListViewTest : public KeptWordsTest {
 protected:
  // 城市夜色 (activity 1), its works in the list view, by finger.
  void openTheActivity() {
    activity = DetailViewController::initWithActivityId("1");
    push(activity);
    settle();
    ASSERT_TRUE(Finger::tap(activity->largeBtn())) << Finger::lastError();
    settle();
    ASSERT_FALSE(activity->huodong()->groupListArray.empty());
    work = activity->huodong()->groupListArray[0];
  }
  std::shared_ptr<UITableViewCellWithDigButton> actions() const {
    const auto table = activity->tableView();
    for (NSInteger row = 0; row < table->numberOfRowsInSection(1); ++row) {
      if (auto cell = rowIn<UITableViewCellWithDigButton>(table, 1, row)) return cell;
    }
    return nullptr;
  }
  void comment(const std::string& words) {
    const auto row = actions();
    ASSERT_TRUE(row);
    ASSERT_TRUE(Finger::tap(row->commentButton())) << Finger::lastError();
    RunLoopTesting::advance(1);
    ASSERT_TRUE(activity->inputBar()->textView()->type(words));
    ASSERT_TRUE(Finger::tap(activity->inputBar()->sendBtn())) << Finger::lastError();
  }
  std::string group() const { return WorkCards::groupID(*work); }
  int listedOnCard(const std::string& words) const {
    return static_cast<int>(std::count_if(work->commentArray.begin(), work->commentArray.end(),
                                          [&](const auto& comment) { return comment && comment->content == words; }));
  }
  std::string cardCount() const { return Reading::plain(work->feed_data_count, "comment_count").value_or(""); }
  std::string serverCount() const {
    const Value held = SampleServerProcess::dataOf(sampleServer.postAs(
        token, "SjActivity", "comment_act_list", {{"group_id", group()}, {"page", "1"}, {"limit", "100"}}));
    const Value total = held.value("total_count", Value());
    return total.is_number() ? std::to_string(total.get<long long>()) : total.get<std::string>();
  }
  int storedHere(const std::string& words) const {
    int count = 0;
    const Value held = SampleServerProcess::dataOf(sampleServer.postAs(
        token, "SjActivity", "comment_act_list", {{"group_id", group()}, {"page", "1"}, {"limit", "100"}}));
    for (const auto& entry : held.value("user_list", Value::array())) {
      if (entry.value("uid", "") == "1" && entry.value("content", "") == words) ++count;
    }
    return count;
  }

  std::shared_ptr<DetailViewController> activity;
  std::shared_ptr<SquareObject> work;
};

TEST_F(ActivityListViewTest, ACommentSeenThereIsNoLongerKeptAndTheSameWordsAgainAreANewComment) {
  ASSERT_NO_FATAL_FAILURE(openTheActivity());
  const std::string words = "夜色真美";
  ASSERT_NO_FATAL_FAILURE(loseTheReadAfter("add_comment", "drop", "comment_act_list", [&] { comment(words); }));
  settle();
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{"评论失败"});
  RunLoopTesting::advance(3);

  // Left, and opened again while the work's comments cannot be read: its
  // works read lists the comment, which she sees there.
  ASSERT_TRUE(sampleServer.fail("comment_act_list", "drop"));
  ASSERT_NO_FATAL_FAILURE(leaveEverything());
  ASSERT_NO_FATAL_FAILURE(openTheActivity());
  EXPECT_EQ(listedOnCard(words), 1) << "seen on the page";
  EXPECT_EQ(activity->inputBar()->textView()->text(), "");
  ASSERT_TRUE(sampleServer.fail("comment_act_list", "none"));
  EXPECT_EQ(cardCount(), serverCount());

  // The same words again, on purpose: a new comment, shown, counted.
  ASSERT_NO_FATAL_FAILURE(comment(words));
  settle();
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{});
  EXPECT_EQ(storedHere(words), 2) << "sent again on purpose";
  EXPECT_EQ(listedOnCard(words), 2);
  EXPECT_EQ(cardCount(), serverCount()) << "never one below the server";

  // A comment that fails afterwards leaves the count as the server's too.
  RunLoopTesting::advance(3);
  ASSERT_TRUE(sampleServer.fail("add_comment", "once+refuse:评论太快了"));
  ASSERT_NO_FATAL_FAILURE(comment("再来一句"));
  settle();
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{"评论太快了"});
  EXPECT_EQ(cardCount(), serverCount());
}

}  // namespace

}  // namespace KeptWordsSampleServerTests
