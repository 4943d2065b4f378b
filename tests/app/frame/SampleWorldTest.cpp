// The running app against the built sample server, as a person meets it in
// the device shell: the square shows times as display text and its latest
// feed loads a second page; another user's like reaches the "消息" badge
// within two polls and reading the likes list clears it.

#include <gtest/gtest.h>

#include <httplib.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "platform/foundation/Value.h"
#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/app/frame/AppProcess.h"
#include "tests/app/frame/ShellSession.h"
#include "tests/platform/foundation/TempFolder.h"
#include "tests/support/PatientClient.h"

namespace {

using AppProcess::readFile;

class SampleWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string problem;
    ASSERT_TRUE(server.start(&problem)) << problem;
    settingsPath = server.writeAppSettings(folder.path() + "/settings.json");
    logPath = folder.path() + "/zavo.log";
    ASSERT_TRUE(shell.start(AppProcess::appPath(), settingsPath, folder.path() + "/data", logPath, &problem)) << problem;
  }

  void TearDown() override {
    if (!shell.started()) return;
    EXPECT_EQ(shell.finish(), 0) << "the app leaves cleanly at the end of its input\n--- app log ---\n"
                                 << readFile(logPath);
  }

  // Plays commands; a failure carries the app's and the server's logs.
  std::string play(const std::string& commands) {
    std::string problem;
    const std::string printed = shell.play(commands, &problem);
    EXPECT_TRUE(problem.empty()) << problem << "\n--- app log ---\n"
                                 << readFile(logPath) << "\n--- server log: " << server.logPath();
    return printed;
  }

  // Signs in through the login screen (its button is found in the screen dump).
  std::string signIn() {
    const std::string login = play("tap 登录\ntype 13800000001\ntap 密码\ntype sample1");
    const std::smatch button = lastMatch(login, std::regex(R"re(#(\d+) GreenColorButton[^\n]*"登录")re"));
    if (button.empty()) {
      ADD_FAILURE() << "no login button on:\n" << login;
      return "";
    }
    return play("tap #" + button[1].str());
  }

  static std::smatch lastMatch(const std::string& text, const std::regex& pattern) {
    std::smatch found;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) found = *it;
    return found;
  }

  // The number on the "消息" tab in the last screen printed, 0 without a badge.
  static long messagesBadge(const std::string& screens) {
    const std::smatch badge = lastMatch(screens, std::regex(R"re("消息" image=message[^\n]*?badge="?(-?\d+))re"));
    const std::smatch tab = lastMatch(screens, std::regex(R"re("消息" image=message[^\n]*)re"));
    if (tab.empty()) return -1;
    if (badge.empty() || badge.position(0) < tab.position(0)) return 0;
    return std::stol(badge[1].str());
  }

  std::string serverLog() const { return readFile(server.logPath()); }

  SampleServerProcess server;
  TempFolder folder;
  std::string settingsPath;
  std::string logPath;
  ShellSession shell;
};

TEST_F(SampleWorldTest, TheHotFeedShowsDisplayTimesAndTheLatestFeedLoadsASecondPage) {
  // The hot feed after sign-in, then down its first page.
  std::string hot = signIn();
  ASSERT_NE(hot.find("screen=HotSquareViewController"), std::string::npos) << hot;
  for (int i = 0; i < 12; ++i) hot += play("scroll 450");
  const std::regex timeLabel(R"re(UILabel \(83,35,138,21\) "([^"]*)")re");
  const std::regex displayTime(R"re(刚刚|\d+分钟前|\d+小时前|\d\d-\d\d|\d{4}-\d\d-\d\d)re");
  std::set<std::string> times;
  for (std::sregex_iterator it(hot.begin(), hot.end(), timeLabel), end; it != end; ++it) {
    const std::string time = (*it)[1].str();
    times.insert(time);
    EXPECT_TRUE(std::regex_match(time, displayTime)) << "a work's time reads \"" << time << "\"";
  }
  EXPECT_GE(times.size(), 5u) << "the works of the hot feed show their times:\n" << hot;
  std::smatch epoch;
  EXPECT_FALSE(std::regex_search(hot, epoch, std::regex(R"(\d{9,})"))) << "a raw number on the square: " << epoch.str();

  // The latest feed, down to its end: the app asks for the second page.
  play("tap 最新");
  const auto askedForSecondPage = [this] {
    const std::string log = serverLog();
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
      if (line.find("SjIndex/index") != std::string::npos && line.find(R"("flagStyle":"1")") != std::string::npos &&
          line.find(R"("page":"2")") != std::string::npos)
        return true;
    }
    return false;
  };
  ASSERT_FALSE(askedForSecondPage()) << "not before the end of the first page";
  std::string latest;
  for (int i = 0; i < 20 && !askedForSecondPage(); ++i) latest = play("scroll 1000");
  EXPECT_TRUE(askedForSecondPage()) << "the latest feed never asked for page 2:\n" << serverLog() << "\n" << latest;
  EXPECT_NE(latest.find("screen=AllSquareViewController"), std::string::npos) << latest;
}

TEST_F(SampleWorldTest, AnotherUsersLikeCountsOnTheMessagesBadgeUntilTheLikesAreRead) {
  const long before = messagesBadge(signIn());
  ASSERT_GE(before, 0) << "no tab bar after sign-in";
  EXPECT_EQ(messagesBadge(play("wait 10")), before) << "nothing happened, nothing changes";

  // 阿青 (user 2) likes 小明's first work (feed 501), over HTTP in her own session.
  const auto her = server.signIn("13800000002", "sample2");
  ASSERT_TRUE(her);
  httplib::Client other = patientClient(server.settings().imageHost);
  const auto reply = other.Post("/index.php?app=api&mod=SjSqu&act=add_digg",
                                httplib::Params{{"access_token", her->token}, {"feed_id", "501"}});
  ASSERT_TRUE(reply && reply->status == 200);
  ASSERT_NE(reply->body.find("\"status\":1"), std::string::npos) << reply->body;

  long after = messagesBadge(play("wait 10"));
  if (after == before) after = messagesBadge(play("wait 10"));
  EXPECT_EQ(after, before + 1) << "the like is counted within two polls";

  // The messages tab, then its "喜欢" row: the likes list is read.
  play("tab 3");
  play("tap 喜欢");
  play("back");
  const long read = messagesBadge(play("wait 10"));
  EXPECT_LT(read, after) << "reading the likes clears their count";
  EXPECT_NE(serverLog().find("digg_me_list"), std::string::npos) << "the likes list was asked for";
  const auto mine = server.signIn("13800000001", "sample1");
  ASSERT_TRUE(mine);
  const auto counters = other.Post("/index.php?app=api&mod=SjUserCenter&act=get_new_notify",
                                   httplib::Params{{"access_token", mine->token}});
  ASSERT_TRUE(counters && counters->status == 200);
  const auto data = parseJSON(counters->body);
  ASSERT_TRUE(data) << counters->body;
  EXPECT_EQ(data->at("data").value("new_digg", ""), "0") << counters->body;
  const long notify = std::stol(data->at("data").value("new_notify", "-1"));
  const long fans = std::stol(data->at("data").value("new_followed", "-1"));
  EXPECT_EQ(read, notify - fans) << "the badge shows what is left";
}

}  // namespace
