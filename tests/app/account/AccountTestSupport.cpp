/*
 * Shared set-up and steps for the account screen tests. SetUp shows a key window whose root is a
 * navigation stack over a blank screen, and starts collecting UI faults. TearDown turns each
 * collected fault into a test failure. The helpers push screens without animation and run the loop
 * until idle, so each call returns with the new screen loaded. The sample-server steps chain: each
 * finds its screen with topAs on whatever the step before left on top, and fails the test when
 * that screen is not there.
 */
#include "tests/app/account/AccountTestSupport.h"

#include "app/account/BindingPhoneTextField.h"
#include "app/account/BindingPhoneViewController.h"
#include "app/account/ConfirmVerifyCodeViewController.h"
#include "app/account/FindPasswordSetp2ViewController.h"
#include "app/account/FindPasswordSetp3ViewController.h"
#include "app/account/FindPasswordViewController.h"
#include "app/account/LoginViewController.h"
#include "app/account/SignUpViewController.h"
#include "app/account/TypeTextField.h"
#include "app/account/VerifyCodeViewController.h"
#include "app/base/util/Alert.h"
#include "app/frame/views/GreenColorButton.h"
#include "app/messages/ZavoNotificationCenter.h"
#include "app/people/FindFriendsViewController.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIFaults.h"
#include "platform/ui/UIImagePickerController.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextInputMode.h"
#include "platform/ui/UIWindow.h"
#include "tests/app/base/UserInput.h"

void AccountTest::SetUp() {
  FrameTest::SetUp();
  // Collecting starts before any screen is shown, so faults raised while the window and the stack
  // come up are caught too.
  UIFaults::setCollecting(true);
  window = showKeyWindow();
  // The blank root keeps the stack one screen deep under everything a test pushes, so a log-out
  // check can expect a single remaining controller.
  navigation = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
  window->setRootViewController(navigation);
  RunLoopTesting::runUntilIdle();
}

void AccountTest::TearDown() {
  // Faults are taken while collecting is still on, before the platform test state is reset; any
  // fault the test did not take itself becomes a failure here.
  for (const auto& fault : UIFaults::take())
    ADD_FAILURE() << "unexpected fault " << fault.kind << ": " << fault.message;
  UIFaults::setCollecting(false);
  UITextInputMode::resetForTesting();
  UIImagePickerController::resetForTesting();
  FrameTest::TearDown();
}

void AccountTest::open(const std::shared_ptr<UIViewController>& screen) {
  navigation->pushViewController_animated(screen, false);
  RunLoopTesting::runUntilIdle();
}

std::shared_ptr<LoginViewController> AccountTest::openLogin(const std::string& account, const std::string& password) {
  const auto login = LoginViewController::init();
  open(login);
  // The && skips the password when the account field refused typing; either failure returns null,
  // so callers must check the result.
  const bool typed =
      UserInput::typeInto(login->account(), account) && UserInput::typeInto(login->password(), password);
  EXPECT_TRUE(typed) << "the login screen's fields take typing";
  return typed ? login : nullptr;
}

// Moves the test clock on by the toast fade, so toasts shown now leave and the next toast check
// sees only new ones.
void AccountTest::letToastsGo() { RunLoopTesting::advance(Alert::kFadeDuration); }

void SampleServerAccountTest::TearDown() {
  // Polling and networking stop before the base tear-down, so no poll or late reply keeps running
  // against the server or the screens past the test.
  ZavoNotificationCenter::stopPostNotification();
  HTTPRequestManager::shutdownNetworking();
  AccountTest::TearDown();
}

void SampleServerAccountTest::startSampleServer(const std::vector<std::string>& arguments) {
  std::string problem;
  // ASSERT here returns only from this helper; the settings are put in force only when the server
  // started.
  ASSERT_TRUE(sampleServer.start(&problem, arguments)) << problem;
  Settings::set(sampleServer.settings());
}

void SampleServerAccountTest::tap(const std::shared_ptr<UIView>& view) {
  ASSERT_TRUE(Finger::tap(view)) << Finger::lastError();
  // On a failed tap the assertion returns before waiting, so no replies are awaited for a tap that
  // never happened.
  waitForReplies();
}

void SampleServerAccountTest::confirmAlert() {
  ASSERT_TRUE(Finger::tapAlertButton("确定"));
  RunLoopTesting::runUntilIdle();
}

void SampleServerAccountTest::openSignUp(const std::string& number, const std::string& password) {
  const auto signUp = SignUpViewController::init();
  open(signUp);
  ASSERT_TRUE(UserInput::typeInto(signUp->phoneNumber(), number));
  ASSERT_TRUE(UserInput::typeInto(signUp->password(), password));
}

void SampleServerAccountTest::signUpUntilTheCode(const std::string& number, const std::string& password) {
  openSignUp(number, password);
  tap(topAs<SignUpViewController>()->signUpButton());
  ASSERT_TRUE(topAs<VerifyCodeViewController>()) << testing::PrintToString(toasts());
}

void SampleServerAccountTest::openPasswordReset(const std::string& number) {
  // The login screen goes under the reset's first screen, as when the reset is reached from it.
  open(LoginViewController::init());
  const auto step1 = FindPasswordViewController::init();
  open(step1);
  ASSERT_TRUE(UserInput::typeInto(step1->account(), number));
}

void SampleServerAccountTest::enterCodeAndNewPassword(const std::string& number, const std::string& password) {
  const auto step2 = topAs<FindPasswordSetp2ViewController>();
  ASSERT_TRUE(step2) << testing::PrintToString(toasts());
  // The code comes from the server's code store; it is "" when the server holds none, and that is
  // typed as it is.
  ASSERT_TRUE(UserInput::typeInto(step2->account(), codeFor(number)));
  tap(step2->confirmButton());
  const auto step3 = topAs<FindPasswordSetp3ViewController>();
  ASSERT_TRUE(step3) << testing::PrintToString(toasts());
  ASSERT_TRUE(UserInput::typeInto(step3->account(), password));
  ASSERT_TRUE(UserInput::typeInto(step3->accountAgain(), password));
}

void SampleServerAccountTest::openBinding(const std::string& number) {
  open(FindFriendsViewController::init());
  const auto step1 = BindingPhoneViewController::init();
  // An empty bound number means no number typed later counts as already bound, so confirming
  // always sends a code request.
  step1->setBindedPhone(std::string(""));
  open(step1);
  ASSERT_TRUE(UserInput::typeInto(step1->phoneNumberTextFiled(), number));
}

void SampleServerAccountTest::bindingUntilTheCodeTyped(const std::string& number) {
  openBinding(number);
  tap(topAs<BindingPhoneViewController>()->confirmButton());
  const auto step2 = topAs<ConfirmVerifyCodeViewController>();
  ASSERT_TRUE(step2) << testing::PrintToString(toasts());
  ASSERT_TRUE(UserInput::typeInto(step2->verifyCodeTextField(), codeFor(number)));
}
