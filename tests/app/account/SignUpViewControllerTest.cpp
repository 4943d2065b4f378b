// Phone sign-up: the screen from its layout file, the mobile-number rule and
// the input filters, the checks before a request, the request and what its
// answers lead to, the country pick, the agreement tick and link.

#include <gtest/gtest.h>

#include "app/account/AccountInputRules.h"
#include "app/account/PickCountryTableViewController.h"
#include "app/account/SignUpViewController.h"
#include "app/account/TypeTextField.h"
#include "app/account/VerifyCodeViewController.h"
#include "app/base/server/PublicMethod.h"
#include "app/frame/ZavoPrivacyViewController.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/GreenColorButton.h"
#include "platform/foundation/Log.h"
#include "platform/services/MobClick.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextView.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/account/AccountTestSupport.h"
#include "tests/app/base/server/NotAMessage.h"

namespace {

class SignUpTest : public AccountTest {
 protected:
  void SetUp() override {
    AccountTest::SetUp();
    screen = SignUpViewController::init();
    open(screen);
    ASSERT_TRUE(screen->phoneNumber() && screen->password() && screen->zoneCode() && screen->signUpButton() &&
                screen->tickButton() && screen->infoLabel() && screen->hyperlinkTextView())
        << "outlets from the layout file";
  }
  void fill(const std::string& phone, const std::string& password) {
    ASSERT_TRUE(UserInput::typeInto(screen->phoneNumber(), phone));
    ASSERT_TRUE(UserInput::typeInto(screen->password(), password));
  }
  void tapSignUp() { ASSERT_TRUE(Finger::tap(screen->signUpButton())); }
  std::size_t sent() const { return server.requests("SjUser", "register_step1").size(); }
  void pickCountry(const std::string& search) {
    ASSERT_TRUE(Finger::tap(screen->zoneCode()));
    RunLoopTesting::runUntilIdle();
    const auto picker = topAs<PickCountryTableViewController>();
    ASSERT_TRUE(picker) << "the country field opens the picker";
    ASSERT_TRUE(UserInput::typeInto(picker->search(), search));
    ASSERT_TRUE(picker->table()->tapRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
    RunLoopTesting::runUntilIdle();
    ASSERT_EQ(top(), screen);
  }

  std::shared_ptr<SignUpViewController> screen;
};

TEST(AccountInputRulesTest, TheMainlandMobileNumberRule) {
  const struct {
    const char* number;
    bool passes;
  } cases[] = {
      {"13800000000", true},   {"14600000000", true},
      {"14500000000", true},   {"17000000000", true},
      {"17800000000", true},   {"18912345678", true},
      {"013800000000", true},  {"12800000000", false},
      {"16000000000", false},  {"17500000000", false},
      {"1380000000", false},   {"138000000001", false},
      {"1380000000a", false},  {"", false},
      {" 13800000000", false}, {"+8613800000000", false},
  };
  for (const auto& c : cases) EXPECT_EQ(AccountInputRules::isMainlandMobileNumber(c.number), c.passes) << c.number;
  EXPECT_TRUE(SignUpViewController::validateNumber(""));
  EXPECT_TRUE(SignUpViewController::validateNumber("0123456789"));
  EXPECT_FALSE(SignUpViewController::validateNumber("12a"));
  EXPECT_FALSE(SignUpViewController::validateNumber("１２"));
}

TEST_F(SignUpTest, ComesFromItsLayoutFileWithTagsIconsTitlesAndTheAgreementLink) {
  EXPECT_EQ(screen->title(), "电话注册");
  EXPECT_EQ(screen->phoneNumber()->tag(), 0);
  EXPECT_EQ(screen->password()->tag(), 1);
  EXPECT_EQ(screen->zoneCode()->tag(), 2);
  EXPECT_EQ(screen->phoneNumber()->leftViewImage()->name(), "voicemail.png");
  EXPECT_EQ(screen->password()->leftViewImage()->name(), "lock.png");
  EXPECT_EQ(screen->phoneNumber()->keyboardType(), UIKeyboardType::NumberPad);
  EXPECT_EQ(screen->password()->keyboardType(), UIKeyboardType::Default);
  for (const auto& field : {screen->phoneNumber(), screen->password(), screen->zoneCode()}) {
    EXPECT_EQ(field->delegate(), screen);
  }
  EXPECT_EQ(screen->signUpButton()->titleForState(UIControlStateNormal), "注册");
  EXPECT_EQ(screen->signUpButton()->titleForState(UIControlStateDisabled), "注册中");
  EXPECT_EQ(screen->tickButton()->imageForState(UIControlStateNormal)->name(), "tick");
  EXPECT_EQ(screen->tickButton()->imageForState(UIControlStateSelected)->name(), "untick");
  EXPECT_EQ(screen->tickButton()->digStatus(), 0) << "the agreement starts ticked";
  EXPECT_EQ(screen->tickButton()->contentMode(), UIViewContentMode::BottomLeft);

  const auto link = screen->hyperlinkTextView();
  EXPECT_FALSE(link->isEditable());
  EXPECT_FALSE(link->isScrollEnabled());
  EXPECT_TRUE(link->isSelectable());
  EXPECT_EQ(link->text(), SignUpViewController::kAgreementText);
  NSRange range;
  const NSAttributedString shown = link->attributedText();
  const auto* address = shown.attribute_atIndex_effectiveRange(NSLinkAttributeName, 8, &range);
  ASSERT_TRUE(address && std::get_if<std::string>(address));
  EXPECT_EQ(std::get<std::string>(*address), PublicMethod::getPortPostAddressWithMod_act("About", "secret"));
  EXPECT_EQ(range.location, 6u);
  EXPECT_EQ(range.length, 13u);
  EXPECT_FALSE(shown.attribute_atIndex_effectiveRange(NSLinkAttributeName, 2, nullptr));

  open(std::make_shared<UIViewController>());
  const std::vector<PageEvent> pages = {{true, "注册页面"}, {false, "注册页面"}};
  EXPECT_EQ(MobClick::pageEvents(), pages);
}

TEST_F(SignUpTest, ThePhoneFieldTakesDigitsOnlyUpToElevenAndThePasswordUpToSixteen) {
  const auto phone = screen->phoneNumber();
  const auto password = screen->password();
  const struct {
    const char* name;
    std::shared_ptr<TypeTextField> field;
    std::string before;
    std::function<void(UITextField&)> edit;
    std::string after;
  } cases[] = {
      {"a letter", phone, "138", [](UITextField& f) { f.type("a"); }, "138"},
      {"a paste holding a blank", phone, "", [](UITextField& f) { f.paste("138 0000"); }, ""},
      {"digits", phone, "138", [](UITextField& f) { f.type("00"); }, "13800"},
      {"a 12th digit", phone, "13800000000", [](UITextField& f) { f.type("1"); }, "13800000000"},
      {"a long paste is cut to 11 of the would-be text", phone, "1", [](UITextField& f) { f.paste("38000000001234"); },
       "13800000000"},
      {"deleting", phone, "138", [](UITextField& f) { f.deleteBackward(); }, "13"},
      {"a 17th password character", password, std::string(16, 'p'), [](UITextField& f) { f.type("x"); },
       std::string(16, 'p')},
      {"any password character", password, "", [](UITextField& f) { f.type("a b!"); }, "a b!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(UserInput::typeInto(c.field, c.before));
    c.edit(*c.field);
    EXPECT_EQ(c.field->text(), c.after);
  }

  // The hint under the password hides on any change and returns when the field is left empty.
  const auto hint = screen->infoLabel();
  ASSERT_TRUE(UserInput::typeInto(password, ""));
  password->type("a");
  EXPECT_TRUE(hint->isHidden());
  password->deleteBackward();
  ASSERT_TRUE(UserInput::tapInput(phone));
  EXPECT_FALSE(hint->isHidden());
}

TEST_F(SignUpTest, ChecksBeforeTheRequestShowTheirToastAndSendNothing) {
  const struct {
    const char* name;
    const char* phone;
    const char* password;
    std::vector<std::string> toasts;
  } cases[] = {
      {"not a mainland number", "12800000000", "secret1", {SignUpViewController::kWrongNumberToast}},
      {"ten digits", "1380000000", "secret1", {SignUpViewController::kWrongNumberToast}},
      {"no number", "", "", {SignUpViewController::kWrongNumberToast}},
      {"a short password", "13800000000", "12345", {SignUpViewController::kShortPasswordToast}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fill(c.phone, c.password);
    tapSignUp();
    waitForReplies();
    EXPECT_EQ(toasts(), c.toasts);
    EXPECT_TRUE(screen->signUpButton()->isEnabled());
    letToastsGo();
  }

  // Unticked: the button greys out and a sign-up by the return key ends silently.
  ASSERT_TRUE(Finger::tap(screen->tickButton()));
  EXPECT_EQ(screen->tickButton()->digStatus(), 1);
  EXPECT_FALSE(screen->signUpButton()->isEnabled());
  EXPECT_EQ(screen->signUpButton()->backgroundColor(), UIColor::lightGrayColor());
  fill("13800000000", "secret1");
  screen->password()->pressReturn();
  waitForReplies();
  EXPECT_TRUE(toasts().empty());
  EXPECT_EQ(sent(), 0u);

  ASSERT_TRUE(Finger::tap(screen->tickButton()));
  EXPECT_TRUE(screen->signUpButton()->isEnabled());
  EXPECT_EQ(screen->signUpButton()->backgroundColor(),
            UIColor::colorWithRed_green_blue_alpha(0.6, 199 / 255.0, 0.2, 1));
}

TEST_F(SignUpTest, ASentSignUpOpensTheCodeStepWithTheNumberTokenAndCode) {
  server.reply("SjUser", "register_step1", ok({{"regisiter_token", "reg-77"}}));
  fill("14612345678", "secret1");
  tapSignUp();
  EXPECT_FALSE(screen->signUpButton()->isEnabled());
  EXPECT_EQ(shownTitle(screen->signUpButton()), "注册中");
  EXPECT_TRUE(UIApplication::sharedApplication().isNetworkActivityIndicatorVisible());
  waitForReplies();

  ASSERT_EQ(sent(), 1u);
  EXPECT_EQ(server.requests("SjUser", "register_step1")[0].form(),
            Value({{"mobile", "14612345678"}, {"password", "secret1"}, {"country_code", "0086"}}));
  const auto next = topAs<VerifyCodeViewController>();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->phoneNumber(), "14612345678");
  EXPECT_EQ(next->token(), "reg-77");
  EXPECT_EQ(next->country_code(), "0086");
  EXPECT_TRUE(screen->signUpButton()->isEnabled());
  EXPECT_FALSE(UIApplication::sharedApplication().isNetworkActivityIndicatorVisible());
}

TEST_F(SignUpTest, APickedCountryIsSentAndSwitchesToTheLengthRule) {
  pickCountry("852");
  EXPECT_EQ(screen->zoneCode()->text(), "00852  |  中国香港");
  EXPECT_EQ(screen->selgZneCode(), "00852");

  fill("1234567", "secret1");
  tapSignUp();
  waitForReplies();
  EXPECT_EQ(toasts(), std::vector<std::string>{SignUpViewController::kWrongNumberToast});
  letToastsGo();

  server.reply("SjUser", "register_step1", ok({{"regisiter_token", "reg-8"}}));
  fill("91234567", "secret1");
  tapSignUp();
  waitForReplies();
  ASSERT_EQ(sent(), 1u);
  EXPECT_EQ(server.requests("SjUser", "register_step1")[0].field("country_code"), "00852");
  ASSERT_TRUE(topAs<VerifyCodeViewController>());
  EXPECT_EQ(topAs<VerifyCodeViewController>()->country_code(), "00852");
  navigation->popViewControllerAnimated(false);

  // The mainland picked from the list also takes the length rule.
  pickCountry("86");
  EXPECT_EQ(screen->selgZneCode(), "0086");
  server.reply("SjUser", "register_step1", ok({{"regisiter_token", "reg-9"}}));
  fill("12345678", "secret1");
  tapSignUp();
  waitForReplies();
  EXPECT_EQ(sent(), 2u);
}

TEST_F(SignUpTest, ARefusalOrAFailedRequestShowsItsToastAndGivesTheButtonBack) {
  const struct {
    const char* name;
    Reply reply;
    const char* toast;
  } cases[] = {
      {"refused", refused("该手机号已注册"), "该手机号已注册"},
      {"server error", Reply::status(500), SignUpViewController::kOfflineToast},
      {"connection dropped", Reply::dropped(), SignUpViewController::kOfflineToast},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.reply("SjUser", "register_step1", c.reply);
    fill("13800000000", "secret1");
    tapSignUp();
    waitForReplies();
    EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
    EXPECT_TRUE(screen->signUpButton()->isEnabled());
    EXPECT_EQ(top(), screen);
    letToastsGo();
  }
}

// A refusal without a text for the user says the sign-up failed: never a
// number, a dump of what the server sent, "(null)", nothing at all, or a
// lost connection.
TEST_F(SignUpTest, ARefusalWithoutATextSaysSignUpFailed) {
  for (const auto& kind : notAMessageKinds()) {
    SCOPED_TRACE(kind.name);
    server.reply("SjUser", "register_step1", Reply::json(refusalWith(kind)));
    fill("13800000000", "secret1");
    tapSignUp();
    waitForReplies();
    EXPECT_EQ(toasts(), std::vector<std::string>{"注册失败"});
    EXPECT_TRUE(screen->signUpButton()->isEnabled());
    EXPECT_EQ(top(), screen);
    letToastsGo();
  }
}

TEST_F(SignUpTest, TheReturnKeySignsUpWithoutDisablingAndNotTwiceAtOnce) {
  server.reply("SjUser", "register_step1", ok({{"regisiter_token", "reg-1"}}).heldUntil("reply"));
  fill("13800000000", "secret1");
  ASSERT_TRUE(screen->phoneNumber()->pressReturn());
  EXPECT_TRUE(screen->password()->isFirstResponder()) << "return in the number goes on to the password";
  ASSERT_TRUE(screen->password()->pressReturn());
  ASSERT_TRUE(screen->password()->pressReturn());
  server.waitForRequests("SjUser", "register_step1", 1);
  EXPECT_TRUE(screen->signUpButton()->isEnabled());
  EXPECT_TRUE(screen->isSigningUp());
  server.release("reply");
  waitForReplies();
  EXPECT_EQ(sent(), 1u);
  EXPECT_EQ(navigation->viewControllers().size(), 3u) << "one code step";
}

TEST_F(SignUpTest, TheAgreementLinkOpensThePrivacyPageInTheApp) {
  const auto link = screen->hyperlinkTextView();
  ASSERT_TRUE(Finger::tap(link));
  RunLoopTesting::runUntilIdle();
  EXPECT_TRUE(topAs<ZavoPrivacyViewController>());
  EXPECT_TRUE(UIApplication::sharedApplication().openedURLs().empty());
}

TEST_F(SignUpTest, ThePasswordNeverReachesTheLog) {
  Log::setCapturing(true);
  Log::takeCaptured();
  server.reply("SjUser", "register_step1", refused("x"));
  fill("13800000000", "pw-4711-secret");
  tapSignUp();
  waitForReplies();
  const auto lines = Log::takeCaptured();
  Log::setCapturing(false);
  ASSERT_FALSE(lines.empty());
  for (const auto& line : lines) EXPECT_EQ(line.find("pw-4711-secret"), std::string::npos) << line;
}

}  // namespace
