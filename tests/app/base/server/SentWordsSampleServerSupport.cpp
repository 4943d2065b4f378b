#include "tests/app/base/server/SentWordsSampleServerSupport.h"

#include "app/frame/views/DigButton.h"
#include "app/frame/views/SquCommentTableViewCell.h"
#include "app/frame/views/UITableViewCellWithDigButton.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/works/SquareListItem.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/services/MessageTableViewCell.h"
#include "platform/ui/Finger.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextView.h"
#include "tests/support/Patience.h"

void SentWordsSampleServerTest::SetUp() {
  SquareFeedTest::SetUp();
  // The manual clock lets a write wait on the server while the test
  // switches the read after it to fail.
  ASSERT_NO_FATAL_FAILURE(serveSignedIn(sampleServer, &token, "13800000001", "sample1", {"--manual-clock"}));
}

void SentWordsSampleServerTest::TearDown() {
  HTTPRequestManager::shutdownNetworking();
  SquareFeedTest::TearDown();
}

void SentWordsSampleServerTest::answerAll() {
  for (int hop = 0; hop < 100 && (hop == 0 || HTTPRequestManager::postsInFlight() > 0); ++hop) waitForReplies();
}

void SentWordsSampleServerTest::showSquare() {
  feed = showLatest();
  ASSERT_FALSE(feed->groupListArray().empty());
  work = SquareListItems::work(feed->groupListArray()[0]);
  ASSERT_TRUE(work);
  groupId = SquareListItems::groupID(feed->groupListArray()[0]);
}

void SentWordsSampleServerTest::raiseCommentBar(const std::string& words) {
  const auto actions = cardRows<UITableViewCellWithDigButton>();
  ASSERT_EQ(actions.size(), 1u);
  ASSERT_TRUE(Finger::tap(actions[0]->commentButton())) << Finger::lastError();
  RunLoopTesting::advance(1);
  if (!words.empty()) {
    ASSERT_TRUE(feed->textView()->type(words));
  }
  RunLoopTesting::advance(0.5);
}

int SentWordsSampleServerTest::commentLinesWith(const std::string& words) const {
  int shown = 0;
  for (const auto& line : cardRows<SquCommentTableViewCell>()) {
    if (line->textForSquCommet()->text().ends_with(" : " + words)) ++shown;
  }
  return shown;
}

std::string SentWordsSampleServerTest::drawnCommentCount() const {
  const auto actions = cardRows<UITableViewCellWithDigButton>();
  if (actions.size() != 1) return "(no action row)";
  const std::string title = actions[0]->commentButton()->currentTitle().value_or("");
  const auto first = title.find_first_not_of(' ');
  return first == std::string::npos ? "" : title.substr(first, title.find_last_not_of(' ') - first + 1);
}

int SentWordsSampleServerTest::storedCommentsOn(const std::string& group, const std::string& words,
                                                const std::string& uid) const {
  int held = 0;
  for (const auto& entry : commentsHeld(group).value("user_list", Value::array())) {
    if (entry.value("uid", "") == uid && entry.value("content", "") == words) ++held;
  }
  return held;
}

std::string SentWordsSampleServerTest::storedCommentCountOf(const std::string& group) const {
  const Value total = commentsHeld(group).value("total_count", Value());
  return total.is_number() ? std::to_string(total.get<long long>()) : total.get<std::string>();
}

Value SentWordsSampleServerTest::commentsHeld(const std::string& group) const {
  return SampleServerProcess::dataOf(
      sampleServer.postAs(token, "SjSqu", "comment_squ_list", {{"group_id", group}, {"page", "1"}, {"limit", "100"}}));
}

void SentWordsSampleServerTest::openChat(const std::shared_ptr<ChatTableViewController>& opened,
                                         const std::string& name) {
  chat = opened;
  chat->setUserName(name);
  navigation->pushViewController_animated(chat, false);
  for (int hop = 0; hop < 20 && HTTPRequestManager::postsInFlight() > 0; ++hop) waitForReplies();
  waitForReplies();
}

int SentWordsSampleServerTest::bubblesWith(const std::shared_ptr<ChatTableViewController>& shown,
                                           const std::string& words, bool ownOnly) {
  const auto table = shown->messageTableView();
  int count = 0;
  for (long row = 0; row < table->numberOfRowsInSection(0); ++row) {
    const auto path = NSIndexPath::indexPathForRow_inSection(row, 0);
    table->scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::Middle, false);
    table->layoutIfNeeded();
    const auto cell = std::dynamic_pointer_cast<MessageTableViewCell>(table->cellForRowAtIndexPath(path));
    if (!cell || cell->bubbleTextView()->text() != words) continue;
    if (!ownOnly || (cell->message() && cell->message()->bubbleMessageType() == BubbleMessageTypeSending)) ++count;
  }
  return count;
}

int SentWordsSampleServerTest::storedMessages(const std::string& partner, const std::string& words,
                                              bool mine) const {
  std::string listId;
  const Value conversations =
      SampleServerProcess::dataOf(sampleServer.postAs(token, "SjUserCenter", "message_list", {{"page", "1"}}));
  for (const auto& conversation : conversations.value("message_list", Value::array())) {
    if (conversation.value("to_user", Value::object()).value("to_user_id", "") == partner) {
      listId = conversation.value("list_id", "");
    }
  }
  if (listId.empty()) return 0;
  const Value reply = sampleServer.postAs(token, "SjUserCenter", "message_detail",
                                          {{"list_id", listId}, {"page", "1"}, {"limit", "100"}});
  int count = 0;
  for (const auto& message : SampleServerProcess::dataOf(reply).value("message_detail_list", Value::array())) {
    if (message.value("is_me_send", 0) == (mine ? 1 : 0) && message.value("content", "") == words) ++count;
  }
  return count;
}

void SentWordsSampleServerTest::loseTheReadAfter(const std::string& writeAct, const std::string& outcome,
                                                 const std::string& readAct, const std::function<void()>& tapSend) {
  std::string error;
  ASSERT_TRUE(sampleServer.loseTheReadAfter(writeAct, outcome, readAct, tapSend, &error)) << error;
}
