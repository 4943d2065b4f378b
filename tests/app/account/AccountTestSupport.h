#pragma once
// What the account screen tests share: the frame test set-up (a loopback
// product server, the object store, fresh outside services), a window whose
// root navigation stack the screens are pushed on (its bar shown, as below
// the intro pages), UI faults that fail the test unless it takes them, and
// small readers of replies, buttons and the stack.

#include <memory>
#include <string>

#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "tests/app/frame/FrameTestSupport.h"

class AccountTest : public FrameTest {
 protected:
  using Reply = LoopbackServer::Reply;

  void SetUp() override;
  void TearDown() override;

  // Pushes the screen without animation and lets it load and appear.
  void open(const std::shared_ptr<UIViewController>& screen);
  std::shared_ptr<UIViewController> top() const { return navigation->topViewController(); }
  template <typename Screen>
  std::shared_ptr<Screen> topAs() const {
    return std::dynamic_pointer_cast<Screen>(top());
  }

  static Reply ok(const Value& data = Value::object(), const std::string& info = "") {
    return Reply::json({{"status", 1}, {"info", info}, {"data", data}});
  }
  static Reply refused(const std::string& errorInfo) { return Reply::json({{"status", 0}, {"error_info", errorInfo}}); }
  // What the button shows now, "" when it has no title.
  static std::string shownTitle(const std::shared_ptr<UIButton>& button) {
    return button ? button->currentTitle().value_or("") : "";
  }
  // The toasts on the window now; later ones wait until these have gone.
  std::vector<std::string> toasts() const { return toastTexts(window); }
  static void letToastsGo();

  std::shared_ptr<UIWindow> window;
  std::shared_ptr<UINavigationController> navigation;
};
