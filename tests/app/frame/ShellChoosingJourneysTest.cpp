// Journeys where the device shell must act on what the person chose and
// reach what a finger reaches, in the built app against the built sample
// server, a batch of commands at a time so that each step reads the view
// numbers the screen printed before it: a 回复 shown in two notices is
// refused and the chosen one replies under its own work; the photo browser
// keeps a tap from what it covers and `back` closes it; a name link is found
// without its blank; the emoji board pages under a swipe across it; a
// focused search bar is cleared and typed again; a typed ESC is echoed
// escaped; `back` takes the way back each screen shows (the nickname
// editor's 返回, which asks first). The commands come through a pipe, as a
// program writes them: between batches, at the real clock, the app lives on.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

#include "platform/foundation/Value.h"
#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/app/frame/AppProcess.h"
#include "tests/app/frame/ShellPlay.h"
#include "tests/app/frame/ShellSession.h"
#include "tests/platform/foundation/TempFolder.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace ShellChoosingJourneys {

namespace {

using AppProcess::readFile;

class ShellChoosingJourneysTest : public ::testing::Test {
 protected:
  // One sample server for the journeys: each signs in afresh from a data
  // folder of its own. Its clock stands at 2026-05-01 12:00, the moment the
  // notices' times below are read at.
  static void SetUpTestSuite() {
    server_ = new SampleServerProcess;
    if (!server_->start(&serverProblem_, {"--clock-at", "1777608000"})) {
      delete server_;
      server_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(server_) << serverProblem_;
    const std::string settings = server_->writeAppSettings(folder_.path() + "/settings.json");
    logPath_ = folder_.path() + "/zavo.log";
    std::string problem;
    // A refused command is part of these journeys: the shell plays on.
    ASSERT_TRUE(shell_.start(AppProcess::appPath(), settings, folder_.path() + "/data", logPath_, &problem,
                             {"--keep-going"}))
        << problem;
  }
  void TearDown() override {
    if (shell_.started()) shell_.finish();
  }

  std::string play(const std::string& commands) {
    std::string problem;
    const std::string printed = shell_.play(commands, &problem);
    EXPECT_TRUE(problem.empty()) << problem << "\n--- app log ---\n" << readFile(logPath_);
    return printed;
  }

  // The number of the last printed line that matches `line` (a pattern for
  // what follows the number).
  static std::string numberOf(const std::string& screens, const std::string& line) {
    const std::regex pattern("#(\\d+) " + line);
    std::string found;
    for (std::sregex_iterator it(screens.begin(), screens.end(), pattern), end; it != end; ++it) found = (*it)[1].str();
    return found;
  }

  // The comments the server holds under a work, as another device reads them.
  static std::vector<std::string> commentsOf(const std::string& workId) {
    const auto session = server_->signIn("13800000003", "sample3");
    if (!session) return {"(no session)"};
    const Value reply = server_->post(
        "SjSqu", "comment_squ_list", {{"access_token", session->token}, {"group_id", workId}, {"page", "1"}, {"limit", "50"}});
    std::vector<std::string> contents;
    const Value data = reply.is_object() ? reply.value("data", Value::object()) : Value::object();
    for (const auto& entry : data.value("user_list", Value::array()))
      contents.push_back(entry.value("comment_info", Value::object()).value("content", ""));
    return contents;
  }

  static SampleServerProcess* server_;
  static std::string serverProblem_;
  TempFolder folder_;
  std::string logPath_;
  ShellSession shell_;
};

SampleServerProcess* ShellChoosingJourneysTest::server_ = nullptr;
std::string ShellChoosingJourneysTest::serverProblem_;

TEST_F(ShellChoosingJourneysTest, ARepliesButtonInTwoNoticesIsRefusedAndTheChosenOneRepliesUnderItsWork) {
  // 老周的胶片 commented on two of 小明's works: on work 5 four hours ago, on
  // work 1 in April.
  const std::string refused = play(std::string(ShellPlay::kSignIn) + "tab 3\ntap 评论\ntap 回复");
  const std::string firstRow = numberOf(refused, R"(UIButton "回复" in row 0\.0 beside "老周的胶片", "4小时前")");
  const std::string secondRow = numberOf(refused, R"(UIButton "回复" in row 1\.0 beside "老周的胶片", "\d\d-\d\d")");
  ASSERT_FALSE(firstRow.empty() || secondRow.empty()) << refused;
  EXPECT_NE(refused.find("\n! 2 places a finger reaches show \"回复\"; tap #N chooses one:\n!   #" + firstRow),
            std::string::npos)
      << refused;
  EXPECT_NE(refused.find("screen=AtMeCommentDigTableViewController"), std::string::npos)
      << "nothing was pressed: the notices stay\n" << refused;

  const std::string sent = play("tap #" + secondRow + "\ntype 谢谢老周\ntap 发送");
  EXPECT_NE(sent.find("screen=AtMeCommentDigTableViewController"), std::string::npos) << sent;
  // A reply reads "回复@老周的胶片 ：谢谢老周".
  const auto holdsReply = [](const std::vector<std::string>& comments) {
    return std::any_of(comments.begin(), comments.end(),
                       [](const std::string& c) { return c.find("谢谢老周") != std::string::npos; });
  };
  EXPECT_TRUE(holdsReply(commentsOf("1"))) << "the reply is held under the chosen notice's work\n" << sent;
  EXPECT_FALSE(holdsReply(commentsOf("5")));
}

TEST_F(ShellChoosingJourneysTest, ThePhotoBrowserKeepsATapFromWhatItCoversAndBackClosesIt) {
  const std::string square = play(ShellPlay::kSignIn);
  const std::string comment = numberOf(square, R"(DigButton \([^)]*\) " 评论")");
  ASSERT_FALSE(comment.empty()) << square;

  const std::string opened = play("tap kind=BrowserImageView");
  ASSERT_NE(opened.find(" BrowserView (0,0,320,568) photo=1/9"), std::string::npos) << opened;
  const std::string covered = play("tap #" + comment);
  EXPECT_TRUE(std::regex_search(covered, std::regex("\n! #" + comment + R"( DigButton " 评论" is covered there: a finger )"
                                                    R"(would land on #\d+ UIScrollView in #\d+ BrowserView photo=1/9; )"
                                                    R"(nothing was touched \(back closes what lies over the screen\)\n)")))
      << covered;
  EXPECT_NE(covered.find(" BrowserView (0,0,320,568) photo=1/9"), std::string::npos) << "still open\n" << covered;

  const std::string closed = play("back");
  EXPECT_TRUE(std::regex_search(closed, std::regex(R"(> back\nnote: back taps #\d+ UIScrollView in #\d+ BrowserView )"
                                                   R"(photo=1/9, which closes with a tap\n)")))
      << closed;
  EXPECT_EQ(closed.find(" BrowserView ("), std::string::npos) << "gone\n" << closed;
  EXPECT_EQ(closed.find("\n! "), std::string::npos) << closed;
  EXPECT_NE(closed.find("screen=HotSquareViewController"), std::string::npos) << closed;

  const std::string commenting = play("tap #" + comment);
  EXPECT_NE(commenting.find("\"发表评论。。。\" placeholder editing"), std::string::npos)
      << "the comment button takes the tap now\n" << commenting;
}

TEST_F(ShellChoosingJourneysTest, LinkFindsANameLinkWithoutTheBlankAfterIt) {
  // 老周的胶片's comment on work 5 lies down the latest feed; its name link
  // reads "老周的胶片 ".
  play(std::string(ShellPlay::kSignIn) + "tap 最新");
  // Down the feed in short strokes until a finger reaches the link.
  std::string opened;
  for (int i = 0; i < 60 && opened.empty(); ++i) {
    if (play("scroll 200").find("\"老周的胶片 : 第二张构图很棒\"") == std::string::npos) continue;
    const std::string tried = play("link 老周的胶片");
    if (tried.find("! the link \"老周的胶片\" is not where a finger can reach it") == std::string::npos) opened = tried;
  }
  ASSERT_FALSE(opened.empty()) << "the comment never came within reach";
  EXPECT_EQ(opened.find("\n! "), std::string::npos) << opened;
  EXPECT_NE(opened.find("screen=PersonalProfileTableViewController"), std::string::npos) << opened;
  EXPECT_NE(opened.find("\"简介:135 和 120，慢慢拍\""), std::string::npos) << "老周的胶片's own page\n" << opened;
}

TEST_F(ShellChoosingJourneysTest, ASwipeAcrossTheEmojiBoardTurnsItToItsSecondPage) {
  const std::string board = play(std::string(ShellPlay::kSignIn) + "tab 2\ntap image=smile2");
  ASSERT_NE(board.find("ZavoEmojiKeyboardView"), std::string::npos) << board;
  const std::string pages = numberOf(board.substr(board.rfind("ZavoEmojiKeyboardView")), R"(UICollectionView \()");
  ASSERT_FALSE(pages.empty()) << board;
  EXPECT_NE(board.find(" page=1/"), std::string::npos) << board;

  const std::string middle = play("swipe left");
  EXPECT_NE(middle.find(" page=1/"), std::string::npos) << "the screen's middle is not on the board\n" << middle;
  const std::string turned = play("swipe #" + pages + " left");
  EXPECT_EQ(turned.find("\n! "), std::string::npos) << turned;
  EXPECT_NE(turned.find(" page=2/"), std::string::npos) << turned;
}

TEST_F(ShellChoosingJourneysTest, AFocusedSearchBarIsClearedAndTypedAgain) {
  const std::string typed = play(std::string(ShellPlay::kSignIn) + "tab 2\ntap image=at2\ntype zzz86");
  EXPECT_TRUE(std::regex_search(typed, std::regex(R"(UISearchBar \([^)]*\) "zzz86" focused)"))) << typed;
  const std::string cleared = play("key backspace 2\nclear");
  EXPECT_EQ(cleared.find("\n! "), std::string::npos) << cleared;
  EXPECT_TRUE(std::regex_search(cleared, std::regex(R"(> key backspace 2\n[^>]*UISearchBar \([^)]*\) "zzz" focused)")))
      << cleared;
  EXPECT_TRUE(std::regex_search(cleared, std::regex(R"(> clear\n[^>]*UISearchBar \([^)]*\) focused)"))) << cleared;
  const std::string again = play("type 阿青");
  EXPECT_TRUE(std::regex_search(again, std::regex(R"(UISearchBar \([^)]*\) "阿青" focused)"))) << again;
  EXPECT_TRUE(std::regex_search(again, std::regex(R"(screen=ResultTableController\n\s*#\d+ UITableViewCell \([^)]*\) "阿青")")))
      << "the result lists 阿青\n" << again;
}

TEST_F(ShellChoosingJourneysTest, ATypedEscapeIsEchoedAndShownEscaped) {
  const std::string typed = play("tap 登录\ntype \x1b[2J138\x1b]0;x\x07");
  EXPECT_EQ(typed.find('\x1b'), std::string::npos) << "no raw ESC reaches the terminal";
  EXPECT_EQ(typed.find('\x07'), std::string::npos);
  EXPECT_NE(typed.find("> type \\x1b[2J138\\x1b]0;x\\x07\n"), std::string::npos) << typed;
  EXPECT_NE(typed.find("\"\\x1b[2J138\\x1b]0;x\\x07\" editing"), std::string::npos) << typed;
}

// A program writes the shell's lines into a pipe when it likes; while none
// comes the app lives on at the real clock: the unread poll goes on every
// 10 s. Each line is echoed, with no prompt, and its screen comes at once.
TEST_F(ShellChoosingJourneysTest, WhileNoLineComesThroughThePipeTheAppLivesOnAndPolls) {
  const auto polls = [](const std::string& log) {
    return SampleServerProcess::timesIn(log, "SjUserCenter/get_new_notify");
  };
  const std::string signedIn = play(ShellPlay::kSignIn);
  ASSERT_NE(signedIn.find("screen=ZavoTabBarController"), std::string::npos) << signedIn;
  const std::size_t before = polls(server_->logText());
  ASSERT_GE(before, 1u) << "the tab bar polls at once";
  // Nothing is written now: the shell waits for its next line.
  EXPECT_TRUE(server_->waitForLog([&](const std::string& log) { return polls(log) > before; }))
      << "no poll came while the shell waited\n" << readFile(logPath_);
  const std::string next = play("screen");
  EXPECT_EQ(next.rfind("> screen\n", 0), 0u) << "the line echoed first, with no prompt before it\n" << next;
  EXPECT_NE(next.find("screen=ZavoTabBarController"), std::string::npos) << next;
}

// `back` goes back through the way back the screen shows, as a finger does:
// in the nickname editor its 返回, which asks "放弃编辑?" with 取消 and 确定
// (with the text changed or not, as the tap does); on another user's profile,
// whose bar is hidden, its own arrow; on the sign-up's country list, the 返回
// of its own bar; and on the square, whose left item searches, nothing.
TEST_F(ShellChoosingJourneysTest, BackTakesTheWayBackEachScreenShowsAndTheNicknameEditorAsksFirst) {
  const std::string picker = play("tap 注册\ntap \"0086  |  中国\"\nback");
  EXPECT_TRUE(std::regex_search(picker, std::regex(R"(> back\nnote: back taps #\d+ UIBarButtonItem "返回"\n)")))
      << picker;
  EXPECT_NE(picker.substr(picker.find("> back\n")).find("screen=SignUpViewController"), std::string::npos) << picker;
  play("back");

  const std::string square = play(std::string(ShellPlay::kSignIn) + "back");
  EXPECT_NE(square.find("\n! this screen shows no back button, and its left item (#"), std::string::npos) << square;
  EXPECT_NE(square.find("system=search) does not go back\n"), std::string::npos) << square;
  const std::string avatar = numberOf(square, R"(AvatarImageView \(8,)");
  ASSERT_FALSE(avatar.empty()) << square;
  const std::string profile = play("tap #" + avatar + "\nback");
  EXPECT_NE(profile.find("screen=PersonalProfileTableViewController"), std::string::npos) << profile;
  const std::string left = profile.substr(profile.find("> back\n"));
  EXPECT_TRUE(std::regex_search(left, std::regex(R"(^> back\nnote: back taps #\d+ UIButton image=arrowleft\n)"))) << left;
  EXPECT_NE(left.find("screen=SquareTMViewController"), std::string::npos) << left;

  // A tap on the nickname in the profile editor opens the editor with it,
  // whose field takes the next tap.
  play("tab 4\ntap 编辑资料\ntap 小明\ntap 小明\ntype 呀");
  const std::string asked = play("back");
  EXPECT_TRUE(std::regex_search(asked, std::regex(R"(^> back\nnote: back taps #\d+ UIBarButtonItem "返回"\n)")))
      << asked;
  EXPECT_NE(asked.find("screen=EditInfoViewController"), std::string::npos) << asked;
  EXPECT_NE(asked.find(" ZavoAlertView ("), std::string::npos) << asked;
  EXPECT_NE(asked.find("\"放弃编辑?\""), std::string::npos) << asked;
  const std::string stays = play("tap 取消");
  EXPECT_EQ(stays.find("放弃编辑?"), std::string::npos) << stays;
  EXPECT_NE(stays.find("screen=EditInfoViewController"), std::string::npos) << stays;
  EXPECT_NE(stays.find(" UITextField (0,40,320,44) \"小明呀\""), std::string::npos) << "the text kept\n" << stays;
  const std::string leaves = play("back\ntap 确定");
  const std::string after = leaves.substr(leaves.find("> tap 确定\n"));
  EXPECT_NE(after.find("screen=EditPersonalInfoViewController"), std::string::npos) << after;
  EXPECT_NE(after.find("\"小明\""), std::string::npos) << "nothing saved\n" << after;

  const std::string unchanged = play("tap 小明\nback");
  EXPECT_NE(unchanged.substr(unchanged.find("> back\n")).find("\"放弃编辑?\""), std::string::npos)
      << "asked with the text unchanged too\n" << unchanged;
  EXPECT_NE(play("tap 确定").find("screen=EditPersonalInfoViewController"), std::string::npos);
}

}  // namespace

}  // namespace ShellChoosingJourneys
