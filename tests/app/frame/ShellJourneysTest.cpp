// Journeys a person takes through the device shell: the built app in shell
// mode with a script on standard input, against the built sample server, from
// a fresh data folder. Each checks what the printed screens show and the exit
// status, as someone reading `scripts/run < script` would.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"
#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/app/frame/AppProcess.h"
#include "tests/app/frame/ShellPlay.h"
#include "tests/platform/foundation/TempFolder.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Patience.h"

namespace fs = std::filesystem;

namespace {

using ShellPlay::kSignIn;
using ShellPlay::Played;

// The sign-in, then the commands of `rest`.
std::string signedIn(const std::string& rest) { return kSignIn + rest; }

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
    std::string settingsPath = folder_.path() + "/settings.json";
    if (imageHost_.empty()) {
      server->writeAppSettings(settingsPath);
    } else {
      std::ofstream(settingsPath) << toJSON(
          Value{{"serverAddress", server->settings().serverAddress}, {"imageHost", imageHost_}});
    }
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
    std::vector<std::string> arguments = {AppProcess::appPath(), "--shell", "--reply-wait", patienceArgument()};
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
    return ShellPlay::screensFrom(played, played.screens.find("> " + command + "\n"));
  }
  // The same for its last occurrence.
  static std::string afterLast(const Played& played, const std::string& command) {
    return ShellPlay::screensFrom(played, played.screens.rfind("> " + command + "\n"));
  }
  // The pages of the square feed `flagStyle` the app asked for, in order.
  static std::vector<std::string> feedPagesAsked(const Played& played, const std::string& flagStyle) {
    std::vector<std::string> pages;
    const std::string call = "mod=SjIndex&act=index ";
    for (auto at = played.log.find(call); at != std::string::npos; at = played.log.find(call, at + 1)) {
      const auto end = played.log.find('\n', at);
      const auto fields = parseJSON(played.log.substr(at + call.size(), end - at - call.size()));
      if (fields && fields->is_object() && fields->value("flagStyle", std::string()) == flagStyle)
        pages.push_back(fields->value("page", std::string()));
    }
    return pages;
  }

  static SampleServerProcess* shared_;
  static std::string sharedProblem_;
  SampleServerProcess own_;
  TempFolder folder_;
  int plays_ = 0;
  // The image host the app uses when set (else the sample server's).
  std::string imageHost_;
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
  // The text view ends where the photo strip starts (94.2), never over it.
  EXPECT_NE(after(played, "tap #胶片#").find("ZavoAtTextView (0,0,320,94.2) \"#胶片# \" editing"), std::string::npos)
      << played.screens;
  EXPECT_NE(after(played, "tap #胶片#").find("UIView (0,94.2,320,106)"), std::string::npos) << played.screens;
}

TEST_F(ShellJourneysTest, TheRaisedCameraPictureOpensPublishingFromTheSquareByItsName) {
  // The camera picture lies over the tab bar's centre button and lets the
  // touch through to it, as it does for a finger.
  for (const char* command : {"tap image=zavo", "tap image=cameralayer"}) {
    const Played played = play(signedIn(std::string(command) + "\n"), {"--brief"});
    ASSERT_EQ(played.status, 0) << command << "\n" << played.screens << played.log;
    EXPECT_NE(afterLast(played, "tap 登录").find("#43 UIImageView image=cameralayer\n"), std::string::npos)
        << "the brief form shows the picture\n" << afterLast(played, "tap 登录");
    const std::string opened = after(played, command);
    EXPECT_NE(opened.find(" lets touches through; the finger lands on #40 UITabBarButton image=(pixels)\n"),
              std::string::npos)
        << command << "\n" << opened;
    EXPECT_NE(opened.find("screen=PublishViewController"), std::string::npos) << command << "\n" << opened;
  }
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

TEST_F(ShellJourneysTest, TypeFindsTheChatsInputBelowTheMessagesWithoutATapAndSends) {
  // 阿青's conversation with 小明: the messages above are read-only text
  // views; `type` goes to the input bar's text view, tapped as a finger would.
  const Played played = play(
      "tap 登录\ntype 13800000002\ntap 密码\ntype sample2\ntap 登录\nwait 2\n"
      "tab 3\ntap 期待你的作品\ntype 你好\ntap 发送\n"
      "type 明天\nkey return\ntype 见\ntap 发送\n");
  ASSERT_EQ(played.status, 0) << played.screens << played.log;
  const std::string typed = after(played, "type 你好");
  EXPECT_NE(typed.find("screen=ChatTableViewController"), std::string::npos) << typed;
  EXPECT_NE(typed.find("MessageInputView (0,307,320,45)\n        #24 UITextView (8,6,252,33) \"你好\" editing\n"),
            std::string::npos)
      << typed;
  EXPECT_NE(typed.find("UITextView (10,10,106,36) \"期待你的作品\"\n"), std::string::npos) << "left as it was\n" << typed;
  const std::string sent = after(played, "tap 发送");
  EXPECT_NE(sent.find("UITextView (10,10,42,36) \"你好\"\n"), std::string::npos) << "the sent message\n" << sent;
  EXPECT_NE(sent.find("UITextView (8,6,252,33) editing\n"), std::string::npos) << "the input emptied\n" << sent;

  // The return key of the chat's text view starts a new line and sends
  // nothing; 发送 sends both lines as one message.
  const std::string broken = after(played, "key return");
  EXPECT_NE(broken.find("UITextView (8,6,252,33) \"明天\\n\" editing\n"), std::string::npos) << broken;
  EXPECT_EQ(broken.find("明天"), broken.rfind("明天")) << "only the input shows it: nothing sent\n" << broken;
  EXPECT_NE(afterLast(played, "tap 发送").find("UITextView (10,10,42,55) \"明天\\n见\"\n"), std::string::npos)
      << played.screens;
}

// The fault this guards: a message of the server's longest (1,000
// characters), its chat opened again with its bubble filling the screen: a
// scroll or a swipe from the bubble moved its text view a few points (its
// frame left out its insets) and left the chat where it was, its earlier
// messages and older pages out of reach. A stroke on a text that fits its
// view moves the chat: 小明's 45 messages with 林间拍客, in pages of 20, back
// to the first.
TEST_F(ShellJourneysTest, AScrollThatStartsOnALongMessageMovesTheChatToItsFirstMessage) {
  std::string longest;
  for (int i = 0; i < 100; ++i) longest += "很长的私信，第" + std::to_string(i % 10) + "句。";
  ASSERT_EQ(Text::length(longest), 1000u);
  // A server of its own: the message stays in its world.
  const Played played = play(signedIn("tab 3\ntap 林间拍客\ntype " + longest +
                                      "\ntap 发送\nback\ntap 林间拍客\nswipe down\nscroll -100000\n"),
                             {}, {"--code-lifetime", "600"});
  ASSERT_EQ(played.status, 0) << played.screens << played.log;
  const std::regex chatOffset(R"(UITableView \(0,0,320,523\) offset=0,(-?[\d.]+)\n)");
  const auto offset = [&chatOffset](const std::string& screen) {
    std::smatch found;
    return std::regex_search(screen, found, chatOffset) ? std::stod(found[1].str()) : 1e9;
  };
  // Opened again: the long message alone fills the chat, under the middle of the screen.
  const std::string reopened = afterLast(played, "tap 林间拍客");
  EXPECT_NE(reopened.find("\"很长的私信，第0句。很长的私信，第1句。"), std::string::npos) << reopened;
  EXPECT_EQ(std::regex_search(reopened, std::regex(R"(row=0\.18\b)")), false) << reopened;
  const double before = offset(reopened);
  ASSERT_GT(before, 1000) << reopened;

  const double swiped = offset(after(played, "swipe down"));
  EXPECT_LT(swiped, before - 200) << "the chat moved back a stretch\n" << after(played, "swipe down");
  const std::string top = after(played, "scroll -100000");
  EXPECT_EQ(offset(top), -64) << "at the top, under the bars\n" << top;
  EXPECT_NE(top.find("\"周末去山里拍雾吗？\""), std::string::npos) << "the first message, two pages back\n" << top;
}

TEST_F(ShellJourneysTest, ALinkInAWorksTextOpensTheTagPage) {
  const Played played = play(signedIn("link #胶片#\n"));
  ASSERT_EQ(played.status, 0) << played.screens << played.log;
  const std::string tag = after(played, "link #胶片#");
  EXPECT_NE(tag.find("screen=TagViewController"), std::string::npos) << tag;
  EXPECT_NE(tag.find("UILabel (10,10,300,24) \"#胶片#\""), std::string::npos) << tag;
}

// The fault this guards: a work unliked on its detail page, opened from the
// square through its tag, still showed liked with 4 on the square once the
// person came back, while the server held it unliked with 3.
TEST_F(ShellJourneysTest, AnUnlikeOnTheDetailPageShowsOnTheSquareOnceThePersonComesBack) {
  const Played played = play(signedIn(
      "link #胶片#\ntap kind=ImageCollectionViewCell\nscroll 100000\ntap 喜欢 4\nscroll 100000\ntap #31\nback\nback\n"));
  ASSERT_EQ(played.status, 0) << played.screens << played.log;
  const std::regex likeButton("\\n *#\\d+ DigButton \\([^)]*\\) \"  (\\d+)   \" image=(button_\\d+)( selected)?");
  const auto firstLike = [&likeButton](const std::string& screen) {
    std::smatch found;
    return std::regex_search(screen, found, likeButton) ? found[1].str() + " " + found[2].str() + found[3].str()
                                                        : std::string("none");
  };
  EXPECT_EQ(firstLike(played.screens.substr(0, played.screens.find("> link #胶片#"))), "4 button_10 selected")
      << "the square before: liked, 4";
  const std::string page = afterLast(played, "scroll 100000");
  ASSERT_NE(page.find("#31 DigButton"), std::string::npos) << "the page's like button is view 31\n" << page;
  EXPECT_NE(after(played, "tap #31").find("\" 喜欢 3\""), std::string::npos) << after(played, "tap #31");
  const std::string square = afterLast(played, "back");
  EXPECT_NE(square.find("screen=HotSquareViewController"), std::string::npos) << square;
  EXPECT_EQ(firstLike(square), "3 button_05") << "the square shows the unlike the server holds\n" << square;
}

TEST_F(ShellJourneysTest, SelectOpensTheActivityInsteadOfJoiningIt) {
  // The row's centre holds its button ("上传作品" for 山野晨光's organiser 小明,
  // "参加活动" for others); select touches the row.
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

TEST_F(ShellJourneysTest, AWrongPasswordShowsItsToastOnceAtTheTopOfTheScreenThatFollows) {
  // The toast has faded and gone by the time the screen prints; its line stays.
  const Played played = play("tap 登录\ntype 13800000001\ntap 密码\ntype wrong-password\ntap 登录\nscreen\n");
  ASSERT_EQ(played.status, 0) << played.screens << played.log;
  const std::string refused = afterLast(played, "tap 登录");
  EXPECT_EQ(refused.find("> tap 登录\ntoast \"登录名或密码错误\"\n#0 UIWindow"), 0u) << refused;
  EXPECT_NE(refused.find("screen=LoginViewController"), std::string::npos) << refused;
  EXPECT_EQ(after(played, "screen").find("toast"), std::string::npos) << "printed once\n" << played.screens;
}

TEST_F(ShellJourneysTest, ATapByNumberHitsTheSameButtonOnEveryRunWhilePicturesAreStillArriving) {
  // Every picture comes late from a host of the test's own; each one that
  // arrives shows a view more. The shell prints once they are in, so #46 is
  // the search button on every run, as is the picture's name.
  const std::string png = AppProcess::readFile((fs::path(BuildPaths::sourceRoot()) / "resources/180.png").string());
  LoopbackServer pictures;
  pictures.serveByDefault(LoopbackServer::Reply::bytes(Bytes(png.begin(), png.end()), "image/png").withDelay(0.3));
  imageHost_ = pictures.imageHost();
  const std::string signIn = "tap 登录\ntype 13800000001\ntap 密码\ntype sample1\ntap 登录\n";
  for (int run = 0; run < 20; ++run) {
    const Played played = play(signIn + "tap #46\n");
    ASSERT_EQ(played.status, 0) << "run " << run << "\n" << played.screens << played.log;
    EXPECT_NE(afterLast(played, "tap 登录").find("#46 UIBarButtonItem (8,0,44,44) system=search"), std::string::npos)
        << "run " << run << "\n" << afterLast(played, "tap 登录");
    EXPECT_NE(after(played, "tap #46").find("screen=ZavoFanViewController"), std::string::npos)
        << "run " << run << "\n" << after(played, "tap #46");
  }
  const Played named = play(signIn + "tap image=search\n");
  ASSERT_EQ(named.status, 0) << named.screens;
  EXPECT_NE(after(named, "tap image=search").find("screen=ZavoFanViewController"), std::string::npos) << named.screens;
}

TEST_F(ShellJourneysTest, TapFindsATextWithoutItsBlanksByItsStartAndThroughACellsOverlay) {
  const Played comment = play(signedIn("tap 评论\n"));
  ASSERT_EQ(comment.status, 0) << comment.screens << comment.log;
  const std::string bar = after(comment, "tap 评论");
  EXPECT_NE(bar.find("note: tap #26 DigButton \" 评论\""), std::string::npos) << bar;
  EXPECT_NE(bar.find("\"发表评论。。。\" placeholder editing"), std::string::npos) << "the comment bar opened\n" << bar;

  const Played next = play(signedIn("tab 2\ntap image=+\ntap \"Camera Roll\"\ntap #4\ntap 下一步\n"), {}, {}, true);
  ASSERT_EQ(next.status, 0) << next.screens << next.log;
  const std::string picked = after(next, "tap 下一步");
  EXPECT_EQ(picked.find("note: nothing shows exactly \"下一步\"; tap #"), picked.find('\n') + 1) << picked;
  EXPECT_NE(picked.find(" UIButton \"下一步(1)\", whose text starts with it\n"), std::string::npos) << picked;
  EXPECT_NE(picked.find("screen=PublishViewController"), std::string::npos) << picked;
  EXPECT_NE(picked.find("InnerImageCollectionViewCell (106,8,90,90) item=0.1"), std::string::npos)
      << "the photo and the add button\n" << picked;

  // The activity's title lies under its tile's see-through layer: the tap
  // goes to that tile and opens it, without joining.
  const Played activity = play(signedIn("tab 1\ntap 山野晨光\n"));
  ASSERT_EQ(activity.status, 0) << activity.screens << activity.log;
  const std::string detail = after(activity, "tap 山野晨光");
  EXPECT_NE(detail.find("screen=DetailViewController"), std::string::npos) << detail;
  EXPECT_NE(detail.find("\"山野晨光\""), std::string::npos) << detail;
  EXPECT_EQ(activity.log.find("SjActivity/userAddAct"), std::string::npos) << "no join request went out";
}

TEST_F(ShellJourneysTest, ScrollPagesTheLatestFeedToItsEndAndPullUpThenSaysSo) {
  const Played played = play(signedIn("tap 最新\nscroll 100000\npull up\n"));
  EXPECT_EQ(played.status, 1) << played.screens << played.log;
  EXPECT_EQ(feedPagesAsked(played, "1"), (std::vector<std::string>{"1", "2", "3", "4", "5"})) << played.log;
  const std::string end = after(played, "scroll 100000");
  EXPECT_EQ(end.find("MoreTableViewCell"), std::string::npos) << "no more row after the last page\n" << end;
  EXPECT_NE(after(played, "pull up").find("! the list on screen has no load-more it can start (its last page shows)"),
            std::string::npos)
      << played.screens;
}

TEST_F(ShellJourneysTest, PullUpLoadsTheSquareFeedsNextPage) {
  // Its load-more is the row at its end, which starts the page as it shows.
  const Played played = play(signedIn("pull up\nscroll 455\n"));
  ASSERT_EQ(played.status, 0) << played.screens << played.log;
  EXPECT_EQ(feedPagesAsked(played, "14"), (std::vector<std::string>{"1", "2"})) << played.log;
  const std::string further = after(played, "scroll 455");
  EXPECT_NE(further.find(" row=11.0"), std::string::npos) << "the second page follows the first\n" << further;
}

TEST_F(ShellJourneysTest, BackClosesTheFeedbackPageThroughItsOwnCloseButton) {
  const Played played = play(signedIn("tab 4\ntap image=setting\ntap 用户反馈\nback\n"));
  ASSERT_EQ(played.status, 0) << played.screens << played.log;
  EXPECT_NE(after(played, "tap 用户反馈").find("screen=UMFeedbackViewController"), std::string::npos) << played.screens;
  const std::string closed = after(played, "back");
  // Named as a way back in a navigation stack is.
  EXPECT_TRUE(std::regex_search(closed, std::regex(R"(^> back\nnote: back taps #\d+ UIButton "关闭"\n)"))) << closed;
  EXPECT_NE(closed.find("screen=SettingTableViewController"), std::string::npos) << closed;
  EXPECT_EQ(closed.find("UMFeedbackViewController"), std::string::npos) << closed;
}

// The tag page reloads its table a moment (0.3 s) after a tab is chosen: the
// screen printed after the tap is the reloaded one, whatever the machine.
TEST_F(ShellJourneysTest, ATabWhoseTableReloadsAMomentLaterPrintsTheReloadedTable) {
  const Played played = play(signedIn("link #胶片#\ntap 参与者\ntap 作品\n"));
  ASSERT_EQ(played.status, 0) << played.screens << played.log;
  const std::string people = after(played, "tap 参与者");
  EXPECT_NE(people.find(" FansTableViewCell ("), std::string::npos) << people;
  EXPECT_NE(people.find("\"135 和 120，慢慢拍\""), std::string::npos) << people;
  EXPECT_EQ(people.find(" SelfTableViewCell ("), std::string::npos) << "the works tab is gone\n" << people;
  const std::string works = after(played, "tap 作品");
  EXPECT_NE(works.find(" ImageCollectionViewCell ("), std::string::npos) << works;
  EXPECT_EQ(works.find(" FansTableViewCell ("), std::string::npos) << works;
}

// A finger leaves no item or row selected behind the screen it opened: back
// on the list, what was tapped shows as it did before. 我的's grid tile and
// its list mode's like total (which opens the 喜欢 list), the tag page's
// tile, the square's like total, the 评论 row of 消息. Nor does a tap that
// acts in place: a comment row begun a reply to, an emoji key.
TEST_F(ShellJourneysTest, NothingTappedToOpenAScreenStaysSelectedWhenItCloses) {
  const Played played = play(signedIn("tab 4\n"
                                      "tap #10\n"
                                      "scroll 100000\n"
                                      "tap 第二张构图很棒\n"
                                      "back\n"
                                      "tap image=bcolor\n"
                                      "scroll 100000\n"
                                      "tap kind=AllLikeCollectionViewCell\n"
                                      "back\n"
                                      "tab 0\n"
                                      "link #胶片#\n"
                                      "tap kind=ImageCollectionViewCell\n"
                                      "back\n"
                                      "back\n"
                                      "scroll 150\n"
                                      "tap kind=AllLikeCollectionViewCell\n"
                                      "back\n"
                                      "tab 3\n"
                                      "tap 评论\n"
                                      "back\n"
                                      "tab 2\n"
                                      "tap image=smile2\n"
                                      "tap 😄\n"));
  ASSERT_EQ(played.status, 0) << played.screens << played.log;
  const std::regex selected(R"((item|row)=\d+\.\d+ selected)");
  // In the order played: each tap, then the back after it.
  const struct {
    const char* opened;
    const char* page;
    const char* list;
  } journeys[] = {
      {"tap #10", "screen=ContentViewController", "screen=PersonalCenterViewController"},
      {"tap kind=AllLikeCollectionViewCell", "screen=LikeViewController", "screen=PersonalCenterViewController"},
      {"tap kind=ImageCollectionViewCell", "screen=ContentViewController", "screen=TagViewController"},
      {"tap kind=AllLikeCollectionViewCell", "screen=LikeViewController", "screen=HotSquareViewController"},
      {"tap 评论", "screen=AtMeCommentDigTableViewController", "screen=MessageViewController"},
  };
  std::size_t at = 0;
  for (const auto& j : journeys) {
    at = played.screens.find("> " + std::string(j.opened) + "\n", at);
    ASSERT_NE(at, std::string::npos) << j.opened << "\n" << played.screens;
    EXPECT_NE(ShellPlay::screensFrom(played, at).find(j.page), std::string::npos) << j.opened << "\n" << played.screens;
    at = played.screens.find("> back\n", at);
    const std::string back = ShellPlay::screensFrom(played, at);
    EXPECT_NE(back.find(j.list), std::string::npos) << j.opened << "\n" << back;
    EXPECT_FALSE(std::regex_search(back, selected)) << j.opened << "\n" << back;
  }
  const struct {
    const char* tap;
    const char* did;
  } inPlace[] = {
      {"tap 第二张构图很棒", "\"回复 @老周的胶片 :\""},
      {"tap 😄", "ZavoAtTextView (0,0,320,94.2) \"[smile]\""},
  };
  for (const auto& t : inPlace) {
    const std::string shown = after(played, t.tap);
    EXPECT_NE(shown.find(t.did), std::string::npos) << t.tap << "\n" << shown;
    EXPECT_FALSE(std::regex_search(shown, selected)) << t.tap << "\n" << shown;
  }
}

TEST_F(ShellJourneysTest, WaitRefusesWhatIsNoNumberOfSecondsWithinADay) {
  const Played played = play("wait nan\nwait inf\nwait 86401\nwait 0.5\n", {"--keep-going"});
  EXPECT_EQ(played.status, 1) << played.screens;
  for (const char* command : {"wait nan", "wait inf", "wait 86401"})
    EXPECT_NE(after(played, command).find("! wait takes a number of seconds from 0 to 86400 (a day): wait 2"),
              std::string::npos)
        << command << "\n" << played.screens;
  EXPECT_EQ(after(played, "wait 0.5").find("! "), std::string::npos) << played.screens;
}

TEST_F(ShellJourneysTest, TheBriefFormPrintsTextsAndControlsUnderTheFullTreesNumbers) {
  const Played played = play(signedIn("tap 评论\n"), {"--brief"});
  ASSERT_EQ(played.status, 0) << played.screens << played.log;
  const std::string square = afterLast(played, "tap 登录");
  EXPECT_NE(square.find("#46 UIBarButtonItem system=search\n"), std::string::npos) << square;
  EXPECT_EQ(square.find("(0,0,320,568)"), std::string::npos) << "no frames\n" << square;
  const std::string bar = after(played, "tap 评论");
  EXPECT_NE(bar.find("#26 DigButton \" 评论\" image=talk\n"), std::string::npos) << bar;
  EXPECT_NE(bar.find("\n*           #39 UIButton \"发送\"\n"), std::string::npos) << "the bar that came is marked\n" << bar;
}

}  // namespace
