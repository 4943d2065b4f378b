/*
 * Checks the persistent user defaults store: values and their JSON kinds survive a reload, the
 * shared store follows the data root in force, the file is private, typed readers convert or
 * refuse, deletions persist, interrupted writes keep the old file, and damaged files are moved
 * aside. Each test runs under its own data root, and relaunch drops the shared instance so that
 * the next one reads the file again. Like the file manager tests, these clear the atomic-write
 * hook in TearDown.
 */
#include "platform/foundation/NSUserDefaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Log.h"
#include "TempFolder.h"

namespace {

// JSON kinds as the store must keep them apart (signed and unsigned integers
// are one kind).
Value::value_t kindOf(const Value& v) {
  return v.is_number_unsigned() ? Value::value_t::number_integer : v.type();
}

class NSUserDefaultsTest : public ::testing::Test {
 protected:
  void TearDown() override { AtomicFile::setBeforeRenameHookForTesting(nullptr); }

  // Dropping the shared instance forces the next standardUserDefaults to load from disk, which is
  // what proves a value persisted.
  static std::shared_ptr<NSUserDefaults> relaunch() {
    NSUserDefaults::resetStandardUserDefaults();
    return NSUserDefaults::standardUserDefaults();
  }

  ScopedDataRoot root_;
};

TEST_F(NSUserDefaultsTest, RelaunchKeepsEveryValueAndItsKind) {
  const std::pair<const char*, Value> cases[] = {
      {"text", "你好, 世界"},
      {"empty text", ""},
      {"token bytes", bytesValue({0x0a, 0x1b, 0x00, 0xff})},
      {"integer", 42},
      {"real", 65.28},
      {"flag", true},
      {"text that looks like a number", "1"},
      {"array", Value::array({"a", 2, bytesValue({1, 2})})},
      {"skipVersion", {{"version", "2.1"}, {"skip", "1"}}},
      {"dictionary with tag-like keys", {{"$bytes", "not bytes"}, {"$dict", {{"x", 1}}}}},
  };
  auto store = NSUserDefaults::standardUserDefaults();
  for (const auto& [key, value] : cases) store->setObject_forKey(value, key);

  store = relaunch();
  for (const auto& [key, value] : cases) {
    const auto read = store->objectForKey(key);
    ASSERT_TRUE(read) << key;
    EXPECT_EQ(*read, value) << key;
    // Comparing kinds catches text such as "1" coming back as a number, or an integer coming back
    // as a real.
    EXPECT_EQ(kindOf(*read), kindOf(value)) << key;
  }
  EXPECT_EQ(store->dataForKey("token bytes"), (Bytes{0x0a, 0x1b, 0x00, 0xff}));
}

// The shared store is the data root's in force: a change of root (with no
// reset) reads that root's file, and going back finds the first one's values.
TEST_F(NSUserDefaultsTest, TheStandardStoreIsTheOneOfTheDataRootInForce) {
  NSUserDefaults::standardUserDefaults()->setObject_forKey("first", "k");
  const std::string firstFile = NSUserDefaults::standardPath();
  {
    TempFolder second;
    // The old root is saved so that it can be restored before second, and its folder, are
    // destroyed.
    Settings settings = Settings::shared();
    const std::string first = settings.dataRoot;
    settings.dataRoot = second.path();
    Settings::set(settings);
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults()->objectForKey("k")) << "another root's file is not read";
    NSUserDefaults::standardUserDefaults()->setObject_forKey("second", "k");
    EXPECT_TRUE(std::filesystem::exists(second / "Library/Preferences/preferences.json"));
    settings.dataRoot = first;
    Settings::set(settings);
  }
  EXPECT_EQ(NSUserDefaults::standardUserDefaults()->stringForKey("k"), "first");
  EXPECT_EQ(NSUserDefaults::standardPath(), firstFile);
}

TEST_F(NSUserDefaultsTest, FileIsPrivateToTheUser) {
  NSUserDefaults::standardUserDefaults()->setObject_forKey("v", "k");
  struct stat st {};
  ASSERT_EQ(stat(NSUserDefaults::standardPath().c_str(), &st), 0);
  // Only the permission bits are compared: read and write for the owner, nothing for anyone else.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // rfind with position 0 only matches at the start, so this checks the file lives under the test
  // root.
  EXPECT_EQ(NSUserDefaults::standardPath().rfind(root_.path(), 0), 0u);
}

TEST_F(NSUserDefaultsTest, TypedReadersFollowThePlatformRules) {
  auto store = NSUserDefaults::standardUserDefaults();
  store->setObject_forKey(5, "number");
  // The integer reader takes the leading digits of the text, so "12abc" gives 12.
  store->setObject_forKey("12abc", "numeric text");
  store->setObject_forKey("YES", "yes text");
  store->setObject_forKey(bytesValue({1}), "bytes");

  EXPECT_EQ(store->stringForKey("number"), "5");
  // Bytes are not converted to text; the reader gives nullopt.
  EXPECT_EQ(store->stringForKey("bytes"), std::nullopt);
  EXPECT_EQ(store->integerForKey("numeric text"), 12);
  EXPECT_TRUE(store->boolForKey("yes text"));
  // Absent keys read as 0 and false, not as errors.
  EXPECT_EQ(store->integerForKey("absent"), 0);
  EXPECT_FALSE(store->boolForKey("absent"));
  EXPECT_EQ(store->dataForKey("number"), std::nullopt);
  EXPECT_EQ(store->arrayForKey("number"), std::nullopt);
}

TEST_F(NSUserDefaultsTest, RemovingAndStoringNullDeleteTheKeyForGood) {
  auto store = NSUserDefaults::standardUserDefaults();
  store->setObject_forKey("a", "one");
  store->setObject_forKey("b", "two");
  store->removeObjectForKey("one");
  // Storing null deletes the key just as removal does, and relaunch proves both deletions reached
  // the file.
  store->setObject_forKey(nullptr, "two");
  store = relaunch();
  EXPECT_EQ(store->objectForKey("one"), std::nullopt);
  EXPECT_EQ(store->objectForKey("two"), std::nullopt);
}

TEST_F(NSUserDefaultsTest, WriteInterruptedBeforeRenameLeavesTheOldFile) {
  auto store = NSUserDefaults::standardUserDefaults();
  store->setObject_forKey("old", "access");
  const std::string before = TempFolder::read(NSUserDefaults::standardPath());

  // Refusing every rename makes any atomic write fail just before it would replace the file.
  AtomicFile::setBeforeRenameHookForTesting([](const std::string&) { return false; });
  store->setObject_forKey("new", "access");
  NSError error;
  // synchronize reports the failure, and its description mentions the interruption.
  EXPECT_FALSE(store->synchronize(&error));
  EXPECT_NE(error.localizedDescription.find("interrupted"), std::string::npos);

  EXPECT_EQ(TempFolder::read(NSUserDefaults::standardPath()), before);
  const auto folder = std::filesystem::path(NSUserDefaults::standardPath()).parent_path();
  // The preferences folder must hold only the file itself, so the failed write removed its
  // temporary file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "a temporary file was left";
  // A separate store opened on the same file reads the old value, while the shared store still
  // holds "new" in memory.
  EXPECT_EQ(NSUserDefaults::initWithPath(NSUserDefaults::standardPath())->stringForKey("access"), "old");

  AtomicFile::setBeforeRenameHookForTesting(nullptr);
  // Once the hook is cleared, synchronize writes the pending value, and a reload reads it.
  EXPECT_TRUE(store->synchronize());
  EXPECT_EQ(relaunch()->stringForKey("access"), "new");
}

TEST_F(NSUserDefaultsTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
  // The cases cover unreadable text, a cut-off document, a non-dictionary root, a bad bytes tag,
  // invalid UTF-8 and nesting deep enough to exhaust a naive recursive parser.
  const std::pair<const char*, std::string> cases[] = {
      {"garbage", "\x01\x02 not json"},
      {"truncated", R"({"latestVersion": "2.)"},
      {"array root", R"(["a"])"},
      {"bad bytes tag", R"({"device_Token": {"$bytes": "!!"}})"},
      {"invalid UTF-8", "{\"k\": \"\xff\xfe\"}"},
      {"hostile nesting", "{\"k\": " + std::string(50000, '[') + std::string(50000, ']') + "}"},
  };
  Log::setCapturing(true);
  int n = 0;
  for (const auto& [name, content] : cases) {
    const std::string path = NSUserDefaults::standardPath();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    TempFolder::write_to(path, content);
    // This drains earlier log lines, so the check below only sees what this reload logged.
    Log::takeCaptured();

    auto store = relaunch();
    EXPECT_EQ(store->dictionaryRepresentation(), Value::object()) << name;
    // The numbered suffix grows with each case, so a later damaged file must not replace an
    // earlier one.
    const std::string aside = path + ".damaged-" + std::to_string(++n);
    EXPECT_EQ(TempFolder::read(aside), content) << name << ": earlier damaged files must not be overwritten";
    // The damaged file is moved, not copied, so nothing is left at the store's path.
    EXPECT_FALSE(std::filesystem::exists(path)) << name;

    bool logged = false;
    for (const auto& line : Log::takeCaptured()) logged = logged || line.find(aside) != std::string::npos;
    EXPECT_TRUE(logged) << name;

    store->setObject_forKey("works", "after");
    // After recovery the store must accept writes and keep them across another reload.
    EXPECT_EQ(relaunch()->stringForKey("after"), "works") << name;
  }
  Log::setCapturing(false);
}

}  // namespace
