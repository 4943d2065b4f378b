// Binding a phone number in two steps, pushed from the find-friends page:
// the number's filter and rule, the number already bound, the code request,
// the code step's countdown from the moment it loads, and the bind with
// where its answers lead.

#include <gtest/gtest.h>

#include "app/account/BindingPhoneTextField.h"
#include "app/account/BindingPhoneViewController.h"
#include "app/account/ConfirmVerifyCodeViewController.h"
#include "app/frame/views/GreenColorButton.h"
#include "app/people/FindFriendsViewController.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ModalAlert.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/account/AccountTestSupport.h"

namespace {

// Signed in with token "tok-4", the token every binding request below must carry. The find-friends
// page is on the stack first, so the binding steps push over it and a finished bind can be checked
// by finding it on top again.
class BindingPhoneTest : public AccountTest {
 protected:
  void SetUp() override {
    AccountTest::SetUp();
    signIn("tok-4", "4");
    // Find friends asks for the binding state each time it shows.
    server.replyByDefault("SjOther", "isBindingMoblie", ok({{"tel", ""}}));
    friends = FindFriendsViewController::init();
    open(friends);
  }
  // `bound` is the number the screen takes as already bound; tests pass a number, "" or nullopt.
  std::shared_ptr<BindingPhoneViewController> openStep1(std::optional<std::string> bound) {
    auto step1 = BindingPhoneViewController::init();
    step1->setBindedPhone(bound);
    open(step1);
    return step1;
  }
  // The number is set before the push because the info label and the countdown start as the screen
  // loads.
  std::shared_ptr<ConfirmVerifyCodeViewController> openStep2(const std::string& number) {
    auto step2 = ConfirmVerifyCodeViewController::init();
    step2->setNumber(number);
    open(step2);
    return step2;
  }
  // The preference that marks the phone as bound; the tests expect "1" after a bind and nothing
  // before.
  static std::optional<Value> bindingRemembered() {
    return NSUserDefaults::standardUserDefaults()->objectForKey("isBindingPhone");
  }
  // The number of code requests the server has seen; a refused number must leave it unchanged.
  std::size_t codeRequests() const { return server.requests("SjOther", "bindingPhoneFirst").size(); }

  std::shared_ptr<FindFriendsViewController> friends;
};

TEST_F(BindingPhoneTest, StepOneTakesElevenDigitsAndAsksForACode) {
  const auto step1 = openStep1(std::string(""));
  EXPECT_EQ(step1->title(), "绑定手机");
  EXPECT_EQ(step1->backView()->layer()->borderWidth(), 0.5);
  EXPECT_EQ(step1->countryCodeLabel()->backgroundColor(), UIColor::rgb255(221, 237, 187));
  EXPECT_EQ(step1->countryCodeLabel()->layer()->cornerRadius(), 2.5);
  EXPECT_EQ(step1->phoneNumberTextFiled()->keyboardType(), UIKeyboardType::NumberPad);

  const auto field = step1->phoneNumberTextFiled();
  // The letter is dropped as it is typed, so "13a8" becomes "138".
  ASSERT_TRUE(UserInput::typeInto(field, "13a8"));
  EXPECT_EQ(field->text(), "138");
  // "138" plus the ten pasted digits would make 13 characters; only the first 11 are kept,
  // "13800000000".
  field->paste("0000000099");
  EXPECT_EQ(field->text(), "13800000000") << "the would-be text cut to 11";
  // Deleting the last 0 and typing 1 gives "13800000001", the phone the request below must carry.
  field->deleteBackward();
  field->type("1");

  // The reply is held so the sending state (disabled button, 正在发送验证码) can be seen before release
  // at 733.
  server.reply("SjOther", "bindingPhoneFirst", ok().heldUntil("reply"));
  ASSERT_TRUE(Finger::tap(step1->confirmButton()));
  server.waitForRequests("SjOther", "bindingPhoneFirst", 1);
  EXPECT_FALSE(step1->confirmButton()->isEnabled());
  EXPECT_EQ(shownTitle(step1->confirmButton()), "正在发送验证码");
  server.release("reply");
  waitForReplies();
  EXPECT_EQ(server.requests("SjOther", "bindingPhoneFirst")[0].form(),
            Value({{"access_token", "tok-4"}, {"phone", "13800000001"}}));
  const auto step2 = topAs<ConfirmVerifyCodeViewController>();
  ASSERT_TRUE(step2);
  EXPECT_EQ(step2->number(), "13800000001");
  EXPECT_TRUE(step1->confirmButton()->isEnabled());
  EXPECT_EQ(shownTitle(step1->confirmButton()), "发送验证码");
}

TEST_F(BindingPhoneTest, StepOneRefusesWhatIsNoMainlandNumberAndShowsTheServersRefusal) {
  const auto step1 = openStep1(std::nullopt);
  // Each is refused with the same toast before any request: empty, ten digits, and two
  // eleven-digit numbers with other second digits.
  for (const char* number : {"", "1380000000", "12800000000", "16000000000"}) {
    SCOPED_TRACE(number);
    ASSERT_TRUE(UserInput::typeInto(step1->phoneNumberTextFiled(), number));
    ASSERT_TRUE(Finger::tap(step1->confirmButton()));
    EXPECT_EQ(toasts(), std::vector<std::string>{BindingPhoneViewController::kWrongNumberToast});
    letToastsGo();
  }
  waitForReplies();
  EXPECT_EQ(codeRequests(), 0u);

  // A refusal shows the server's error_info and a 500 shows the offline toast; in both cases step
  // 1 stays on top with its button enabled again.
  const struct {
    Reply reply;
    const char* toast;
  } cases[] = {{refused("该号码已绑定其他账号"), "该号码已绑定其他账号"},
               {Reply::status(500), BindingPhoneViewController::kOfflineToast}};
  for (const auto& c : cases) {
    server.reply("SjOther", "bindingPhoneFirst", c.reply);
    ASSERT_TRUE(UserInput::typeInto(step1->phoneNumberTextFiled(), "13912345678"));
    ASSERT_TRUE(Finger::tap(step1->confirmButton()));
    waitForReplies();
    EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
    EXPECT_TRUE(step1->confirmButton()->isEnabled());
    EXPECT_EQ(top(), step1);
    letToastsGo();
  }
}

TEST_F(BindingPhoneTest, TheNumberAlreadyBoundIsConfirmedWithoutARequest) {
  // The bound number retyped: only an alert answers, and the preference is written when its button
  // is tapped.
  const auto step1 = openStep1(std::string("13912345678"));
  ASSERT_TRUE(UserInput::typeInto(step1->phoneNumberTextFiled(), "13912345678"));
  ASSERT_TRUE(Finger::tap(step1->confirmButton()));
  const auto alert = ModalAlert::topAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "绑定成功!");
  EXPECT_EQ(alert->message(), "您已重新绑定号码:13912345678");
  EXPECT_FALSE(bindingRemembered()) << "remembered when the alert is answered";
  ASSERT_TRUE(Finger::tapAlertButton("确定"));
  RunLoopTesting::runUntilIdle();
  EXPECT_EQ(bindingRemembered(), Value("1"));
  EXPECT_EQ(top(), friends);
  waitForReplies();
  EXPECT_EQ(codeRequests(), 0u);
}

TEST_F(BindingPhoneTest, StepTwoCountsDownFromTheMomentItLoads) {
  const auto step2 = openStep2("13912345678");
  EXPECT_EQ(step2->title(), "验证码");
  EXPECT_EQ(step2->infoLabel()->text(),
            "我们已将验证码发送到139****5678手机上，超过60秒未收到验证码请点击重新发送。");
  EXPECT_TRUE(step2->failLabel()->isHidden());
  EXPECT_EQ(step2->reSendButton()->backgroundColor(), UIColor::rgb255(47, 162, 253));
  EXPECT_EQ(step2->reSendButton()->titleForState(UIControlStateNormal), "重新发送验证码");

  // `after` is added to the clock each step, so the totals are 0, 1, 58 and 59 seconds. The title
  // already shows 59 at load, reaches 1 at 58 seconds, and at 59 the plain title comes back with
  // the button enabled.
  const struct {
    double after;
    const char* title;
    bool enabled;
  } steps[] = {
      {0, "重新发送验证码（59）", false},
      {1, "重新发送验证码（58）", false},
      {57, "重新发送验证码（1）", false},
      {1, "重新发送验证码", true},
  };
  for (const auto& step : steps) {
    RunLoopTesting::advance(step.after);
    EXPECT_EQ(shownTitle(step2->reSendButton()), step.title);
    EXPECT_EQ(step2->reSendButton()->isEnabled(), step.enabled);
  }
  EXPECT_EQ(step2->timeCount(), 0);

  // The resend restarts the count at 59 and the request still goes; the refusal only shows its
  // toast, and the count keeps running through the toast's fade.
  server.reply("SjOther", "bindingPhoneFirst", refused("发送太频繁"));
  ASSERT_TRUE(Finger::tap(step2->reSendButton()));
  EXPECT_EQ(shownTitle(step2->reSendButton()), "重新发送验证码（59）") << "the count starts before the request";
  waitForReplies();
  EXPECT_EQ(server.requests("SjOther", "bindingPhoneFirst")[0].form(),
            Value({{"access_token", "tok-4"}, {"phone", "13912345678"}}));
  EXPECT_EQ(toasts(), std::vector<std::string>{"发送太频繁"});
  letToastsGo();
  EXPECT_EQ(shownTitle(step2->reSendButton()), "重新发送验证码（57）");

  // Leaving does not stop the count; the screen lives until it ends.
  std::weak_ptr<ConfirmVerifyCodeViewController> weak = step2;
  const auto button = step2->reSendButton();
  // After the pop nothing else holds the screen, yet 10 seconds later it is alive and the count
  // has gone from 57 to 47.
  navigation->popViewControllerAnimated(false);
  RunLoopTesting::runUntilIdle();
  RunLoopTesting::advance(10);
  ASSERT_TRUE(weak.lock());
  EXPECT_EQ(weak.lock()->timeCount(), 47);
}

TEST_F(BindingPhoneTest, StepTwoBindsAndReturnsToFindFriends) {
  openStep1(std::string(""));
  const auto step2 = openStep2("13912345678");
  // The first failure is refused with a message; the second reply is dropped, so no answer comes
  // back. Neither marks the phone as bound.
  const struct {
    const char* name;
    Reply reply;
    const char* toast;
    // The label blames the code: only a server that refused it.
    bool failLabel;
  } failures[] = {
      {"refused", refused("验证码错误"), "验证码错误", true},
      {"failed", Reply::dropped(), ConfirmVerifyCodeViewController::kOfflineToast, false},
  };
  for (const auto& c : failures) {
    SCOPED_TRACE(c.name);
    server.reply("SjOther", "bindingPhoneTwo", c.reply);
    ASSERT_TRUE(Finger::tap(step2->confirmButton()));
    EXPECT_TRUE(step2->failLabel()->isHidden()) << "hidden again while asking";
    waitForReplies();
    EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
    EXPECT_EQ(!step2->failLabel()->isHidden(), c.failLabel);
    EXPECT_FALSE(bindingRemembered());
    letToastsGo();
  }
  EXPECT_EQ(server.requests("SjOther", "bindingPhoneTwo")[0].form(),
            Value({{"access_token", "tok-4"}, {"phone", "13912345678"}, {"yzm", ""}}))
      << "an empty code goes too";

  server.reply("SjOther", "bindingPhoneTwo", ok());
  ASSERT_TRUE(UserInput::typeInto(step2->verifyCodeTextField(), "123456"));
  ASSERT_TRUE(Finger::tap(step2->confirmButton()));
  waitForReplies();
  // Request 2 is the third one, after the two failures; it carries the typed code.
  EXPECT_EQ(server.requests("SjOther", "bindingPhoneTwo")[2].field("yzm"), "123456");
  EXPECT_EQ(bindingRemembered(), Value("1"));
  const auto alert = ModalAlert::topAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "绑定成功！");
  ASSERT_TRUE(Finger::tapAlertButton("确定"));
  RunLoopTesting::runUntilIdle();
  EXPECT_EQ(top(), friends) << "both steps are gone";
}

// The code field gets a 20-point left margin view that shows always, and a 1-point border whose
// clear colour is kept.
TEST_F(BindingPhoneTest, TheCodeFieldDrawsABlankMarginWithoutAnIcon) {
  const auto step2 = openStep2("13912345678");
  const auto field = step2->verifyCodeTextField();
  field->display();
  ASSERT_TRUE(field->leftView());
  EXPECT_EQ(field->leftView()->frame().size.width, 20);
  EXPECT_EQ(field->leftViewMode(), UITextFieldViewMode::Always);
  EXPECT_EQ(field->layer()->borderWidth(), 1);
  EXPECT_EQ(field->layer()->borderColor(), UIColor::clearColor()) << "the colour the screen gave stays";
}

}  // namespace
