#pragma once
// What the account screen tests share: the frame test set-up (a loopback
// product server, the object store, fresh outside services), a window whose
// root navigation stack the screens are pushed on (its bar shown, as below
// the intro pages), UI faults that fail the test unless it takes them, and
// small readers of replies, buttons and the stack.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/app/frame/FrameTestSupport.h"

class LoginViewController;

class AccountTest : public FrameTest {
 protected:
  using Reply = LoopbackServer::Reply;

  void SetUp() override;
  void TearDown() override;

  // Pushes the screen without animation and lets it load and appear.
  void open(const std::shared_ptr<UIViewController>& screen);
  // A new login screen pushed, with `account` and `password` typed into its
  // fields; null (the test failed) when a field took no typing.
  std::shared_ptr<LoginViewController> openLogin(const std::string& account, const std::string& password);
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

// The account screens against the built sample server, as a person goes
// through them; the codes are read from the server's code store. The app's
// networking and the unread poll end with the test.
class SampleServerAccountTest : public AccountTest {
 protected:
  void TearDown() override;

  // Starts the server with `arguments` and puts its settings in force.
  void startSampleServer(const std::vector<std::string>& arguments = {});
  // A finger on `view`, and the replies it brought.
  void tap(const std::shared_ptr<UIView>& view);
  // The code the server holds for that number now ("" when none).
  std::string codeFor(const std::string& number) const { return sampleServer.smsCode(number).value_or(""); }
  // 确定 on the alert a finished step shows.
  static void confirmAlert();

  // Each step goes on from the screen the one before left on top.
  // A new sign-up screen with the number and the password typed.
  void openSignUp(const std::string& number, const std::string& password);
  // That, and 注册: the code screen on top.
  void signUpUntilTheCode(const std::string& number, const std::string& password);
  // The password reset's first screen, reached from the login screen, with
  // the number typed.
  void openPasswordReset(const std::string& number);
  // On the reset's code screen: the number's code typed and confirmed, then
  // `password` typed twice on the new-password screen.
  void enterCodeAndNewPassword(const std::string& number, const std::string& password);
  // The binding screen, with no phone bound, opened over find friends, with
  // the number typed.
  void openBinding(const std::string& number);
  // That, confirmed, and the number's code typed on the code screen.
  void bindingUntilTheCodeTyped(const std::string& number);

  SampleServerProcess sampleServer;
};
