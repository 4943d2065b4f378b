#pragma once
// What the chat tests share: the frame test set-up (a loopback product
// server, the object store, fresh outside services), a signed-in user 1, an
// application delegate whose window holds the root navigation stack the chat
// is pushed on, UI faults that fail the test unless it takes them, and a
// finger drag to the top of the message table.

#include <memory>
#include <string>
#include <vector>

#include "app/messages/ChatTableViewController.h"
#include "platform/ui/UIApplicationDelegate.h"
#include "platform/ui/UINavigationController.h"
#include "tests/app/frame/FrameTestSupport.h"

class ChatTestDelegate : public UIApplicationDelegate {
 public:
  std::shared_ptr<UIWindow> window() const override { return window_; }
  std::shared_ptr<UIWindow> window_;
};

class ChatTest : public FrameTest {
 protected:
  using FrameTest::FrameTest;

  static constexpr const char* kToken = "token-abc";
  static constexpr const char* kUserId = "1";

  void SetUp() override;
  void TearDown() override;

  // Pushes the screen on the root stack and waits for its first requests.
  void open(const std::shared_ptr<ChatTableViewController>& chat);
  // Waits for answers until one comes that sends no further request: a chat
  // opened for a user looks for its conversation first, then asks its history.
  static void waitForRequestChain();
  // A drag by the user that ends at the top of the message table.
  static void dragToTop(const std::shared_ptr<ChatTableViewController>& chat);
  // The texts of the chat's messages, top to bottom.
  static std::vector<std::string> messageTexts(const std::shared_ptr<ChatTableViewController>& chat);
  // The chat's drawn row `row` (scrolled into view first).
  static std::shared_ptr<MessageTableViewCell> row(const std::shared_ptr<ChatTableViewController>& chat, long row);
  // The screen on top of the root stack.
  std::shared_ptr<UIViewController> top() const { return navigation->topViewController(); }

  std::shared_ptr<ChatTestDelegate> delegate;
  std::shared_ptr<UINavigationController> navigation;
  std::shared_ptr<UIWindow> window;
};
