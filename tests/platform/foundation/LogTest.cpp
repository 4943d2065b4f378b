/*
 * Tests how the logger masks and writes. Lines at or above the set level are captured in memory
 * and written to a file, with secret values masked, control characters escaped and one record per
 * line. It also tests Log::scrub, Log::isSecretKey and Log::redacted, which decide what counts as
 * secret. The fixture saves the level, switches to Trace and starts capturing. TearDown stops
 * capturing, detaches the file and restores the level, because all of these are process-wide.
 */
#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

#include "TempFolder.h"

namespace {

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved so that later tests see the level they had before this one.
    saved_ = Log::level();
    Log::setLevel(Log::Level::Trace);
    Log::setCapturing(true);
  }
  void TearDown() override {
    Log::setCapturing(false);
    Log::setFile("");
    Log::setLevel(saved_);
  }

  static std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
  }

 private:
  Log::Level saved_ = Log::Level::Debug;
};

TEST_F(LogTest, RequestWithTokenAndPasswordLeavesNeitherInLogOrFile) {
  TempFolder folder;
  const std::string file = folder / "logs/zavo.log";
  Log::setFile(file);
  const Value params = {{"access_token", "tok-8f3a9c"}, {"password", "hunter2-pw"}, {"page", "1"}};
  const std::string body = "access_token=tok-8f3a9c&password=hunter2-pw&page=1";

  // __LINE__ + 1 is the line of the LOG_TRACE call, which the output must cite as LogTest.cpp
  // followed by that number.
  const int line = __LINE__ + 1;
  LOG_TRACE("POST {} {}", "https://api.zavo.example/index.php?mod=SjUser&act=login", params);
  LOG_DEBUG("body {}", body);
  LOG_INFO("reply {}", R"({"status":1,"data":{"access_token":"tok-8f3a9c","user_id":"42"}})");

  const std::string captured = joined(Log::takeCaptured());
  const std::string written = TempFolder::read(file);
  // The same rules hold for the in-memory capture and for the file.
  for (const std::string& out : {captured, written}) {
    EXPECT_EQ(out.find("tok-8f3a9c"), std::string::npos) << out;
    EXPECT_EQ(out.find("hunter2-pw"), std::string::npos) << out;
    EXPECT_NE(out.find("LogTest.cpp:" + std::to_string(line)), std::string::npos) << out;
    // Non-secret keys and values such as page and user_id must stay readable.
    EXPECT_NE(out.find("page"), std::string::npos) << out;
    EXPECT_NE(out.find("\"user_id\":\"42\""), std::string::npos) << out;
  }
}

TEST_F(LogTest, FormattedValueAndRawFormTextAreBothMasked) {
  // One secret sits inside a Value and one in raw form text; both outputs must keep the key and
  // drop the value.
  LOG_DEBUG("{}", Value{{"access_token", "abc"}, {"x", 1}});
  LOG_DEBUG("{}", "access_token=abc&x=1");
  const auto lines = Log::takeCaptured();
  ASSERT_EQ(lines.size(), 2u);
  for (const auto& line : lines) {
    EXPECT_EQ(line.find("abc"), std::string::npos) << line;
    EXPECT_NE(line.find("access_token"), std::string::npos) << line;
  }
  // Raw form text is masked in place, leaving key=*** and the other pairs as they were.
  EXPECT_NE(lines[1].find("access_token=***&x=1"), std::string::npos) << lines[1];
}

TEST_F(LogTest, LinesBelowTheLevelAreNotWritten) {
  // Above Info, so only the Warn line below is kept, tagged [warning].
  Log::setLevel(Log::Level::Warn);
  LOG_INFO("quiet {}", 1);
  LOG_WARN("loud {}", 2);
  const auto lines = Log::takeCaptured();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("loud 2"), std::string::npos);
  EXPECT_NE(lines[0].find("[warning]"), std::string::npos);
}

// Whatever a user typed or a server sent, the log file holds one line per
// record and no raw control character: an escape sequence would act on the
// terminal that shows the log, a line break would forge a record.
TEST_F(LogTest, ControlCharactersAreWrittenEscapedOneRecordALine) {
  using namespace std::string_literals;
  const struct {
    const char* name;
    std::string text;
    std::string written;
  } cases[] = {
      {"terminal sequences", "\x1b[2J\x1b]0;owned\x07", "\\x1b[2J\\x1b]0;owned\\x07"},
      {"NUL", "a\0b"s, "a\\x00b"},
      {"line breaks", "one\r\ntwo", "one\\r\\ntwo"},
      {"tab and DEL", "a\tb\x7f", "a\\tb\\x7f"},
      {"C1 sequence introducer", "\xc2\x9b" "31m", "\\u009b31m"},
      {"bytes that are not UTF-8", "\xff\xc3(\xed\xa0\x80", "\\xff\\xc3(\\xed\\xa0\\x80"},
      {"Chinese and emoji as they are", "你好😀", "你好😀"},
  };
  TempFolder folder;
  const std::string file = folder / "zavo.log";
  Log::setFile(file);
  for (const auto& c : cases) {
    // Each case logs two records, plain and inside a Value, so the file must hold two lines per
    // case.
    LOG_INFO("typed {}", c.text);
    LOG_INFO("reply {}", Value{{"nickname", c.text}});
  }
  Log::setFile("");
  const std::string written = TempFolder::read(file);
  std::vector<std::string> lines;
  // Splits on '\n'; a final newline ends the loop without adding an empty line.
  for (std::size_t start = 0, end; start < written.size(); start = end + 1) {
    end = written.find('\n', start);
    if (end == std::string::npos) end = written.size();
    lines.push_back(written.substr(start, end - start));
  }
  ASSERT_EQ(lines.size(), 2 * std::size(cases)) << written;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    for (const auto& line : {lines[2 * i], lines[2 * i + 1]}) {
      EXPECT_NE(line.find(cases[i].written), std::string::npos) << line;
      // No byte below 0x20 or equal to 0x7f may remain; the cast keeps bytes above 0x7f from
      // reading as negative.
      for (const char c : line) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7f) << line;
    }
  }
}

TEST_F(LogTest, AValueIsWrittenOnOneLine) {
  LOG_INFO("{}", Value{{"status", 0}, {"error_info", Value::array({nullptr, "两行\n文字"})}, {"data", Value::object()}});
  const auto lines = Log::takeCaptured();
  ASSERT_EQ(lines.size(), 1u);
  // The expected text is a raw string, so \n here is a backslash and an n: the line break is
  // escaped, null prints as <null> and the empty object as { }.
  EXPECT_NE(lines[0].find(R"({ status = 0; error_info = ( "<null>", "两行\n文字" ); data = { }; })"), std::string::npos)
      << lines[0];
}

struct ScrubCase {
  const char* name;
  std::string text;
  std::vector<std::string> hidden;
  std::vector<std::string> kept;
};

// Each case lists texts that must be absent from Log::scrub's output and texts that must remain.
// The cases cover form bodies, JSON, description style, bracketed and percent-encoded keys, prose
// with colons, an unclosed quote and look-alike keys.
TEST(LogScrub, MasksSecretValuesInEveryWritingStyle) {
  const ScrubCase cases[] = {
      {"form body", "mobile=13800138000&yzm=5531&rePwd=p%40ss&act=reg", {"13800138000", "5531", "p%40ss"},
       {"act=reg", "mobile=***"}},
      {"sign-in form", "user=13800000001&password=sample1&rewrite=0", {"13800000001", "sample1"},
       {"user=***", "rewrite=0"}},
      {"sign-in name in a reply", R"({"user":"林间拍客","phone":"13800000003","uid":3})", {"林间拍客", "13800000003"},
       {R"("uid":3)"}},
      {"json with nesting",
       R"({"token":"t-1","owner":{"tel":"010-5555","name":"li"},"phone_numbers":["139001","139002"],"n":2})",
       {"t-1", "010-5555", "139001", "139002"},
       {R"("name":"li")", R"("n":2)", R"("phone_numbers":***)"}},
      {"description style", "{\n    \"captcha_code\" = \"12 34\";\n    pwd = s3cr3t;\n    page = 1;\n}",
       {"12 34", "s3cr3t"},
       {"page = 1;"}},
      {"picture field with brackets", "photos[0][file_code]=QUJD+/x==&photos[0][old_name]=a.jpg",
       {"QUJD+/x=="},
       {"photos[0][old_name]=a.jpg"}},
      {"form-encoded brackets", "photos%5B2%5D%5Bfile_code%5D=QUJD%2B%3D%3D&x=1", {"QUJD%2B%3D%3D"}, {"x=1"}},
      {"avatar bytes description", "avatar_file = <0a1b2c3d 4e5f>; name = li;", {"0a1b2c3d", "4e5f"},
       {"name = li;"}},
      {"escaped quote inside value", R"({"mobile_token":"ab\"cd","k":"v"})", {"ab", "cd"}, {R"("k":"v")"}},
      {"colon style in prose", "login failed, code: 4711 regisiter_token: rt-9", {"4711", "rt-9"}, {"login failed"}},
      {"unclosed value hides the rest", R"({"password":"never-closed, more)", {"never-closed", "more"}, {}},
      {"look-alike keys stay", "postcode=100000&iphone=6&codes=2", {}, {"postcode=100000", "iphone=6", "codes=2"}},
      {"error codes stay", "Error Domain=NSURLErrorDomain Code=-1009 \"offline\"", {}, {"Code=-1009"}},
      {"a private message", R"({"list_id":"7","content":"明天老地方见"})", {"明天老地方见"}, {R"("list_id":"7")"}},
  };
  for (const auto& c : cases) {
    const std::string out = Log::scrub(c.text);
    for (const auto& h : c.hidden) EXPECT_EQ(out.find(h), std::string::npos) << c.name << ": " << out;
    for (const auto& k : c.kept) EXPECT_NE(out.find(k), std::string::npos) << c.name << ": " << out;
  }
}

TEST(LogScrub, SecretKeysByLastNameAsSpelled) {
  // A key is judged by its last segment after dots or brackets, even when percent-encoded, and the
  // match is case-sensitive: Password, username, tokens and the empty key are not secret.
  const std::pair<const char*, bool> cases[] = {
      {"access_token", true},   {"Password", false},
      {"photos[3][file_code]", true}, {"photos%5B3%5D%5Bfile_code%5D", true},
      {"avatar_file", true},    {"user.mobile", true},
      {"user_id", false},       {"photos[3][old_name]", false},
      {"user", true},           {"tel", true},
      {"phone", true},          {"username", false},
      {"tokens", false},        {"", false},
      {"content", true},        {"last_message.content", true},
  };
  for (const auto& [key, secret] : cases) EXPECT_EQ(Log::isSecretKey(key), secret) << key;
}

TEST(LogRedacted, ReplacesSecretMembersAtAnyDepth) {
  // A secret key has its whole value replaced, even an array or object, while containers under
  // other keys are walked to any depth.
  const Value in = {{"list", {{{"pwd", "x1"}, {"id", 7}}}},
                    {"phone_numbers", {"1", "2"}},
                    {"data", {{"code", {{"nested", "x2"}}}, {"ok", true}}}};
  const Value expected = {{"list", {{{"pwd", "***"}, {"id", 7}}}},
                          {"phone_numbers", "***"},
                          {"data", {{"code", "***"}, {"ok", true}}}};
  EXPECT_EQ(Log::redacted(in), expected);
}

}  // namespace
