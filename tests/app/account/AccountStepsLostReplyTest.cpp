// Every account step whose reply is lost, against the built sample server, as
// a person meets it: the server carried the step out and its reply was lost
// (its --fail ACT=once+drop), or the request was lost on its way in and
// nothing was done (once+lose). Either way the screen says the network
// failed and stays, its button taking taps, and the same tap again goes on: a
// code request sent again within the minute is answered as sent, with the
// code already on its way, which the person then types; a one-time step sent
// again is answered as done. Nothing is texted twice, and the code step's
// resend countdown runs from the seconds the server says are left. The app
// asks nothing by itself: a code request has nothing to read back, its read
// is the person's repeat. Time is the server's manual clock.

#include <gtest/gtest.h>

#include <functional>

#include "app/account/BindingPhoneTextField.h"
#include "app/account/BindingPhoneViewController.h"
#include "app/account/ConfirmVerifyCodeViewController.h"
#include "app/account/FindPasswordSetp2ViewController.h"
#include "app/account/FindPasswordSetp3ViewController.h"
#include "app/account/FindPasswordViewController.h"
#include "app/account/LoginViewController.h"
#include "app/account/ProfileViewController.h"
#include "app/account/SignUpViewController.h"
#include "app/account/TypeTextField.h"
#include "app/account/VerifyCodeViewController.h"
#include "app/frame/views/GreenColorButton.h"
#include "app/messages/ZavoNotificationCenter.h"
#include "app/people/FindFriendsViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ModalAlert.h"
#include "platform/ui/UITextField.h"
#include "tests/app/account/AccountTestSupport.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/base/server/SampleServerProcess.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace AccountStepsLostReplyTests {

namespace {

constexpr const char* kNetwork = "网络连接失败!";
constexpr const char* kNewUser = "13900006161";
constexpr const char* kLuna = "13800000004";
constexpr const char* kBound = "13912340007";

class AccountStepsLostReplyTest : public AccountTest, public ::testing::WithParamInterface<int> {
 protected:
  struct Step {
    const char* name;
    const char* act;
    // Opens the step's screen the way a person reaches it and fills it in.
    std::function<void()> open;
    std::function<std::shared_ptr<UIButton>()> button;
    // Whether the person has gone on past the step.
    std::function<bool()> movedOn;
    // The rest of the journey, and what the server holds at its end;
    // `acted` when the lost try was carried out.
    std::function<void(bool acted)> finish;
  };

  void SetUp() override {
    AccountTest::SetUp();
    std::string problem;
    ASSERT_TRUE(sampleServer.start(&problem, {"--manual-clock"})) << problem;
    Settings::set(sampleServer.settings());
  }
  void TearDown() override {
    ZavoNotificationCenter::stopPostNotification();
    HTTPRequestManager::shutdownNetworking();
    AccountTest::TearDown();
  }

  void tap(const std::shared_ptr<UIView>& view) {
    ASSERT_TRUE(Finger::tap(view)) << Finger::lastError();
    waitForReplies();
  }
  std::string codeFor(const std::string& number) const { return sampleServer.smsCode(number).value_or(""); }
  // The codes texted to a number, masked as the log writes it ("139****6161").
  std::size_t texted(const std::string& number) const {
    const std::string line = "sample SMS to " + number.substr(0, 3) + "****" + number.substr(number.size() - 4) + " (";
    const std::string log = sampleServer.logText();
    std::size_t count = 0;
    for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) {
      const std::size_t end = log.find("): ", at);
      if (end != std::string::npos && log.compare(end, 15, "): the code is ") == 0) ++count;
    }
    return count;
  }
  static bool alertShows(const std::string& title) {
    const auto alert = ModalAlert::topAlert();
    return alert && alert->title() == title;
  }
  // What the resend button shows once its countdown has ticked once.
  static std::string afterOneTick(const std::shared_ptr<UIButton>& button) {
    RunLoopTesting::advance(1);
    return shownTitle(button);
  }
  // The seconds a resend countdown starts from: a minute after the code
  // really went, which the lost try sent when it was carried out.
  static int secondsLeft(bool acted) { return acted ? 40 : 60; }

  // ---- The journeys

  void signUpStepOne() {
    open(SignUpViewController::init());
    const auto screen = topAs<SignUpViewController>();
    ASSERT_TRUE(UserInput::typeInto(screen->phoneNumber(), kNewUser));
    ASSERT_TRUE(UserInput::typeInto(screen->password(), "newpass1"));
  }
  void codeStep() {
    signUpStepOne();
    tap(topAs<SignUpViewController>()->signUpButton());
    const auto code = topAs<VerifyCodeViewController>();
    ASSERT_TRUE(code) << testing::PrintToString(toasts());
    ASSERT_TRUE(UserInput::typeInto(code->verifyCodeTextField(), codeFor(kNewUser)));
  }
  void signedUp() {
    ASSERT_TRUE(topAs<ProfileViewController>()) << testing::PrintToString(toasts());
    EXPECT_NE(sampleServer.whoIs(sampleServer.tokenOf(kNewUser, "newpass1")), "") << "one account, signed in";
    EXPECT_EQ(texted(kNewUser), 1u);
  }
  void resetStepOne() {
    open(LoginViewController::init());
    open(FindPasswordViewController::init());
    ASSERT_TRUE(UserInput::typeInto(topAs<FindPasswordViewController>()->account(), kLuna));
  }
  void newPasswordStep() {
    resetStepOne();
    tap(topAs<FindPasswordViewController>()->confirmButton());
    const auto step2 = topAs<FindPasswordSetp2ViewController>();
    ASSERT_TRUE(step2) << testing::PrintToString(toasts());
    ASSERT_TRUE(UserInput::typeInto(step2->account(), codeFor(kLuna)));
    tap(step2->confirmButton());
    const auto step3 = topAs<FindPasswordSetp3ViewController>();
    ASSERT_TRUE(step3);
    ASSERT_TRUE(UserInput::typeInto(step3->account(), "fresh-pass"));
    ASSERT_TRUE(UserInput::typeInto(step3->accountAgain(), "fresh-pass"));
  }
  void passwordReset() {
    ASSERT_TRUE(Finger::tapAlertButton("确定"));
    RunLoopTesting::runUntilIdle();
    EXPECT_TRUE(topAs<LoginViewController>());
    EXPECT_EQ(sampleServer.whoIs(sampleServer.tokenOf(kLuna, "fresh-pass")), "4");
    EXPECT_EQ(texted(kLuna), 1u);
  }
  void bindingStepOne() {
    const auto session = sampleServer.signIn(kLuna, "sample4");
    ASSERT_TRUE(session);
    signIn(session->token, "4");
    open(FindFriendsViewController::init());
    const auto step1 = BindingPhoneViewController::init();
    step1->setBindedPhone(std::string(""));
    open(step1);
    ASSERT_TRUE(UserInput::typeInto(step1->phoneNumberTextFiled(), kBound));
  }
  void bindingStepTwo() {
    bindingStepOne();
    tap(topAs<BindingPhoneViewController>()->confirmButton());
    const auto step2 = topAs<ConfirmVerifyCodeViewController>();
    ASSERT_TRUE(step2) << testing::PrintToString(toasts());
    ASSERT_TRUE(UserInput::typeInto(step2->verifyCodeTextField(), codeFor(kBound)));
  }
  void bound() {
    ASSERT_TRUE(Finger::tapAlertButton("确定"));
    RunLoopTesting::runUntilIdle();
    EXPECT_TRUE(topAs<FindFriendsViewController>());
    const auto session = sampleServer.signIn(kLuna, "sample4");
    ASSERT_TRUE(session);
    const Value bound = sampleServer.postAs(session->token, "SjOther", "isBindingMoblie", Value::object());
    EXPECT_EQ(SampleServerProcess::dataOf(bound).value("tel", ""), kBound);
    EXPECT_EQ(texted(kBound), 1u);
  }

  std::vector<Step> steps() {
    return {
        {"SignUpStepOne", "register_step1", [this] { signUpStepOne(); },
         [this] { return topAs<SignUpViewController>()->signUpButton(); },
         [this] { return topAs<VerifyCodeViewController>() != nullptr; },
         [this](bool acted) {
           // The resend, tapped at once: the code on its way stands, and the
           // countdown runs from what the server says is left.
           const auto code = topAs<VerifyCodeViewController>();
           tap(code->reSendButton());
           EXPECT_EQ(toasts(), std::vector<std::string>{VerifyCodeViewController::kResentToast});
           EXPECT_EQ(afterOneTick(code->reSendButton()),
                     "重新获取验证码(" + std::to_string(secondsLeft(acted) - 1) + ")");
           letToastsGo();
           ASSERT_TRUE(UserInput::typeInto(code->verifyCodeTextField(), codeFor(kNewUser)));
           tap(code->confirmButton());
           signedUp();
         }},
        {"SignUpCodeStep", "register_step2", [this] { codeStep(); },
         [this] { return topAs<VerifyCodeViewController>()->confirmButton(); },
         [this] { return topAs<ProfileViewController>() != nullptr; }, [this](bool) { signedUp(); }},
        {"ResetPasswordStepOne", "reTelYzm", [this] { resetStepOne(); },
         [this] { return topAs<FindPasswordViewController>()->confirmButton(); },
         [this] { return topAs<FindPasswordSetp2ViewController>() != nullptr; },
         [this](bool acted) {
           const auto step2 = topAs<FindPasswordSetp2ViewController>();
           tap(step2->reSendButton());
           EXPECT_EQ(toasts(), std::vector<std::string>{FindPasswordSetp2ViewController::kResentToast});
           EXPECT_EQ(afterOneTick(step2->reSendButton()),
                     "重新获取验证码(" + std::to_string(secondsLeft(acted) - 1) + ")");
           letToastsGo();
           ASSERT_TRUE(UserInput::typeInto(step2->account(), codeFor(kLuna)));
           tap(step2->confirmButton());
           const auto step3 = topAs<FindPasswordSetp3ViewController>();
           ASSERT_TRUE(step3);
           ASSERT_TRUE(UserInput::typeInto(step3->account(), "fresh-pass"));
           ASSERT_TRUE(UserInput::typeInto(step3->accountAgain(), "fresh-pass"));
           tap(step3->confirmButton());
           passwordReset();
         }},
        {"ResetPasswordNewPassword", "updatePwd", [this] { newPasswordStep(); },
         [this] { return topAs<FindPasswordSetp3ViewController>()->confirmButton(); },
         [this] { return alertShows("修改密码成功!"); }, [this](bool) { passwordReset(); }},
        {"BindingPhoneStepOne", "bindingPhoneFirst", [this] { bindingStepOne(); },
         [this] { return topAs<BindingPhoneViewController>()->confirmButton(); },
         [this] { return topAs<ConfirmVerifyCodeViewController>() != nullptr; },
         [this](bool acted) {
           // The code step's own countdown starts at once, from what is left.
           const auto step2 = topAs<ConfirmVerifyCodeViewController>();
           EXPECT_EQ(step2->reSendButton()->titleForState(UIControlStateDisabled),
                     "重新发送验证码（" + std::to_string(secondsLeft(acted) - 1) + "）");
           EXPECT_FALSE(step2->reSendButton()->isEnabled());
           ASSERT_TRUE(UserInput::typeInto(step2->verifyCodeTextField(), codeFor(kBound)));
           tap(step2->confirmButton());
           bound();
         }},
        {"BindingPhoneStepTwo", "bindingPhoneTwo", [this] { bindingStepTwo(); },
         [this] { return topAs<ConfirmVerifyCodeViewController>()->confirmButton(); },
         [this] { return alertShows("绑定成功！"); }, [this](bool) { bound(); }},
    };
  }

  SampleServerProcess sampleServer;
};

TEST_P(AccountStepsLostReplyTest, TheSameTapAgainGoesOnAsTheServerHoldsIt) {
  const auto all = steps();
  const Step& step = all[static_cast<std::size_t>(GetParam() / 2)];
  const bool acted = GetParam() % 2 == 0;
  SCOPED_TRACE(std::string(step.name) + (acted ? ": the reply lost after the server did it"
                                               : ": lost before the server did it"));
  step.open();
  if (HasFatalFailure()) return;
  letToastsGo();
  ASSERT_TRUE(sampleServer.fail(step.act, acted ? "once+drop" : "once+lose"));
  tap(step.button());
  EXPECT_EQ(toasts(), std::vector<std::string>{kNetwork});
  EXPECT_FALSE(step.movedOn()) << "the step stays";
  EXPECT_TRUE(step.button()->isEnabled()) << "its button takes taps";
  letToastsGo();

  // The person tries again a little later.
  ASSERT_TRUE(sampleServer.advanceClock(20));
  tap(step.button());
  ASSERT_TRUE(step.movedOn()) << testing::PrintToString(toasts());
  EXPECT_EQ(toasts(), std::vector<std::string>{});
  step.finish(acted);
}

std::string stepName(const ::testing::TestParamInfo<int>& info) {
  static const char* const names[] = {"SignUpStepOne",        "SignUpCodeStep",      "ResetPasswordStepOne",
                                      "ResetPasswordNewPassword", "BindingPhoneStepOne", "BindingPhoneStepTwo"};
  return std::string(names[info.param / 2]) + (info.param % 2 == 0 ? "_LostAfterItWasDone" : "_LostOnItsWayIn");
}

INSTANTIATE_TEST_SUITE_P(EveryAccountStep, AccountStepsLostReplyTest, ::testing::Range(0, 12), stepName);

}  // namespace

}  // namespace AccountStepsLostReplyTests
