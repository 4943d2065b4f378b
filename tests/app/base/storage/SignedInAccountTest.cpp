// The owner of the signed-in account: what a sign-in stores, and that log-out
// and a different account's sign-in leave nothing of the earlier account.

#include "app/base/storage/SignedInAccount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/base/storage/EncryptedPreferences.h"
#include "app/base/storage/Path.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSUserDefaults.h"
#include "tests/app/base/AppTestSupport.h"
#include "tests/support/BuildPaths.h"

namespace {

// The four preference names that must read as absent after sign-out.
constexpr const char* kSignedInKeys[] = {"access_token", "user_id", "user_name", "user_avatar"};

class SignedInAccountTest : public AppTest {
 protected:
  // A server reply that derives every field from the id: "7" gives the token "token-7" and the
  // avatar "/a/7".
  static Value reply(const std::string& id, const std::string& name) {
    return Value{{"access_token", "token-" + id}, {"user_id", id}, {"user_name", name}, {"user_avatar", "/a/" + id}};
  }
  static void signIn(const Value& data) {
    SignedInAccount::store(data, {"access_token", "user_id", "user_name", "user_avatar"});
  }
  // Leaves a file at every per-account path and the follow list entry, as a
  // session of the account would.
  static void useAccount() {
    // An ASSERT inside a void helper ends only the helper, not the test.
    for (const std::string& path : SignedInAccount::accountFiles()) ASSERT_TRUE(AtomicFile::write(path, "mine"));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(Value::array({"someone"}), "followList");
  }
  // The per-account files still on disk, plus "followList" if that entry remains.
  static std::vector<std::string> leftBehind() {
    std::vector<std::string> left;
    for (const std::string& path : SignedInAccount::accountFiles()) {
      if (NSFileManager::defaultManager()->fileExistsAtPath(path)) left.push_back(path);
    }
    if (NSUserDefaults::standardUserDefaults()->objectForKey("followList")) left.push_back("followList");
    return left;
  }
};

TEST_F(SignedInAccountTest, ASignInIsReadBack) {
  signIn(reply("7", "小明"));
  EXPECT_TRUE(SignedInAccount::isSignedIn());
  EXPECT_EQ(SignedInAccount::token(), "token-7");
  EXPECT_EQ(SignedInAccount::userId(), "7");
  EXPECT_EQ(SignedInAccount::userName(), "小明");
  EXPECT_EQ(SignedInAccount::userAvatar(), "/a/7");
}

TEST_F(SignedInAccountTest, LogOutLeavesNothingOfTheAccount) {
  signIn(reply("7", "小明"));
  useAccount();
  // Taken before sign-out; it must change, and the assertion below says that changing it drops
  // lists held in memory.
  const auto generation = SignedInAccount::generation();
  SignedInAccount::signOut();
  for (const char* key : kSignedInKeys) EXPECT_FALSE(EncryptedPreferences::decryptedValueForKey(key)) << key;
  EXPECT_FALSE(SignedInAccount::isSignedIn());
  // Signed out, the token reads as an empty text, while the stored preference reads as absent.
  EXPECT_EQ(SignedInAccount::token(), "");
  EXPECT_EQ(leftBehind(), std::vector<std::string>{});
  EXPECT_NE(SignedInAccount::generation(), generation) << "lists in memory are dropped too";
}

TEST_F(SignedInAccountTest, AnotherAccountsSignInClearsTheEarlierOne) {
  signIn(reply("7", "小明"));
  useAccount();
  // Sign-up stores no avatar: the earlier account's must not stay.
  SignedInAccount::store(Value{{"access_token", "token-9"}, {"user_id", "9"}, {"user_name", "新用户9"}},
                         {"access_token", "user_id", "user_name", "user_avatar"});
  EXPECT_EQ(SignedInAccount::userId(), "9");
  EXPECT_EQ(SignedInAccount::userName(), "新用户9");
  // The sign-up carried no avatar, so none is left from account 7.
  EXPECT_FALSE(SignedInAccount::userAvatar());
  EXPECT_EQ(leftBehind(), std::vector<std::string>{});
}

TEST_F(SignedInAccountTest, TheSameAccountSigningInAgainKeepsItsFiles) {
  signIn(reply("7", "小明"));
  useAccount();
  const auto generation = SignedInAccount::generation();
  // The same user id signs in again: every file and the follow list stay, one more entry than
  // accountFiles lists.
  signIn(reply("7", "小明"));
  EXPECT_EQ(leftBehind().size(), SignedInAccount::accountFiles().size() + 1);
  EXPECT_EQ(SignedInAccount::generation(), generation);
}

// A token without its user, or a user without a token, signs no one in:
// nothing changes, the account signed in stays whole with its files.
TEST_F(SignedInAccountTest, DataWithoutATokenOrAUserIdChangesNothing) {
  signIn(reply("7", "小明"));
  useAccount();
  const auto generation = SignedInAccount::generation();
  // In order: no user id, a null id, an empty id, no token, a token that is a list, the text
  // "(null)" as token, and empty data.
  const Value halves[] = {
      Value{{"access_token", "token-x"}},
      Value{{"access_token", "token-x"}, {"user_id", nullptr}, {"user_name", "别人"}},
      Value{{"access_token", "token-x"}, {"user_id", ""}},
      Value{{"user_id", "9"}, {"user_name", "别人"}},
      Value{{"access_token", Value::array({"token-x"})}, {"user_id", "9"}},
      Value{{"access_token", "(null)"}, {"user_id", "9"}},
      Value::object(),
  };
  for (const Value& data : halves) {
    SCOPED_TRACE(toJSON(data));
    // store returns false, and after each case the earlier account is still whole.
    EXPECT_FALSE(SignedInAccount::store(data, {"access_token", "user_id", "user_name", "user_avatar"}));
    EXPECT_EQ(SignedInAccount::token(), "token-7");
    EXPECT_EQ(SignedInAccount::userId(), "7");
    EXPECT_EQ(SignedInAccount::userName(), "小明");
    EXPECT_EQ(leftBehind().size(), SignedInAccount::accountFiles().size() + 1);
    EXPECT_EQ(SignedInAccount::generation(), generation);
  }
}

// The account file keeps texts only: no "(null)", "<null>" or dump is kept as
// a name, a token or a picture's path, and a name must be text.
TEST_F(SignedInAccountTest, OnlyTextsAreKeptNeverNullsOrDumps) {
  // A dictionary, the kind of value that must never be kept as text.
  const Value dump = {{"comment_me_list", 1}, {"at_me_list", 0}};
  const struct {
    const char* name;
    Value userName;
    Value avatar;
    std::optional<std::string> keptName;
    std::optional<std::string> keptAvatar;
  } cases[] = {
      {"texts", "小明", "/a/7", "小明", "/a/7"},
      {"nulls", nullptr, nullptr, "", ""},
      {"dictionaries", dump, dump, std::nullopt, std::nullopt},
      {"lists", Value::array({"小明"}), Value::array({"/a/7"}), std::nullopt, std::nullopt},
      {"numbers", 12345, 7, std::nullopt, "7"},
  };
  // The user id is sent as the number 7 and reads back as "7". Nulls are kept as "". Dictionaries
  // and lists are dropped. A number is dropped as a name but kept as "7" for the avatar.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    signIn(Value{{"access_token", "token-7"}, {"user_id", 7}, {"user_name", c.userName}, {"user_avatar", c.avatar}});
    EXPECT_EQ(SignedInAccount::userId(), "7");
    EXPECT_EQ(SignedInAccount::userName(), c.keptName);
    EXPECT_EQ(SignedInAccount::userAvatar(), c.keptAvatar);
  }
  // A dictionary as token is refused, and the earlier token stays.
  EXPECT_FALSE(SignedInAccount::store(Value{{"access_token", dump}, {"user_id", "7"}}, {"access_token", "user_id"}))
      << "a dump is no token";
  EXPECT_EQ(SignedInAccount::token(), "token-7");
}

// The signed-in entries have one owner: no other source file of the app reads,
// writes or removes an encrypted preference (everything else asks the owner).
TEST(SignedInAccountOwnership, NoOtherAppCodeTouchesTheEncryptedPreferences) {
  const std::filesystem::path app = std::filesystem::path(BuildPaths::sourceRoot()) / "app";
  ASSERT_TRUE(std::filesystem::is_directory(app)) << app;
  const char* calls[] = {"decryptedValueForKey", "setEncryptedValue_forKey", "removeEncryptedValueForKey"};
  const std::filesystem::path owners[] = {app / "base/storage/SignedInAccount.cpp",
                                          app / "base/storage/EncryptedPreferences.cpp",
                                          app / "base/storage/EncryptedPreferences.h"};
  std::vector<std::string> found;
  std::size_t scanned = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(app)) {
    const auto extension = entry.path().extension();
    // Only .cpp and .h files count, and the owners are counted before they are skipped.
    if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
    ++scanned;
    if (std::find(std::begin(owners), std::end(owners), entry.path()) != std::end(owners)) continue;
    std::ifstream file(entry.path());
    std::stringstream text;
    text << file.rdbuf();
    for (const char* call : calls) {
      // A plain substring search, so a mention in a comment also counts.
      if (text.str().find(call) != std::string::npos) found.push_back(entry.path().string() + ": " + call);
    }
  }
  // Over 100 files scanned shows the app's sources were really read, so an empty result cannot
  // come from scanning the wrong folder.
  EXPECT_GT(scanned, 100u) << "the app's sources were not found";
  EXPECT_EQ(found, std::vector<std::string>{});
}

}  // namespace
