// The short tour as a person would run it: the built sample server, then the
// built app in tour mode against it with a fresh data folder. It must end
// with status 0, having printed every screen from the intro pages to the tab
// bar with its badges (scripts/run --tour wraps the same), also when it quits
// while pictures are still loading from a host that never answers.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/base/storage/EncryptedPreferences.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Value.h"
#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/app/frame/AppProcess.h"
#include "tests/platform/foundation/TempFolder.h"
#include "tests/support/Patience.h"

namespace {

using AppProcess::readFile;

// An image host that accepts every connection and never answers, so each
// picture load stays in flight until the app gives it up.
class SilentHost {
 public:
  SilentHost() : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fd_, 64);
    socklen_t length = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] {
      while (!stopping_) {
        pollfd waiting{fd_, POLLIN, 0};
        if (poll(&waiting, 1, 50) <= 0) continue;
        const int client = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        held_.push_back(client);
        ++accepted_;
      }
    });
  }
  ~SilentHost() {
    stopping_ = true;
    thread_.join();
    for (const int client : held_) close(client);
    close(fd_);
  }
  SilentHost(const SilentHost&) = delete;
  SilentHost& operator=(const SilentHost&) = delete;

  std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int accepted() const { return accepted_; }

 private:
  int fd_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> accepted_{0};
  std::vector<int> held_;  // the accepting thread's only
  std::thread thread_;
};

TEST(TourTest, QuitsWithStatusZeroWhilePicturesAreStillLoading) {
  SampleServerProcess sampleServer;
  std::string problem;
  ASSERT_TRUE(sampleServer.start(&problem)) << problem;
  SilentHost images;
  TempFolder folder;
  const std::string settingsPath = folder.path() + "/settings.json";
  std::ofstream(settingsPath) << toJSON(Value{{"serverAddress", sampleServer.settings().serverAddress},
                                              {"imageHost", images.address()}});
  const std::string output = folder.path() + "/tour.txt";
  const std::string log = folder.path() + "/zavo.log";
  const int status = AppProcess::run(
      {AppProcess::appPath(), "--tour", "--settings", settingsPath, "--data-dir", folder.path() + "/data"}, "/dev/null",
      output, log, 120);
  EXPECT_EQ(status, 0) << readFile(output) << "\n--- log ---\n" << readFile(log);
  EXPECT_GT(images.accepted(), 0) << "the tab bar's pictures were asked for";
  EXPECT_NE(readFile(output).find("tour finished"), std::string::npos);
}

TEST(TourTest, PlaysFromTheIntroPagesToTheTabBarWithBadgesAndExitsZero) {
  SampleServerProcess sampleServer;
  std::string problem;
  ASSERT_TRUE(sampleServer.start(&problem)) << problem;
  TempFolder folder;
  const std::string settingsPath = sampleServer.writeAppSettings(folder.path() + "/settings.json");

  const std::string output = folder.path() + "/tour.txt";
  const std::string log = folder.path() + "/zavo.log";
  // Every reply the server gives is waited for, however busy the machine.
  const int status = AppProcess::run({AppProcess::appPath(), "--tour", "--reply-wait", patienceArgument(), "--settings",
                                      settingsPath, "--data-dir", folder.path() + "/data"},
                                     "/dev/null", output, log, 120);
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
  // The session the app keeps (in its encrypted preferences) never reaches its log.
  const Settings saved = Settings::shared();
  Settings appData = saved;
  appData.dataRoot = folder.path() + "/data";
  Settings::set(appData);
  NSUserDefaults::resetStandardUserDefaults();
  const std::string token = EncryptedPreferences::decryptedValueForKey("access_token").value_or("");
  NSUserDefaults::resetStandardUserDefaults();
  Settings::set(saved);
  ASSERT_GE(token.size(), 32u) << "signed in with the server's session";
  EXPECT_EQ(readFile(log).find(token), std::string::npos) << "the token is masked in the log";
}

}  // namespace
