// Journeys a person takes through the device shell: the built app in shell
// mode with a script on standard input, against the built sample server, from
// a fresh data folder. Each checks what the printed screens show and the exit
// status, as someone reading `scripts/run < script` would.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/app/frame/AppProcess.h"
#include "tests/platform/foundation/TempFolder.h"
#include "tests/support/BuildPaths.h"

namespace fs = std::filesystem;

namespace {

// Signs in with the first sample account from the intro pages; the wait lets
// the square's first page and its pictures arrive, so view numbers hold.
const char* const kSignIn =
    "tap 登录\n"
    "type 13800000001\n"
    "tap 密码\n"
    "type sample1\n"
    "tap 登录\n"
    "wait 2\n";

// The sign-in, then the commands of `rest`.
std::string signedIn(const std::string& rest) { return kSignIn + rest; }

struct Played {
  int status = 0;
  std::string screens;
  std::string log;
};

class ShellJourneysTest : public ::testing::Test {
 protected:
  // One sample server serves the journeys that need no switch of their own
  // (each signs in afresh, from its own data folder): starting one per
  // journey is slow on a busy machine.
  static void SetUpTestSuite() {
    shared_ = new SampleServerProcess;
    if (!shared_->start(&sharedProblem_)) {
      delete shared_;
      shared_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete shared_;
    shared_ = nullptr;
  }

  // Plays `script` against the shared server, or against a server of its
  // own started with `serverArguments`, from a fresh data folder.
  Played play(const std::string& script, const std::vector<std::string>& appArguments = {},
              const std::vector<std::string>& serverArguments = {}, bool withPhoto = false) {
    Played played;
    SampleServerProcess* server = shared_;
    if (!serverArguments.empty()) {
      std::string problem;
      if (!own_.start(&problem, serverArguments)) {
        ADD_FAILURE() << problem;
        return played;
      }
      server = &own_;
    } else if (!server) {
      ADD_FAILURE() << sharedProblem_;
      return played;
    }
    const std::string settingsPath = server->writeAppSettings(folder_.path() + "/settings.json");
    const std::string data = folder_.path() + "/data" + std::to_string(++plays_);
    if (withPhoto) {
      // One photo in the phone's camera roll.
      const fs::path roll = fs::path(data) / "Media/Photos/Camera Roll";
      fs::create_directories(roll);
      fs::copy_file(fs::path(BuildPaths::sourceRoot()) / "resources/180.png", roll / "IMG_1.png");
    }
    const std::string scriptPath = folder_.path() + "/script.txt";
    std::ofstream(scriptPath) << script;
    // Every reply the server gives is waited for, however busy the machine;
    // a later --reply-wait among appArguments wins.
    std::vector<std::string> arguments = {AppProcess::appPath(), "--shell", "--reply-wait", "60"};
    arguments.insert(arguments.end(), appArguments.begin(), appArguments.end());
    arguments.insert(arguments.end(), {"--settings", settingsPath, "--data-dir", data});
    const std::string output = folder_.path() + "/screens.txt", log = folder_.path() + "/zavo.log";
    played.status = AppProcess::run(arguments, scriptPath, output, log, 120);
    played.screens = AppProcess::readFile(output);
    played.log = AppProcess::readFile(log);
    return played;
  }

  // The screens printed after the command `command` (its first occurrence).
  static std::string after(const Played& played, const std::string& command) {
    const auto at = played.screens.find("> " + command + "\n");
    if (at == std::string::npos) return "";
    const auto next = played.screens.find("\n> ", at + 1);
    return played.screens.substr(at, next == std::string::npos ? std::string::npos : next - at);
  }

  static SampleServerProcess* shared_;
  static std::string sharedProblem_;
  SampleServerProcess own_;
  TempFolder folder_;
  int plays_ = 0;
};

SampleServerProcess* ShellJourneysTest::shared_ = nullptr;
std::string ShellJourneysTest::sharedProblem_;

TEST_F(ShellJourneysTest, ATapRightAfterAPresentationReachesTheNewScreenAndTheTagBoardTakesTaps) {
  // The camera tab presents the compose screen; the very next tap reaches
  // its tool bar's tag button (#13), whose board shows in place of the keys.
  const Played played = play(signedIn("tab 2\ntap #13\ntap #胶片#\n"));
  ASSERT_EQ(played.status, 0) << played.screens << played.log;
  EXPECT_NE(after(played, "tab 2").find("screen=PublishViewController"), std::string::npos) << played.screens;
  const std::string board = after(played, "tap #13");
  EXPECT_NE(board.find("keyboard (0,352,320,216) height=216 input view:\n  #20 TopicCollectionView"), std::string::npos)
      << board;
  EXPECT_NE(board.find("DigButton (0,0,55,22) \"#胶片#\""), std::string::npos) << board;
  EXPECT_NE(after(played, "tap #胶片#").find("ZavoAtTextView (0,0,320,98.2) \"#胶片# \" editing"), std::string::npos)
      << played.screens;
}

TEST_F(ShellJourneysTest, ASwipeTurnsThePhotoBrowsersPageAndADoubleTapZoomsItToTwice) {
  // The first work of the square has nine photos; #15 is its picture.
  const Played played = play(signedIn("tap #15\nswipe left\ndouble-tap #55\n"));
  ASSERT_EQ(played.status, 0) << played.screens << played.log;
  EXPECT_NE(after(played, "tap #15").find("BrowserView (0,0,320,568) photo=1/9"), std::string::npos) << played.screens;
  const std::string turned = after(played, "swipe left");
  EXPECT_NE(turned.find("BrowserView (0,0,320,568) photo=2/9"), std::string::npos) << turned;
  const std::string zoomed = after(played, "double-tap #55");
  EXPECT_NE(zoomed.find("UIScrollView (340,0,320,568) offset=160,284 zoom=2"), std::string::npos) << zoomed;
  EXPECT_NE(zoomed.find("photo=2/9"), std::string::npos) << "the square behind did not scroll instead\n" << zoomed;
}

TEST_F(ShellJourneysTest, BackspaceCorrectsATypoAndReturnRunsTheSearch) {
  const Played played = play(
      "tap 登录\n"
      "type 138000000012\n"
      "key backspace\n"
      "tap 密码\n"
      "type sample1\n"
      "tap 登录\n"
      "wait 2\n"
      "tap #46\n"
      "tap \" 搜索Zavofan或标签 \"\n"
      "type 阿清\n"
      "key backspace\n"
      "type 青\n"
      "key return\n");
  ASSERT_EQ(played.status, 0) << played.screens << played.log;
  EXPECT_NE(after(played, "key backspace").find("TypeTextField (20,94,280,44) \"13800000001\" editing"),
            std::string::npos)
      << played.screens;
  EXPECT_NE(after(played, "tap 登录").find("screen=LoginViewController"), std::string::npos);
  EXPECT_NE(played.screens.find("screen=ZavoTabBarController"), std::string::npos) << "signed in with the corrected number";
  EXPECT_NE(after(played, "type 青").find("UITextField (10,10,300,30) \"阿青\" editing"), std::string::npos)
      << played.screens;
  const std::string found = after(played, "key return");
  EXPECT_NE(found.find("FansTableViewCell"), std::string::npos) << found;
  EXPECT_NE(found.find("UILabel (66,10,200,21) \"阿青\""), std::string::npos) << found;
}

TEST_F(ShellJourneysTest, ALinkInAWorksTextOpensTheTagPage) {
  const Played played = play(signedIn("link #胶片#\n"));
  ASSERT_EQ(played.status, 0) << played.screens << played.log;
  const std::string tag = after(played, "link #胶片#");
  EXPECT_NE(tag.find("screen=TagViewController"), std::string::npos) << tag;
  EXPECT_NE(tag.find("UILabel (10,10,300,24) \"#胶片#\""), std::string::npos) << tag;
}

TEST_F(ShellJourneysTest, SelectOpensTheActivityInsteadOfJoiningIt) {
  // The row's centre holds its "参加活动" button; select touches the row.
  const Played played = play(signedIn("tab 1\nwait 1\nselect 1\n"));
  ASSERT_EQ(played.status, 0) << played.screens << played.log;
  const std::string detail = after(played, "select 1");
  EXPECT_NE(detail.find("screen=DetailViewController"), std::string::npos) << detail;
  EXPECT_NE(detail.find("\"山野晨光\""), std::string::npos) << detail;
  EXPECT_EQ(played.log.find("SjActivity/userAddAct"), std::string::npos) << "no join request went out";
}

TEST_F(ShellJourneysTest, AReplyWaitThatIsNoNumberOfSecondsIsRefusedBeforeAnythingRuns) {
  for (const char* value : {"abc", "-1", "", "2s", "1e9"}) {
    const Played played = play("tap 登录\n", {"--reply-wait", value});
    EXPECT_EQ(played.status, 2) << value;
    EXPECT_NE(played.log.find("--reply-wait needs a number of seconds"), std::string::npos) << value << played.log;
    EXPECT_EQ(played.screens, "") << value;
  }
}

TEST_F(ShellJourneysTest, AFailingCommandMakesTheExitStatusNonZero) {
  const std::string script = "tap 登录\ntap 不存在的按钮\ntap 注册新账号\n";
  const Played stopped = play(script);
  EXPECT_EQ(stopped.status, 1) << stopped.screens;
  EXPECT_NE(stopped.screens.find("! no visible, enabled view a finger can reach shows \"不存在的按钮\""), std::string::npos)
      << stopped.screens;
  EXPECT_EQ(stopped.screens.find("> tap 注册新账号"), std::string::npos) << "the script stops at the problem";

  const Played explored = play(script, {"--keep-going"});
  EXPECT_EQ(explored.status, 1) << explored.screens;
  EXPECT_NE(explored.screens.find("> tap 注册新账号"), std::string::npos) << "--keep-going plays on";

  const Played clean = play("tap 登录\nback\n");
  EXPECT_EQ(clean.status, 0) << clean.screens;
}

TEST_F(ShellJourneysTest, SendingShowsWhileTheServerHoldsTheUpload) {
  // The server keeps the photo's upload unanswered: the shell does not wait
  // for it and the square shows the work as being sent.
  const Played played = play(signedIn("tab 2\n"
                                      "tap #11\n"
                                      "tap \"Camera Roll (1)\"\n"
                                      "tap #4\n"
                                      "tap 下一步(1)\n"
                                      "type 新的一卷\n"
                                      "tap #13\n"
                                      "tap #胶片#\n"
                                      "tap 发送\n"),
                             {"--reply-wait", "5"}, {"--hold-uploads"}, true);
  ASSERT_EQ(played.status, 0) << played.screens << played.log;
  const std::string sending = after(played, "tap 发送");
  EXPECT_NE(sending.find("screen=HotSquareViewController"), std::string::npos) << sending;
  EXPECT_NE(sending.find("\"发送中...\""), std::string::npos) << sending;
}

}  // namespace
