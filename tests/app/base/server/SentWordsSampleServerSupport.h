#pragma once
// What the tests of words sent against the built sample server share: user
// 1 (小明) signed in with the server's own session, the server on its manual
// clock (a write can wait there while the read after it is switched to
// fail), the square's latest feed with its first work, chats and the
// message centre, and readers of what is drawn (bubbles, a card's comment
// lines and count) and of what the server holds.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/messages/ChatTableViewController.h"
#include "app/messages/MessageViewController.h"
#include "app/publishing/PublishViewController.h"
#include "app/works/AllSquareViewController.h"
#include "platform/ui/UITabBarController.h"
#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/app/works/SquareFeedTestSupport.h"

class SentWordsSampleServerTest : public SquareFeedTest {
 public:
  void SetUp() override;
  void TearDown() override;

  // For the tables of places that drive the screens.
  using SquareFeedTest::navigation;
  using SquareFeedTest::push;
  using SquareFeedTest::top;

  // ---- The square's latest feed, whose first work is commented on

  void showSquare();
  // The drawn cells of the work's rows (section 0) of kind `Cell`, each
  // scrolled into view.
  template <class Cell>
  std::vector<std::shared_ptr<Cell>> cardRows() const {
    std::vector<std::shared_ptr<Cell>> found;
    const auto table = feed->tableView();
    for (long row = 0; row < table->numberOfRowsInSection(0); ++row) {
      if (auto cell = rowIn<Cell>(table, 0, row)) found.push_back(cell);
    }
    return found;
  }
  // A finger on the card's 评论 and, when given, the words typed into the
  // bar that rises (after what it holds).
  void raiseCommentBar(const std::string& words);
  // The comment lines under the card that show `words`.
  int commentLinesWith(const std::string& words) const;
  // The count on the card's 评论, as drawn.
  std::string drawnCommentCount() const;
  // Work `groupId`'s comments as the server holds them: the signed-in
  // user's with `words` (or user `uid`'s), and the total.
  int storedComments(const std::string& words) const { return storedCommentsOn(groupId, words); }
  int storedCommentsOn(const std::string& group, const std::string& words, const std::string& uid = "1") const;
  std::string storedCommentCount() const { return storedCommentCountOf(groupId); }
  std::string storedCommentCountOf(const std::string& group) const;
  Value commentsHeld(const std::string& group) const;

  // ---- Chats

  void openChat(const std::shared_ptr<ChatTableViewController>& opened, const std::string& name);
  // The chat's drawn bubbles of messages shown as sent or read that show
  // `words`, each row scrolled into view: all of them, or only the user's
  // own (on the sending side).
  static int bubblesWith(const std::shared_ptr<ChatTableViewController>& shown, const std::string& words,
                         bool ownOnly = false);
  int bubblesWith(const std::string& words) const { return bubblesWith(chat, words); }
  int ownBubblesWith(const std::string& words) const { return bubblesWith(chat, words, true); }
  // The chat's unsent messages with `words`, drawn with their red "!" and
  // their note ("未发送", "可能未发送").
  static int unsentWith(const std::shared_ptr<ChatTableViewController>& shown, const std::string& words,
                        const std::string& note = "");
  int unsentWith(const std::string& words, const std::string& note = "") const {
    return unsentWith(chat, words, note);
  }
  // A finger on the "!" of the unsent message with `words`, then on the
  // choice of the sheet it raises ("重发", "删除").
  static bool chooseOnUnsent(const std::shared_ptr<ChatTableViewController>& shown, const std::string& words,
                             const std::string& choice);
  // The chat's texts, top to bottom, each marked "(unsent)" when it is.
  std::vector<std::string> chatLines() const;
  // The messages with `words` in the conversation with `partner`, as the
  // server holds them (none while there is no conversation): the user's own,
  // or (`mine` false) the partner's.
  int storedMessages(const std::string& partner, const std::string& words, bool mine = true) const;

  // ---- Losing the reply and the read after it

  // Lets the write wait on the server (its outcome delayed on the manual
  // clock), and once it is there switches `readAct` to lose its next two
  // replies (a lost read is asked once more), then lets the write end
  // (SampleServerProcess::loseTheReadAfter).
  void loseTheReadAfter(const std::string& writeAct, const std::string& outcome, const std::string& readAct,
                        const std::function<void()>& tapSend);

  // Every request answered, also those the answers sent.
  static void answerAll();

  // ---- Getting about, as a person goes

  // The message centre, as the second tab, on the root stack.
  void showCentre();
  // A finger on the centre's conversation with `partner`: its chat.
  void openFromList(const std::string& partner);
  // `userId`'s profile, and a finger on its 私信.
  void openFromProfile(const std::string& userId);
  // The centre's 发起聊天, and a finger on `name` among the people offered.
  void openFromPicker(const std::string& name);
  // A finger on the bar's back button.
  void back();
  // 设置's 退出当前账号, then the same account signed in again.
  void logOutAndSignInAgain();
  // 消息 → @我的 → the newest notice's 回复 (阿青's "谢谢 @小明" on work 6):
  // the compose screen, its field as it opens (null when it does not).
  std::shared_ptr<PublishViewController> replyToTheNotice();
  bool composeShown() const { return navigation->presentedViewController() != nullptr; }

  // ---- The chat's bar

  // `words` typed after what the bar holds (none: what it holds), and 发送.
  void typeAndSend(const std::string& words);
  std::string bar() const;
  // The bar emptied as a finger does it: everything chosen, then deleted.
  void clearBar();

  // ---- The app ending

  // Every screen the person had open goes (and with it every screen that
  // showed a place): at once, or with what that leads to answered.
  void closeEveryScreen();
  void leaveEverything();
  // The app ends and starts again on the same data folder: what it kept in
  // memory goes, its files stay.
  void relaunch();
  // The app is killed at once: no answer of a request still out ever
  // reaches it (its connections go with it); then it starts again.
  void killAndStartAgain();

  SampleServerProcess sampleServer;
  std::string token;
  std::shared_ptr<AllSquareViewController> feed;
  std::shared_ptr<SquareObject> work;
  std::string groupId;
  std::shared_ptr<ChatTableViewController> chat;
  std::shared_ptr<MessageViewController> centre;
  std::shared_ptr<UITabBarController> tabs;
};
