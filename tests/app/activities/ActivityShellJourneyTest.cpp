// Journeys through the activities in the built app's device shell, against
// the built sample server, from a fresh data folder, as someone reading
// `scripts/run < script` would take them: a long comment typed into the
// comment bar of an activity's work arrives whole and goes out whole, one
// past the server's length is refused with its text and kept, the organiser
// publishes into his own activity from its tile and deletes the work from
// its page, and the gallery scrolled to its end shows its last activities.

#include <gtest/gtest.h>

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"
#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/app/frame/AppProcess.h"
#include "tests/app/frame/ShellPlay.h"
#include "tests/platform/foundation/TempFolder.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/PatientClient.h"
#include "tests/support/Patience.h"

namespace {

using ShellPlay::kSignIn;
using ShellPlay::Played;

class ActivityShellJourneyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string problem;
    ASSERT_TRUE(server.start(&problem)) << problem;
  }

  Played play(const std::string& script) {
    Played played;
    const std::string settings = server.writeAppSettings(folder.path() + "/settings.json");
    const std::string scriptPath = folder.path() + "/script.txt";
    std::ofstream(scriptPath) << script;
    // One photo in the phone's camera roll, for a work to publish.
    const std::filesystem::path roll = std::filesystem::path(folder.path()) / "data/Media/Photos/Camera Roll";
    std::filesystem::create_directories(roll);
    std::filesystem::copy_file(std::filesystem::path(BuildPaths::sourceRoot()) / "resources/180.png", roll / "IMG_1.png",
                               std::filesystem::copy_options::overwrite_existing);
    const std::string output = folder.path() + "/screens.txt", log = folder.path() + "/zavo.log";
    played.status = AppProcess::run({AppProcess::appPath(), "--shell", "--reply-wait", patienceArgument(), "--settings", settings,
                                     "--data-dir", folder.path() + "/data"},
                                    scriptPath, output, log, 300);
    played.screens = AppProcess::readFile(output);
    played.log = AppProcess::readFile(log);
    return played;
  }
  // The screens printed after the command that starts with `command`.
  static std::string after(const Played& played, const std::string& command) {
    return ShellPlay::screensFrom(played, played.screens.find("> " + command));
  }
  // A call of another device to the sample server: the reply's data.
  Value call(const std::string& mod, const std::string& act, const httplib::Params& form) {
    httplib::Client client = patientClient(server.settings().imageHost);
    const auto reply = client.Post("/index.php?app=zavo&mod=" + mod + "&act=" + act, form);
    const auto body = reply ? parseJSON(reply->body) : std::nullopt;
    if (!body || !body->contains("data")) {
      ADD_FAILURE() << mod << "/" << act << " answered " << (reply ? reply->body : "nothing");
      return Value::object();
    }
    return (*body)["data"];
  }

  SampleServerProcess server;
  TempFolder folder;
};

// A comment of Chinese, Latin words, mentions and emoji, typed key by key,
// `units` UTF-16 units long.
std::string longComment(unsigned long units) {
  const std::string piece = "雨后的霓虹真好看 @小明 第二张构图很棒 nice shot 😀 下次一起去拍，别忘了带三脚架。";
  std::string comment;
  while (Text::length(comment) + Text::length(piece) <= units) comment += piece;
  while (Text::length(comment) < units) comment += "字";
  return comment;
}

// 山野晨光's first work, in the large view (#27), scrolled up to its action
// bar; #23 is its comment button.
constexpr const char* kCommentBar = "tab 1\nwait 1\nselect 1\nwait 1\ntap #27\nscroll 300\ntap #23\n";

// As long as the server keeps a comment (500 units).
TEST_F(ActivityShellJourneyTest, ALongCommentArrivesWholeAndGoesOutWhole) {
  const std::string comment = longComment(500);
  const Played played =
      play(std::string(kSignIn) + kCommentBar + "type \"" + comment + "\"\ntap 发送\nwait 1\n");
  ASSERT_EQ(played.status, 0) << played.screens.substr(0, 4000) << played.log;
  EXPECT_NE(after(played, "type \"").find("ZavoAtTextView (39,4,226,36) \"" + comment + "\" editing"),
            std::string::npos)
      << "the whole text is in the comment bar";

  const Value me = call("SjUser", "authorize", {{"user", "13800000001"}, {"password", "sample1"}});
  const Value comments = call("SjActivity", "comment_act_list",
                              {{"access_token", me.value("access_token", "")}, {"group_id", "7"}, {"page", "1"},
                               {"limit", "10"}});
  ASSERT_TRUE(comments.contains("user_list") && !comments["user_list"].empty()) << comments.dump();
  const std::string sent = comments["user_list"][0].value("content", "");
  EXPECT_EQ(Text::length(sent), 500u);
  EXPECT_TRUE(sent == comment) << "the comment went out whole";
}

// One unit longer than the server keeps: its refusal shows as a toast and the
// words stay in the bar for the person to shorten.
TEST_F(ActivityShellJourneyTest, ACommentPastTheServersLengthIsRefusedWithItsTextAndKept) {
  const std::string comment = longComment(501);
  // Once the toast has gone, the comment button brings the bar back.
  const Played played = play(std::string(kSignIn) + kCommentBar + "type \"" + comment +
                             "\"\ntap 发送\nwait 3\ntap #23\n");
  ASSERT_EQ(played.status, 0) << played.screens.substr(0, 4000) << played.log;
  const std::string sent = after(played, "tap 发送");
  EXPECT_NE(sent.find("toast \"评论不能超过500个字\""), std::string::npos) << sent.substr(0, 3000);
  const std::string again = played.screens.substr(played.screens.rfind("> tap #23"));
  EXPECT_NE(again.find("ZavoAtTextView (39,4,226,36) \"" + comment + "\""), std::string::npos)
      << "the words are kept\n"
      << again.substr(0, 3000);

  const Value me = call("SjUser", "authorize", {{"user", "13800000001"}, {"password", "sample1"}});
  const Value comments = call("SjActivity", "comment_act_list",
                              {{"access_token", me.value("access_token", "")}, {"group_id", "7"}, {"page", "1"},
                               {"limit", "10"}});
  for (const auto& kept : comments.value("user_list", Value::array())) {
    EXPECT_NE(kept.value("content", ""), comment) << "nothing of it is kept";
  }
}

// 小明 organises 山野晨光: its tile and its page offer him "上传作品", never
// "参加活动"; what he publishes from the tile lands in the activity (its page
// counts it and opens it), and deleted from there it leaves the page's grid
// and count.
TEST_F(ActivityShellJourneyTest, TheOrganiserPublishesIntoTheirOwnActivity) {
  const Played played = play(std::string(kSignIn) +
                             "tab 1\nwait 1\n"
                             // The tile's button: the compose screen, a photo, a tag.
                             "tap 上传作品\ntype #风景# 山里的第一缕光\ntap #9\nselect 0\nselect 0\n"
                             "tap 下一步(1)\ntap 发送\nwait 1\nwait 5\n"
                             // The activity's page; its newest work (#7, first in the grid), deleted.
                             "tab 1\nwait 1\ntap 山野晨光\nwait 1\ntap #7\nwait 1\n"
                             "tap image=3dot\ntap 删除\ntap 确认\nwait 1\n"
                             // The page's own button.
                             "tap 上传作品\n");
  ASSERT_EQ(played.status, 0) << played.screens.substr(played.screens.rfind("\n> ")) << played.log;
  // The tile as the tab shows it once loaded: its title to the next tile.
  const std::size_t tabShown = played.screens.find("> tab 1");
  const std::string tab = played.screens.substr(tabShown, played.screens.find("> tap 上传作品") - tabShown);
  const std::size_t title = tab.rfind("\"山野晨光\"");
  ASSERT_NE(title, std::string::npos) << tab;
  const std::string tile = tab.substr(title, tab.find("ZZGallerySliderCell", title) - title);
  EXPECT_NE(tile.find("\"上传作品\""), std::string::npos) << tile;
  EXPECT_EQ(tile.find("参加活动"), std::string::npos) << tile;
  EXPECT_NE(after(played, "tap 上传作品").find("\"发布作品\""), std::string::npos) << "the compose screen";

  const std::string page = after(played, "tap 山野晨光");
  EXPECT_NE(page.find("\"上传作品\""), std::string::npos) << page;
  EXPECT_EQ(page.find("参加活动"), std::string::npos) << page;
  EXPECT_NE(page.find(") \"2\"\n"), std::string::npos) << "two works now\n" << page;
  const std::string work = after(played, "tap #7");
  EXPECT_NE(work.find("\" 山野晨光 \""), std::string::npos) << "the activity's work\n" << work;
  EXPECT_NE(work.find("\"#风景# 山里的第一缕光\""), std::string::npos) << work;

  const std::string deleted = after(played, "tap 确认");
  EXPECT_NE(deleted.find("toast \"删除成功！\""), std::string::npos) << deleted;
  EXPECT_NE(deleted.find("screen=DetailViewController"), std::string::npos) << deleted;
  EXPECT_NE(deleted.find(") \"1\"\n"), std::string::npos) << "one work again\n" << deleted;
  const std::string again = played.screens.substr(played.screens.rfind("> tap 上传作品"));
  EXPECT_NE(again.find("screen=PublishViewController"), std::string::npos) << again.substr(0, 2000);

  const Value me = call("SjUser", "authorize", {{"user", "13800000001"}, {"password", "sample1"}});
  const Value works = call("SjActivity", "actWorks",
                           {{"access_token", me.value("access_token", "")}, {"actId", "3"}, {"page", "1"}, {"limit", "10"}});
  EXPECT_EQ(works.value("feedList", Value::array()).size(), 1u) << works.dump();
  EXPECT_EQ(works.dump().find("山里的第一缕光"), std::string::npos) << "deleted on the server\n" << works.dump();
}

TEST_F(ActivityShellJourneyTest, ScrollingTheGalleryToItsEndShowsItsLastActivities) {
  const Played played = play(std::string(kSignIn) + "tab 1\nwait 1\nscroll 3000\nwait 1\nscroll 400\nwait 1\n");
  ASSERT_EQ(played.status, 0) << played.screens << played.log;
  const std::string end = after(played, "scroll 400");
  EXPECT_NE(end.find("UILabel (10,30,300,60) \"晨跑的人\""), std::string::npos) << "the 17th activity in front\n" << end;
  EXPECT_NE(end.find("\"更多活动，敬请期待~\""), std::string::npos) << end;
}

}  // namespace
