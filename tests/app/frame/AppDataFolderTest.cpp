// Where the built app keeps its data (preferences, store, caches): the folder
// given with --data-dir, else $ZAVO_DATA_DIR, else ~/.local/share/zavo, and
// nothing anywhere else.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/base/storage/CoreDataManager.h"
#include "platform/foundation/Value.h"
#include "tests/app/frame/AppProcess.h"
#include "tests/platform/foundation/TempFolder.h"
#include "tests/support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;

TEST(AppDataFolderTest, TheAppKeepsItsDataInTheDataDirElseZavoDataDirElseUnderTheHomeFolder) {
  const struct {
    const char* name;
    bool dataDirVariable;
    bool dataDirOption;
    const char* expected;
  } cases[] = {
      {"--data-dir", true, true, "option"},
      {"$ZAVO_DATA_DIR", true, false, "variable"},
      {"neither", false, false, "home/.local/share/zavo"},
  };
  for (const auto& c : cases) {
    TempFolder sandbox;
    const std::vector<std::string> folders = {"option", "variable", "home"};
    for (const auto& folder : folders) fs::create_directories(sandbox / folder);
    // Nothing answers there: the app makes no request of the world.
    const std::string settings = sandbox.write(
        "settings.json",
        toJSON(Value{{"serverAddress", "http://127.0.0.1:1/index.php"}, {"imageHost", "http://127.0.0.1:1"}}));
    const std::string input = sandbox.write("script.txt", "");
    // Empty is no folder named: the app keeps it rather than get one of its own.
    const auto environment = ChildProcess::environment(
        {"HOME", "ZAVO_DATA_DIR"},
        {"HOME=" + (sandbox / "home"), "ZAVO_DATA_DIR=" + (c.dataDirVariable ? sandbox / "variable" : std::string())});
    std::vector<std::string> arguments = {AppProcess::appPath(), "--shell", "--settings", settings};
    if (c.dataDirOption) arguments.insert(arguments.end(), {"--data-dir", sandbox / "option"});
    const std::string output = sandbox / "screens.txt", log = sandbox / "zavo.log";

    const int status = AppProcess::run(arguments, input, output, log, 60, environment);

    EXPECT_EQ(status, 0) << c.name << "\n" << AppProcess::readFile(log);
    const fs::path store =
        fs::path(sandbox / c.expected) / "Library/Application Support" / CoreDataManager::kStoreName;
    EXPECT_TRUE(fs::exists(store)) << c.name << ": no " << store;
    for (const auto& folder : folders) {
      if (std::string(c.expected).starts_with(folder)) continue;
      EXPECT_TRUE(fs::is_empty(sandbox / folder)) << c.name << ": something was kept in " << folder;
    }
  }
}

}  // namespace
