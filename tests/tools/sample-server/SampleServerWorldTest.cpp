// The built sample server keeps its world in its data folder: started again
// on the same folder, after a stop or a kill, it goes on where it was (works,
// comments, likes, follows, names, joins, passwords, uploads, sessions, ids),
// keeps no secret in the clear there, and refuses a damaged world rather than
// starting afresh over it.

#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>

#include "platform/image/UIImage.h"
#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/support/PatientClient.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace SampleServerWorldTests {

namespace {

constexpr auto fileText = SampleServerProcess::fileText;

// The same grey is handed to photoCode for the upload and is looked for again in the served
// picture's first pixel, so a picture the server drew itself would not match.
constexpr std::uint8_t kUploadedGrey = 77;

constexpr auto status = SampleServerProcess::statusOf;
constexpr auto dataOf = SampleServerProcess::dataOf;

// The parameter is the signal passed to restart; the suite below runs once with SIGTERM and once
// with SIGKILL.
class SampleServerWorldTest : public testing::TestWithParam<int> {
 protected:
  // Each test gets a fresh server; a failed start stops the test here, before any request is made.
  void SetUp() override {
    std::string problem;
    ASSERT_TRUE(server.start(&problem)) << problem;
  }
  // Uploads one photo, then posts a work that carries that photo's attach id; returns the new
  // group_id, or "" when the post gives none, so callers check for empty.
  std::string publish(const std::string& token, const std::string& content) const {
    const Value uploaded = server.postAs(token, "SjSecUserCenter", "uploadImg",
                                         {{"photos[0][file_code]", SampleServerProcess::photoCode(kUploadedGrey)}});
    // A reply that is not an object leaves the id empty, and submitPost is then sent without an
    // attachment.
    const std::string id = uploaded.is_object() ? uploaded.value("data", Value::array()).at(0).value("attach_id", "") : "";
    return dataOf(server.postAs(token, "SjSecUserCenter", "submitPost", {{"attach_ids", id}, {"content", content}})).value("group_id", "");
  }
  // Asks for page 1 with up to 50 rows, which is enough here for one row to stand in for "is
  // listed", and copies the array under `key` (or an empty array) into a vector.
  std::vector<Value> listOf(const std::string& token, const std::string& mod, const std::string& act, Value fields,
                            const char* key) const {
    fields["page"] = "1";
    fields["limit"] = "50";
    const Value list = dataOf(server.postAs(token, mod, act, std::move(fields))).value(key, Value::array());
    return {list.begin(), list.end()};
  }

  SampleServerProcess server;
};

TEST_P(SampleServerWorldTest, AServerStartedAgainOnItsFolderGoesOnFromItsWorld) {
  const std::string xiaoming = server.tokenOf("13800000001", "sample1");
  const std::string aqing = server.tokenOf("13800000002", "sample2");
  // Both tokens must be non-empty, because the later search of the world text for an empty token
  // would always find it at position 0.
  ASSERT_FALSE(xiaoming.empty() || aqing.empty());
  ASSERT_EQ(status(server.postAs(xiaoming, "SjSqu", "add_comment", {{"source_id", "4"}, {"content", "留下的评论"}, {"to_uid", "0"}})), 1);
  ASSERT_EQ(status(server.postAs(xiaoming, "SjSqu", "add_digg", {{"feed_id", "504"}})), 1);
  ASSERT_EQ(status(server.post("SjUser", "add_interest", {{"token", xiaoming}, {"user_id_list", "6"}})), 1);
  ASSERT_EQ(status(server.postAs(aqing, "SjUserCenter", "edit_profile", {{"user_name", "阿青青"}})), 1);
  ASSERT_EQ(status(server.postAs(xiaoming, "SjActivity", "userAddAct", {{"actID", "1"}})), 1);
  const std::string work = publish(xiaoming, "重启前的作品");
  ASSERT_FALSE(work.empty());
  // The password of user 4 is changed through the SMS-code path, using the code the server issued;
  // a missing code becomes "" and makes the status check fail.
  ASSERT_EQ(status(server.post("SjNoLogin", "reTelYzm", {{"tel", "13800000004"}})), 1);
  ASSERT_EQ(status(server.post("SjNoLogin", "updatePwd", {{"tel", "13800000004"},
                                                          {"code", server.smsCode("13800000004").value_or("")},
                                                          {"pwd", "kept-pass-44"},
                                                          {"rePwd", "kept-pass-44"}})),
            1);

  std::string problem;
  // Every change above was made before this point, so each check below holds only if the change
  // outlived the restart with this test's signal.
  ASSERT_TRUE(server.restart(&problem, GetParam())) << problem;

  EXPECT_EQ(server.whoIs(xiaoming), "1") << "the session goes on";
  EXPECT_EQ(server.whoIs(aqing), "2");
  const auto comments = listOf(xiaoming, "SjSqu", "comment_squ_list", {{"group_id", "4"}}, "user_list");
  ASSERT_FALSE(comments.empty());
  EXPECT_EQ(comments.front().value("content", ""), "留下的评论");
  const auto likers = listOf(xiaoming, "SjSqu", "digg_squ_list", {{"group_id", "4"}}, "user_list");
  EXPECT_TRUE(std::any_of(likers.begin(), likers.end(), [](const Value& u) { return u.value("uid", "") == "1"; }));
  const auto following = listOf(xiaoming, "SjUserCenter", "follow_list", {{"user_id", "1"}}, "followed_list");
  EXPECT_TRUE(std::any_of(following.begin(), following.end(), [](const Value& u) { return u.value("user_id", "") == "6"; }));
  EXPECT_EQ(dataOf(server.postAs(xiaoming, "SjUserCenter", "user_profile", {{"user_id", "2"}})).value("user_name", ""), "阿青青");
  const auto participants = listOf(xiaoming, "SjActivity", "addActZavofan", {{"actId", "1"}}, "user_list");
  EXPECT_TRUE(std::any_of(participants.begin(), participants.end(), [](const Value& p) {
    // The -2 default makes a row with no userStatus fail the match, so the join must be recorded
    // with status 0.
    return p.at("userInfo").value("user_id", "") == "1" && p.value("userStatus", -2) == 0;
  }));
  // An empty token means the old password of user 4 is refused after the restart.
  EXPECT_EQ(server.tokenOf("13800000004", "sample4"), "");
  EXPECT_EQ(server.whoIs(server.tokenOf("13800000004", "kept-pass-44")), "4") << "the new password is kept";

  const Value detail = dataOf(server.postAs(xiaoming, "SjSqu", "detail", {{"group_id", work}}));
  EXPECT_EQ(detail.value("group_descr", ""), "重启前的作品");
  const Value photos = detail.value("photo_list", Value::array());
  ASSERT_EQ(photos.size(), 1u);
  httplib::Client pictures = patientClient(server.settings().imageHost);
  // Fetched from the image host named in the server's settings, with the "!w720.jpg" suffix
  // appended to the stored photo_url.
  const auto picture = pictures.Get(photos.at(0).value("photo_url", "") + "!w720.jpg");
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->status, 200) << "the upload is still served";
  const auto image = UIImage::imageWithData(Bytes(picture->body.begin(), picture->body.end()));
  ASSERT_TRUE(image && image->CGImage());
  // Only the green channel is checked, with a tolerance of 4 for image encoding.
  EXPECT_NEAR(image->CGImage()->pixelAt(0, 0).g, kUploadedGrey, 4) << "the uploaded photo, not a drawn one";

  const std::string later = publish(xiaoming, "重启后的作品");
  // A work posted after the restart must get a larger numeric id than the one posted before it.
  EXPECT_GT(std::stoll(later), std::stoll(work)) << "ids go on, never reused";

  // Kept, but not in the clear.
  const std::string world = server.worldText();
  // Each session token and the new password must not appear anywhere in the kept world text.
  for (const auto& secret : {xiaoming, aqing, std::string("kept-pass-44")}) {
    EXPECT_EQ(world.find(secret), std::string::npos) << secret;
  }
}

// Names the two runs "Stopped" for SIGTERM and "Killed" for SIGKILL.
INSTANTIATE_TEST_SUITE_P(StoppedOrKilled, SampleServerWorldTest, testing::Values(SIGTERM, SIGKILL),
                         [](const testing::TestParamInfo<int>& info) {
                           return info.param == SIGKILL ? std::string("Killed") : std::string("Stopped");
                         });

TEST(SampleServerFolderInUseTest, ASecondServerOnTheSameFolderIsRefused) {
  SampleServerProcess first;
  std::string problem;
  ASSERT_TRUE(first.start(&problem)) << problem;
  SampleServerProcess second;
  // The second server is pointed at the first one's data folder; it must refuse to start and must
  // say why in its log.
  EXPECT_FALSE(second.start(&problem, {"--data-dir", first.dataDir()})) << "two servers would write over each other";
  EXPECT_NE(second.logText().find("is in use by another sample server"), std::string::npos) << second.logText();
  // A missing session becomes an empty Session, so the check fails rather than dereferencing
  // nothing.
  EXPECT_FALSE(first.signIn("13800000001", "sample1").value_or(SampleServerProcess::Session{}).token.empty())
      << "the first goes on";
}

// Each damage is applied to a valid world written by a real start, so only the damage differs from
// a world the server accepts.
TEST(SampleServerDamagedWorldTest, ADamagedWorldStopsTheServerAndIsLeftAsItWas) {
  const struct {
    const char* what;
    std::function<std::string(const std::string&)> damage;
  } damages[] = {
      {"cut short", [](const std::string& world) { return world.substr(0, world.size() / 2); }},
      {"not a world", [](const std::string&) { return std::string("[]"); }},
      {"another version", [](const std::string&) { return std::string(R"({"version":99})"); }},
      {"a record of the wrong kind",
       [](const std::string& world) {
         // If the text does not parse, an empty object is used, and it still gets the wrong-kind
         // "users" field.
         auto value = parseJSON(world).value_or(Value::object());
         value["users"] = "everyone";
         return toJSON(value);
       }},
  };
  for (const auto& [what, damage] : damages) {
    SampleServerProcess server;
    std::string problem;
    ASSERT_TRUE(server.start(&problem)) << what << ": " << problem;
    const std::string path = server.dataDir() + "/world.json";
    const std::string damaged = damage(fileText(path));
    // The file is overwritten while the server is still running; the final comparison then covers
    // both the SIGTERM stop and the refused start, and neither of them may write over it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
    EXPECT_FALSE(server.restart(&problem, SIGTERM)) << what;
    // Besides refusing to start, the server must name the damaged file in its log.
    EXPECT_NE(server.logText().find("world.json"), std::string::npos) << what << ": the log names the file";
    EXPECT_EQ(fileText(path), damaged) << what << ": nothing is written over it";
  }
}

}  // namespace

}  // namespace SampleServerWorldTests
