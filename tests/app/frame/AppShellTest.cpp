// The app's device shell at a terminal: the app lives on while the prompt
// waits, so the unread poll goes on every 10 s and the badges it brings show
// on the next screen.

#include <gtest/gtest.h>

#include <sstream>

#include "app/frame/AppShell.h"
#include "app/frame/ZavoTabBarController.h"
#include "app/messages/ZavoNotificationCenter.h"
#include "platform/foundation/Dispatch.h"
#include "platform/ui/UINavigationController.h"
#include "tests/app/frame/FrameTestSupport.h"
#include "tests/support/TestPipe.h"

namespace {

using Reply = LoopbackServer::Reply;

Reply counters(const Value& data) { return Reply::json({{"status", 1}, {"data", data}}); }

class AppShellTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    signIn();
    answerTabPagesEmpty();
    window = showKeyWindow();
    auto root = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
    window->setRootViewController(root);
    root->pushViewController_animated(ZavoTabBarController::init(), false);
    RunLoopTesting::runUntilIdle();
  }
  void TearDown() override {
    ZavoNotificationCenter::stopPostNotification();
    FrameTest::TearDown();
  }
  std::size_t polls() const { return server.requests("SjUserCenter", "get_new_notify").size(); }

  std::shared_ptr<UIWindow> window;
};

TEST_F(AppShellTest, AtThePromptTheUnreadPollGoesOnAndItsBadgesShowWithTheNextScreen) {
  server.reply("SjUserCenter", "get_new_notify", counters({{"new_notify", "1"}, {"new_followed", "0"}}));
  server.replyByDefault("SjUserCenter", "get_new_notify", counters({{"new_notify", "3"}, {"new_followed", "1"}}));
  ZavoNotificationCenter::startPostNotification();
  waitForReplies();
  ASSERT_EQ(polls(), 1u);

  // The person looks at the screen again after 35 s, then leaves.
  TestPipe terminal;
  ASSERT_TRUE(terminal.isOpen());
  DispatchQueue::main()->after(35, [&] {
    terminal.write("screen\n");
    terminal.closeWriteEnd();
  });
  std::ostringstream out;
  AppShell shell(terminal.readEnd(), out);
  shell.setBrief(true);
  EXPECT_EQ(shell.run(), 0) << out.str();

  EXPECT_EQ(polls(), 4u) << "polled at once, then at 10, 20 and 30 s while the prompt waited";
  const std::string screens = out.str();
  const auto prompt = screens.find("> ");
  ASSERT_NE(prompt, std::string::npos) << screens;
  const std::string first = screens.substr(0, prompt), next = screens.substr(prompt);
  EXPECT_NE(first.find("\"消息\" image=message badge=\"1\""), std::string::npos) << first;
  EXPECT_NE(next.find("\"消息\" image=message badge=\"2\""), std::string::npos) << next;
  EXPECT_NE(next.find("\"我的\" image=my badge=\"1\""), std::string::npos) << next;
}

}  // namespace
