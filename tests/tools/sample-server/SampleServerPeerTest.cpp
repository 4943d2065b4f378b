// The built sample server probed over HTTP as a stranger on the machine would:
// sessions cannot be guessed and end with a password reset, codes cannot be
// asked for nor passwords guessed without limit, a number is one account however it is spelled, a
// submit sent again after its reply was lost makes no second work, a call
// whose reply it drops is still carried out, and its files are its user's
// alone. Time is the server's manual clock, moved by the
// test.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/platform/foundation/TempFolder.h"
#include "tests/support/Patience.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace SampleServerPeerTests {

namespace {

// Reads the permission bits of a path, including the setuid, setgid and sticky bits. A path that
// stat cannot read gives 0, so a missing file fails every mode comparison below instead of passing
// it.
mode_t modeOf(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Each test starts its own sample server process. The fixture's helpers send calls to it as the
// app does and read the replies through the SampleServerProcess helpers.
class SampleServerPeerTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string problem;
    // With --manual-clock the server's time stands still until a test calls advanceClock, so the
    // waits and holds below are counted in exact seconds rather than wall time.
    ASSERT_TRUE(server.start(&problem, {"--manual-clock"})) << problem;
  }

  static constexpr auto status = SampleServerProcess::statusOf;
  static constexpr auto dataOf = SampleServerProcess::dataOf;
  static constexpr auto refusal = SampleServerProcess::refusalOf;

  // Asks for a password-reset code for a number without a session; the code goes where smsCode can
  // read it back.
  Value askResetCode(const std::string& number) const { return server.post("SjNoLogin", "reTelYzm", {{"tel", number}}); }
  // Sends the new password twice, with pwd and rePwd equal, so any refusal comes from the number
  // or the code alone.
  Value resetPassword(const std::string& number, const std::string& code, const std::string& password) const {
    return server.post("SjNoLogin", "updatePwd", {{"tel", number}, {"code", code}, {"pwd", password}, {"rePwd", password}});
  }
  // A small JPEG of one grey level, uploaded as the app uploads a photo; its attachment id.
  std::string upload(const std::string& token, std::uint8_t grey) const {
    const Value reply = server.postAs(token, "SjSecUserCenter", "uploadImg",
                           {{"photos[0][file_code]", SampleServerProcess::photoCode(grey)}, {"photos[0][old_name]", "a.jpg"}});
    // A reply that is not an object, or has no data, gives an empty array, so a failed upload
    // yields an empty id that callers assert against.
    const Value accepted = reply.is_object() ? reply.value("data", Value::array()) : Value::array();
    return accepted.empty() ? "" : accepted.at(0).value("attach_id", "");
  }
  // The works of user 1 whose text is `content`.
  std::vector<Value> worksOfUser1Reading(const std::string& token, const std::string& content) const {
    // Reads only the first page of up to 50 entries, so a test using it relies on user 1 having no
    // more works than that.
    const Value reply = server.postAs(token, "SjIndex", "index", {{"flagStyle", "5"}, {"other_uid", "1"}, {"page", "1"}, {"limit", "50"}});
    std::vector<Value> found;
    for (const auto& entry : dataOf(reply).value("feedList", Value::array())) {
      // Matches the text exactly, which is how the tests tell their own works apart from the
      // sample set.
      if (entry.value("group_descr", "") == content) found.push_back(entry);
    }
    return found;
  }

  SampleServerProcess server;
};

TEST_F(SampleServerPeerTest, EachSignInOpensItsOwnRandomSession) {
  // The same account, signed in once by number and once by name, must get two different sessions.
  const std::string byNumber = server.tokenOf("13800000001", "sample1");
  const std::string byName = server.tokenOf("小明", "sample1");
  EXPECT_NE(byNumber, byName) << "a new token at each sign-in";
  for (const auto& token : {byNumber, byName}) {
    // 32 hex digits carry 128 bits. The next check keeps the token to lowercase hex digits, so its
    // length alone bounds how much it can hold.
    EXPECT_GE(token.size(), 32u) << "at least 128 bits: " << token;
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
    EXPECT_EQ(server.whoIs(token), "1");
  }
  // tokenOf gives an empty string when the sign-in is refused.
  EXPECT_EQ(server.tokenOf("13800000001", "sample2"), "") << "a wrong password opens nothing";
}

TEST_F(SampleServerPeerTest, TokensNobodyWasGivenAreRefused) {
  const std::string mine = server.tokenOf("13800000001", "sample1");
  ASSERT_FALSE(mine.empty());
  // A fresh sign-up token is taken so that it can be tried where a signed-in session is required.
  const Value signUp = server.post("SjUser", "register_step1", {{"mobile", "13900001212"}, {"password", "newpass1"}});
  const std::string signUpToken = dataOf(signUp).value("regisiter_token", "");
  ASSERT_EQ(status(signUp), 1) << toJSON(signUp);
  // A sign-up token must not carry a guessable prefix like the reg- guesses below.
  EXPECT_FALSE(signUpToken.starts_with("reg-")) << signUpToken;

  std::string altered = mine;
  // Turns a last character of 0 into 1 and any other into 0. The altered token keeps its form and
  // differs from the real one by one character.
  altered.back() = altered.back() == '0' ? '1' : '0';
  const std::string guesses[] = {"sample-token-1", "sample-token-2", "sample-token-4", "reg-1", "reg-1001",
                                 "reg-1002",       "1",              altered,          signUpToken};
  for (const auto& guess : guesses) {
    EXPECT_EQ(refusal(server.postAs(guess, "SjUserCenter", "user_profile", Value::object())), "请先登录") << guess;
    // User 1 organises activity 3, where user 3 waits for review: a guess cannot pass them.
    EXPECT_EQ(status(server.postAs(guess, "SjActivity", "userPassAct", {{"actID", "3"}, {"otherUid", "3"}})), 0) << guess;
    // Each guess is also tried as a sign-up token, and it must not finish a sign-up.
    EXPECT_EQ(status(server.post("SjUser", "register_step2", {{"regisiter_token", guess}, {"captcha_code", "000000"}})), 0)
        << guess;
  }
  // After all the guesses, user 3 must still stand at status 0 in activity 3. The default of -2
  // makes an entry without userStatus fail as well.
  const Value participants = dataOf(server.postAs(mine, "SjActivity", "addActZavofan", {{"actId", "3"}, {"page", "1"}, {"limit", "20"}}));
  for (const auto& entry : participants.value("user_list", Value::array())) {
    if (entry.at("userInfo").value("user_id", "") == "3") {
      EXPECT_EQ(entry.value("userStatus", -2), 0) << "still waiting";
    }
  }
}

TEST_F(SampleServerPeerTest, APasswordResetEndsTheAccountsSessions) {
  // Two sessions of account 4, one by number and one by name, stand for two devices. A session of
  // another account shows that the reset reaches only account 4.
  const std::string phone = server.tokenOf("13800000004", "sample4");
  const std::string tablet = server.tokenOf("Luna_摄影", "sample4");
  const std::string someoneElse = server.tokenOf("13800000001", "sample1");
  ASSERT_EQ(server.whoIs(phone), "4");
  ASSERT_EQ(server.whoIs(tablet), "4");

  ASSERT_EQ(status(askResetCode("13800000004")), 1);
  // smsCode reads the code the server sent. value_or("") turns a missing code into an empty one,
  // which the reset refuses, so the assert fails.
  ASSERT_EQ(status(resetPassword("13800000004", server.smsCode("13800000004").value_or(""), "fresh-pass")), 1);

  EXPECT_EQ(server.whoIs(phone), "") << "refused after the reset";
  EXPECT_EQ(server.whoIs(tablet), "") << "every session of the account ends";
  EXPECT_EQ(server.whoIs(someoneElse), "1") << "other accounts keep theirs";
  // The old password no longer signs in, and the new one does.
  EXPECT_EQ(server.tokenOf("13800000004", "sample4"), "");
  EXPECT_EQ(server.whoIs(server.tokenOf("13800000004", "fresh-pass")), "4");
}

// A test world hashes passwords with fewer rounds than the product; each
// record keeps its count, so a server of another count still reads it.
TEST_F(SampleServerPeerTest, APasswordKeepsItsRoundsWhateverTheServerReadingIt) {
  ASSERT_EQ(status(askResetCode("13800000004")), 1);
  ASSERT_EQ(status(resetPassword("13800000004", server.smsCode("13800000004").value_or(""), "fresh-pass")), 1);
  // Each stored password record starts with its scheme and round count, so the test-world rounds
  // can be found as plain text in world.json.
  const std::string testRounds = "pbkdf2-sha256$" + std::to_string(SampleServerProcess::kTestPasswordRounds) + "$";
  EXPECT_NE(server.worldText().find(testRounds), std::string::npos);

  // Set before the restart, so only the restarted server hashes new passwords with 3000 rounds;
  // the record written above keeps its own count.
  server.setPasswordRounds(3000);
  std::string problem;
  ASSERT_TRUE(server.restart(&problem, SIGTERM)) << problem;
  // The account reset before the restart still signs in, its hash read with the rounds stored in
  // its record.
  EXPECT_EQ(server.whoIs(server.tokenOf("13800000004", "fresh-pass")), "4") << "read with the rounds it was kept with";
  ASSERT_EQ(status(askResetCode("13800000005")), 1);
  ASSERT_EQ(status(resetPassword("13800000005", server.smsCode("13800000005").value_or(""), "other-pass")), 1);
  EXPECT_NE(server.worldText().find("pbkdf2-sha256$3000$"), std::string::npos);
  EXPECT_NE(server.worldText().find(testRounds), std::string::npos) << "the older record stays as it was";
  EXPECT_EQ(server.whoIs(server.tokenOf("13800000005", "other-pass")), "5");
}

TEST_F(SampleServerPeerTest, CodeRequestsAreLimitedForEachNumber) {
  // Which call asks for the code: a reset, a sign-up's first step, or a phone binding by a
  // signed-in user.
  enum class Ask { Reset, SignUp, Binding };
  // A repeat is the same request within the minute, answered as sent with
  // the code already on its way: no new code, none of the hour's five spent.
  enum class Ends { Sent, Repeat, Refused };
  // Binding needs a session, so user 6 is the one who asks for codes to number 5.
  const std::string binder = server.tokenOf("13800000006", "sample6");
  const struct {
    const char* what;
    double advance;  // seconds the clock moves first
    Ask ask;
    const char* number;
    Ends ends;
    const char* refused;  // a piece of the refusal
    long long resendSeconds;  // what a reply sent as done says is left
  } steps[] = {
      {"the first code", 0, Ask::Reset, "13800000005", Ends::Sent, nullptr, 60},
      {"again at once", 0, Ask::Reset, "13800000005", Ends::Repeat, nullptr, 60},
      {"again after 59 s", 59, Ask::Reset, "13800000005", Ends::Repeat, nullptr, 1},
      {"the same number spelled otherwise", 0, Ask::Reset, "+86 138 0000 0005", Ends::Repeat, nullptr, 1},
      {"for another purpose within the minute", 0, Ask::Binding, "13800000005", Ends::Refused, "请1秒后再试", 0},
      {"another number is not held up", 0, Ask::SignUp, "13900003434", Ends::Sent, nullptr, 60},
      {"after the minute", 1, Ask::Reset, "13800000005", Ends::Sent, nullptr, 60},
      {"the third", 60, Ask::Reset, "13800000005", Ends::Sent, nullptr, 60},
      {"the fourth", 60, Ask::Reset, "13800000005", Ends::Sent, nullptr, 60},
      {"the fifth", 60, Ask::Reset, "013800000005", Ends::Sent, nullptr, 60},
      {"a sixth in the hour", 60, Ask::Reset, "13800000005", Ends::Refused, "获取验证码次数过多，请55分钟后再试", 0},
      {"near the hour's end", 54 * 60, Ask::Reset, "13800000005", Ends::Refused, "请1分钟后再试", 0},
      {"in the next hour", 60, Ask::Reset, "13800000005", Ends::Sent, nullptr, 60},
  };
  // The codes texted to 13800000005, by the server's log.
  const auto texted = [this] { return server.codesTexted("138****0005"); };
  // Traced on the clock: codes go out at 0 s and 60 s, then at 120, 180 and 240 s, making five in
  // the hour begun at 0 s. The sixth, at 300 s, is told 55 minutes remain. At 3540 s one minute
  // remains, and at 3600 s a new hour lets a code go out. The repeat at 59 s reports 1 second
  // left, and the binding asked at that moment is refused with that one second.
  for (const auto& step : steps) {
    if (step.advance > 0) {
      ASSERT_TRUE(server.advanceClock(step.advance)) << step.what;
    }
    // The text count and the current code are taken before each step, so a repeat or a refusal can
    // be shown to leave both unchanged.
    const std::size_t textedBefore = texted();
    const std::string before = server.smsCode("13800000005").value_or("");
    const Value signUp = {{"mobile", step.number}, {"password", "newpass1"}};
    const Value binding = {{"phone", step.number}};
    // The spelling in step.number goes to whichever call the step names; the binding goes through
    // user 6's session.
    const Value reply = step.ask == Ask::Reset    ? askResetCode(step.number)
                        : step.ask == Ask::SignUp ? server.post("SjUser", "register_step1", signUp)
                                                  : server.postAs(binder, "SjOther", "bindingPhoneFirst", binding);
    if (step.ends == Ends::Refused) {
      EXPECT_EQ(status(reply), 0) << step.what;
      EXPECT_NE(refusal(reply).find(step.refused), std::string::npos) << step.what << ": " << refusal(reply);
    } else {
      EXPECT_EQ(status(reply), 1) << step.what << ": " << toJSON(reply);
      // resend_seconds is checked on repeats too. A repeat answers with the time left on the code
      // already sent, which is 1 at the 59 s mark.
      EXPECT_EQ(dataOf(reply).value("resend_seconds", 0LL), step.resendSeconds) << step.what << ": " << toJSON(reply);
    }
    if (step.ends != Ends::Sent) {
      EXPECT_EQ(server.smsCode("13800000005").value_or(""), before) << step.what << ": the code on its way stands";
      EXPECT_EQ(texted(), textedBefore) << step.what << ": nothing is texted";
    } else if (std::string(step.number).ends_with("0005")) {
      EXPECT_EQ(texted(), textedBefore + 1) << step.what;
    }
  }
}

TEST_F(SampleServerPeerTest, ANewCodeInTheSameHourBringsNoFreshTries) {
  const std::string number = "13800000004";
  // Gives a six-digit code that always differs from the real one, so each try is surely wrong.
  const auto wrong = [](const std::string& code) { return code == "000000" ? std::string("000001") : std::string("000000"); };
  ASSERT_EQ(status(askResetCode(number)), 1);
  const std::string first = server.smsCode(number).value_or("");
  // Three wrong tries on the first code, each answered with error_id 115.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(resetPassword(number, wrong(first), "taken-over").value("error_id", 0), 115);

  // A minute later a new code may be asked for, but the hour's count of wrong tries carries over
  // to it.
  ASSERT_TRUE(server.advanceClock(60));
  ASSERT_EQ(status(askResetCode(number)), 1);
  const std::string second = server.smsCode(number).value_or("");
  ASSERT_FALSE(second.empty());
  for (int i = 0; i < 2; ++i) EXPECT_EQ(resetPassword(number, wrong(second), "taken-over").value("error_id", 0), 115);
  // Three tries plus two make five wrong tries in the hour; after the fifth, no code is held for
  // the number.
  EXPECT_FALSE(server.smsCode(number)) << "the fifth wrong try of the hour ends the code";
  // Even the second code's true value is now refused, since that code was ended.
  EXPECT_EQ(resetPassword(number, second, "taken-over").value("error_id", 0), 115);

  ASSERT_TRUE(server.advanceClock(60));
  // Asking again within the same hour is refused, because the wrong tries still count against the
  // number.
  const Value refused = askResetCode(number);
  EXPECT_EQ(status(refused), 0);
  EXPECT_NE(refusal(refused).find("验证码错误次数过多"), std::string::npos) << refusal(refused);

  ASSERT_TRUE(server.advanceClock(3600));
  ASSERT_EQ(status(askResetCode(number)), 1) << "a new hour, new tries";
  EXPECT_EQ(status(resetPassword(number, server.smsCode(number).value_or(""), "fresh-pass")), 1);
  // The password named in the failed tries never took effect.
  EXPECT_EQ(server.tokenOf(number, "taken-over"), "");
}

// Wrong passwords are limited for each account, by its number and its name
// alike: the fifth in a row holds its sign-in for 15 minutes of the server's
// clock, the right password too, while other accounts go on; the hold's end
// or a right password starts the count afresh.
TEST_F(SampleServerPeerTest, WrongPasswordsInARowHoldTheAccountsSignInForAWhile) {
  // How one sign-in step ends: with a session, with a plain wrong-password refusal, or with a
  // hold.
  enum class Ends { SignedIn, Wrong, Held };
  const struct {
    const char* what;
    double advance;  // seconds the clock moves first
    const char* account;
    const char* password;
    Ends ends;
    const char* held;  // the hold's text
  } steps[] = {
      {"a first wrong password", 0, "13800000004", "guess1", Ends::Wrong, nullptr},
      {"the right one starts the count afresh", 0, "13800000004", "sample4", Ends::SignedIn, nullptr},
      {"a wrong one", 0, "13800000004", "guess1", Ends::Wrong, nullptr},
      {"a second, by name", 0, "Luna_摄影", "guess2", Ends::Wrong, nullptr},
      {"a third, the number spelled otherwise", 0, "+86 138 0000 0004", "guess3", Ends::Wrong, nullptr},
      {"another account's wrong one counts for that one", 0, "13800000005", "guess", Ends::Wrong, nullptr},
      {"a fourth", 30, "13800000004", "guess4", Ends::Wrong, nullptr},
      {"the fifth in a row", 0, "13800000004", "guess5", Ends::Held, "密码错误次数过多，请15分钟后再试"},
      {"the right password while held", 0, "13800000004", "sample4", Ends::Held, "请15分钟后再试"},
      {"by name while held", 0, "Luna_摄影", "sample4", Ends::Held, "请15分钟后再试"},
      {"another account goes on", 0, "13800000005", "sample5", Ends::SignedIn, nullptr},
      {"near the hold's end", 14 * 60 + 1, "13800000004", "sample4", Ends::Held, "请1分钟后再试"},
      {"after the hold a wrong one is only wrong", 59, "13800000004", "guess6", Ends::Wrong, nullptr},
      {"and the right one signs in", 0, "13800000004", "sample4", Ends::SignedIn, nullptr},
  };
  // Traced on the clock: account 4's count goes to 1, back to 0 on the right password, then 1, 2
  // (by name), 3 (spelled otherwise), and 4 at 30 s. The fifth, also at 30 s, starts a 15-minute
  // hold that ends at 930 s. At 871 s, 59 s remain and the reply says one minute. At 930 s the
  // hold is over, and a wrong password only starts a fresh count. Account 5's wrong password in
  // between does not break account 4's run.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.advance > 0) {
      ASSERT_TRUE(server.advanceClock(step.advance));
    }
    const Value reply = server.post("SjUser", "authorize", {{"user", step.account}, {"password", step.password}});
    switch (step.ends) {
      case Ends::SignedIn:
        EXPECT_EQ(status(reply), 1) << toJSON(reply);
        EXPECT_FALSE(dataOf(reply).value("access_token", "").empty());
        break;
      case Ends::Wrong:
        EXPECT_EQ(refusal(reply), "用户名或密码错误") << toJSON(reply);
        // A plain wrong password carries no error_id, which is what tells it apart from a hold's
        // 116.
        EXPECT_FALSE(reply.contains("error_id"));
        break;
      case Ends::Held:
        EXPECT_EQ(status(reply), 0);
        EXPECT_NE(refusal(reply).find(step.held), std::string::npos) << refusal(reply);
        EXPECT_EQ(reply.value("error_id", 0), 116) << "the app tells a hold from a wrong password by it";
        break;
    }
  }

  // A new password, by the account's code, starts the count afresh too.
  for (int i = 0; i < 5; ++i) server.post("SjUser", "authorize", {{"user", "13800000006"}, {"password", "guess"}});
  ASSERT_EQ(server.tokenOf("13800000006", "sample6"), "") << "held";
  ASSERT_EQ(status(askResetCode("13800000006")), 1);
  // The reset by SMS code lifts the hold along with changing the password.
  ASSERT_EQ(status(resetPassword("13800000006", server.smsCode("13800000006").value_or(""), "fresh-pass")), 1);
  EXPECT_EQ(server.whoIs(server.tokenOf("13800000006", "fresh-pass")), "6");
}

TEST_F(SampleServerPeerTest, ANumberIsOneAccountHoweverItIsSpelled) {
  // Each spelling of user 1's number, with spaces, separators, country codes or a character before
  // the digits, must be read as the same number for both sign-up and sign-in.
  const char* const spellings[] = {" 13800000001", "13800000001 ", "+8613800000001", "013800000001",
                                   "008613800000001", "138 0000 0001", "+86 138-0000-0001", "\xE3\x80\x80" "13800000001"};
  for (const char* spelling : spellings) {
    const Value signUp = server.post("SjUser", "register_step1", {{"mobile", spelling}, {"password", "newpass1"}});
    EXPECT_EQ(refusal(signUp), "该手机号已注册") << "[" << spelling << "]";
    EXPECT_EQ(server.whoIs(server.tokenOf(spelling, "sample1")), "1") << "[" << spelling << "]";
  }

  // A new number signed up with a country code is stored plainly: the
  // other spellings sign in and cannot sign up again.
  const Value step1 = server.post("SjUser", "register_step1", {{"mobile", "+86 139 0000 5555"}, {"password", "newpass1"}});
  ASSERT_EQ(status(step1), 1) << toJSON(step1);
  const Value step2 = server.post("SjUser", "register_step2",
                                  {{"regisiter_token", dataOf(step1).value("regisiter_token", "")},
                                   {"captcha_code", server.smsCode("13900005555").value_or("")}});
  ASSERT_EQ(status(step2), 1) << toJSON(step2);
  const std::string newUser = dataOf(step2).value("user_id", "");
  EXPECT_EQ(server.whoIs(dataOf(step2).value("access_token", "")), newUser) << "signed in by the sign-up";
  // 013900005555 is another spelling of the new number, and it signs in to the same user.
  EXPECT_EQ(server.whoIs(server.tokenOf("013900005555", "newpass1")), newUser);
  EXPECT_EQ(refusal(server.post("SjUser", "register_step1", {{"mobile", "13900005555"}, {"password", "newpass1"}})),
            "该手机号已注册");
  // Once its +86 prefix is dropped, too few digits remain, so the format is refused rather than
  // the number being taken as registered.
  EXPECT_EQ(refusal(server.post("SjUser", "register_step1", {{"mobile", "+86 1390"}, {"password", "newpass1"}})),
            "手机号码格式不对");

  // The reset, find friends and binding read numbers the same way.
  ASSERT_EQ(status(askResetCode("+86 138 0000 0002")), 1);
  // The code was asked for with a spaced +86 spelling and is used with a leading 0; both spellings
  // must reach number 2.
  EXPECT_EQ(status(resetPassword("013800000002", server.smsCode("13800000002").value_or(""), "fresh-pass")), 1);
  EXPECT_EQ(server.whoIs(server.tokenOf("13800000002", "fresh-pass")), "2");

  const std::string luna = server.tokenOf("13800000004", "sample4");
  // Two numbers in two spellings, separated by a comma, must find users 2 and 3 and no one else.
  const Value friends = server.postAs(luna, "SjOther", "phoneUserList", {{"phone_numbers", "+86 138 0000 0002,013800000003"}});
  std::set<std::string> found;
  for (const auto& entry : dataOf(friends).value("group_list", Value::array())) {
    found.insert(entry.value("userInfo", Value::object()).value("user_id", ""));
  }
  EXPECT_EQ(found, (std::set<std::string>{"2", "3"})) << toJSON(friends);

  // The number is bound under a +86 spelling and confirmed under plain digits, and isBindingMoblie
  // then reads it back plain.
  ASSERT_EQ(status(server.postAs(luna, "SjOther", "bindingPhoneFirst", {{"phone", "+8613912340004"}})), 1);
  EXPECT_EQ(status(server.postAs(luna, "SjOther", "bindingPhoneTwo",
                      {{"phone", "13912340004"}, {"yzm", server.smsCode("13912340004").value_or("")}})),
            1);
  EXPECT_EQ(dataOf(server.postAs(luna, "SjOther", "isBindingMoblie", Value::object())).value("tel", ""), "13912340004");
  // Number 5's user is refused the same number spelled with a leading 0 and spaces, since account
  // 4 already holds it.
  EXPECT_EQ(refusal(server.postAs(server.tokenOf("13800000005", "sample5"), "SjOther", "bindingPhoneFirst", {{"phone", "0 139 1234 0004"}})),
            "该号码已绑定其他账号");
}

TEST_F(SampleServerPeerTest, AttachmentsGoIntoOneWorkOnly) {
  const std::string mine = server.tokenOf("13800000001", "sample1");
  const std::string a = upload(mine, 40);
  const std::string b = upload(mine, 120);
  const std::string c = upload(mine, 200);
  ASSERT_FALSE(a.empty() || b.empty() || c.empty());
  // The first submit makes the work whose group_id every repeat must answer with.
  const Value first = server.postAs(mine, "SjSecUserCenter", "submitPost", {{"attach_ids", a + "," + b}, {"content", "同一作品"}});
  ASSERT_EQ(status(first), 1) << toJSON(first);
  const std::string work = dataOf(first).value("group_id", "");

  const struct {
    const char* what;
    const char* act;
    std::string ids;
  } repeats[] = {
      {"the same submit", "submitPost", a + "," + b},
      {"the same photos in another order", "submitPost", b + "," + a},
      {"the same photos into an activity", "postAct", a + "," + b},
  };
  for (const auto& repeat : repeats) {
    // actID is sent with every repeat so that one form serves both submitPost and postAct; the
    // module follows from the act.
    const Value reply = server.postAs(mine, std::string(repeat.act) == "postAct" ? "SjActivity" : "SjSecUserCenter", repeat.act,
                           {{"attach_ids", repeat.ids}, {"content", "同一作品"}, {"actID", "3"}});
    EXPECT_EQ(status(reply), 1) << repeat.what << ": " << toJSON(reply);
    // A repeat, whether in another order or into an activity, is answered as the first submit
    // rather than refused.
    EXPECT_EQ(dataOf(reply).value("group_id", ""), work) << repeat.what << ": answered as the first submit";
  }
  const struct {
    const char* what;
    std::string token;
    std::string ids;
    const char* refused;
  } refusals[] = {
      {"part of a published work", mine, a, "图片已发布过"},
      {"a published photo with a new one", mine, a + "," + c, "图片已发布过"},
      {"one photo twice", mine, c + "," + c, "图片重复"},
      {"another user's photo", server.tokenOf("13800000002", "sample2"), c, "图片不存在"},
  };
  // Every refused submit uses the same text, so the check after the loop can show that none of
  // them made a work.
  for (const auto& refused : refusals) {
    const Value reply = server.postAs(refused.token, "SjSecUserCenter", "submitPost", {{"attach_ids", refused.ids}, {"content", "别的"}});
    EXPECT_EQ(refusal(reply), refused.refused) << refused.what;
  }

  const auto works = worksOfUser1Reading(mine, "同一作品");
  // Only the first submit made a work, and it holds its two photos.
  ASSERT_EQ(works.size(), 1u) << "one work however often it was sent";
  EXPECT_EQ(works[0].value("photo_list", Value::array()).size(), 2u);
  EXPECT_TRUE(worksOfUser1Reading(mine, "别的").empty());
  // c was used only in refused submits, so it is still free for a new work.
  const Value next = server.postAs(mine, "SjSecUserCenter", "submitPost", {{"attach_ids", c}, {"content", "新作品"}});
  EXPECT_EQ(status(next), 1);
  EXPECT_NE(dataOf(next).value("group_id", ""), work) << "an unused photo makes a new work";

  // Deleted, the work is not made again of its photos.
  ASSERT_EQ(status(server.postAs(mine, "SjOther", "delWorks", {{"group_id", work}})), 1);
  // Sending the deleted work's photos again is refused, not answered with the deleted work's id.
  const Value again = server.postAs(mine, "SjSecUserCenter", "submitPost", {{"attach_ids", a + "," + b}, {"content", "同一作品"}});
  EXPECT_EQ(refusal(again), "作品已被删除") << toJSON(again);
  EXPECT_TRUE(worksOfUser1Reading(mine, "同一作品").empty());
}

TEST_F(SampleServerPeerTest, ADroppedReplyLeavesTheCallCarriedOut) {
  const std::string mine = server.tokenOf("13800000001", "sample1");
  // The control call fails when no acts are named.
  EXPECT_FALSE(server.control("/sample/drop-replies", "")) << "without acts";
  // From here the server carries out message_send and add_comment but drops their replies.
  ASSERT_TRUE(server.control("/sample/drop-replies", "acts=message_send,+add_comment"));

  const Value lost = server.postAs(mine, "SjSqu", "add_comment", {{"source_id", "4"}, {"content", "没等到回复的评论"}, {"to_uid", "0"}});
  // postAs gives null when the connection closes without a reply.
  EXPECT_TRUE(lost.is_null()) << "no reply: " << toJSON(lost);
  // waitForLog confirms that the switch dropped the reply, and not some other failure.
  EXPECT_TRUE(server.waitForLog(
      [](const std::string& log) { return log.find("the reply of SjSqu/add_comment dropped") != std::string::npos; }));
  const auto commentsNamed = [&](const std::string& text) {
    const Value reply =
        server.postAs(mine, "SjSqu", "comment_squ_list", {{"group_id", "4"}, {"page", "1"}, {"limit", "50"}});
    int found = 0;
    for (const auto& comment : dataOf(reply).value("user_list", Value::array())) {
      if (comment.value("content", "") == text) ++found;
    }
    return found;
  };
  // The comment list is still answered while add_comment replies are dropped, and it shows the
  // comment exactly once.
  EXPECT_EQ(commentsNamed("没等到回复的评论"), 1) << "carried out once, and other calls still answered";

  // An empty acts list ends the dropping, so the next comment gets its reply.
  ASSERT_TRUE(server.control("/sample/drop-replies", "acts="));
  EXPECT_EQ(status(server.postAs(mine, "SjSqu", "add_comment", {{"source_id", "4"}, {"content", "第二条"}, {"to_uid", "0"}})), 1);
  EXPECT_EQ(commentsNamed("第二条"), 1);
}

TEST_F(SampleServerPeerTest, AHeldSubmitIsCarriedOutAndSendingItAgainMakesNoSecondWork) {
  const std::string mine = server.tokenOf("13800000001", "sample1");
  const std::string ids = upload(mine, 60) + "," + upload(mine, 160);
  // From here the server holds the reply of a submit until hold=0, while the submit itself is
  // already carried out.
  ASSERT_TRUE(server.control("/sample/hold-submits", "hold=1"));
  Value heldReply;
  // The held call blocks, so it runs on its own thread while the test looks at the server.
  std::thread sender([&] {
    heldReply = server.postAs(mine, "SjSecUserCenter", "submitPost", {{"attach_ids", ids}, {"content", "等回复的作品"}});
  });
  const bool held = server.waitForLog(
      [](const std::string& log) { return log.find("holding the reply of a submit") != std::string::npos; });
  // The works are checked only once the reply is known to be held, so the check cannot race the
  // reply.
  if (held) {
    EXPECT_EQ(worksOfUser1Reading(mine, "等回复的作品").size(), 1u) << "published while its reply waits";
  }
  // The hold is lifted and the thread joined before any ASSERT can return. Leaving a joinable
  // std::thread behind would end the program.
  ASSERT_TRUE(server.control("/sample/hold-submits", "hold=0"));
  sender.join();
  ASSERT_TRUE(held) << server.logText();
  ASSERT_EQ(status(heldReply), 1) << toJSON(heldReply);

  // The client never saw that reply: it sends the work again.
  const Value again = server.postAs(mine, "SjSecUserCenter", "submitPost", {{"attach_ids", ids}, {"content", "等回复的作品"}});
  // The resend answers with the group_id of the held submit, and no second work appears.
  EXPECT_EQ(dataOf(again).value("group_id", ""), dataOf(heldReply).value("group_id", ""));
  EXPECT_EQ(worksOfUser1Reading(mine, "等回复的作品").size(), 1u);
}

// The switches that show how a client meets a change the server does not
// take: a refused follow or like changes nothing, and a switch set back
// takes them again. A follow of someone followed, or a like of a liked work,
// is taken as done.
TEST_F(SampleServerPeerTest, RefusedFollowsAndLikesChangeNothingUntilSwitchedBack) {
  const std::string mine = server.tokenOf("13800000001", "sample1");
  ASSERT_FALSE(mine.empty());
  // The follow acts take the session as a token field of a plain post rather than going through
  // postAs.
  const auto follow = [&](const char* act) { return server.post("SjUser", act, {{"token", mine}, {"user_id_list", "3"}}); };
  const auto followsThree = [&] {
    // The default "?" matches neither "0" nor "1", so a profile without is_followed fails the
    // comparisons.
    return dataOf(server.postAs(mine, "SjUserCenter", "user_profile", {{"user_id", "3"}})).value("is_followed", "?");
  };
  const Value works = dataOf(server.postAs(mine, "SjIndex", "index", {{"flagStyle", "5"}, {"other_uid", "3"}, {"page", "1"}, {"limit", "1"}}));
  ASSERT_FALSE(works.value("feedList", Value::array()).empty());
  const Value work = works["feedList"][0];
  const std::string feed = work.value("feed_id", "");
  const auto like = [&](const char* act) { return server.postAs(mine, "SjSqu", act, {{"feed_id", feed}}); };
  const auto likesIt = [&] {
    // The default -1 matches neither 0 nor 1, so a detail without is_digged fails the comparisons.
    return dataOf(server.postAs(mine, "SjSqu", "detail", {{"group_id", work.value("group_id", "")}}))["group_data"].value("is_digged", -1);
  };
  // Neither followed nor liked to begin with.
  ASSERT_EQ(status(follow("un_interest")), 1);
  // Unliking first makes the starting state known, whatever the sample set holds.
  ASSERT_EQ(status(like("del_digg")), 1);
  ASSERT_EQ(followsThree(), "0");
  ASSERT_EQ(likesIt(), 0);

  const struct {
    const char* path;
    const char* form;
    int status;
  } controls[] = {{"/sample/refuse-follows", "refuse=1", 200},
                  {"/sample/refuse-likes", "refuse=1", 200},
                  {"/sample/refuse-likes", "refuse=yes", 400}};
  // control returns true only when the server takes the switch. refuse=yes is answered with 400,
  // so control must return false and leave likes refused.
  for (const auto& control : controls) {
    EXPECT_EQ(server.control(control.path, control.form), control.status == 200) << control.path << " " << control.form;
  }
  // Both follow and unfollow are refused while the switch is on.
  for (const char* act : {"add_interest", "un_interest"}) {
    const Value refused = follow(act);
    EXPECT_EQ(status(refused), 0) << act;
    EXPECT_EQ(refusal(refused), "关注失败，请稍后再试") << act;
  }
  EXPECT_EQ(refusal(like("add_digg")), "点赞失败，请稍后再试");
  EXPECT_EQ(followsThree(), "0") << "a refused follow changes nothing";
  EXPECT_EQ(likesIt(), 0) << "a refused like changes nothing";

  ASSERT_TRUE(server.control("/sample/refuse-follows", "refuse=0"));
  ASSERT_TRUE(server.control("/sample/refuse-likes", "refuse=0"));
  // Each act is sent twice: a repeat of a follow or like already done must still answer with
  // status 1.
  for (int time = 0; time < 2; ++time) {
    EXPECT_EQ(status(follow("add_interest")), 1) << "taken, also when followed already";
    EXPECT_EQ(status(like("add_digg")), 1) << "taken, also when liked already";
  }
  EXPECT_EQ(followsThree(), "1");
  EXPECT_EQ(likesIt(), 1);
}

TEST_F(SampleServerPeerTest, ItsFoldersAndFilesAreItsUsersAlone) {
  const std::string mine = server.tokenOf("13800000001", "sample1");
  // An upload and a reset code make the uploads folder and the SMS outbox exist, so the walk below
  // covers files of each kind.
  ASSERT_FALSE(upload(mine, 90).empty());
  ASSERT_EQ(status(askResetCode("13800000003")), 1);
  const std::filesystem::path root = server.dataDir();
  for (const char* made : {"world.json", "uploads", "sms-outbox/13800000003"}) {
    EXPECT_TRUE(std::filesystem::exists(root / made)) << made;
  }
  // The data folder itself, and every folder below it, must be 0700, and every file 0600.
  EXPECT_EQ(modeOf(root), 0700u);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    EXPECT_EQ(modeOf(entry.path()), entry.is_directory() ? 0700u : 0600u) << entry.path();
  }
}

// Without --data-dir the server makes a fresh folder of its own, which nobody
// else can have made first.
TEST(SampleServerDataFolderTest, WithoutADataFolderEachServerMakesAFreshPrivateOne) {
  TempFolder temporary;
  // What another user could have made to catch a server's data.
  std::filesystem::create_directory(temporary / "zavo-sample-server");
  // The fixed-name folder is left open to everyone, as a folder planted by another user would be.
  std::filesystem::permissions(temporary / "zavo-sample-server", std::filesystem::perms::all);

  SampleServerProcess first;
  SampleServerProcess second;
  std::set<std::string> folders;
  for (SampleServerProcess* server : {&first, &second}) {
    // Set before start, so the data folder is made inside this temporary folder.
    server->useTemporaryFolder(temporary.path());
    std::string problem;
    ASSERT_TRUE(server->start(&problem)) << problem;
    const std::filesystem::path folder = server->dataDir();
    EXPECT_EQ(folder.parent_path(), std::filesystem::path(temporary.path())) << folder;
    // The folder's name is the fixed name followed by a dot and a suffix, so each server gets a
    // name of its own.
    EXPECT_TRUE(folder.filename().string().starts_with("zavo-sample-server.")) << folder;
    EXPECT_EQ(modeOf(folder), 0700u) << folder;
    EXPECT_EQ(modeOf(folder / "world.json"), 0600u) << folder;
    folders.insert(folder.string());
  }
  // Two servers started in the same place get two different folders.
  EXPECT_EQ(folders.size(), 2u) << "each run its own folder";
  // The planted folder stays empty, so neither server wrote into it.
  EXPECT_TRUE(std::filesystem::is_empty(temporary / "zavo-sample-server")) << "the fixed name is not used";
}

}  // namespace

}  // namespace SampleServerPeerTests
