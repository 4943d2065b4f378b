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
#include "app/people/FindFriendsViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ModalAlert.h"
#include "platform/ui/UITextField.h"
#include "tests/app/account/AccountTestSupport.h"
#include "tests/app/base/UserInput.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace AccountStepsLostReplyTests {

namespace {

constexpr const char* kNetwork = "网络连接失败!";
constexpr const char* kNewUser = "13900006161";
constexpr const char* kLuna = "13800000004";
constexpr const char* kBound = "13912340007";

class AccountStepsLostReplyTest : public SampleServerAccountTest, public ::testing::WithParamInterface<int> {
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
    SampleServerAccountTest::SetUp();
    startSampleServer({"--manual-clock"});
  }

  // The codes texted to a number.
  std::size_t texted(const std::string& number) const {
    return sampleServer.codesTexted(SampleServerProcess::masked(number));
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
  // The resend on a code screen, tapped at once: the code on its way stands,
  // and the countdown runs from what the server says is left.
  void resendAtOnce(const std::shared_ptr<UIButton>& resend, const char* toast, bool acted) {
    tap(resend);
    EXPECT_EQ(toasts(), std::vector<std::string>{toast});
    EXPECT_EQ(afterOneTick(resend), "重新获取验证码(" + std::to_string(secondsLeft(acted) - 1) + ")");
    letToastsGo();
  }

  // ---- The journeys

  void codeStep() {
    signUpUntilTheCode(kNewUser, "newpass1");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(UserInput::typeInto(topAs<VerifyCodeViewController>()->verifyCodeTextField(), codeFor(kNewUser)));
  }
  void signedUp() {
    ASSERT_TRUE(topAs<ProfileViewController>()) << testing::PrintToString(toasts());
    EXPECT_NE(sampleServer.whoIs(sampleServer.tokenOf(kNewUser, "newpass1")), "") << "one account, signed in";
    EXPECT_EQ(texted(kNewUser), 1u);
  }
  void newPasswordStep() {
    openPasswordReset(kLuna);
    if (HasFatalFailure()) return;
    tap(topAs<FindPasswordViewController>()->confirmButton());
    enterCodeAndNewPassword(kLuna, "fresh-pass");
  }
  void passwordReset() {
    confirmAlert();
    EXPECT_TRUE(topAs<LoginViewController>());
    EXPECT_EQ(sampleServer.whoIs(sampleServer.tokenOf(kLuna, "fresh-pass")), "4");
    EXPECT_EQ(texted(kLuna), 1u);
  }
  // Signed in as Luna_摄影, who binds a phone.
  void signInLuna() {
    const auto session = sampleServer.signIn(kLuna, "sample4");
    ASSERT_TRUE(session);
    signIn(session->token, "4");
  }
  void bound() {
    confirmAlert();
    EXPECT_TRUE(topAs<FindFriendsViewController>());
    const auto session = sampleServer.signIn(kLuna, "sample4");
    ASSERT_TRUE(session);
    const Value bound = sampleServer.postAs(session->token, "SjOther", "isBindingMoblie", Value::object());
    EXPECT_EQ(SampleServerProcess::dataOf(bound).value("tel", ""), kBound);
    EXPECT_EQ(texted(kBound), 1u);
  }

  std::vector<Step> steps() {
    return {
        {"SignUpStepOne", "register_step1", [this] { openSignUp(kNewUser, "newpass1"); },
         [this] { return topAs<SignUpViewController>()->signUpButton(); },
         [this] { return topAs<VerifyCodeViewController>() != nullptr; },
         [this](bool acted) {
           const auto code = topAs<VerifyCodeViewController>();
           resendAtOnce(code->reSendButton(), VerifyCodeViewController::kResentToast, acted);
           ASSERT_TRUE(UserInput::typeInto(code->verifyCodeTextField(), codeFor(kNewUser)));
           tap(code->confirmButton());
           signedUp();
         }},
        {"SignUpCodeStep", "register_step2", [this] { codeStep(); },
         [this] { return topAs<VerifyCodeViewController>()->confirmButton(); },
         [this] { return topAs<ProfileViewController>() != nullptr; }, [this](bool) { signedUp(); }},
        {"ResetPasswordStepOne", "reTelYzm", [this] { openPasswordReset(kLuna); },
         [this] { return topAs<FindPasswordViewController>()->confirmButton(); },
         [this] { return topAs<FindPasswordSetp2ViewController>() != nullptr; },
         [this](bool acted) {
           resendAtOnce(topAs<FindPasswordSetp2ViewController>()->reSendButton(),
                        FindPasswordSetp2ViewController::kResentToast, acted);
           enterCodeAndNewPassword(kLuna, "fresh-pass");
           if (HasFatalFailure()) return;
           tap(topAs<FindPasswordSetp3ViewController>()->confirmButton());
           passwordReset();
         }},
        {"ResetPasswordNewPassword", "updatePwd", [this] { newPasswordStep(); },
         [this] { return topAs<FindPasswordSetp3ViewController>()->confirmButton(); },
         [this] { return alertShows("修改密码成功!"); }, [this](bool) { passwordReset(); }},
        {"BindingPhoneStepOne", "bindingPhoneFirst",
         [this] {
           signInLuna();
           if (!HasFatalFailure()) openBinding(kBound);
         },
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
        {"BindingPhoneStepTwo", "bindingPhoneTwo",
         [this] {
           signInLuna();
           if (!HasFatalFailure()) bindingUntilTheCodeTyped(kBound);
         },
         [this] { return topAs<ConfirmVerifyCodeViewController>()->confirmButton(); },
         [this] { return alertShows("绑定成功！"); }, [this](bool) { bound(); }},
    };
  }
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
