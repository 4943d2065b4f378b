// The short tour as a person would run it: the built sample server, then the
// built app in tour mode against it with a fresh data folder. It must end
// with status 0, having printed every screen from the intro pages to the tab
// bar with its badges (scripts/run --tour wraps the same).

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/foundation/Value.h"
#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/app/frame/AppProcess.h"
#include "tests/platform/foundation/TempFolder.h"

namespace {

using AppProcess::readFile;

TEST(TourTest, PlaysFromTheIntroPagesToTheTabBarWithBadgesAndExitsZero) {
  SampleServerProcess sampleServer;
  std::string problem;
  ASSERT_TRUE(sampleServer.start(&problem)) << problem;
  TempFolder folder;
  const Settings settings = sampleServer.settings();
  const std::string settingsPath = folder.path() + "/settings.json";
  std::ofstream(settingsPath) << toJSON(Value{{"serverAddress", settings.serverAddress},
                                              {"imageHost", settings.imageHost}});

  const std::string output = folder.path() + "/tour.txt";
  const std::string log = folder.path() + "/zavo.log";
  const int status = AppProcess::run(
      {AppProcess::appPath(), "--tour", "--settings", settingsPath, "--data-dir", folder.path() + "/data"}, "/dev/null",
      output, log, 120);
  const std::string screens = readFile(output);
  ASSERT_EQ(status, 0) << screens << "\n--- log ---\n" << readFile(log);

  // The screens in the order the tour meets them.
  const char* const milestones[] = {"screen=ProloguePageViewController", "\"拍摄漂亮的照片\"", "\"分享精彩的生活\"",
                                    "screen=LoginViewController",        "\"13800000001\"",   "screen=ZavoTabBarController",
                                    "\"消息\" image=message badge=",      "tour finished"};
  std::size_t at = 0;
  for (const char* milestone : milestones) {
    const auto found = screens.find(milestone, at);
    ASSERT_NE(found, std::string::npos) << "missing after offset " << at << ": " << milestone << "\n" << screens;
    at = found;
  }
  EXPECT_NE(screens.find("TypeTextField (20,146,280,44) \"•••••••\""), std::string::npos)
      << "the password shows as bullets";
  EXPECT_EQ(readFile(log).find("sample-token-1"), std::string::npos) << "the token is masked in the log";
}

}  // namespace
