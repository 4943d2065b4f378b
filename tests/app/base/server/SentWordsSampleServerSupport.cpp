/*
 * Helpers for tests that send words against a sample server process: they drive the app's screens
 * with Finger taps and RunLoopTesting::advance, then read back both what is drawn and what the
 * server holds. SetUp signs a user in on a manual clock, and the screen helpers fill the fixture's
 * shared fields (feed, work, groupId, chat, centre, tabs). The card readers need showSquare to
 * have run first, and the chat readers need chat to be set by openChat or an open* helper. Server
 * reads go through sampleServer.postAs with the signed-in token. closeEveryScreen, relaunch and
 * killAndStartAgain drop the fields and the in-memory send state between steps.
 */
#include "tests/app/base/server/SentWordsSampleServerSupport.h"

#include <algorithm>

#include "app/base/server/SentWords.h"
#include "app/base/server/WritesInFlight.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/frame/SettingTableViewController.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/UITableViewCellWithAvatarReplyButton.h"
#include "app/frame/views/SquCommentTableViewCell.h"
#include "app/frame/views/UITableViewCellWithDigButton.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/messages/AtMeCommentDigTableViewController.h"
#include "app/people/PersonalProfileHeaderView.h"
#include "app/people/PersonalProfileTableViewController.h"
#include "app/works/SquareListItem.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/services/MessageTableViewCell.h"
#include "platform/ui/Finger.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/UILabel.h"
#include "platform/services/MessageInputView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextView.h"
#include "tests/support/Patience.h"

void SentWordsSampleServerTest::SetUp() {
  SquareFeedTest::SetUp();
  // The manual clock lets a write wait on the server while the test
  // switches the read after it to fail.
  ASSERT_NO_FATAL_FAILURE(serveSignedIn(sampleServer, &token, "13800000001", "sample1", {"--manual-clock"}));
}

// Networking is shut down before the base fixture's own tear-down runs.
void SentWordsSampleServerTest::TearDown() {
  HTTPRequestManager::shutdownNetworking();
  SquareFeedTest::TearDown();
}

void SentWordsSampleServerTest::answerAll() {
  // Waits for replies at least once, then again while any post is still out, because an answer can
  // send further posts. For example, a load whose answer posts a second request ends after hop 1.
  // The 100-round cap ends the loop rather than waiting forever.
  for (int hop = 0; hop < 100 && (hop == 0 || HTTPRequestManager::postsInFlight() > 0); ++hop) waitForReplies();
}

void SentWordsSampleServerTest::showSquare() {
  // Every card helper reads this feed, so this must run before raiseCommentBar, commentLinesWith
  // or drawnCommentCount.
  feed = showLatest();
  ASSERT_FALSE(feed->groupListArray().empty());
  work = SquareListItems::work(feed->groupListArray()[0]);
  ASSERT_TRUE(work);
  groupId = SquareListItems::groupID(feed->groupListArray()[0]);
}

void SentWordsSampleServerTest::raiseCommentBar(const std::string& words) {
  // Exactly one action row must be drawn, so the comment button tapped belongs to the first work.
  const auto actions = cardRows<UITableViewCellWithDigButton>();
  ASSERT_EQ(actions.size(), 1u);
  ASSERT_TRUE(Finger::tap(actions[0]->commentButton())) << Finger::lastError();
  // Gives the comment bar a second to rise before typing into the feed's text view.
  RunLoopTesting::advance(1);
  // An empty string types nothing and leaves whatever the bar already holds, which is how a
  // send-again taps 发送 on the kept words.
  if (!words.empty()) {
    ASSERT_TRUE(feed->textView()->type(words));
  }
  RunLoopTesting::advance(0.5);
}

int SentWordsSampleServerTest::commentLinesWith(const std::string& words) const {
  int shown = 0;
  for (const auto& line : cardRows<SquCommentTableViewCell>()) {
    // Matches by suffix after the " : " separator. For example, a line "name : 光线真好·0" counts for
    // words "光线真好·0" whatever name precedes it.
    if (line->textForSquCommet()->text().ends_with(" : " + words)) ++shown;
  }
  return shown;
}

std::string SentWordsSampleServerTest::drawnCommentCount() const {
  const auto actions = cardRows<UITableViewCellWithDigButton>();
  // Returns a marker instead of failing, so a comparison with the stored count shows a readable
  // mismatch.
  if (actions.size() != 1) return "(no action row)";
  const std::string title = actions[0]->commentButton()->currentTitle().value_or("");
  const auto first = title.find_first_not_of(' ');
  // Trims leading and trailing spaces from the button title; for example "  12 " gives "12", and
  // an all-space or missing title gives "".
  return first == std::string::npos ? "" : title.substr(first, title.find_last_not_of(' ') - first + 1);
}

int SentWordsSampleServerTest::storedCommentsOn(const std::string& group, const std::string& words,
                                                const std::string& uid) const {
  int held = 0;
  // A reply without user_list reads as an empty array and so counts 0.
  for (const auto& entry : commentsHeld(group).value("user_list", Value::array())) {
    if (entry.value("uid", "") == uid && entry.value("content", "") == words) ++held;
  }
  return held;
}

std::string SentWordsSampleServerTest::storedCommentCountOf(const std::string& group) const {
  const Value total = commentsHeld(group).value("total_count", Value());
  // total_count can arrive as a number or a string; a number is turned into its decimal text (7
  // gives "7") so both forms compare the same way as the drawn title.
  return total.is_number() ? std::to_string(total.get<long long>()) : total.get<std::string>();
}

Value SentWordsSampleServerTest::commentsHeld(const std::string& group) const {
  // Asks only for page 1 with limit 100, so comments beyond the first hundred are not counted.
  return SampleServerProcess::dataOf(
      sampleServer.postAs(token, "SjSqu", "comment_squ_list", {{"group_id", group}, {"page", "1"}, {"limit", "100"}}));
}

void SentWordsSampleServerTest::openChat(const std::shared_ptr<ChatTableViewController>& opened,
                                         const std::string& name) {
  chat = opened;
  chat->setUserName(name);
  navigation->pushViewController_animated(chat, false);
  // Waits up to 20 rounds while posts are in flight, then once more regardless, so a chat that
  // sent nothing still gets one pass for its answers.
  for (int hop = 0; hop < 20 && HTTPRequestManager::postsInFlight() > 0; ++hop) waitForReplies();
  waitForReplies();
}

int SentWordsSampleServerTest::bubblesWith(const std::shared_ptr<ChatTableViewController>& shown,
                                           const std::string& words, bool ownOnly) {
  const auto table = shown->messageTableView();
  int count = 0;
  for (long row = 0; row < table->numberOfRowsInSection(0); ++row) {
    const auto path = NSIndexPath::indexPathForRow_inSection(row, 0);
    // Each row is scrolled to the middle and laid out so that cellForRowAtIndexPath yields a drawn
    // cell for it; rows off screen would not.
    table->scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::Middle, false);
    table->layoutIfNeeded();
    const auto cell = std::dynamic_pointer_cast<MessageTableViewCell>(table->cellForRowAtIndexPath(path));
    // A visible note label marks an unsent message, so those rows are left to unsentWith.
    if (!cell || cell->bubbleTextView()->text() != words || !cell->noteLabel()->isHidden()) continue;
    // With ownOnly, only messages whose bubble type is BubbleMessageTypeSending count; otherwise
    // every matching sent or read bubble does.
    if (!ownOnly || (cell->message() && cell->message()->bubbleMessageType() == BubbleMessageTypeSending)) ++count;
  }
  return count;
}

namespace {

// The chat's row `row`, scrolled into view and drawn.
std::shared_ptr<MessageTableViewCell> drawnRow(const std::shared_ptr<ChatTableViewController>& shown, long row) {
  const auto table = shown->messageTableView();
  const auto path = NSIndexPath::indexPathForRow_inSection(row, 0);
  table->scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::Middle, false);
  table->layoutIfNeeded();
  return std::dynamic_pointer_cast<MessageTableViewCell>(table->cellForRowAtIndexPath(path));
}

// Whether a drawn row is an unsent message with `words` (and `note`, when given).
bool isUnsent(const std::shared_ptr<MessageTableViewCell>& cell, const std::string& words, const std::string& note) {
  // An empty note accepts any note text, which is how chooseOnUnsent matches both "未发送" and
  // "可能未发送".
  return cell && cell->bubbleTextView()->text() == words && !cell->noteLabel()->isHidden() &&
         !cell->failureMarkButton()->isHidden() && (note.empty() || cell->noteLabel()->text() == note);
}

}  // namespace

int SentWordsSampleServerTest::unsentWith(const std::shared_ptr<ChatTableViewController>& shown,
                                          const std::string& words, const std::string& note) {
  int count = 0;
  for (long row = 0; row < shown->messageTableView()->numberOfRowsInSection(0); ++row) {
    if (isUnsent(drawnRow(shown, row), words, note)) ++count;
  }
  return count;
}

// Acts only on the first matching unsent row. It returns false when no row matches or a tap fails,
// and otherwise returns the result of tapping the sheet's choice by its title.
bool SentWordsSampleServerTest::chooseOnUnsent(const std::shared_ptr<ChatTableViewController>& shown,
                                               const std::string& words, const std::string& choice) {
  for (long row = 0; row < shown->messageTableView()->numberOfRowsInSection(0); ++row) {
    const auto cell = drawnRow(shown, row);
    if (!isUnsent(cell, words, "")) continue;
    if (!Finger::tap(cell->failureMarkButton())) return false;
    // Half a second for the sheet raised by the "!" to appear before its choice can be tapped.
    RunLoopTesting::advance(0.5);
    return Finger::tap(choice);
  }
  return false;
}

std::vector<std::string> SentWordsSampleServerTest::chatLines() const {
  std::vector<std::string> lines;
  for (const auto& message : chat->messages()) {
    // Reads the chat's message models rather than drawn cells, so rows that are not drawn still
    // appear.
    lines.push_back(message->text() + (message->showsFailureMark() ? " (unsent)" : ""));
  }
  return lines;
}

void SentWordsSampleServerTest::showCentre() {
  centre = MessageViewController::init();
  tabs = std::make_shared<UITabBarController>();
  // A placeholder first tab puts the centre at index 1, matching its place as the second tab.
  tabs->setViewControllers({std::make_shared<UIViewController>(), centre});
  tabs->setSelectedIndex(1);
  push(tabs);
  answerAll();
}

void SentWordsSampleServerTest::openFromList(const std::string& partner) {
  const auto& conversations = centre->messageListArray();
  const auto found = std::find_if(conversations.begin(), conversations.end(), [&](const Value& conversation) {
    return conversation.value("to_user", Value::object()).value("to_user_id", "") == partner;
  });
  ASSERT_NE(found, conversations.end()) << "the centre lists the conversation with " << partner;
  // The row tapped in ConversationSection is the conversation's position in messageListArray.
  const auto row = static_cast<NSInteger>(found - conversations.begin());
  ASSERT_TRUE(centre->tableView()->tapRowAtIndexPath(
      NSIndexPath::indexPathForRow_inSection(row, MessageViewController::ConversationSection)));
  answerAll();
  chat = std::dynamic_pointer_cast<ChatTableViewController>(top());
  ASSERT_TRUE(chat) << "the conversation opens";
}

void SentWordsSampleServerTest::openFromProfile(const std::string& userId) {
  const auto profile = PersonalProfileTableViewController::initWithCustom_withUserID(true, userId);
  push(profile);
  answerAll();
  ASSERT_TRUE(profile->header());
  ASSERT_TRUE(Finger::tap(profile->header()->messageButton())) << Finger::lastError();
  answerAll();
  chat = std::dynamic_pointer_cast<ChatTableViewController>(top());
  ASSERT_TRUE(chat) << "私信 opens the chat";
}

void SentWordsSampleServerTest::openFromPicker(const std::string& name) {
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

void SentWordsSampleServerTest::back() {
  const auto bar = navigation->navigationBar();
  // Lays the bar out first so its back button exists and can be tapped.
  bar->layoutIfNeeded();
  const auto leaving = top();
  ASSERT_TRUE(Finger::tap(bar->backButton())) << Finger::lastError();
  RunLoopTesting::advance(1);
  answerAll();
  // Fails when the tap left the same screen on top, meaning nothing was popped.
  ASSERT_NE(top(), leaving);
}

void SentWordsSampleServerTest::logOutAndSignInAgain() {
  // Every screen goes and outstanding answers are taken first, so none of them lands after
  // sign-out.
  leaveEverything();
  push(SettingTableViewController::initWithStyle(UITableViewStyle::Grouped));
  ASSERT_TRUE(Finger::tap("退出当前账号")) << Finger::lastError();
  RunLoopTesting::advance(1);
  answerAll();
  // Confirms the sign-out took effect before the same session is signed in again.
  ASSERT_FALSE(SignedInAccount::isSignedIn());
  ASSERT_NO_FATAL_FAILURE(signInWithSession(sampleServer, &token));
}

// Uses EXPECT and ADD_FAILURE with a null return instead of ASSERT, since gtest's ASSERT macros
// work only in functions returning void.
std::shared_ptr<PublishViewController> SentWordsSampleServerTest::replyToTheNotice() {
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
  RunLoopTesting::advance(1);
  const auto presented = std::dynamic_pointer_cast<UINavigationController>(navigation->presentedViewController());
  const auto compose =
      presented ? std::dynamic_pointer_cast<PublishViewController>(presented->topViewController()) : nullptr;
  if (!compose) {
    ADD_FAILURE() << "回复 opens the compose screen";
    return nullptr;
  }
  // Tapping the text view focuses the compose field so a test can type straight into it.
  EXPECT_TRUE(Finger::tap(compose->textView())) << Finger::lastError();
  return compose;
}

void SentWordsSampleServerTest::typeAndSend(const std::string& words) {
  if (!words.empty()) {
    ASSERT_TRUE(chat->messageInputView()->inputTextView()->type(words));
  }
  ASSERT_TRUE(Finger::tap(chat->messageInputView()->sendButton())) << Finger::lastError();
}

std::string SentWordsSampleServerTest::bar() const { return chat->messageInputView()->inputTextView()->text(); }

void SentWordsSampleServerTest::clearBar() {
  const auto field = chat->messageInputView()->inputTextView();
  // Selects the whole text and deletes it backward, as a person clearing the field would.
  ASSERT_TRUE(field->setSelection(NSMakeRange(0, field->text().size())));
  ASSERT_TRUE(field->deleteBackward());
}

void SentWordsSampleServerTest::closeEveryScreen() {
  // The fixture's references go first, so no helper can reach a closed screen.
  chat.reset();
  centre.reset();
  tabs.reset();
  feed.reset();
  work.reset();
  // A presented screen such as the compose screen or picker is dismissed before the stack is
  // popped to root, both without animation and without waiting.
  if (navigation->presentedViewController()) navigation->dismissViewControllerAnimated_completion(false);
  navigation->popToRootViewControllerAnimated(false);
}

void SentWordsSampleServerTest::leaveEverything() {
  closeEveryScreen();
  // Three seconds on the clock, then every request that closing sent is answered.
  RunLoopTesting::advance(3);
  answerAll();
}

void SentWordsSampleServerTest::relaunch() {
  leaveEverything();
  // Clears only in-memory send state, keeping files on disk, after outstanding requests were
  // answered; compare killAndStartAgain, which answers none.
  WritesInFlight::forgetLoadedForTesting();
  SentWords::forgetSendsForTesting();
}

void SentWordsSampleServerTest::killAndStartAgain() {
  // Its connections go with it: no answer runs.
  HTTPRequestManager::shutdownNetworking();
  // Networking was already shut down, so screens close with no reply reaching them.
  closeEveryScreen();
  WritesInFlight::forgetLoadedForTesting();
  SentWords::forgetSendsForTesting();
  RunLoopTesting::advance(3);
}

int SentWordsSampleServerTest::storedMessages(const std::string& partner, const std::string& words,
                                              bool mine) const {
  std::string listId;
  const Value conversations =
      SampleServerProcess::dataOf(sampleServer.postAs(token, "SjUserCenter", "message_list", {{"page", "1"}}));
  for (const auto& conversation : conversations.value("message_list", Value::array())) {
    if (conversation.value("to_user", Value::object()).value("to_user_id", "") == partner) {
      // When several conversations name the partner, the last one listed wins.
      listId = conversation.value("list_id", "");
    }
  }
  // No conversation with the partner reads as 0 without a second request.
  if (listId.empty()) return 0;
  const Value reply = sampleServer.postAs(token, "SjUserCenter", "message_detail",
                                          {{"list_id", listId}, {"page", "1"}, {"limit", "100"}});
  int count = 0;
  for (const auto& message : SampleServerProcess::dataOf(reply).value("message_detail_list", Value::array())) {
    // is_me_send is 1 for the user's own messages and 0 for the partner's; a missing field reads
    // as 0.
    if (message.value("is_me_send", 0) == (mine ? 1 : 0) && message.value("content", "") == words) ++count;
  }
  return count;
}

void SentWordsSampleServerTest::loseTheReadAfter(const std::string& writeAct, const std::string& outcome,
                                                 const std::string& readAct, const std::function<void()>& tapSend) {
  std::string error;
  // Reports the server helper's error text when the switch could not be set up.
  ASSERT_TRUE(sampleServer.loseTheReadAfter(writeAct, outcome, readAct, tapSend, &error)) << error;
}
