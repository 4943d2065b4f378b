// Server and picture addresses.

#include <gtest/gtest.h>

#include "app/base/server/PublicMethod.h"
#include "platform/foundation/Settings.h"

namespace {

// Installs fixed server, app and image-host settings before each test so the addresses are
// predictable, and puts the saved settings back afterwards.
class PublicMethodAddressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings s = Settings::defaults();
    s.serverAddress = "https://api.example.test/index.php";
    s.appValue = "zavo";
    s.imageHost = "https://img.example.test";
    Settings::set(s);
  }
  void TearDown() override { Settings::set(saved_); }

 private:
  // Initialised when the fixture is built, before SetUp, so it holds the settings that were in
  // force before the test.
  Settings saved_ = Settings::shared();
};

// Module and action go into the query verbatim, empty ones included, after app=zavo taken from
// appValue.
TEST_F(PublicMethodAddressTest, ServerAddressNamesModuleAndActionVerbatim) {
  EXPECT_EQ(PublicMethod::getPortPostAddressWithMod_act("SjUserCenter", "user_profile"),
            "https://api.example.test/index.php?app=zavo&mod=SjUserCenter&act=user_profile");
  EXPECT_EQ(PublicMethod::getPortPostAddressWithMod_act("SjSqu", "detail"),
            "https://api.example.test/index.php?app=zavo&mod=SjSqu&act=detail");
  EXPECT_EQ(PublicMethod::getPortPostAddressWithMod_act("", ""), "https://api.example.test/index.php?app=zavo&mod=&act=");
}

// Reads the built-in defaults, not the fixture's settings.
TEST_F(PublicMethodAddressTest, DefaultsUseHttps) {
  const Settings defaults = Settings::defaults();
  EXPECT_EQ(defaults.serverAddress.rfind("https://", 0), 0u);
  EXPECT_EQ(defaults.imageHost.rfind("https://", 0), 0u);
}

// P720 share keeps a .jpg suffix; P720, P1080 and P350 all give the w720 webp; P168 and P100 give
// 168x168. P100 alone adds no slash, so the path's own leading slash is the only one.
TEST_F(PublicMethodAddressTest, SixBuildersForOnePath) {
  const std::string path = "/upload/2026/05/1.jpg";
  const struct {
    const char* name;
    std::optional<std::string> (*build)(std::string_view);
    std::string expected;
  } cases[] = {
      {"P720 share", PublicMethod::getImageP720AddressShareWithSuburl,
       "https://img.example.test//upload/2026/05/1.jpg!w720.jpg"},
      {"P720", PublicMethod::getImageP720AddressWithSuburl, "https://img.example.test//upload/2026/05/1.jpg!w720.webp"},
      {"P1080", PublicMethod::getImageP1080AddressWithSuburl,
       "https://img.example.test//upload/2026/05/1.jpg!w720.webp"},
      {"P350", PublicMethod::getImageP350AddressWithSuburl, "https://img.example.test//upload/2026/05/1.jpg!w720.webp"},
      {"P168", PublicMethod::getImageP168AddressWithSuburl,
       "https://img.example.test//upload/2026/05/1.jpg!168x168.webp"},
      {"P100", PublicMethod::getImageP100AddressWithSuburl,
       "https://img.example.test/upload/2026/05/1.jpg!168x168.webp"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.build(path), c.expected) << c.name;
}

TEST_F(PublicMethodAddressTest, SlashesFollowThePath) {
  // The avatar builder adds no slash of its own; the others add one.
  EXPECT_EQ(PublicMethod::getImageP100AddressWithSuburl("a/1.jpg"), "https://img.example.test" "a/1.jpg!168x168.webp");
  EXPECT_EQ(PublicMethod::getImageP168AddressWithSuburl("a/1.jpg"), "https://img.example.test/a/1.jpg!168x168.webp");
}

// Empty and "(null)" paths give nothing. Spaces and non-ASCII text are percent-encoded as UTF-8,
// an existing %20 stays, a lone % becomes %25, and the listed punctuation passes unchanged.
TEST_F(PublicMethodAddressTest, PathsThatCannotStandInAnAddress) {
  const struct {
    const char* path;
    std::optional<std::string> expected;
  } cases[] = {
      {"", std::nullopt},
      {"(null)", std::nullopt},
      {"/a b/中.jpg", "https://img.example.test//a%20b/%E4%B8%AD.jpg!w720.webp"},
      {"/a%20b.jpg", "https://img.example.test//a%20b.jpg!w720.webp"},
      {"/100%.jpg", "https://img.example.test//100%25.jpg!w720.webp"},
      {"/a\"<>|.jpg", "https://img.example.test//a%22%3C%3E%7C.jpg!w720.webp"},
      {"/x-y_z.~!$&'()*+,;=:@1.jpg", "https://img.example.test//x-y_z.~!$&'()*+,;=:@1.jpg!w720.webp"},
  };
  for (const auto& c : cases) EXPECT_EQ(PublicMethod::getImageP720AddressWithSuburl(c.path), c.expected) << c.path;
}

// Unlike the image builders, notNilStr maps only a missing value to ""; the text "(null)" passes
// through.
TEST_F(PublicMethodAddressTest, NotNilStr) {
  EXPECT_EQ(PublicMethod::notNilStr(std::nullopt), "");
  EXPECT_EQ(PublicMethod::notNilStr(std::string("(null)")), "(null)");
  EXPECT_EQ(PublicMethod::notNilStr(std::string("小明")), "小明");
}

}  // namespace
