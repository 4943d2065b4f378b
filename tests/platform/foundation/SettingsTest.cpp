/*
 * Tests Settings: the shapes of its built-in defaults, how the data root is derived from the
 * environment, loading a JSON file that overrides only the fields it names and becomes the shared
 * settings, error messages for bad files, and picking the file from the command line before the
 * environment. The fixture saves the shared settings and the three environment variables the tests
 * touch, restores them afterwards, and unsets ZAVO_SETTINGS so a value inherited from the shell
 * cannot choose a file.
 */
#include "platform/foundation/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "TempFolder.h"

namespace {

// Sets an environment variable (nullptr: unsets it), or puts it back.
void setVariable(const char* name, const char* value) {
  // A null value unsets, so a variable that was absent before the test is absent again after it.
  if (value == nullptr) {
    unsetenv(name);
  } else {
    setenv(name, value, 1);
  }
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Loading a file replaces the shared settings, so they are saved to be put back.
    saved_ = Settings::shared();
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      // nullopt marks a variable as absent, as distinct from set to an empty value.
      savedVariables_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    unsetenv("ZAVO_SETTINGS");
  }
  void TearDown() override {
    Settings::set(saved_);
    for (const auto& [name, value] : savedVariables_) setVariable(name, value ? value->c_str() : nullptr);
  }

  TempFolder folder_;

 private:
  static constexpr const char* kVariables[] = {"ZAVO_SETTINGS", "ZAVO_DATA_DIR", "HOME"};
  Settings saved_;
  std::vector<std::pair<const char*, std::optional<std::string>>> savedVariables_;
};

TEST_F(SettingsTest, DefaultsHaveTheFormsTheOutsideServicesExpect) {
  const Settings s = Settings::defaults();
  const std::pair<std::string, const char*> cases[] = {
      {s.serverAddress, R"(https://[^/]+/index\.php)"},
      {s.imageHost, R"(https://[^/]+)"},
      {s.storePageURL, R"(https://.+)"},
      {s.weiboRedirectURI, R"(https://[^/]+/oauth2/default\.html)"},
      {s.keyPhrase, R"([a-z]+ [a-z]+ [a-z]+ [a-z]+)"},
      {s.umengAppKey, R"([0-9a-f]{24})"},
      {s.wechatAppId, R"(wx[0-9a-f]{16})"},
      {s.weiboAppKey, R"([0-9]{10})"},
      {s.weiboCallbackPrefix, R"(wb[0-9]{12})"},
      {s.crashReportAppId, R"([0-9]{9})"},
  };
  // regex_match must match the whole value, so each default is checked for its full form: scheme,
  // path, letters, decimal or hex digit counts.
  for (const auto& [value, form] : cases) EXPECT_TRUE(std::regex_match(value, std::regex(form))) << value;
  // Four lowercase words with single spaces in 14 characters means eleven letters in all.
  EXPECT_EQ(s.keyPhrase.size(), 14u);
  EXPECT_FALSE(s.appValue.empty());
}

// The data root is $ZAVO_DATA_DIR when it names a folder, else the one under
// the home folder; a settings file's dataRoot wins over both.
TEST_F(SettingsTest, TheDefaultDataRootIsZavoDataDirElseUnderTheHomeFolder) {
  const struct {
    const char* name;
    const char* dataDir;
    const char* expected;
  } cases[] = {
      {"unset", nullptr, "/home/someone/.local/share/zavo"},
      {"empty", "", "/home/someone/.local/share/zavo"},
      {"a folder", "/srv/zavo-data", "/srv/zavo-data"},
  };
  // HOME is fixed so the expected home-based path is known; TearDown restores it.
  setenv("HOME", "/home/someone", 1);
  for (const auto& c : cases) {
    setVariable("ZAVO_DATA_DIR", c.dataDir);
    EXPECT_EQ(Settings::defaults().dataRoot, c.expected) << c.name;
    const std::string path = folder_.write("plain.json", R"({"appValue": "x"})");
    // A file that names no dataRoot keeps the derived one; the next file, which names one, wins in
    // every case.
    EXPECT_EQ(Settings::loadFile(path, nullptr).value().dataRoot, c.expected) << c.name << ": a file without one";
    const std::string chosen = folder_.write("chosen.json", R"({"dataRoot": "/from/the/file"})");
    EXPECT_EQ(Settings::loadFile(chosen, nullptr).value().dataRoot, "/from/the/file") << c.name;
  }
}

// requestTimeout and maxImagePixels come from the file, imageHost stays at its default, and the
// loaded settings become Settings::shared.
TEST_F(SettingsTest, FileOverridesOnlyTheFieldsItNamesAndBecomesShared) {
  const std::string path = folder_.write(
      "s.json", R"({"serverAddress": "http://127.0.0.1:8080/index.php", "requestTimeout": 2.5, "maxImagePixels": 100})");
  NSError error;
  const auto loaded = Settings::loadFile(path, &error);
  ASSERT_TRUE(loaded) << error.localizedDescription;
  EXPECT_EQ(loaded->serverAddress, "http://127.0.0.1:8080/index.php");
  EXPECT_EQ(loaded->requestTimeout, 2.5);
  EXPECT_EQ(loaded->maxImagePixels, 100);
  EXPECT_EQ(loaded->imageHost, Settings::defaults().imageHost);
  EXPECT_EQ(Settings::shared().serverAddress, "http://127.0.0.1:8080/index.php");
}

TEST_F(SettingsTest, BadFilesAreErrorsNamingTheFileAndTheProblem) {
  const struct {
    const char* name;
    const char* content;
    std::vector<std::string> mentions;
  } cases[] = {
      {"truncated", "{\"appValue\": \"x\",\n", {"malformed JSON", "line 2"}},
      {"not json", "serverAddress = x", {"malformed JSON"}},
      {"array root", "[1, 2]", {"top level", "array"}},
      {"text for a number", R"({"requestTimeout": "30"})", {"\"requestTimeout\"", "number", "text"}},
      {"number for a text", R"({"imageHost": 5})", {"\"imageHost\"", "text", "integer"}},
      {"real for an integer", R"({"imageDiskCacheBytes": 1.5})", {"\"imageDiskCacheBytes\"", "integer"}},
      {"negative size", R"({"imageMemoryCacheBytes": -1})", {"\"imageMemoryCacheBytes\"", "non-negative"}},
      {"zero time-out", R"({"requestTimeout": 0})", {"\"requestTimeout\"", "above 0"}},
      {"misspelt field", R"({"serverAdress": "https://x"})", {"unknown field", "serverAdress"}},
  };
  for (const auto& c : cases) {
    const std::string path = folder_.write(std::string(c.name) + ".json", c.content);
    NSError error;
    EXPECT_FALSE(Settings::loadFile(path, &error)) << c.name;
    // Every message must contain the file's path as well as each expected piece of text.
    EXPECT_NE(error.localizedDescription.find(path), std::string::npos) << c.name << ": " << error.localizedDescription;
    for (const auto& m : c.mentions) {
      EXPECT_NE(error.localizedDescription.find(m), std::string::npos) << c.name << ": " << error.localizedDescription;
    }
  }
  NSError missing;
  // A file that does not exist is an error too, and its message names the file.
  EXPECT_FALSE(Settings::loadFile(folder_ / "absent.json", &missing));
  EXPECT_NE(missing.localizedDescription.find("absent.json"), std::string::npos);
}

TEST_F(SettingsTest, CommandLineFlagWinsOverEnvironmentOverDefaults) {
  const std::string fromFlag = folder_.write("flag.json", R"({"appValue": "flag"})");
  const std::string fromEnv = folder_.write("env.json", R"({"appValue": "env"})");
  setenv("ZAVO_SETTINGS", fromEnv.c_str(), 1);

  // The arguments are built from std::string data() so they are writable char pointers, and the
  // strings outlive every call below.
  std::string flagArg = "--settings=" + fromFlag;
  std::string program = "zavo", flag = "--settings", path = fromFlag, other = "-v";
  char* separate[] = {program.data(), other.data(), flag.data(), path.data()};
  char* joined[] = {program.data(), flagArg.data()};
  char* none[] = {program.data(), other.data()};

  NSError error;
  // The flag, given as two arguments or as --settings=path, beats ZAVO_SETTINGS; other arguments
  // such as -v are passed over.
  EXPECT_EQ(Settings::loadFromCommandLine(4, separate, &error).value().appValue, "flag");
  EXPECT_EQ(Settings::loadFromCommandLine(2, joined, &error).value().appValue, "flag");
  // Without the flag the environment's file is used; with neither, the defaults.
  EXPECT_EQ(Settings::loadFromCommandLine(2, none, &error).value().appValue, "env");
  unsetenv("ZAVO_SETTINGS");
  EXPECT_EQ(Settings::loadFromCommandLine(2, none, &error).value().appValue, Settings::defaults().appValue);

  char* dangling[] = {program.data(), flag.data()};
  // A --settings flag with no path after it is an error whose message names the flag.
  EXPECT_FALSE(Settings::loadFromCommandLine(2, dangling, &error));
  EXPECT_NE(error.localizedDescription.find("--settings"), std::string::npos);
}

}  // namespace
