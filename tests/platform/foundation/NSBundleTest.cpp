/*
 * Tests NSBundle resource lookup, localized strings and info keys against a bundle built on a
 * temporary folder. It also tests PropertyList reading and writing of the same files. SetUp writes
 * plist and strings files as JSON text, a scalar file and a broken file. It adds a directory named
 * like a resource and then opens the folder as a bundle.
 */
#include "platform/foundation/NSBundle.h"

#include <gtest/gtest.h>

#include <regex>

#include "platform/foundation/PropertyList.h"
#include "TempFolder.h"

namespace {

class NSBundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.write("EmojisList.plist", R"([[{"text": "[smile]", "emojiString": "😄"}]])");
    folder_.write("country.plist", R"({"Z": ["中国+86"], "A": ["澳大利亚+61"]})");
    folder_.write("logo.png", "\x89PNG");
    folder_.write("Localizable.strings", R"({"countrychoose": "选择国家", "Ok": "好"})");
    folder_.write("Alerts.strings", R"({"Ok": "确定"})");
    folder_.write("scalar.plist", "5");
    folder_.write("broken.plist", R"({"a": )");
    // A directory with a resource-like name, which lookup must not return.
    std::filesystem::create_directories(folder_ / "layouts.xib");
    bundle_ = NSBundle::bundleWithPath(folder_.path());
  }

  TempFolder folder_;
  std::shared_ptr<NSBundle> bundle_;
};

TEST_F(NSBundleTest, ResourcesByNameAndType) {
  // A type with or without its dot, or the extension kept in the name, all find the file; a
  // directory, a path leaving the folder and an empty name do not.
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"EmojisList", "plist", true}, {"logo", "png", true},      {"logo.png", "", true},
      {"logo", ".png", true},        {"logo", "jpg", false},     {"missing", "png", false},
      {"layouts", "xib", false},     {"../etc/passwd", "", false}, {"", "png", false},
  };
  for (const auto& [name, type, found] : cases) {
    const auto path = bundle_->pathForResource_ofType(name, type);
    EXPECT_EQ(path.has_value(), found) << name << " . " << type;
    if (path) {
      // rfind at position 0 tests that the found path starts with the bundle folder.
      EXPECT_EQ(path->rfind(folder_.path(), 0), 0u);
    }
  }
}

TEST_F(NSBundleTest, PropertyListsWithArrayOrDictionaryRoots) {
  const auto emojis = PropertyList::arrayWithContentsOfFile(*bundle_->pathForResource_ofType("EmojisList", "plist"));
  ASSERT_TRUE(emojis);
  EXPECT_EQ((*emojis)[0][0]["emojiString"], "😄");
  // An array root is refused when a dictionary is asked for.
  EXPECT_EQ(PropertyList::dictionaryWithContentsOfFile(folder_ / "EmojisList.plist"), std::nullopt);
  EXPECT_EQ(PropertyList::dictionaryWithContentsOfFile(folder_ / "country.plist").value()["Z"][0], "中国+86");

  for (const char* bad : {"scalar.plist", "broken.plist", "absent.plist"}) {
    NSError error;
    EXPECT_EQ(PropertyList::readFromFile(folder_ / bad, &error), std::nullopt) << bad;
    // The error text must name the file that failed.
    EXPECT_NE(error.localizedDescription.find(bad), std::string::npos) << error.localizedDescription;
  }

  const Value written = {{"version", "2.0"}, {"thumb", bytesValue({1, 2, 3})}};
  // A bytes member must survive the write and read; a string root cannot be written at all.
  ASSERT_TRUE(PropertyList::writeToFile(written, folder_ / "out.plist"));
  EXPECT_EQ(PropertyList::readFromFile(folder_ / "out.plist"), written);
  EXPECT_FALSE(PropertyList::writeToFile(Value("text root"), folder_ / "bad.plist"));
}

TEST_F(NSBundleTest, LocalizedTextsFallBackToTheKey) {
  // With no table given, the Localizable table is read.
  EXPECT_EQ(bundle_->localizedStringForKey_value_table("countrychoose"), "选择国家");
  EXPECT_EQ(bundle_->localizedStringForKey_value_table("Ok", "", "Alerts"), "确定");
  EXPECT_EQ(bundle_->localizedStringForKey_value_table("back"), "back");
  // A missing key gives the supplied value, or the key itself when that value is empty.
  EXPECT_EQ(bundle_->localizedStringForKey_value_table("back", "返回"), "返回");
  // An unknown table falls back to the key, not to another table's entry.
  EXPECT_EQ(bundle_->localizedStringForKey_value_table("Ok", "", "NoSuchTable"), "Ok");
}

TEST_F(NSBundleTest, InfoCarriesTheProjectVersion) {
  const auto version = NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleShortVersionString");
  ASSERT_TRUE(version && version->is_string());
  EXPECT_TRUE(std::regex_match(version->get<std::string>(), std::regex(R"(\d+\.\d+\.\d+)"))) << *version;
  // No info file was written to the folder, yet the bundle reports the main bundle's info
  // dictionary.
  EXPECT_EQ(bundle_->infoDictionary(), NSBundle::mainBundle()->infoDictionary());
  EXPECT_EQ(NSBundle::mainBundle()->objectForInfoDictionaryKey("NoSuchKey"), std::nullopt);
  EXPECT_TRUE(NSBundle::mainBundle()->resourcePath().ends_with("resources"));
}

}  // namespace
