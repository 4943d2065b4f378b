#include "tests/app/messages/ChatTestSupport.h"

#include "platform/net/HTTPRequestManager.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIFaults.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIWindow.h"

void ChatTest::SetUp() {
  FrameTest::SetUp();
  UIFaults::setCollecting(true);
  signIn(kToken, kUserId);
  // Profile pages opened here load at once; they get a person with nothing
  // but an id (without one a profile is no answer).
  server.replyByDefault("SjUserCenter", "user_profile",
                        LoopbackServer::Reply::json({{"status", 1}, {"data", {{"user_id", "99"}}}}));
  server.replyByDefault("SjIndex", "index",
                        LoopbackServer::Reply::json(
                            {{"status", 1}, {"data", {{"feedList", Value::array()}, {"total_page", 1}}}}));
  delegate = std::make_shared<ChatTestDelegate>();
  window = showKeyWindow();
  delegate->window_ = window;
  // The intro pages at the root keep the bar hidden; the chat shows it.
  navigation = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
  navigation->setNavigationBarHidden(true);
  window->setRootViewController(navigation);
  UIApplication::sharedApplication().setDelegate(delegate);
  RunLoopTesting::runUntilIdle();
}

void ChatTest::TearDown() {
  for (const auto& fault : UIFaults::take())
    ADD_FAILURE() << "unexpected fault " << fault.kind << ": " << fault.message;
  UIFaults::setCollecting(false);
  FrameTest::TearDown();
}

void ChatTest::open(const std::shared_ptr<ChatTableViewController>& chat) {
  navigation->pushViewController_animated(chat, false);
  waitForRequestChain();
}

void ChatTest::waitForRequestChain() {
  // Bounded, so a screen that asks again after every answer fails its test
  // instead of holding it for ever. Requests the test holds out are not
  // waited for.
  for (int hop = 0; hop < 100; ++hop) {
    waitForReplies();
    if (HTTPRequestManager::postsInFlight() <= repliesHeldOut()) return;
  }
  ADD_FAILURE() << "requests still going out after 100 answers";
}

void ChatTest::dragToTop(const std::shared_ptr<ChatTableViewController>& chat) {
  const auto table = chat->messageTableView();
  // A short way down first, so the drag moves even when the table rests at its top.
  const CGFloat top = -table->contentInset().top;
  ASSERT_TRUE(table->scrollTo(CGPointMake(0, top + 1)));
  ASSERT_TRUE(table->scrollTo(CGPointMake(0, top)));
}

std::shared_ptr<MessageTableViewCell> ChatTest::row(const std::shared_ptr<ChatTableViewController>& chat, long row) {
  const auto table = chat->messageTableView();
  const auto path = NSIndexPath::indexPathForRow_inSection(row, 0);
  table->scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::Middle, false);
  table->layoutIfNeeded();
  return std::dynamic_pointer_cast<MessageTableViewCell>(table->cellForRowAtIndexPath(path));
}

std::vector<std::string> ChatTest::messageTexts(const std::shared_ptr<ChatTableViewController>& chat) {
  std::vector<std::string> texts;
  for (const auto& message : chat->messages()) texts.push_back(message->text());
  return texts;
}
