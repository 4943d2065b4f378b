// Finding and resetting a password in three steps: the number and country
// with the reset-code request, the code checked against the one the reply
// carried and its resend countdown, the new password and where its answers
// lead (the login screen, or back to the code step).

#include <gtest/gtest.h>

#include "app/account/FindPasswordSetp2ViewController.h"
#include "app/account/FindPasswordSetp3ViewController.h"
#include "app/account/FindPasswordViewController.h"
#include "app/account/LoginViewController.h"
#include "app/account/PickCountryTableViewController.h"
#include "app/account/TypeTextField.h"
#include "app/frame/views/GreenColorButton.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ModalAlert.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITableView.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/account/AccountTestSupport.h"

namespace {

// Every test starts with the login screen opened and step 1 opened over it, so the success path in
// step 3 has a login screen to return to; the server and navigation helpers come from AccountTest.
class FindPasswordTest : public AccountTest {
 protected:
  void SetUp() override {
    AccountTest::SetUp();
    login = LoginViewController::init();
    open(login);
    step1 = FindPasswordViewController::init();
    open(step1);
    // Stops each test at once when any of step 1's three outlets is missing, so later calls
    // through account(), pickCountry() or confirmButton() never run on a null pointer.
    ASSERT_TRUE(step1->account() && step1->pickCountry() && step1->confirmButton());
  }
  // Opens step 2 directly with a fixed number and skips step 1's request, so tests of step 2 need
  // no reset-code reply queued.
  std::shared_ptr<FindPasswordSetp2ViewController> openStep2() {
    auto step2 = FindPasswordSetp2ViewController::init();
    step2->setPhone("13800000004");
    open(step2);
    return step2;
  }
  // Takes the code as a parameter so a test can check that step 3 sends it on unchanged, for
  // example "004321ab" with its leading zeros and letters.
  std::shared_ptr<FindPasswordSetp3ViewController> openStep3(const std::string& code) {
    auto step3 = FindPasswordSetp3ViewController::init();
    step3->setPhone("13800000004");
    step3->setCode(code);
    open(step3);
    return step3;
  }
  // Step 1's request and step 2's resend both go to this endpoint, so one helper serves both.
  std::vector<LoopbackServer::Request> codeRequests() const { return server.requests("SjNoLogin", "reTelYzm"); }

  std::shared_ptr<LoginViewController> login;
  std::shared_ptr<FindPasswordViewController> step1;
};

TEST_F(FindPasswordTest, StepOneAsksForACodeForTheNumberAndCountry) {
  EXPECT_EQ(step1->title(), "找回密码");
  EXPECT_EQ(step1->account()->tag(), 1000);
  EXPECT_EQ(step1->pickCountry()->tag(), 2000);
  EXPECT_EQ(step1->confirmButton()->titleForState(UIControlStateNormal), "下一步");
  EXPECT_EQ(step1->confirmButton()->titleForState(UIControlStateDisabled), "下一步...");

  // Tapping with the number field empty must send nothing. The wait lets any request the tap might
  // have started reach the server before the list is checked.
  ASSERT_TRUE(Finger::tap(step1->confirmButton()));
  waitForReplies();
  EXPECT_TRUE(codeRequests().empty()) << "no number, no request";

  // The reply is held until "reply" is released, so the test can see the button in its busy state
  // and try a second submit while the first request is still open.
  server.reply("SjNoLogin", "reTelYzm", ok({{"random", 4321}}).heldUntil("reply"));
  ASSERT_TRUE(UserInput::typeInto(step1->account(), "13800000004"));
  ASSERT_TRUE(Finger::tap(step1->confirmButton()));
  server.waitForRequests("SjNoLogin", "reTelYzm", 1);
  EXPECT_EQ(shownTitle(step1->confirmButton()), "下一步...");
  // Return is pressed while the first request is held; the count of one checked below shows that
  // this second submit sends nothing.
  ASSERT_TRUE(step1->account()->pressReturn());
  server.release("reply");
  waitForReplies();

  ASSERT_EQ(codeRequests().size(), 1u) << "one request at a time";
  // With no country picked, the request carries "0086" beside the number.
  EXPECT_EQ(codeRequests()[0].form(), Value({{"tel", "13800000004"}, {"country_code", "0086"}}));
  const auto step2 = topAs<FindPasswordSetp2ViewController>();
  ASSERT_TRUE(step2);
  EXPECT_EQ(step2->phone(), "13800000004");
  // After the reply the button takes input again, even though step 2 now covers step 1.
  EXPECT_TRUE(step1->confirmButton()->isEnabled());
}

TEST_F(FindPasswordTest, APickedCountryGoesAlongAndTheNumberIsCutAtEleven) {
  ASSERT_TRUE(Finger::tap(step1->pickCountry()));
  RunLoopTesting::runUntilIdle();
  const auto picker = topAs<PickCountryTableViewController>();
  ASSERT_TRUE(picker);
  // Searching "美国" and taking the first row sets both the field's text, "001  |  美国", and
  // selfCode(), which step 1's request then sends as country_code.
  ASSERT_TRUE(UserInput::typeInto(picker->search(), "美国"));
  ASSERT_TRUE(picker->table()->tapRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
  RunLoopTesting::runUntilIdle();
  ASSERT_EQ(top(), step1);
  EXPECT_EQ(step1->pickCountry()->text(), "001  |  美国");
  EXPECT_EQ(step1->selfCode(), "001");

  const auto field = step1->account();
  ASSERT_TRUE(UserInput::typeInto(field, "1234567890"));
  // The cap applies to the text the paste would produce: "1234567890" plus "ab3" would be 13
  // characters, and the first 11, "1234567890a", stay; letters are not filtered out.
  field->paste("ab3");
  EXPECT_EQ(field->text(), "1234567890a") << "any characters; the would-be text cut to 11";

  server.reply("SjNoLogin", "reTelYzm", ok());
  ASSERT_TRUE(UserInput::typeInto(field, "2025550123"));
  ASSERT_TRUE(Finger::tap(step1->confirmButton()));
  waitForReplies();
  ASSERT_EQ(codeRequests().size(), 1u);
  // Only country_code is checked here: the picked "001" replaces the default "0086".
  EXPECT_EQ(codeRequests()[0].field("country_code"), "001");
  ASSERT_TRUE(topAs<FindPasswordSetp2ViewController>());
}

// Both cases keep step 1 on top with a usable button. They differ only in the toast: the server's
// own text for a refusal, and kOfflineToast for an HTTP 500.
TEST_F(FindPasswordTest, StepOneRefusalsAndFailuresStayWithTheirToast) {
  const struct {
    const char* name;
    Reply reply;
    const char* toast;
  } cases[] = {
      {"refused", refused("该手机号未注册"), "该手机号未注册"},
      {"failed", Reply::status(500), FindPasswordViewController::kOfflineToast},
  };
  // The number is typed once, outside the loop, so both cases send the same number.
  ASSERT_TRUE(UserInput::typeInto(step1->account(), "13800000009"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.reply("SjNoLogin", "reTelYzm", c.reply);
    ASSERT_TRUE(Finger::tap(step1->confirmButton()));
    waitForReplies();
    EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
    EXPECT_EQ(top(), step1);
    EXPECT_TRUE(step1->confirmButton()->isEnabled());
    // Clears the shown toasts so the next case's toasts() list holds only its own.
    letToastsGo();
  }
}

TEST_F(FindPasswordTest, TheCodeTheReplyCarriedStaysOutOfTheLog) {
  Log::setCapturing(true);
  // Discards what was captured before this point, so only lines logged from the request onward are
  // checked.
  Log::takeCaptured();
  server.reply("SjNoLogin", "reTelYzm", ok({{"random", 908172}}));
  ASSERT_TRUE(UserInput::typeInto(step1->account(), "13800000004"));
  ASSERT_TRUE(Finger::tap(step1->confirmButton()));
  waitForReplies();
  const auto lines = Log::takeCaptured();
  Log::setCapturing(false);
  ASSERT_TRUE(topAs<FindPasswordSetp2ViewController>());
  // Each captured line is searched for the digits of the code the reply carried.
  for (const auto& line : lines) EXPECT_EQ(line.find("908172"), std::string::npos) << line;
}

TEST_F(FindPasswordTest, StepTwoComparesNothingEvenWhenStepOnesReplyCarriedACode) {
  // Only the server checks a code: whatever step 1's reply carried, step 2
  // hands the code on exactly as typed, and a wrong one is refused in step 3.
  server.reply("SjNoLogin", "reTelYzm", ok({{"random", 4321}}));
  ASSERT_TRUE(UserInput::typeInto(step1->account(), "13800000004"));
  ASSERT_TRUE(Finger::tap(step1->confirmButton()));
  waitForReplies();
  const auto step2 = topAs<FindPasswordSetp2ViewController>();
  ASSERT_TRUE(step2);
  // None of these equals 4321 as typed: one differs by a digit, one adds zeros and letters, one
  // adds a leading space. Each still reaches step 3.
  for (const char* typed : {"4322", "004321ab", " 4321"}) {
    SCOPED_TRACE(typed);
    ASSERT_TRUE(UserInput::typeInto(step2->account(), typed));
    ASSERT_TRUE(Finger::tap(step2->confirmButton()));
    RunLoopTesting::runUntilIdle();
    const auto step3 = topAs<FindPasswordSetp3ViewController>();
    ASSERT_TRUE(step3);
    EXPECT_EQ(step3->code(), typed) << "the code goes on exactly as typed";
    EXPECT_TRUE(toasts().empty());
    // Goes back to step 2 so the next typed code starts from the same screen.
    navigation->popToViewController_animated(step2, false);
    RunLoopTesting::runUntilIdle();
  }
  // Going to step 3 three times sent no password update, because step 2 only hands its text on.
  EXPECT_TRUE(server.requests("SjNoLogin", "updatePwd").empty()) << "step 2 sends nothing";

  ASSERT_TRUE(UserInput::typeInto(step2->account(), ""));
  ASSERT_TRUE(Finger::tap(step2->confirmButton()));
  // Checked without running the loop: with an empty code, the tap leaves step 2 on top and shows
  // no toast.
  EXPECT_EQ(top(), step2) << "an empty code does nothing";
  EXPECT_TRUE(toasts().empty());
  // The code field keeps 10 of the 12 pasted digits.
  step2->account()->paste("123456789012");
  EXPECT_EQ(step2->account()->text(), "1234567890");
}

TEST_F(FindPasswordTest, WithoutACodeFromStepOneTheServerDecides) {
  // Codes are checked by the server: step 2 compares nothing and hands the
  // number and the code as typed to step 3.
  auto step2 = FindPasswordSetp2ViewController::init();
  step2->setPhone("13800000004");
  open(step2);
  ASSERT_TRUE(UserInput::typeInto(step2->account(), "583920"));
  ASSERT_TRUE(Finger::tap(step2->confirmButton()));
  RunLoopTesting::runUntilIdle();
  const auto step3 = topAs<FindPasswordSetp3ViewController>();
  ASSERT_TRUE(step3);
  EXPECT_TRUE(toasts().empty());
  EXPECT_EQ(step3->phone(), "13800000004");
  EXPECT_EQ(step3->code(), "583920");

  // A wrong or expired code is the server's refusal 115: back to step 2.
  server.reply("SjNoLogin", "updatePwd",
               Reply::json({{"status", 0}, {"error_info", "验证码错误或已过期"}, {"error_id", 115}}));
  ASSERT_TRUE(UserInput::typeInto(step3->account(), "fresh-pass"));
  ASSERT_TRUE(UserInput::typeInto(step3->accountAgain(), "fresh-pass"));
  ASSERT_TRUE(Finger::tap(step3->confirmButton()));
  waitForReplies();
  // The number set on step 2 at the start reaches step 3's request.
  EXPECT_EQ(server.requests("SjNoLogin", "updatePwd")[0].field("tel"), "13800000004");
  EXPECT_EQ(toasts(), std::vector<std::string>{"验证码错误或已过期"});
  // The move back to step 2 waits kBackToCodeDelay after the toast.
  RunLoopTesting::advance(FindPasswordSetp3ViewController::kBackToCodeDelay);
  RunLoopTesting::runUntilIdle();
  EXPECT_EQ(top(), step2);
}

TEST_F(FindPasswordTest, StepTwoResendsToTheNumberAloneAndCountsDown) {
  const auto step2 = openStep2();
  EXPECT_EQ(step2->title(), "输入验证码");
  EXPECT_EQ(shownTitle(step2->reSendButton()), "重新发送验证码");
  EXPECT_TRUE(step2->reSendButton()->isEnabled());

  // Even a refused resend starts the 60-second countdown, as the title one second later shows; the
  // dropped connection further down starts none.
  server.reply("SjNoLogin", "reTelYzm", refused("请稍后再试"));
  ASSERT_TRUE(Finger::tap(step2->reSendButton()));
  // The button stays enabled while the request is open; the countdown starts only after the reply.
  EXPECT_TRUE(step2->reSendButton()->isEnabled()) << "not disabled while the request runs";
  waitForReplies();
  // Unlike step 1's request, the resend carries only tel and no country_code.
  EXPECT_EQ(codeRequests()[0].form(), Value({{"tel", "13800000004"}}));
  EXPECT_EQ(toasts(), std::vector<std::string>{"请稍后再试"});
  // One second in, the title counts 59 and the button is disabled. After 59 more seconds, 60 in
  // all, the number goes and the button works again, with a title worded differently from the one
  // shown before any resend.
  RunLoopTesting::advance(1);
  EXPECT_EQ(shownTitle(step2->reSendButton()), "重新获取验证码(59)");
  EXPECT_FALSE(step2->reSendButton()->isEnabled());
  RunLoopTesting::advance(59);
  EXPECT_EQ(shownTitle(step2->reSendButton()), "重新获取验证码");
  EXPECT_TRUE(step2->reSendButton()->isEnabled());

  // An accepted resend shows kResentToast and leaves a running timer.
  server.reply("SjNoLogin", "reTelYzm", ok({{"random", 1111}}));
  ASSERT_TRUE(Finger::tap(step2->reSendButton()));
  waitForReplies();
  EXPECT_EQ(toasts(), std::vector<std::string>{FindPasswordSetp2ViewController::kResentToast});
  letToastsGo();
  EXPECT_TRUE(step2->rsendTimer()->isValid());

  // Step 3 over it stops the count; back on step 2 the button can ask again.
  ASSERT_TRUE(UserInput::typeInto(step2->account(), "4321"));
  ASSERT_TRUE(step2->confirmButton() && Finger::tap(step2->confirmButton()));
  RunLoopTesting::runUntilIdle();
  EXPECT_TRUE(topAs<FindPasswordSetp3ViewController>());
  // Opening step 3 drops the timer entirely and resets the count to 60, so a return to step 2
  // starts from a full count.
  EXPECT_FALSE(step2->rsendTimer());
  EXPECT_EQ(step2->rsendSeconds(), 60);
  navigation->popViewControllerAnimated(false);
  RunLoopTesting::runUntilIdle();
  EXPECT_TRUE(step2->reSendButton()->isEnabled());

  // A dropped connection shows kOfflineToast and leaves no timer, unlike the refusal above.
  server.reply("SjNoLogin", "reTelYzm", Reply::dropped());
  ASSERT_TRUE(Finger::tap(step2->reSendButton()));
  waitForReplies();
  EXPECT_EQ(toasts(), std::vector<std::string>{FindPasswordSetp2ViewController::kOfflineToast});
  EXPECT_FALSE(step2->rsendTimer()) << "no countdown after a failed request";
}

TEST_F(FindPasswordTest, StepThreeSendsMatchingPasswordsWithTheTypedCode) {
  const auto step3 = openStep3("004321ab");
  EXPECT_EQ(step3->title(), "新密码");
  EXPECT_EQ(step3->account()->leftViewImage()->name(), "lock");
  EXPECT_EQ(step3->accountAgain()->leftViewImage()->name(), "lock");
  EXPECT_EQ(step3->confirmButton()->titleForState(UIControlStateNormal), "确认修改");
  EXPECT_EQ(step3->confirmButton()->titleForState(UIControlStateDisabled), "修改中");

  // With only the first field filled, the tap shows no toast and, as checked after the mismatch,
  // sends no update.
  ASSERT_TRUE(UserInput::typeInto(step3->account(), "abc"));
  ASSERT_TRUE(Finger::tap(step3->confirmButton()));
  EXPECT_TRUE(toasts().empty()) << "the second field is empty";
  ASSERT_TRUE(UserInput::typeInto(step3->accountAgain(), "abd"));
  ASSERT_TRUE(Finger::tap(step3->confirmButton()));
  // Two filled fields that differ, "abc" and "abd", give kMismatchToast and send nothing.
  EXPECT_EQ(toasts(), std::vector<std::string>{FindPasswordSetp3ViewController::kMismatchToast});
  letToastsGo();
  waitForReplies();
  EXPECT_TRUE(server.requests("SjNoLogin", "updatePwd").empty());

  // The reply is held so the button's busy title, "修改中", can be seen while the update is open.
  server.reply("SjNoLogin", "updatePwd", ok().heldUntil("reply"));
  ASSERT_TRUE(UserInput::typeInto(step3->accountAgain(), "abc"));
  ASSERT_TRUE(Finger::tap(step3->confirmButton()));
  server.waitForRequests("SjNoLogin", "updatePwd", 1);
  EXPECT_EQ(shownTitle(step3->confirmButton()), "修改中");
  server.release("reply");
  waitForReplies();
  // A three-character password passes, and the code goes exactly as given to openStep3, leading
  // zeros and letters included.
  EXPECT_EQ(server.requests("SjNoLogin", "updatePwd")[0].form(),
            Value({{"tel", "13800000004"}, {"pwd", "abc"}, {"rePwd", "abc"}, {"code", "004321ab"}}))
      << "no length rule here; the code as typed";

  const auto alert = ModalAlert::topAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "修改密码成功!");
  EXPECT_EQ(alert->message(), "立刻登陆!");
  EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"确定"});
  // The alert's only button leads back to the login screen opened in SetUp, with the three steps
  // popped.
  ASSERT_TRUE(Finger::tapAlertButton("确定"));
  RunLoopTesting::runUntilIdle();
  EXPECT_EQ(top(), login) << "the three steps are gone";
  EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST_F(FindPasswordTest, StepThreeGoesBackToTheCodeOnlyForError115) {
  // Only error_id 115, as a number or as the text "115", leads back to step 2; another number, or
  // none, keeps step 3. Every case shows its error_info as the toast.
  const struct {
    const char* name;
    Value reply;
    bool back;
  } cases[] = {
      {"error 115", {{"status", 0}, {"error_info", "验证码错误"}, {"error_id", 115}}, true},
      {"error 115 as text", {{"status", 0}, {"error_info", "验证码错误"}, {"error_id", "115"}}, true},
      {"another error", {{"status", 0}, {"error_info", "密码太简单"}, {"error_id", 116}}, false},
      {"no error id", {{"status", 0}, {"error_info", "密码太简单"}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto step2 = openStep2();
    // Each case opens step 2 and step 3 afresh, so step 2 lies directly beneath step 3.
    const auto step3 = openStep3("4321");
    server.reply("SjNoLogin", "updatePwd", Reply::json(c.reply));
    ASSERT_TRUE(UserInput::typeInto(step3->account(), "secret9"));
    ASSERT_TRUE(UserInput::typeInto(step3->accountAgain(), "secret9"));
    ASSERT_TRUE(Finger::tap(step3->confirmButton()));
    waitForReplies();
    EXPECT_EQ(toasts(), std::vector<std::string>{c.reply["error_info"].get<std::string>()});
    EXPECT_TRUE(step3->confirmButton()->isEnabled());
    // At 0.4 seconds step 3 is still on top, and at 0.6 seconds step 2 is on top when the case
    // goes back, so the move comes after more than 0.4 and at most 0.6 seconds.
    RunLoopTesting::advance(0.4);
    EXPECT_EQ(top(), step3);
    RunLoopTesting::advance(0.2);
    // The cast gives both branches of the conditional one pointer type.
    EXPECT_EQ(top(), c.back ? std::static_pointer_cast<UIViewController>(step2) : step3);
    letToastsGo();
    // Pops to step 1 so the next case builds its own step 2 and step 3.
    navigation->popToViewController_animated(step1, false);
    RunLoopTesting::runUntilIdle();
  }
}

// A dropped connection shows kOfflineToast, re-enables the button, keeps the typed password and
// shows no success alert.
TEST_F(FindPasswordTest, AStepThreeFailureKeepsTheTexts) {
  const auto step3 = openStep3("4321");
  server.reply("SjNoLogin", "updatePwd", Reply::dropped());
  ASSERT_TRUE(UserInput::typeInto(step3->account(), "secret9"));
  ASSERT_TRUE(UserInput::typeInto(step3->accountAgain(), "secret9"));
  ASSERT_TRUE(Finger::tap(step3->confirmButton()));
  waitForReplies();
  EXPECT_EQ(toasts(), std::vector<std::string>{FindPasswordSetp3ViewController::kOfflineToast});
  EXPECT_TRUE(step3->confirmButton()->isEnabled());
  EXPECT_EQ(step3->account()->text(), "secret9");
  EXPECT_FALSE(ModalAlert::topAlert());
}

}  // namespace
