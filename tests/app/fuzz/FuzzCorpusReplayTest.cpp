// Replays the fuzz targets' seed corpus (tools/fuzz/corpus/<target>) through
// the same entries the fuzzers drive, in every build: each seed whole, every
// truncation of it and a set of byte changes. Damaged input must be refused
// or read, never crash, throw or trip a sanitizer. The seeds themselves must
// reach deep: the signed-in preferences decipher, the archive reads back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/base/model/UserObject.h"
#include "app/base/storage/EncryptedPreferences.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSKeyedUnarchiver.h"
#include "platform/foundation/NSUserDefaults.h"
#include "tests/platform/foundation/TempFolder.h"
#include "tools/fuzz/entries/FuzzEntries.h"

namespace {

namespace fs = std::filesystem;

fs::path corpusRoot() {
  if (const char* root = std::getenv("ZAVO_SOURCE_ROOT"); root && *root) return fs::path(root) / "tools/fuzz/corpus";
  return fs::path(NSBundle::mainBundle()->resourcePath()).parent_path() / "tools/fuzz/corpus";
}

Bytes readSeed(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> seedsOf(const std::string& target) {
  std::vector<fs::path> seeds;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(corpusRoot() / target, ec)) {
    if (entry.is_regular_file()) seeds.push_back(entry.path());
  }
  std::sort(seeds.begin(), seeds.end());
  return seeds;
}

void run(FuzzEntries::Entry entry, const Bytes& input) { entry(input.data(), input.size()); }

class FuzzCorpusReplayTest : public ::testing::Test {
 protected:
  ScopedDataRoot root_;  // the preferences entry writes its file here
};

TEST_F(FuzzCorpusReplayTest, EverySeedItsTruncationsAndByteChangesAreReadSafely) {
  const unsigned char changes[] = {0x00, 0xff, '"', '{', '[', '\\', 0x80, '0'};
  for (const auto& target : FuzzEntries::targets()) {
    SCOPED_TRACE(target.name);
    const auto seeds = seedsOf(target.name);
    ASSERT_FALSE(seeds.empty()) << "no seed in " << (corpusRoot() / target.name);
    run(target.entry, {});
    for (const auto& seed : seeds) {
      SCOPED_TRACE(seed.filename().string());
      const Bytes whole = readSeed(seed);
      ASSERT_FALSE(whole.empty());
      run(target.entry, whole);
      for (std::size_t length = 0; length < whole.size(); ++length) {
        run(target.entry, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
      }
      // A change every few bytes, so long seeds stay quick.
      const std::size_t step = std::max<std::size_t>(1, whole.size() / 64);
      for (std::size_t at = 0; at < whole.size(); at += step) {
        for (const unsigned char change : changes) {
          Bytes changed = whole;
          changed[at] = change;
          run(target.entry, changed);
        }
      }
    }
  }
}

TEST_F(FuzzCorpusReplayTest, SeedsReachTheReadersTheyAreFor) {
  // The signed-in preferences decipher under the default key phrase.
  const Bytes preferences = readSeed(corpusRoot() / "encrypted_preferences/signed-in");
  FuzzEntries::encryptedPreferences(preferences.data(), preferences.size());
  EXPECT_EQ(EncryptedPreferences::decryptedValueForKey("access_token"), "tok-9");
  EXPECT_EQ(EncryptedPreferences::decryptedValueForKey("user_name"), "阿青");
  EXPECT_EQ(EncryptedPreferences::decryptedValueForKey("user_avatar"), std::nullopt) << "not Base64: absent";

  // The archived user reads back as a user.
  NSError error;
  const auto archived = NSKeyedUnarchiver::unarchiveObjectWithData(readSeed(corpusRoot() / "keyed_archive/user"), &error);
  ASSERT_TRUE(archived) << error.description();
  ASSERT_TRUE(archived->isObject());
  const auto user = std::dynamic_pointer_cast<UserObject>(archived->object());
  ASSERT_TRUE(user);
  EXPECT_EQ(user->userName, "阿青");
}

}  // namespace
