#pragma once
// What the tests of the message centre and the notice lists share: the chat
// tests' set-up (loopback server, object store, a signed-in user 1, a window
// whose root navigation stack the screens are pushed on, UI faults that fail
// the test unless taken), the message centre shown as the second tab of a
// tab bar on that stack, scripted replies, and pulls that wait for answers.

#include <memory>
#include <string>
#include <vector>

#include "app/messages/MessageViewController.h"
#include "platform/ui/UITabBarController.h"
#include "tests/app/messages/ChatTestSupport.h"

class UIScrollView;

class MessagesTest : public ChatTest {
 protected:
  using ChatTest::ChatTest;

  using Reply = LoopbackServer::Reply;

  static Reply success(const Value& data);
  static Reply refusal(const std::string& errorInfo);

  // A tab bar (a stand-in square, then the message centre) pushed on the
  // root stack with the message centre chosen; waits for its requests.
  std::shared_ptr<MessageViewController> showCentre();
  // Pushes a screen on the root stack and waits for its requests.
  void push(const std::shared_ptr<UIViewController>& screen);
  // A finger pulls the list down (up) and the answers arrive.
  static void pullDown(UIScrollView& list);
  static void pullUp(UIScrollView& list);
  // The values of `field` in the requests of (mod, act), in order.
  std::vector<std::string> sent(const std::string& mod, const std::string& act, const std::string& field) const;

  std::shared_ptr<UITabBarController> tabs;
};
