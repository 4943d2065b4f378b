// Every account step that hands a token or an id from its reply to the next
// step, accepted (status 1) without it: no data at all, data of another
// kind, or the member missing, null, a list, a dictionary, an empty or blank
// text, a placeholder or a boolean, or a user id no account has (0 among them). Such a reply is a failed one, as a
// person meets it: the screen stays and says the network failed, nothing of
// a sign-in is stored and the unread poll does not start, and the button
// takes the same tap again, which goes on once the server answers well.
// (The profile step's interest list is ProfileTest's; the password reset and
// the binding carry nothing from a reply to the next step.)

#include <gtest/gtest.h>

#include <functional>

#include "app/account/LoginViewController.h"
#include "app/account/ProfileViewController.h"
#include "app/account/SignUpViewController.h"
#include "app/account/TypeTextField.h"
#include "app/account/VerifyCodeViewController.h"
#include "app/base/storage/EncryptedPreferences.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/frame/ZavoTabBarController.h"
#include "app/frame/views/GreenColorButton.h"
#include "app/messages/ZavoNotificationCenter.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UITextField.h"
#include "tests/app/account/AccountTestSupport.h"
#include "tests/app/base/UserInput.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace AccountStepsIncompleteReplyTests {

namespace {

constexpr const char* kNetwork = "网络连接失败!";
constexpr const char* kSignedInKeys[] = {"access_token", "user_id", "user_name", "user_avatar"};

// A step, by what its reply must hold for the next one.
struct Step {
  const char* name;
  const char* act;
  // The data of a good reply.
  Value good;
  // The members the next step goes on with.
  std::vector<std::string> needed;
};

const std::vector<Step>& steps() {
  static const std::vector<Step> all = {
      {"SignIn",
       "authorize",
       {{"access_token", "tok-9"}, {"user_id", "9"}, {"user_name", "阿青"}, {"user_avatar", "/a/9.jpg"}},
       {"access_token", "user_id"}},
      {"SignUpStepOne", "register_step1", {{"regisiter_token", "reg-1"}, {"resend_seconds", 60}}, {"regisiter_token"}},
      {"SignUpCodeStep",
       "register_step2",
       {{"access_token", "tok-new"}, {"user_id", 1042}, {"user_name", "新用户1042"}},
       {"access_token", "user_id"}},
  };
  return all;
}

// An accepted reply that lacks what the next step needs.
struct Shape {
  std::string name;
  Value reply;
};

std::vector<Shape> shapesOf(const Step& step) {
  const auto accepted = [](const Value& data) { return Value{{"status", 1}, {"info", "成功"}, {"data", data}}; };
  std::vector<Shape> shapes = {
      {"NoData", Value{{"status", 1}}},
      {"DataNull", accepted(nullptr)},
      {"DataText", accepted("ok")},
      {"DataList", accepted(Value::array({step.good}))},
  };
  for (const std::string& member : step.needed) {
    Value without = step.good;
    without.erase(member);
    shapes.push_back({member + "_Missing", accepted(without)});
    const struct {
      const char* name;
      Value value;
    } wrong[] = {
        {"Null", nullptr},     {"List", Value::array({step.good.at(member)})}, {"Dictionary", Value::object()},
        {"Empty", ""},         {"Blank", "  "},                           {"Placeholder", "(null)"},
        {"Boolean", true},
    };
    for (const auto& w : wrong) {
      Value data = step.good;
      data[member] = w.value;
      shapes.push_back({member + "_" + w.name, accepted(data)});
    }
    if (member != "user_id") continue;
    // An id no account has reads as no one, as a missing one does.
    const struct {
      const char* name;
      Value value;
    } noAccount[] = {
        {"Zero", 0},          {"ZeroText", "0"},  {"Negative", -9},         {"LeadingZero", "09"},
        {"Fraction", "9.5"},  {"Letters", "u9"},  {"Blanks", " 9 "},        {"PastInt64", "99999999999999999999"},
    };
    for (const auto& n : noAccount) {
      Value data = step.good;
      data[member] = n.value;
      shapes.push_back({member + "_" + n.name, accepted(data)});
    }
  }
  return shapes;
}

struct Case {
  std::size_t step;
  std::size_t shape;
};

std::vector<Case> allCases() {
  std::vector<Case> cases;
  for (std::size_t s = 0; s < steps().size(); ++s) {
    for (std::size_t k = 0; k < shapesOf(steps()[s]).size(); ++k) cases.push_back({s, k});
  }
  return cases;
}

class AccountStepsIncompleteReplyTest : public AccountTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    AccountTest::SetUp();
    // What the screens after a sign-in read as they appear.
    answerTabPagesEmpty();
    server.replyByDefault("SjUserCenter", "get_new_notify", ok({{"new_notify", "0"}}));
  }

  void tap(const std::shared_ptr<UIView>& view) {
    ASSERT_TRUE(Finger::tap(view)) << Finger::lastError();
    waitForReplies();
  }

  // Opens the step's screen as a person reaches it, fills it in, and
  // answers its button; the screen's button then sends the step.
  std::shared_ptr<UIButton> open(const Step& step) {
    const std::string act = step.act;
    if (act == "authorize") {
      const auto login = openLogin("13800000001", "sample1");
      return login ? login->loginButton() : nullptr;
    }
    const auto signUp = SignUpViewController::init();
    AccountTest::open(signUp);
    if (!UserInput::typeInto(signUp->phoneNumber(), "13800000009") ||
        !UserInput::typeInto(signUp->password(), "secret9")) {
      ADD_FAILURE() << "the sign-up fields take typing";
      return nullptr;
    }
    if (act == "register_step1") return signUp->signUpButton();
    server.reply("SjUser", "register_step1", ok({{"regisiter_token", "reg-1"}}));
    tap(signUp->signUpButton());
    const auto code = topAs<VerifyCodeViewController>();
    if (!code || !UserInput::typeInto(code->verifyCodeTextField(), "123456")) {
      ADD_FAILURE() << "the code step opens and takes the code: " << testing::PrintToString(toasts());
      return nullptr;
    }
    return code->confirmButton();
  }

  // Whether the person has gone on past the step, with what it carried.
  bool movedOn(const Step& step) const {
    const std::string act = step.act;
    if (act == "authorize") return topAs<ZavoTabBarController>() && SignedInAccount::userId() == "9";
    if (act == "register_step1") {
      const auto code = topAs<VerifyCodeViewController>();
      return code && code->token() == "reg-1";
    }
    return topAs<ProfileViewController>() && SignedInAccount::userId() == "1042";
  }

  static std::vector<std::string> storedKeys() {
    std::vector<std::string> keys;
    for (const char* key : kSignedInKeys) {
      if (EncryptedPreferences::decryptedValueForKey(key)) keys.push_back(key);
    }
    return keys;
  }
};

TEST_P(AccountStepsIncompleteReplyTest, IsAFailedReplyAndTheSameTapGoesOnLater) {
  const Step& step = steps()[GetParam().step];
  const Shape shape = shapesOf(step)[GetParam().shape];
  SCOPED_TRACE(std::string(step.name) + " answered " + toJSON(shape.reply));
  const auto button = open(step);
  ASSERT_TRUE(button);
  const auto screen = top();
  const std::string title = shownTitle(button);

  server.reply("SjUser", step.act, Reply::json(shape.reply));
  tap(button);
  EXPECT_EQ(server.requests("SjUser", step.act).size(), 1u);
  EXPECT_EQ(top(), screen) << "the step stays";
  EXPECT_EQ(toasts(), std::vector<std::string>{kNetwork});
  EXPECT_EQ(storedKeys(), std::vector<std::string>{}) << "no half sign-in";
  EXPECT_FALSE(ZavoNotificationCenter::sharedCenter()) << "no unread poll for no one";
  EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(shownTitle(button), title);
  letToastsGo();

  // The same tap, once the server answers well.
  server.reply("SjUser", step.act, ok(step.good));
  tap(button);
  EXPECT_EQ(server.requests("SjUser", step.act).size(), 2u);
  EXPECT_TRUE(movedOn(step)) << testing::PrintToString(toasts());
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  const Step& step = steps()[info.param.step];
  return std::string(step.name) + "_" + shapesOf(step)[info.param.shape].name;
}

INSTANTIATE_TEST_SUITE_P(EveryStepThatHandsATokenOn, AccountStepsIncompleteReplyTest, ::testing::ValuesIn(allCases()),
                         caseName);

}  // namespace

}  // namespace AccountStepsIncompleteReplyTests
