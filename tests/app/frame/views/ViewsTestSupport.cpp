/*
 * Prepares each views test and undoes it afterwards. SetUp turns on UI fault collection, resets
 * BrowserView, gives default server replies for profile and index reads, and shows a key window
 * whose root is a navigation stack over one plain screen, with an application delegate that
 * reports that window. TearDown turns every collected fault into a test failure before clearing
 * the state.
 */
#include "tests/app/frame/views/ViewsTestSupport.h"

#include "app/frame/views/BrowserView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIFaults.h"
#include "platform/ui/UIWindow.h"

void ViewsTest::SetUp() {
  FrameTest::SetUp();
  // Collection starts before any screen is shown, so faults raised during set-up are caught too.
  UIFaults::setCollecting(true);
  BrowserView::resetForTesting();
  // Profile pages opened here load at once; they get empty answers.
  server.replyByDefault("SjUserCenter", "user_profile",
                        LoopbackServer::Reply::json({{"status", 1}, {"data", Value::object()}}));
  // The index answers with an empty feed list on a single page.
  server.replyByDefault("SjIndex", "index",
                        LoopbackServer::Reply::json(
                            {{"status", 1}, {"data", {{"feedList", Value::array()}, {"total_page", 1}}}}));
  window = showKeyWindow();
  home = std::make_shared<UIViewController>();
  navigation = UINavigationController::initWithRootViewController(home);
  window->setRootViewController(navigation);
  // Code that asks the application delegate for its window gets this test's window.
  UIApplication::sharedApplication().setDelegate(std::make_shared<WindowDelegate>(window));
  // Running until idle lets the root screen appear before the test begins.
  RunLoopTesting::runUntilIdle();
}

void ViewsTest::TearDown() {
  // The faults are taken while collection is still on, so none are lost.
  const auto faults = UIFaults::take();
  for (const auto& fault : faults) ADD_FAILURE() << "UI fault: " << fault.kind << ": " << fault.message;
  UIFaults::setCollecting(false);
  BrowserView::resetForTesting();
  // The delegate, which holds the window, is cleared before the test drops its own references.
  UIApplication::sharedApplication().setDelegate(nullptr);
  navigation.reset();
  home.reset();
  window.reset();
  FrameTest::TearDown();
}
