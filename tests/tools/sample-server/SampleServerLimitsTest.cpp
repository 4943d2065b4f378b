// The built sample server keeps only what a real server would: a body past
// its limit (far less for a form than for an upload) is refused with 413,
// a free-text field past its length is refused with a text, and an organiser
// is no participant of their own activity (yet stands in it as joined, to
// publish into it). Whatever it refuses, its world
// (world.json) is left as it was.

#include <gtest/gtest.h>

#include <httplib.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Text.h"
#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/support/PatientClient.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace SampleServerLimitsTests {

namespace {

constexpr auto status = SampleServerProcess::statusOf;
constexpr auto dataOf = SampleServerProcess::dataOf;
constexpr auto refusal = SampleServerProcess::refusalOf;
constexpr auto photoCode = SampleServerProcess::photoCode;

constexpr auto fileText = SampleServerProcess::fileText;

std::string repeated(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

class SampleServerLimitsTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string problem;
    ASSERT_TRUE(server.start(&problem)) << problem;
    token = server.tokenOf("13800000001", "sample1");
    ASSERT_FALSE(token.empty());
  }

  std::string upload(std::uint8_t grey) const {
    const Value reply =
        server.postAs(token, "SjSecUserCenter", "uploadImg", {{"photos[0][file_code]", photoCode(grey)}});
    const Value accepted = dataOf(reply);
    return accepted.is_array() && !accepted.empty() ? accepted.at(0).value("attach_id", "") : "";
  }
  // A raw form POST to index.php as the app sends it (mod and act in the query).
  httplib::Result postForm(const std::string& mod, const std::string& act, const std::string& body) const {
    httplib::Client client = patientClient(server.settings().imageHost);
    return client.Post("/index.php?app=api&mod=" + mod + "&act=" + act, body, "application/x-www-form-urlencoded");
  }

  SampleServerProcess server;
  std::string token;
};

TEST_F(SampleServerLimitsTest, ABodyPastItsLimitIsRefusedWith413AndNothingOfItIsKept) {
  const std::string before = server.worldText();
  const std::size_t uploadsBefore = server.uploadsKept();
  const std::string formField = "access_token=" + token + "&list_id=1&content=";
  const struct {
    const char* what;
    const char* mod;
    const char* act;
    std::string body;
    int status;
  } cases[] = {
      // 300 KB of message: far past a form's limit, though the text alone would only be too long.
      {"a form past 256 KB", "SjUserCenter", "message_send", formField + std::string(300 * 1024, 'a'), 413},
      {"an upload past 8 MB", "SjSecUserCenter", "uploadImg",
       "access_token=" + token + "&photos%5B0%5D%5Bfile_code%5D=" + std::string(9 * 1024 * 1024, 'A'), 413},
      {"a comment of 300 KB", "SjSqu", "add_comment",
       "access_token=" + token + "&source_id=4&to_uid=0&content=" + std::string(300 * 1024, 'b'), 413},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto reply = postForm(c.mod, c.act, c.body);
    ASSERT_TRUE(reply) << "answered, not cut off";
    EXPECT_EQ(reply->status, c.status);
    const auto envelope = parseJSON(reply->body);
    ASSERT_TRUE(envelope) << reply->body;
    EXPECT_EQ(status(*envelope), 0);
    EXPECT_NE(refusal(*envelope).find("提交的内容过大"), std::string::npos) << reply->body;
  }
  EXPECT_EQ(server.worldText(), before) << "nothing of a refused body is kept";
  EXPECT_EQ(server.uploadsKept(), uploadsBefore);

  // An upload of a few MB is within its limit: kept (a small picture carrying
  // 3 MB of application data, as a camera's JPEG carries its own).
  Bytes jpeg = *Base64::decode(photoCode(40));
  Bytes segments;
  for (int i = 0; i < 48; ++i) {
    // APP9, 65535 bytes long (its length counts its own two bytes).
    segments.insert(segments.end(), {0xFF, 0xE9, 0xFF, 0xFF});
    segments.insert(segments.end(), 65533, 0x55);
  }
  jpeg.insert(jpeg.begin() + 2, segments.begin(), segments.end());
  const Value taken = server.postAs(token, "SjSecUserCenter", "uploadImg", {{"photos[0][file_code]", Base64::encode(jpeg)}});
  EXPECT_EQ(status(taken), 1) << "a 4 MB upload is taken";
  EXPECT_EQ(server.uploadsKept(), uploadsBefore + 1);

  // A body sent in chunks, without a length, is counted as it comes.
  httplib::Client client = patientClient(server.settings().imageHost);
  const std::string chunk(64 * 1024, 'c');
  const auto chunked = client.Post(
      "/index.php?app=api&mod=SjUserCenter&act=message_send",
      [&, sent = std::size_t{0}](size_t, httplib::DataSink& sink) mutable {
        if (sent == 0) {
          sink.write(formField.data(), formField.size());
        } else if (sent > 400 * 1024) {
          sink.done();
          return true;
        }
        sink.write(chunk.data(), chunk.size());
        sent += chunk.size();
        return true;
      },
      "application/x-www-form-urlencoded");
  ASSERT_TRUE(chunked);
  EXPECT_EQ(chunked->status, 413);

  // The server goes on answering.
  EXPECT_EQ(server.whoIs(token), "1");
}

// One case for each free-text field the server keeps or searches by: at its
// length (in UTF-16 units, as the app counts) it is taken, one unit past it
// refused with a text, and the world is left as it was.
TEST_F(SampleServerLimitsTest, EachFieldIsTakenAtItsLengthAndRefusedOneUnitPast) {
  const std::string a = upload(10), b = upload(20), c = upload(30), d = upload(50);
  ASSERT_FALSE(a.empty() || b.empty() || c.empty() || d.empty());
  const struct {
    const char* mod;
    const char* act;
    const char* field;
    std::size_t units;
    const char* refused;
    // The other fields of the call; `taken` tells the call that must be taken from the refused one.
    std::function<Value(bool taken)> fields;
  } cases[] = {
      {"SjUserCenter", "edit_profile", "user_name", 20, "昵称不能超过20个字", [](bool) { return Value::object(); }},
      {"SjUser", "register_avatar", "user_name", 20, "昵称不能超过20个字",
       [](bool taken) { return Value{{"avatar_file", photoCode(taken ? 60 : 70)}}; }},
      {"SjUserCenter", "edit_profile", "descry", 100, "简介不能超过100个字", [](bool) { return Value::object(); }},
      {"SjSecUserCenter", "submitPost", "content", 500, "作品描述不能超过500个字",
       [&](bool taken) { return Value{{"attach_ids", taken ? a : b}}; }},
      {"SjActivity", "postAct", "content", 500, "作品描述不能超过500个字",
       [&](bool taken) { return Value{{"attach_ids", taken ? c : d}, {"actID", "1"}}; }},
      {"SjSqu", "add_comment", "content", 500, "评论不能超过500个字",
       [](bool) { return Value{{"source_id", "4"}, {"to_uid", "0"}}; }},
      {"SjUserCenter", "message_create", "content", 1000, "私信不能超过1000个字",
       [](bool) { return Value{{"to_user_id", "3"}}; }},
      {"SjUserCenter", "message_send", "content", 1000, "私信不能超过1000个字",
       [](bool) { return Value{{"list_id", "1"}}; }},
      {"SjOther", "searchUserName", "keyWords", 50, "搜索内容不能超过50个字", [](bool) { return Value::object(); }},
      {"SjOther", "searchKeyWorks", "keyWords", 50, "搜索内容不能超过50个字", [](bool) { return Value::object(); }},
      {"SjOther", "keyWordsNum", "keyWords", 50, "搜索内容不能超过50个字", [](bool) { return Value::object(); }},
  };
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mod) + "/" + c.act + " " + c.field);
    ++round;
    // A Chinese character is one unit, an emoji two: bytes and characters would count otherwise.
    const std::string distinct = std::to_string(round % 10);
    const std::string past = distinct + repeated("字", c.units - 2) + "😀";
    const std::string atTheLimit = distinct + repeated("字", c.units - 3) + "😀";
    const std::string before = server.worldText();
    Value refusedFields = c.fields(false);
    refusedFields[c.field] = past;
    const Value refused = server.postAs(token, c.mod, c.act, refusedFields);
    EXPECT_EQ(status(refused), 0) << toJSON(refused);
    EXPECT_EQ(refusal(refused), c.refused);
    EXPECT_EQ(server.worldText(), before) << "nothing of a refused call is kept";

    Value takenFields = c.fields(true);
    takenFields[c.field] = atTheLimit;
    const Value taken = server.postAs(token, c.mod, c.act, takenFields);
    EXPECT_EQ(status(taken), 1) << toJSON(taken);
  }
  // What was taken is kept whole.
  const Value me = dataOf(server.postAs(token, "SjUserCenter", "user_profile", Value::object()));
  EXPECT_EQ(Text::length(me.value("descr", "")), 100u);
}

TEST_F(SampleServerLimitsTest, AnOrganiserNeitherJoinsNorReviewsThemselves) {
  // 小明 (user 1) organises 山野晨光 (activity 3).
  const auto participants = [this](const std::string& activity) {
    std::map<std::string, int> found;
    const Value page = dataOf(
        server.postAs(token, "SjActivity", "addActZavofan", {{"actId", activity}, {"page", "1"}, {"limit", "50"}}));
    for (const auto& entry : page.value("user_list", Value::array())) {
      found[entry.value("userInfo", Value::object()).value("user_id", "")] = entry.value("userStatus", -2);
    }
    return found;
  };
  const auto before = participants("3");
  const std::string world = server.worldText();
  EXPECT_EQ(refusal(server.postAs(token, "SjActivity", "userAddAct", {{"actID", "3"}})), "不能报名自己发起的活动");
  for (const char* act : {"userPassAct", "userRefuseAct"}) {
    EXPECT_EQ(refusal(server.postAs(token, "SjActivity", act, {{"actID", "3"}, {"otherUid", "1"}})), "不能审核自己")
        << act;
  }
  EXPECT_EQ(participants("3"), before);
  EXPECT_FALSE(participants("3").contains("1"));
  EXPECT_EQ(server.worldText(), world);
  // Another user's activity takes his join, for its organiser to review.
  EXPECT_EQ(status(server.postAs(token, "SjActivity", "userAddAct", {{"actID", "1"}})), 1);
  EXPECT_EQ(participants("1").at("1"), 0);

  // No activity of the sample set, current or past, lists its organiser.
  int seen = 0;
  for (const char* list : {"index", "oldIndex"}) {
    const Value page = dataOf(server.postAs(token, "SjActivity", list, {{"flag", "1"}, {"page", "1"}, {"limit", "50"}}));
    for (const auto& activity : page.value("act_list", Value::array())) {
      const std::string id = activity.value("activity_id", "");
      const std::string organiser = activity.value("user_id", "");
      ASSERT_FALSE(id.empty() || organiser.empty()) << toJSON(activity);
      EXPECT_FALSE(participants(id).contains(organiser)) << "activity " << id << " lists its organiser " << organiser;
      ++seen;
    }
  }
  EXPECT_GE(seen, 18) << "every activity looked at";
}

// The organiser, no participant, stands in their own activity as a passed
// participant does (1: they publish into it), in every reply that gives the
// signed-in user's relation; anyone else by their participation (-2 when
// none).
TEST_F(SampleServerLimitsTest, AnOrganiserStandsJoinedInTheirOwnActivityInEveryReply) {
  std::set<std::string> organisersSeen;
  for (const auto& [account, password] : {std::pair{"13800000001", "sample1"}, std::pair{"13800000002", "sample2"},
                                         std::pair{"13800000004", "sample4"}}) {
    const auto session = server.signIn(account, password);
    ASSERT_TRUE(session) << account;
    const auto participants = [&](const std::string& activity) {
      std::map<std::string, int> found;
      const Value page = dataOf(server.postAs(session->token, "SjActivity", "addActZavofan",
                                              {{"actId", activity}, {"page", "1"}, {"limit", "50"}}));
      for (const auto& entry : page.value("user_list", Value::array())) {
        found[entry.value("userInfo", Value::object()).value("user_id", "")] = entry.value("userStatus", -9);
      }
      return found;
    };
    const auto expected = [&](const Value& activity) {
      if (activity.value("user_id", "") == session->userId) return 1;
      const auto joined = participants(activity.value("activity_id", ""));
      const auto mine = joined.find(session->userId);
      return mine == joined.end() ? -2 : mine->second;
    };
    for (const char* list : {"index", "oldIndex"}) {
      for (const char* flag : {"1", "4"}) {
        SCOPED_TRACE(std::string(account) + " " + list + " flag " + flag);
        const Value page =
            dataOf(server.postAs(session->token, "SjActivity", list, {{"flag", flag}, {"page", "1"}, {"limit", "50"}}));
        for (const auto& activity : page.value("act_list", Value::array())) {
          EXPECT_EQ(activity.value("loginAndActRelation", -9), expected(activity))
              << activity.value("title", "") << " organised by " << activity.value("user_id", "");
          if (activity.value("user_id", "") == session->userId) organisersSeen.insert(account);
        }
      }
    }
    for (const char* id : {"1", "3"}) {
      const Value activity = dataOf(server.postAs(session->token, "SjActivity", "actInfo", {{"actId", id}}));
      EXPECT_EQ(activity.value("loginAndActRelation", -9), expected(activity)) << account << " actInfo " << id;
    }
  }
  EXPECT_EQ(organisersSeen.size(), 3u) << "each of them organises one listed activity";
}

TEST_F(SampleServerLimitsTest, AWorldKeptWithAnOrganiserAmongTheParticipantsOpensWithoutThem) {
  // As an earlier server kept its world: 阿青 (user 2) passed in her own 城市夜色 (activity 1).
  const std::string path = server.dataDir() + "/world.json";
  auto kept = parseJSON(fileText(path));
  ASSERT_TRUE(kept);
  bool planted = false;
  for (auto& activity : (*kept)["activities"]) {
    if (activity.value("activity_id", "") != "1") continue;
    ASSERT_EQ(activity.value("uid", ""), "2");
    activity["participants"]["2"] = 1;
    planted = true;
  }
  ASSERT_TRUE(planted) << fileText(path);
  std::ofstream(path, std::ios::trunc) << toJSON(*kept);
  std::string problem;
  ASSERT_TRUE(server.restart(&problem, SIGKILL)) << problem;

  token = server.tokenOf("13800000001", "sample1");
  const Value page =
      dataOf(server.postAs(token, "SjActivity", "addActZavofan", {{"actId", "1"}, {"page", "1"}, {"limit", "50"}}));
  std::set<std::string> ids;
  for (const auto& entry : page.value("user_list", Value::array())) {
    ids.insert(entry.value("userInfo", Value::object()).value("user_id", ""));
  }
  EXPECT_FALSE(ids.empty());
  EXPECT_FALSE(ids.contains("2")) << "the organiser is no participant";
}

}  // namespace

}  // namespace SampleServerLimitsTests
