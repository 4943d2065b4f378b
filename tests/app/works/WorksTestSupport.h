#pragma once
// What the tests of the detail page and the liker list share: the frame
// test set-up (loopback product server, object store, fresh outside
// services), a signed-in user 1, a key window whose root navigation stack
// the screens are pushed on (also the application delegate's), UI faults
// that fail a test unless it takes them, and waits for the answers.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIApplicationDelegate.h"
#include "platform/ui/UINavigationController.h"
#include "tests/app/frame/FrameTestSupport.h"

class UIScrollView;

class WorksTestDelegate : public UIApplicationDelegate {
 public:
  std::shared_ptr<UIWindow> window() const override { return window_; }
  std::shared_ptr<UIWindow> window_;
};

class WorksTest : public FrameTest {
 protected:
  using Reply = LoopbackServer::Reply;

  static constexpr const char* kToken = "token-abc";
  static constexpr const char* kUserId = "1";

  void SetUp() override;
  void TearDown() override;

  static Reply success(const Value& data, const std::string& info = "");
  static Reply refusal(const std::string& errorInfo);
  // A liker or commenter entry as the lists send it.
  static Value person(const std::string& userId, const std::string& name, bool followed = false,
                      bool follows = false);

  // Pushes a screen on the root stack and waits for its requests.
  void push(const std::shared_ptr<UIViewController>& screen);
  // A finger pulls the list down (up) and the answers arrive.
  static void pullDown(UIScrollView& list);
  static void pullUp(UIScrollView& list);
  // The values of `field` in the requests of (mod, act), in order; "(none)"
  // where a request lacks it.
  std::vector<std::string> sent(const std::string& mod, const std::string& act, const std::string& field) const;
  std::map<std::string, std::string> lastFields(const std::string& mod, const std::string& act) const;
  std::shared_ptr<UIViewController> top() const { return navigation->topViewController(); }

  std::shared_ptr<WorksTestDelegate> delegate;
  std::shared_ptr<UINavigationController> navigation;
  std::shared_ptr<UIWindow> window;
};
