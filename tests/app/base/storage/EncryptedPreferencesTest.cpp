// The encrypted preferences in their stored format, checked against the
// openssl command-line tool, and their reading of damaged entries.

#include "app/base/storage/EncryptedPreferences.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/base/storage/PreferenceKeys.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSUserDefaults.h"
#include "tests/platform/foundation/TempFolder.h"
#include "tests/support/ChildProcess.h"

namespace {

// SetUp installs this phrase, and OpenSSLTool derives its key and IV from the same text. The two
// sides agree without sharing any code.
constexpr const char* kPhrase = "red fox at sea";

// Output of a shell command, trailing line break removed.
std::string shell(const std::string& command) {
  // Drops trailing CR and LF so results compare as plain strings. A missing tool gives empty
  // output.
  std::string out = ChildProcess::shell(command).output;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// The openssl tool's view of the format, from the phrase alone.
class OpenSSLTool {
 public:
  // The SHA-384 digest of the phrase is the 96 hex digits after the last space of the dgst output.
  // The first 64 digits form the 32-byte AES-256 key and the next 32 form the 16-byte IV.
  explicit OpenSSLTool(const TempFolder& folder) : folder_(folder) {
    const std::string phraseFile = folder_.write("phrase", kPhrase);
    const std::string digest = shell("openssl dgst -sha384 -hex < '" + phraseFile + "'");
    const std::string hex = digest.substr(digest.rfind(' ') + 1);
    key_ = hex.substr(0, 64);
    iv_ = hex.substr(64, 32);
  }
  std::string encrypt(const std::string& plain) const {
    const std::string in = folder_.write("plain", plain);
    // -a -A writes Base64 on a single line, the form the preferences file holds.
    return shell("openssl enc -aes-256-cbc -K " + key_ + " -iv " + iv_ + " -a -A -in '" + in + "'");
  }
  std::string decrypt(const std::string& base64) const {
    const std::string in = folder_.write("cipher", base64 + "\n");
    return shell("openssl enc -d -aes-256-cbc -K " + key_ + " -iv " + iv_ + " -a -A -in '" + in + "'");
  }
  // Empty output from a missing openssl leaves both lengths short, so this returns false.
  bool ready() const { return key_.size() == 64 && iv_.size() == 32; }

 private:
  // Held by reference, so the tool must not outlive the folder. Every call overwrites the same
  // file names.
  const TempFolder& folder_;
  std::string key_;
  std::string iv_;
};

class EncryptedPreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override { EncryptedPreferences::setKeyPhrase(kPhrase); }
  // Restores the default phrase so that later tests are not affected.
  void TearDown() override { EncryptedPreferences::setKeyPhrase(Settings::defaults().keyPhrase); }

  // The preferences as written to disk.
  static Value storedFile() {
    std::ifstream in(NSUserDefaults::standardPath());
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that is unreadable or not JSON reads as an empty object, so size checks fail instead
    // of throwing.
    return parseJSON(text).value_or(Value::object());
  }

  ScopedDataRoot root;
  TempFolder scratch;
};

TEST_F(EncryptedPreferencesTest, StoredEntryMatchesAnIndependentComputation) {
  const OpenSSLTool openssl(scratch);
  ASSERT_TRUE(openssl.ready()) << "the openssl tool is needed";
  for (const std::string value : {"token-3f9a0c", "小明的相机", ""}) {
    SCOPED_TRACE(value);
    EncryptedPreferences::setEncryptedValue_forKey(value, "user_name");
    const Value file = storedFile();
    // The entry's key is itself the encrypted name. A fixed key and IV give the same text every
    // time, which lets openssl compute it.
    const std::string storedKey = openssl.encrypt("user_name");
    ASSERT_TRUE(file.contains(storedKey)) << file.dump();
    EXPECT_EQ(openssl.decrypt(file[storedKey].get<std::string>()), value);
    // Storing under the same name replaces the entry, so one entry remains after each value,
    // including the empty one.
    EXPECT_EQ(file.size(), 1u);
  }
}

TEST_F(EncryptedPreferencesTest, TextsComeBackUnchanged) {
  for (const std::string& value :
       std::vector<std::string>{"", "abc", "0123456789abcdef", "小明 😀 Ünï", std::string(100, 'x')}) {
    SCOPED_TRACE(value);
    EncryptedPreferences::setEncryptedValue_forKey(value, "user_name");
    // Drops the copy in memory so that the value is read back from the file.
    NSUserDefaults::resetStandardUserDefaults();  // read back from the file, as after a relaunch
    EXPECT_EQ(EncryptedPreferences::decryptedValueForKey("user_name"), value);
    // Padding always adds 1 to 16 bytes. The empty text takes 16 bytes, the 16-byte text 32, the
    // 100-byte text 112, and the fourth text, 17 UTF-8 bytes, takes 32.
    const std::size_t blocks = value.size() / 16 + 1;
    EXPECT_EQ(Base64::decode(EncryptedPreferences::encipheredText(value))->size(), blocks * 16);
  }
}

TEST_F(EncryptedPreferencesTest, StoringTwiceKeepsOneEntryWithTheSecondValue) {
  EncryptedPreferences::setEncryptedValue_forKey("first", PreferenceKeys::kAccessToken);
  EncryptedPreferences::setEncryptedValue_forKey("second", PreferenceKeys::kAccessToken);
  EXPECT_EQ(storedFile().size(), 1u);
  EXPECT_EQ(EncryptedPreferences::decryptedValueForKey(PreferenceKeys::kAccessToken), "second");
}

// Names shorter than 16 bytes fill one block. Its 16 bytes become 24 Base64 characters ending in
// "==", and no name appears in plain form.
TEST_F(EncryptedPreferencesTest, SignedInKeysAreStoredUnderShortOpaqueKeys) {
  for (const char* name : {PreferenceKeys::kAccessToken, PreferenceKeys::kUserId, PreferenceKeys::kUserName,
                           PreferenceKeys::kUserAvatar}) {
    EncryptedPreferences::setEncryptedValue_forKey("v", name);
  }
  const Value file = storedFile();
  ASSERT_EQ(file.size(), 4u);
  for (const auto& [key, value] : file.items()) {
    EXPECT_EQ(key.size(), 24u) << key;
    EXPECT_EQ(key.substr(22), "==") << key;
    for (const char* name : {"access_token", "user_id", "user_name", "user_avatar"}) {
      EXPECT_EQ(key.find(name), std::string::npos);
    }
  }
}

TEST_F(EncryptedPreferencesTest, LogOutRemovesThreeKeysAndKeepsTheAvatar) {
  for (const char* name : {PreferenceKeys::kAccessToken, PreferenceKeys::kUserId, PreferenceKeys::kUserName,
                           PreferenceKeys::kUserAvatar}) {
    EncryptedPreferences::setEncryptedValue_forKey(std::string("value of ") + name, name);
  }
  for (const char* name : {PreferenceKeys::kAccessToken, PreferenceKeys::kUserId, PreferenceKeys::kUserName}) {
    // Only the named entries go; the avatar survives the reload below.
    EncryptedPreferences::removeEncryptedValueForKey(name);
  }
  NSUserDefaults::resetStandardUserDefaults();
  EXPECT_EQ(EncryptedPreferences::decryptedValueForKey(PreferenceKeys::kAccessToken), std::nullopt);
  EXPECT_EQ(EncryptedPreferences::decryptedValueForKey(PreferenceKeys::kUserId), std::nullopt);
  EXPECT_EQ(EncryptedPreferences::decryptedValueForKey(PreferenceKeys::kUserName), std::nullopt);
  EXPECT_EQ(EncryptedPreferences::decryptedValueForKey(PreferenceKeys::kUserAvatar), "value of user_avatar");
}

TEST_F(EncryptedPreferencesTest, DamagedValuesReadAsAbsentAndTheLogKeepsThemSecret) {
  const std::string storedKey = EncryptedPreferences::encipheredText("access_token");
  // The same split of the digest into a 32-byte key and a 16-byte IV, computed in-process to build
  // damaged entries.
  const Bytes digest = Crypto::sha384(std::string_view(kPhrase));
  const Bytes key(digest.begin(), digest.begin() + 32);
  const Bytes iv(digest.begin() + 32, digest.end());
  const std::string secret = "token-3f9a0c";
  Bytes flipped = *Base64::decode(EncryptedPreferences::encipheredText(secret));
  // The secret fits in one block, so changing a byte of its ciphertext garbles the whole decrypted
  // block, padding included.
  flipped[0] ^= 0x5a;

  // In order: characters outside Base64; 15 bytes, which is not a multiple of the block; garbled
  // padding; correctly encrypted bytes 0xff 0xfe, which never occur in UTF-8; and a number where
  // text is expected.
  const struct {
    const char* name;
    Value stored;
  } cases[] = {
      {"not Base64", Value("%%" + secret + "%%")},
      {"not whole blocks", Value(Base64::encode(secret.substr(0, 15)))},
      {"bad padding", Value(Base64::encode(flipped))},
      {"not UTF-8", Value(Base64::encode(*Crypto::aes256CBCEncrypt(Bytes{'a', 0xff, 0xfe, 'b'}, key, iv)))},
      {"not text", Value(5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Writes the raw value straight under the stored key, bypassing the encryption.
    NSUserDefaults::standardUserDefaults()->setObject_forKey(c.stored, storedKey);
    Log::setCapturing(true);
    EXPECT_EQ(EncryptedPreferences::decryptedValueForKey("access_token"), std::nullopt);
    const auto lines = Log::takeCaptured();
    Log::setCapturing(false);
    ASSERT_FALSE(lines.empty());
    // The log must name the key but must never contain the secret.
    EXPECT_NE(lines.back().find("access_token"), std::string::npos) << lines.back();
    EXPECT_EQ(lines.back().find("token-3f9a0c"), std::string::npos) << lines.back();
  }
}

TEST_F(EncryptedPreferencesTest, TheKeyPhraseDecidesTheStoredForm) {
  EncryptedPreferences::setEncryptedValue_forKey("secret", "user_id");
  // A new phrase gives a new key and IV, so even the enciphered entry name differs and the old
  // entry is not found. Going back to the first phrase finds it again.
  EncryptedPreferences::setKeyPhrase("blue owl in sky");
  EXPECT_EQ(EncryptedPreferences::decryptedValueForKey("user_id"), std::nullopt);
  EncryptedPreferences::setKeyPhrase(kPhrase);
  EXPECT_EQ(EncryptedPreferences::decryptedValueForKey("user_id"), "secret");
}

}  // namespace
