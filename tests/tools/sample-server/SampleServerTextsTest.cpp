// The built sample server judges a name, a text and a picture as the app
// shows them: a name with blanks at its ends (characters that draw nothing,
// as the braille blank, among them) or invisible characters inside is that
// name (kept without them, and refused where another user has it), names
// that show alike (full-width letters, any kind of space or a run of them
// inside) are one name, a new account's first name is one nobody holds, an
// emoji joined by a joiner is a name kept whole, every call that looks a
// name up reads it as it shows, a mention names whom the app's link names, a
// name or a comment or message of blanks alone is an empty one, a control
// character, a direction mark, an unassigned character or bytes that are no
// UTF-8 never go into a name, nor is a name of combining marks alone, search
// words count without the blanks at their ends, a password's length is
// counted in characters, and an avatar that is no picture is refused by
// every call that takes one. Whatever it refuses leaves its world as it was,
// and its own calls read back what it held before.

#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Base64.h"
#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/support/PatientClient.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace SampleServerTextsTests {

namespace {

constexpr auto status = SampleServerProcess::statusOf;
constexpr auto dataOf = SampleServerProcess::dataOf;
constexpr auto refusal = SampleServerProcess::refusalOf;
constexpr auto photoCode = SampleServerProcess::photoCode;

class SampleServerTextsTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string problem;
    ASSERT_TRUE(server.start(&problem)) << problem;
    // 小明 (user 1) follows 阿青 (user 2): he is among her fans.
    xiaoming = server.tokenOf("13800000001", "sample1");
    aqing = server.tokenOf("13800000002", "sample2");
    ASSERT_FALSE(xiaoming.empty() || aqing.empty());
  }

  Value profile(const std::string& token, const Value& which = Value::object()) const {
    return dataOf(server.postAs(token, "SjUserCenter", "user_profile", which));
  }
  // The names of 阿青's fans, as her fans list reads.
  std::vector<std::string> fansOfAqing() const {
    std::vector<std::string> names;
    const Value page =
        dataOf(server.postAs(aqing, "SjUserCenter", "followed_list", {{"page", "1"}, {"limit", "50"}}));
    for (const auto& fan : page.value("followed_list", Value::array())) names.push_back(fan.value("user_name", ""));
    return names;
  }
  std::vector<std::string> commentsOn(const std::string& work) const {
    std::vector<std::string> texts;
    const Value page = dataOf(
        server.postAs(xiaoming, "SjSqu", "comment_squ_list", {{"group_id", work}, {"page", "1"}, {"limit", "50"}}));
    for (const auto& comment : page.value("user_list", Value::array())) texts.push_back(comment.value("content", ""));
    return texts;
  }
  std::vector<std::string> messagesOf(const std::string& listId) const {
    std::vector<std::string> texts;
    const Value page = dataOf(
        server.postAs(xiaoming, "SjUserCenter", "message_detail", {{"list_id", listId}, {"page", "1"}, {"limit", "50"}}));
    for (const auto& message : page.value("message_detail_list", Value::array()))
      texts.push_back(message.value("content", ""));
    return texts;
  }
  // What the image host answers for a picture path in the avatars' style.
  int pictureStatus(const std::string& path) const {
    httplib::Client client = patientClient(server.settings().imageHost);
    const auto reply = client.Get(path + "!168x168.webp");
    return reply ? reply->status : -1;
  }

  // The ids of the users the search by name finds for `words`.
  std::vector<std::string> searched(const std::string& words) const {
    std::vector<std::string> found;
    const Value page = dataOf(server.postAs(xiaoming, "SjOther", "searchUserName",
                                            {{"keyWords", words}, {"page", "1"}, {"limit", "50"}}));
    for (const auto& entry : page.value("group_list", Value::array())) {
      found.push_back(entry.value("userInfo", Value::object()).value("user_id", ""));
    }
    return found;
  }
  // Whether `token`'s user has a mention with `content` among their @我的.
  bool hears(const std::string& token, const std::string& content) const {
    const Value list = dataOf(server.postAs(token, "SjUserCenter", "at_me_list", {{"page", "1"}, {"limit", "50"}}))
                           .value("at_me_list", Value::array());
    return std::any_of(list.begin(), list.end(), [&](const Value& n) { return n.value("content", "") == content; });
  }

  // Luna_摄影 (user 4), signed in on first use.
  const std::string& luna() {
    if (lunaToken.empty()) lunaToken = server.tokenOf("13800000004", "sample4");
    return lunaToken;
  }

  SampleServerProcess server;
  std::string xiaoming;
  std::string aqing;
  std::string lunaToken;
};

// 小明 names himself, by the profile editor and by sign-up's last step, with
// names that read as 阿青's (blanks at the ends, an invisible character
// inside), as nothing, or hold what shows as no character or turns the
// direction of what follows: each is refused, and he is still 小明 to
// himself and in 阿青's fans.
TEST_F(SampleServerTextsTest, ANameIsJudgedAsTheAppShowsItAndNothingRefusedIsKept) {
  const struct {
    const char* what;
    std::string name;
    // The refusals of edit_profile and of register_avatar.
    const char* edited;
    const char* signedUp;
  } cases[] = {
      {"阿青 with blanks", " 阿青 ", "昵称已存在", "该昵称已被使用"},
      {"阿青 with a full-width blank and a line break", "\u3000阿青\n", "昵称已存在", "该昵称已被使用"},
      {"blanks only", "   ", "昵称不能为空", "请输入昵称"},
      {"a full-width blank, a tab and a line break", "\u3000\t\n", "昵称不能为空", "请输入昵称"},
      {"阿青 with a zero-width space inside", "阿\u200b青", "昵称已存在", "该昵称已被使用"},
      {"阿青 with a zero-width non-joiner inside", "阿\u200c青", "昵称已存在", "该昵称已被使用"},
      {"阿青 with a zero-width joiner inside", "阿\u200d青", "昵称已存在", "该昵称已被使用"},
      {"阿青 with a word joiner inside", "阿\u2060青", "昵称已存在", "该昵称已被使用"},
      {"阿青 with a byte-order mark inside", "阿\ufeff青", "昵称已存在", "该昵称已被使用"},
      {"阿青 with a soft hyphen inside", "阿\u00ad青", "昵称已存在", "该昵称已被使用"},
      {"阿青 with a variation selector after her", "阿青\ufe0f", "昵称已存在", "该昵称已被使用"},
      {"阿青 after a byte-order mark and a blank, before a zero-width space", "\ufeff 阿青\u200b", "昵称已存在", "该昵称已被使用"},
      {"阿青 with a braille blank after her", "阿青\u2800", "昵称已存在", "该昵称已被使用"},
      {"阿青 between braille blanks and a full-width blank", "\u2800\u3000阿青\u2800\u2800", "昵称已存在",
       "该昵称已被使用"},
      {"阿青 after a Khitan filler", "\U00016FE4阿青", "昵称已存在", "该昵称已被使用"},
      {"a braille blank alone", "\u2800", "昵称不能为空", "请输入昵称"},
      {"a musical null notehead, a Khitan filler and a braille blank", "\U0001D159\U00016FE4\u2800", "昵称不能为空",
       "请输入昵称"},
      {"阿青 with a left-to-right mark inside", "阿\u200e青", "昵称含有无法显示的字符", "昵称含有无法显示的字符"},
      {"阿青 with a right-to-left mark inside", "阿\u200f青", "昵称含有无法显示的字符", "昵称含有无法显示的字符"},
      {"阿青 with an Arabic letter mark inside", "阿\u061c青", "昵称含有无法显示的字符", "昵称含有无法显示的字符"},
      {"invisible characters alone", "\u200b\u200c\u200d\u2060\ufeff", "昵称不能为空", "请输入昵称"},
      {"invisible characters, a Hangul filler and blanks", " \u200b\u3164\u3000\u2060 ", "昵称不能为空", "请输入昵称"},
      {"a joiner alone", "\u200d", "昵称不能为空", "请输入昵称"},
      {"a NUL inside", std::string("a\0b", 3), "昵称含有无法显示的字符", "昵称含有无法显示的字符"},
      {"a line break inside", "小\n明", "昵称含有无法显示的字符", "昵称含有无法显示的字符"},
      {"a DEL inside", "小\x7f明", "昵称含有无法显示的字符", "昵称含有无法显示的字符"},
      {"a right-to-left override", "\u202e明小", "昵称含有无法显示的字符", "昵称含有无法显示的字符"},
      {"bytes that are no UTF-8", "小\xff明", "昵称含有无法显示的字符", "昵称含有无法显示的字符"},
      {"Luna_摄影 in full-width letters", "Ｌｕｎａ_摄影", "昵称已存在", "该昵称已被使用"},
      {"Luna_摄影 with a full-width low line", "Luna＿摄影", "昵称已存在", "该昵称已被使用"},
      {"阿青 with a no-break space after her", "阿青\u00a0", "昵称已存在", "该昵称已被使用"},
      {"combining marks alone", "\u0301\u0308", "昵称含有无法显示的字符", "昵称含有无法显示的字符"},
      {"an enclosing mark and an accent among blanks", " \u20dd\u3000\u0301 ", "昵称含有无法显示的字符",
       "昵称含有无法显示的字符"},
      {"an unassigned character", "小明\u0378", "昵称含有无法显示的字符", "昵称含有无法显示的字符"},
      {"a noncharacter", "小明\ufdd0", "昵称含有无法显示的字符", "昵称含有无法显示的字符"},
  };
  // Her fans read once: reading them clears her new-fans counter.
  const auto fans = fansOfAqing();
  ASSERT_EQ(std::count(fans.begin(), fans.end(), "小明"), 1) << "小明 is among 阿青's fans";
  const std::string world = server.worldText();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Value edited = server.postAs(xiaoming, "SjUserCenter", "edit_profile", {{"user_name", c.name}});
    EXPECT_EQ(status(edited), 0);
    EXPECT_EQ(refusal(edited), c.edited);
    const Value signedUp = server.postAs(xiaoming, "SjUser", "register_avatar",
                                         {{"user_name", c.name}, {"avatar_file", photoCode(90)}});
    EXPECT_EQ(status(signedUp), 0);
    EXPECT_EQ(refusal(signedUp), c.signedUp);

    EXPECT_EQ(server.worldText(), world) << "nothing of a refused name is kept";
    EXPECT_EQ(profile(xiaoming).value("user_name", ""), "小明");
    EXPECT_EQ(fansOfAqing(), fans);
    EXPECT_EQ(profile(xiaoming, {{"user_name", "阿青"}}).value("user_id", ""), "2") << "one 阿青";
  }
  EXPECT_EQ(server.uploadsKept(), 0u) << "no avatar of a refused sign-up step is kept";

  // A name with blanks at its ends is taken as the name, kept without them,
  // and is his alone however it is spelled.
  const Value taken = server.postAs(xiaoming, "SjUserCenter", "edit_profile", {{"user_name", "\u3000小明二号 "}});
  EXPECT_EQ(status(taken), 1) << toJSON(taken);
  EXPECT_EQ(profile(xiaoming).value("user_name", ""), "小明二号");
  EXPECT_EQ(profile(aqing, {{"user_name", " 小明二号"}}).value("user_id", ""), "1");
  const auto renamed = fansOfAqing();
  EXPECT_EQ(std::count(renamed.begin(), renamed.end(), "小明二号"), 1);
  EXPECT_EQ(refusal(server.postAs(aqing, "SjUserCenter", "edit_profile", {{"user_name", "小明二号\t"}})), "昵称已存在");
  EXPECT_EQ(profile(aqing).value("user_name", ""), "阿青");
  // Letter case counts: the app shows "Luna_摄影" and "luna_摄影" as two names.
  EXPECT_EQ(status(server.postAs(aqing, "SjUserCenter", "edit_profile", {{"user_name", "luna_摄影"}})), 1);
  // The blanks of a name count neither towards its length: 20 characters and blanks are taken.
  EXPECT_EQ(status(server.postAs(aqing, "SjUserCenter", "edit_profile",
                                 {{"user_name", "  " + std::string("一二三四五六七八九十一二三四五六七八九十") + "  "}})),
            1);
  // A name nobody has, with invisible characters inside, is kept as it shows: without them.
  EXPECT_EQ(status(server.postAs(xiaoming, "SjUserCenter", "edit_profile", {{"user_name", "小明\u200b三\u2060号"}})), 1);
  EXPECT_EQ(profile(xiaoming).value("user_name", ""), "小明三号");
  // An accent on a letter is no name of marks alone.
  EXPECT_EQ(status(server.postAs(xiaoming, "SjUserCenter", "edit_profile", {{"user_name", "Zoe\u0308"}})), 1);
}

// An emoji of several pictures joined by joiners is one name, kept with
// its joiners and selectors by the profile editor and by sign-up's last
// step, and taken by nobody else with an invisible character added (nor
// with its accents spelled otherwise); every call that looks a user up by
// name (a profile, the sign-in, the search by name, an "@name" mention)
// reads the name as it shows.
TEST_F(SampleServerTextsTest, AnEmojiWithAJoinerIsANameKeptWholeAndEveryLookupReadsANameAsItShows) {
  const std::string artist = "\U0001F469\u200d\U0001F3A8";                     // 👩‍🎨
  const std::string rainbow = "\U0001F3F3\ufe0f\u200d\U0001F308";             // 🏳️‍🌈
  const std::string lin = server.tokenOf("13800000003", "sample3");
  ASSERT_FALSE(lin.empty());
  const struct {
    const char* what;
    const std::string& token;
    const char* act;
    std::string name;
    Value fields;
  } kept[] = {
      {"小明, by the profile editor", xiaoming, "edit_profile", artist + "小明", Value::object()},
      {"林间拍客, by sign-up's last step", lin, "register_avatar", rainbow + "林间",
       {{"avatar_file", photoCode(100)}}},
  };
  for (const auto& k : kept) {
    SCOPED_TRACE(k.what);
    const std::string module = k.act == std::string("register_avatar") ? "SjUser" : "SjUserCenter";
    Value fields = k.fields;
    fields["user_name"] = k.name;
    const Value taken = server.postAs(k.token, module, k.act, fields);
    EXPECT_EQ(status(taken), 1) << toJSON(taken);
    EXPECT_EQ(profile(k.token).value("user_name", ""), k.name) << "kept with its joiner, byte for byte";
    EXPECT_EQ(profile(aqing, {{"user_name", k.name}}).value("user_id", ""), server.whoIs(k.token));

    // The same name with an invisible character added is taken.
    const std::string world = server.worldText();
    const Value again =
        server.postAs(aqing, "SjUserCenter", "edit_profile", {{"user_name", "\u200b" + k.name + "\u2060"}});
    EXPECT_EQ(refusal(again), "昵称已存在");
    EXPECT_EQ(server.worldText(), world);
  }
  // Without its joiner 👩‍🎨 shows as two pictures, 👩🎨: another name.
  const std::string twoPictures = "\U0001F469\U0001F3A8小明";
  EXPECT_EQ(status(server.postAs(luna(), "SjUserCenter", "edit_profile", {{"user_name", twoPictures}})), 1);
  EXPECT_EQ(profile(luna()).value("user_name", ""), twoPictures);
  // A letter and its accent show alike as one character or as two: one name.
  ASSERT_EQ(status(server.postAs(luna(), "SjUserCenter", "edit_profile", {{"user_name", "Caf\u00e9 Luna"}})), 1);
  EXPECT_EQ(refusal(server.postAs(aqing, "SjUserCenter", "edit_profile", {{"user_name", "Cafe\u0301 Luna"}})),
            "昵称已存在");

  // 阿青 looked up with invisible characters in her name.
  EXPECT_EQ(profile(xiaoming, {{"user_name", "阿\u200b青"}}).value("user_id", ""), "2") << "a profile";
  EXPECT_EQ(server.whoIs(server.tokenOf("阿\u2060青", "sample2")), "2") << "the sign-in";
  std::vector<std::string> found;
  const Value search =
      dataOf(server.postAs(xiaoming, "SjOther", "searchUserName", {{"keyWords", "\ufeff阿\u200c青"}}));
  for (const auto& entry : search.value("group_list", Value::array())) {
    found.push_back(entry.value("userInfo", Value::object()).value("user_id", ""));
  }
  EXPECT_EQ(found, std::vector<std::string>{"2"}) << "the search by name";
  const std::string mention = "@阿\u200b青 看这张的光";
  ASSERT_EQ(status(server.postAs(xiaoming, "SjSqu", "add_comment",
                                 {{"source_id", "4"}, {"to_uid", "0"}, {"content", mention}})),
            1);
  const Value mentions =
      dataOf(server.postAs(aqing, "SjUserCenter", "at_me_list", {{"page", "1"}, {"limit", "50"}}));
  const Value list = mentions.value("at_me_list", Value::array());
  EXPECT_TRUE(std::any_of(list.begin(), list.end(), [&](const Value& n) { return n.value("content", "") == mention; }))
      << "an @name mention: " << toJSON(mentions);
}

// Every kind of space inside a name, and a run of them, reads as one blank:
// once Luna_摄影 has named herself "阿 青", the same name spelled with a
// no-break, en, ideographic or mathematical space, or two blanks, is taken
// (by the profile editor and by sign-up's last step) and reaches her alone
// by every call that looks a name up: a profile by name, the sign-in by name,
// the search by name (which shows her once) and an "@name" mention.
TEST_F(SampleServerTextsTest, EveryKindOfSpaceInANameReadsAsOneBlank) {
  ASSERT_EQ(status(server.postAs(luna(), "SjUserCenter", "edit_profile", {{"user_name", "阿 青"}})), 1);
  EXPECT_EQ(profile(luna()).value("user_name", ""), "阿 青") << "shown as she typed it";
  const struct {
    const char* what;
    std::string name;
  } spellings[] = {
      {"an ordinary space", "阿 青"},
      {"a no-break space", "阿\u00a0青"},
      {"an en space", "阿\u2002青"},
      {"an ideographic space", "阿\u3000青"},
      {"a medium mathematical space", "阿\u205f青"},
      {"two spaces", "阿  青"},
      {"an ideographic space and a braille blank", "阿\u3000\u2800青"},
  };
  for (const auto& spelled : spellings) {
    SCOPED_TRACE(spelled.what);
    const std::string world = server.worldText();
    EXPECT_EQ(refusal(server.postAs(xiaoming, "SjUserCenter", "edit_profile", {{"user_name", spelled.name}})),
              "昵称已存在");
    EXPECT_EQ(refusal(server.postAs(xiaoming, "SjUser", "register_avatar",
                                    {{"user_name", spelled.name}, {"avatar_file", photoCode(90)}})),
              "该昵称已被使用");
    EXPECT_EQ(server.worldText(), world) << "nothing of a refused name is kept";
    EXPECT_EQ(profile(xiaoming, {{"user_name", spelled.name}}).value("user_id", ""), "4") << "a profile by name";
    EXPECT_EQ(server.whoIs(server.tokenOf(spelled.name, "sample4")), "4") << "the sign-in by name";
    EXPECT_EQ(searched(spelled.name), std::vector<std::string>{"4"}) << "the search by name";
  }
  EXPECT_EQ(profile(xiaoming).value("user_name", ""), "小明");
  EXPECT_EQ(profile(aqing, {{"user_name", "阿青"}}).value("user_id", ""), "2") << "阿青 without a space is another name";

  // "@" links up to an ordinary space only: the ideographic one is inside the name.
  const std::string mention = "@阿\u3000青 这张的光真好";
  ASSERT_EQ(status(server.postAs(xiaoming, "SjSqu", "add_comment",
                                 {{"source_id", "4"}, {"to_uid", "0"}, {"content", mention}})),
            1);
  EXPECT_TRUE(hears(luna(), mention));
  EXPECT_FALSE(hears(aqing, mention));
}

// A new account's first name is never one another person holds: with 阿木
// renamed to the name the next account would get (spelled in full-width
// digits, which read as the same name), the sign-up gets the next name free,
// and each name reaches one person.
TEST_F(SampleServerTextsTest, ANewAccountsFirstNameIsNoNameAnotherHolds) {
  // The world's ids go on from 1000: the next user made is 1001.
  const std::string amu = server.tokenOf("13800000010", "sample10");
  ASSERT_EQ(status(server.postAs(amu, "SjUserCenter", "edit_profile", {{"user_name", "新用户１００１"}})), 1);

  const std::string number = "13900001001";
  const Value step1 = server.post("SjUser", "register_step1", {{"mobile", number}, {"password", "newpass1"}});
  ASSERT_EQ(status(step1), 1) << toJSON(step1);
  const Value step2 = server.post("SjUser", "register_step2",
                                  {{"regisiter_token", dataOf(step1).value("regisiter_token", "")},
                                   {"captcha_code", server.smsCode(number).value_or("")}});
  ASSERT_EQ(status(step2), 1) << toJSON(step2);
  ASSERT_EQ(dataOf(step2).value("user_id", ""), "1001");
  const std::string named = dataOf(step2).value("user_name", "");
  EXPECT_EQ(named, "新用户1001_2");
  const std::string newcomer = dataOf(step2).value("access_token", "");
  EXPECT_EQ(profile(newcomer).value("user_name", ""), named);
  EXPECT_EQ(profile(xiaoming, {{"user_name", "新用户1001"}}).value("user_id", ""), "10") << "阿木, the one holder";
  EXPECT_EQ(profile(xiaoming, {{"user_name", named}}).value("user_id", ""), "1001");
  EXPECT_EQ(searched("新用户1001"), (std::vector<std::string>{"10", "1001"})) << "two names, one person each";
  // Nor can either take the other's name.
  EXPECT_EQ(refusal(server.postAs(newcomer, "SjUserCenter", "edit_profile", {{"user_name", "新用户1001"}})),
            "昵称已存在");
  EXPECT_EQ(refusal(server.postAs(amu, "SjUserCenter", "edit_profile", {{"user_name", named}})), "昵称已存在");
}

// A password's length is counted in characters as a person counts them, at
// sign-up and at a password reset: "密码" (two characters, six bytes), three
// emoji (twelve bytes) or three letters with their accents are refused with
// the server's text and change nothing; six Chinese characters are a password.
TEST_F(SampleServerTextsTest, APasswordsLengthIsCountedInCharacters) {
  const struct {
    const char* what;
    std::string password;
    bool taken;
  } cases[] = {
      {"two Chinese characters", "密码", false},
      {"five letters", "abcde", false},
      {"three emoji", "\U0001F600\U0001F4F7\U0001F308", false},
      {"three letters with an accent each", "e\u0301a\u0301o\u0301", false},
      {"six Chinese characters", "我的新的密码", true},
  };
  // Sign-up's first step, a number of its own for each.
  long long number = 13900002000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string mobile = std::to_string(++number);
    const Value step1 = server.post("SjUser", "register_step1", {{"mobile", mobile}, {"password", c.password}});
    EXPECT_EQ(status(step1), c.taken ? 1 : 0) << toJSON(step1);
    if (!c.taken) {
      EXPECT_EQ(refusal(step1), "密码不足六位");
      EXPECT_FALSE(server.smsCode(mobile)) << "no code texted for a refused step";
    }
  }

  // The reset, with one code: every refusal leaves it good for the next try.
  const std::string luna = "13800000004";
  ASSERT_EQ(status(server.post("SjNoLogin", "reTelYzm", {{"tel", luna}})), 1);
  const std::string code = server.smsCode(luna).value_or("");
  const std::string world = server.worldText();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Value reset =
        server.post("SjNoLogin", "updatePwd", {{"tel", luna}, {"code", code}, {"pwd", c.password}, {"rePwd", c.password}});
    EXPECT_EQ(status(reset), c.taken ? 1 : 0) << toJSON(reset);
    if (c.taken) {
      EXPECT_EQ(server.whoIs(server.tokenOf(luna, c.password)), "4");
    } else {
      EXPECT_EQ(refusal(reset), "密码不足六位");
      EXPECT_EQ(server.worldText(), world) << "a refused reset keeps the old password";
    }
  }
  EXPECT_TRUE(server.tokenOf(luna, "sample4").empty()) << "replaced by the one reset";
}

// A mention is "@" and the name up to a space, another "@", a line feed or
// the end, as the app links it where it shows the text, compared as names
// are: 阿青 hears of a comment (her unread mentions, her @我的) exactly when
// a tap on its link would open her profile.
TEST_F(SampleServerTextsTest, AMentionNamesWhomTheAppsLinkNames) {
  const std::string lin = server.tokenOf("13800000003", "sample3");
  ASSERT_FALSE(lin.empty());
  const struct {
    const char* what;
    std::string content;
    // The name the app's link in it names; nothing where it links no name.
    std::optional<std::string> linked;
    bool hers;
  } cases[] = {
      {"her name and a greeting", "@阿青 你好", "阿青", true},
      {"a longer name that starts with hers", "@阿青的朋友 你好", "阿青的朋友", false},
      {"an address", "邮件 abc@阿青.com", "阿青.com", false},
      {"her name and a braille blank, which reads as a blank", "@阿青\u2800 看这里", "阿青\u2800", true},
      {"her name before a line break", "看\n@阿青\n这里", "阿青", true},
      {"her name before another mention", "@阿青@小明 看", "阿青", true},
      {"her name after an @ alone", "@@阿青", "阿青", true},
      {"her name after a tag", "#风光# @阿青", "阿青", true},
      {"an @ and a space", "@ 阿青", std::nullopt, false},
      {"an @ inside a tag", "#风光@阿青# 好看", std::nullopt, false},
      {"a full-width space, which does not end a link", "@阿青\u3000你好", "阿青\u3000你好", false},
  };
  const auto unreadMentions = [&] {
    const Value counts = dataOf(server.postAs(aqing, "SjUserCenter", "get_new_notify", Value::object()));
    return std::stoll(counts.value("new_at", "-1"));
  };
  // Read once: reading her mentions clears their count.
  dataOf(server.postAs(aqing, "SjUserCenter", "at_me_list", {{"page", "1"}, {"limit", "50"}}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.linked) {
      EXPECT_EQ(profile(xiaoming, {{"user_name", *c.linked}}).value("user_id", "") == "2", c.hers)
          << "the app's link opens her profile";
    }
    const long long before = unreadMentions();
    ASSERT_EQ(status(server.postAs(lin, "SjSqu", "add_comment",
                                   {{"source_id", "4"}, {"to_uid", "0"}, {"content", c.content}})),
              1);
    EXPECT_EQ(unreadMentions() - before, c.hers ? 1 : 0);
    const Value list = dataOf(server.postAs(aqing, "SjUserCenter", "at_me_list", {{"page", "1"}, {"limit", "50"}}))
                           .value("at_me_list", Value::array());
    EXPECT_EQ(std::any_of(list.begin(), list.end(), [&](const Value& n) { return n.value("content", "") == c.content; }),
              c.hers);
  }
}

// Search words with blanks at their ends (spaces, the full-width space, a
// tab) find what the words alone find, in the search by name and by tag and
// in a tag's count; words of blanks alone look for no name.
TEST_F(SampleServerTextsTest, SearchWordsWithBlanksAtTheirEndsFindWhatTheWordsAloneFind) {
  const auto found = [&](const char* act, const std::string& words, const Value& more) {
    Value fields = more;
    fields["keyWords"] = words;
    fields["page"] = "1";
    fields["limit"] = "50";
    return dataOf(server.postAs(xiaoming, "SjOther", act, fields));
  };
  const struct {
    const char* act;
    std::string words;
    Value fields;
  } searches[] = {
      {"searchUserName", "老周", Value::object()},
      {"searchKeyWorks", "风光", Value::object()},
      {"searchKeyWorks", "#风光#", {{"isUser", "1"}}},
      {"keyWordsNum", "人像", Value::object()},
  };
  for (const auto& s : searches) {
    const Value alone = found(s.act, s.words, s.fields);
    SCOPED_TRACE(std::string(s.act) + " " + s.words + ": " + toJSON(alone));
    ASSERT_NE(alone.value("group_list", alone.value("dataList", Value::array())).size() +
                  alone.value("total_count", std::size_t{0}),
              0u)
        << "the words alone find something";
    for (const std::string& blanks : {std::string(" "), std::string("\u3000"), std::string("\t ")}) {
      EXPECT_EQ(found(s.act, blanks + s.words + blanks, s.fields), alone) << "[" << blanks << "]";
    }
  }
  EXPECT_EQ(refusal(server.postAs(xiaoming, "SjOther", "searchUserName", {{"keyWords", " \u3000 "}})),
            "请输入要搜索的昵称");
  // The blanks count neither towards the words' length.
  const std::string fifty(50, 'a');
  EXPECT_EQ(status(server.postAs(xiaoming, "SjOther", "searchUserName", {{"keyWords", "  " + fifty + "  "}})), 1);
}

// A tag is what shows between its marks: "# 蓝调时刻 #" is found by
// "蓝调时刻", and a pair of marks round blanks alone is no tag.
TEST_F(SampleServerTextsTest, ATagIsWhatShowsBetweenItsMarksWithoutItsBlanks) {
  const Value uploaded =
      server.postAs(xiaoming, "SjSecUserCenter", "uploadImg", {{"photos[0][file_code]", photoCode(60)}});
  ASSERT_EQ(status(uploaded), 1) << toJSON(uploaded);
  const std::string attach = uploaded["data"].at(0).value("attach_id", "");
  const std::string made =
      dataOf(server.postAs(xiaoming, "SjSecUserCenter", "submitPost",
                           {{"attach_ids", attach}, {"content", "# 蓝调时刻 # 江边\u3000# \u3000 #"}}))
          .value("group_id", "");
  ASSERT_FALSE(made.empty());
  const auto search = [&](const char* act, const std::string& words) {
    return dataOf(server.postAs(xiaoming, "SjOther", act, {{"keyWords", words}, {"page", "1"}, {"limit", "50"}}));
  };
  const Value found = search("searchKeyWorks", "蓝调时刻");
  ASSERT_EQ(found.value("dataList", Value::array()).size(), 1u) << toJSON(found);
  EXPECT_EQ(found["dataList"].at(0).value("group_id", ""), made);
  EXPECT_EQ(search("searchKeyWorks", "# 蓝调时刻 #"), found);
}

// Comments and messages of blanks alone are empty ones; a control
// character or bytes that are no UTF-8 go into no text, while tabs and line
// breaks are a text's own.
TEST_F(SampleServerTextsTest, ABlankOrUnshowableTextIsRefusedAndNothingOfItIsKept) {
  const struct {
    const char* what;
    const char* act;
    Value fields;
    std::string content;
    const char* refused;
  } cases[] = {
      {"a comment of blanks and a line break", "add_comment", {{"source_id", "4"}, {"to_uid", "0"}}, "  \n ",
       "评论内容不能为空"},
      {"a comment of full-width blanks", "add_comment", {{"source_id", "4"}, {"to_uid", "0"}}, "\u3000\u3000",
       "评论内容不能为空"},
      {"a comment of braille blanks", "add_comment", {{"source_id", "4"}, {"to_uid", "0"}}, "\u2800 \u2800",
       "评论内容不能为空"},
      {"a comment with a NUL", "add_comment", {{"source_id", "4"}, {"to_uid", "0"}}, std::string("好\0看", 5),
       "评论含有无法显示的字符"},
      {"a comment with bytes that are no UTF-8", "add_comment", {{"source_id", "4"}, {"to_uid", "0"}}, "好\xc3看",
       "评论含有无法显示的字符"},
      {"a message of blanks", "message_send", {{"list_id", "1"}}, " \t\n", "消息不能为空"},
      {"a new conversation's message of blanks", "message_create", {{"to_user_id", "3"}}, "\u3000", "消息不能为空"},
      {"a message with an escape", "message_send", {{"list_id", "1"}}, "你好\x1b[2J", "私信含有无法显示的字符"},
  };
  // Read once: reading a conversation marks its messages read.
  const auto comments = commentsOn("4");
  const auto messages = messagesOf("1");
  const std::string world = server.worldText();
  const auto module = [](const std::string& act) { return act == "add_comment" ? "SjSqu" : "SjUserCenter"; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Value fields = c.fields;
    fields["content"] = c.content;
    const Value reply = server.postAs(xiaoming, module(c.act), c.act, fields);
    EXPECT_EQ(status(reply), 0);
    EXPECT_EQ(refusal(reply), c.refused);
    EXPECT_EQ(server.worldText(), world) << "nothing of a refused text is kept";
    EXPECT_EQ(commentsOn("4"), comments);
    EXPECT_EQ(messagesOf("1"), messages);
  }
  // Without the field at all, as with an empty one.
  EXPECT_EQ(refusal(server.postAs(xiaoming, "SjSqu", "add_comment", {{"source_id", "4"}, {"to_uid", "0"}})),
            "评论内容不能为空");
  EXPECT_EQ(server.worldText(), world);

  // Line breaks and tabs are a text's own, kept as sent.
  const std::string lines = "第一行\n\t第二行 ";
  EXPECT_EQ(status(server.postAs(xiaoming, "SjSqu", "add_comment", {{"source_id", "4"}, {"to_uid", "0"}, {"content", lines}})),
            1);
  EXPECT_EQ(commentsOn("4").front(), lines);
  EXPECT_EQ(status(server.postAs(xiaoming, "SjUserCenter", "message_send", {{"list_id", "1"}, {"content", lines}})), 1);
  EXPECT_EQ(messagesOf("1").front(), lines) << "newest first";
}

// An avatar that is no picture (an HTML page, a JPEG's first bytes before
// anything else) is refused by both calls that take one as uploadImg refuses
// a photo; a JPEG is taken and its address shows it.
TEST_F(SampleServerTextsTest, AnAvatarThatIsNoPictureIsRefusedAsAPhotoIs) {
  const std::string html = "<!DOCTYPE html><html><body><h1>502 Bad Gateway</h1></body></html>";
  const std::string jpegHead = std::string("\xff\xd8\xff\xe0", 4) + std::string(200, 'x');
  const struct {
    const char* what;
    std::string code;
  } notPictures[] = {
      {"an HTML page", Base64::encode(Bytes(html.begin(), html.end()))},
      {"a JPEG's first bytes and nothing of a picture", Base64::encode(Bytes(jpegHead.begin(), jpegHead.end()))},
      {"no Base64", "这不是图片"},
      {"nothing", ""},
  };
  const struct {
    const char* mod;
    const char* act;
    const char* field;
    Value fields;
  } calls[] = {
      {"SjUserCenter", "edit_profile", "avatar_file", {{"avtar_file_extension", "jpg"}}},
      {"SjUser", "register_avatar", "avatar_file", {{"user_name", "小明"}, {"avtar_file_extension", "jpg"}}},
      {"SjSecUserCenter", "uploadImg", "photos[0][file_code]", {{"photos[0][old_name]", "a.jpg"}}},
  };
  const std::string world = server.worldText();
  const std::string avatar = profile(xiaoming).value("user_avatar", "");
  for (const auto& call : calls) {
    for (const auto& picture : notPictures) {
      SCOPED_TRACE(std::string(call.act) + ", " + picture.what);
      Value fields = call.fields;
      fields[call.field] = picture.code;
      const Value reply = server.postAs(xiaoming, call.mod, call.act, fields);
      EXPECT_EQ(status(reply), 0);
      EXPECT_EQ(refusal(reply), "图片格式不正确");
      EXPECT_EQ(server.worldText(), world) << "nothing of a refused upload is kept";
      EXPECT_EQ(server.uploadsKept(), 0u);
      EXPECT_EQ(profile(xiaoming).value("user_avatar", ""), avatar);
    }
  }

  // A picture is taken by each, and the avatar's address shows it.
  for (const auto& call : calls) {
    SCOPED_TRACE(call.act);
    Value fields = call.fields;
    fields[call.field] = photoCode(120);
    EXPECT_EQ(status(server.postAs(xiaoming, call.mod, call.act, fields)), 1);
  }
  const std::string taken = profile(xiaoming).value("user_avatar", "");
  EXPECT_NE(taken, avatar);
  EXPECT_EQ(pictureStatus(taken), 200) << taken;
}

}  // namespace

}  // namespace SampleServerTextsTests
