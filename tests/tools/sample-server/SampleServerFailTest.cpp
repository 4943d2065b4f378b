// The built sample server makes any call fail as a test or a person asks
// (--fail and POST /sample/fail): refused with a text, an empty one, a
// placeholder or none at all, changing nothing; carried out with its reply
// dropped; answered late by its own clock; for every call, or the next few.

#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/support/Patience.h"
#include "tests/support/PatientClient.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace SampleServerFailTests {

namespace {

std::size_t occurrences(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
  return count;
}

constexpr auto status = SampleServerProcess::statusOf;
constexpr auto dataOf = SampleServerProcess::dataOf;

class SampleServerFailTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string problem;
    ASSERT_TRUE(server.start(&problem, {"--manual-clock"})) << problem;
    const auto session = server.signIn("13800000001", "sample1");
    ASSERT_TRUE(session);
    token = session->token;
  }

  Value comment(const std::string& content) const {
    return server.post("SjSqu", "add_comment",
                       {{"access_token", token}, {"source_id", "4"}, {"content", content}, {"to_uid", "0"}});
  }
  // How many comments on work 4 read `content`.
  int commentsReading(const std::string& content) const {
    const Value reply = server.post("SjSqu", "comment_squ_list",
                                    {{"access_token", token}, {"group_id", "4"}, {"page", "1"}, {"limit", "50"}});
    int found = 0;
    for (const auto& entry : dataOf(reply).value("user_list", Value::array())) {
      if (entry.value("content", "") == content) ++found;
    }
    return found;
  }
  std::string listing() const {
    httplib::Client client = patientClient(server.settings().imageHost);
    const auto reply = client.Get("/sample/fail");
    return reply && reply->status == 200 ? reply->body : "(no listing)";
  }

  SampleServerProcess server;
  std::string token;
};

// Each outcome over a comment: what the reply reads and whether the comment
// was made.
TEST_F(SampleServerFailTest, EachOutcomeAnswersAsItSaysAndARefusalChangesNothing) {
  enum class Ends { Refused, Unanswered, Lost, Answered };
  const struct {
    const char* outcome;
    Ends ends;
    // The whole reply, for a refusal.
    const char* refusal;
  } cases[] = {
      {"refuse", Ends::Refused, R"j({"status":0,"error_info":"示例服务器拒绝了 SjSqu/add_comment"})j"},
      {"refuse:评论太快了，歇一会儿", Ends::Refused, R"j({"status":0,"error_info":"评论太快了，歇一会儿"})j"},
      {"refuse:", Ends::Refused, R"j({"status":0,"error_info":""})j"},
      {"refuse:(null)", Ends::Refused, R"j({"status":0,"error_info":"(null)"})j"},
      {"refuse:a+b=c", Ends::Refused, R"j({"status":0,"error_info":"a+b=c"})j"},
      {"refuse-silent", Ends::Refused, R"j({"status":0})j"},
      {"refuse-null", Ends::Refused, R"j({"status":0,"error_info":null})j"},
      {"drop", Ends::Unanswered, nullptr},
      {"lose", Ends::Lost, nullptr},
      {"answer", Ends::Answered, nullptr},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string content = "评论 " + std::to_string(++n);
    ASSERT_TRUE(server.fail("add_comment", c.outcome)) << c.outcome;
    const Value reply = comment(content);
    switch (c.ends) {
      case Ends::Refused:
        EXPECT_EQ(toJSON(reply), c.refusal) << c.outcome;
        break;
      case Ends::Unanswered:
      case Ends::Lost:
        EXPECT_TRUE(reply.is_null()) << c.outcome << ": " << toJSON(reply);
        break;
      case Ends::Answered:
        EXPECT_EQ(status(reply), 1) << c.outcome << ": " << toJSON(reply);
        break;
    }
    const bool made = c.ends == Ends::Unanswered || c.ends == Ends::Answered;
    EXPECT_EQ(commentsReading(content), made ? 1 : 0) << c.outcome << ": made unless refused or lost";
  }
  ASSERT_TRUE(server.fail("add_comment", "none"));
  EXPECT_EQ(status(comment("不再失败")), 1);
  EXPECT_EQ(commentsReading("不再失败"), 1);
}

// A garbled reply is 200 with a body that reads as no answer: the app's own
// JSON reader refuses it, or it is not an object, or it has no status 1 with
// a dictionary of data. The call is not carried out.
TEST_F(SampleServerFailTest, AGarbledReplyIsOneNoClientCanReadAndChangesNothing) {
  const struct {
    const char* kind;
    // The body, exactly; or, where it is long, how it starts.
    std::string body;
    bool whole;
  } cases[] = {
      {"empty-object", "{}", true},
      {"nulls", R"({"status":null,"info":null,"error_info":null,"data":null})", true},
      {"no-data", R"({"status":1})", true},
      {"wrong-data", R"({"status":1,"data":"abc"})", true},
      {"no-list", R"({"status":1,"data":{"total_page":1,"total_count":0}})", true},
      {"not-object", R"([{"status":1}])", true},
      {"cut", R"({"status":1,"info":"","data":{"total_page":3,)", false},
      {"bad-utf8", "{\"status\":1,\"info\":\"\xff", false},
      {"deep", R"({"status":1,"data":[[[[[[[[)", false},
      {"huge-number", R"({"status":1,"data":{"total_page":1e400,"total_count":1e400}})", true},
      {"html", "<!DOCTYPE html>", false},
      {"empty", "", true},
  };
  httplib::Client client = patientClient(server.settings().imageHost);
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_TRUE(server.fail("SjSqu/add_comment", std::string("garble:") + c.kind));
    EXPECT_NE(listing().find(std::string("SjSqu/add_comment=garble:") + c.kind), std::string::npos) << listing();
    const std::string content = "乱码 " + std::to_string(++n);
    const auto reply = client.Post("/index.php?app=api&mod=SjSqu&act=add_comment",
                                   httplib::Params{{"access_token", token}, {"source_id", "4"}, {"content", content},
                                                   {"to_uid", "0"}});
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    if (c.whole) {
      EXPECT_EQ(reply->body, c.body);
    } else {
      EXPECT_TRUE(reply->body.starts_with(c.body)) << reply->body.substr(0, 80);
    }
    const auto parsed = parseJSON(reply->body);
    const bool answer = parsed && parsed->is_object() && parsed->value("status", Value()) == Value(1) &&
                        parsed->contains("data") && (*parsed)["data"].is_object() &&
                        (*parsed)["data"].contains("user_list");
    EXPECT_FALSE(answer) << "reads as an answer: " << reply->body;
    EXPECT_EQ(commentsReading(content), 0) << "carried out";
  }
  EXPECT_FALSE(server.fail("add_comment", "garble:nonsense"));
  EXPECT_FALSE(server.fail("add_comment", "garble:"));
  ASSERT_TRUE(server.fail("SjSqu/add_comment", "none"));
  EXPECT_EQ(status(comment("好了")), 1);
}

// A switch names actions by themselves, by module, or all at once; the most
// particular name decides, and a switch of a few times goes off by itself.
TEST_F(SampleServerFailTest, TheMostParticularNameDecidesAndAFewTimesEnd) {
  ASSERT_TRUE(server.fail("*", "refuse:全部拒绝"));
  ASSERT_TRUE(server.fail("add_comment", "refuse:评论拒绝"));
  ASSERT_TRUE(server.fail("SjSqu/add_comment,message_send", "times:2+refuse:两次"));
  ASSERT_TRUE(server.fail("OtherMod/add_comment", "refuse:别的模块"));
  EXPECT_NE(listing().find("SjSqu/add_comment=times:2+refuse:两次"), std::string::npos) << listing();

  EXPECT_EQ(comment("一").value("error_info", ""), "两次");
  EXPECT_EQ(comment("二").value("error_info", ""), "两次");
  EXPECT_EQ(comment("三").value("error_info", ""), "评论拒绝") << "used up, the act's own switch";
  EXPECT_EQ(server.post("SjUserCenter", "user_profile", {{"access_token", token}}).value("error_info", ""), "全部拒绝");

  httplib::Client client = patientClient(server.settings().imageHost);
  const auto reset = client.Post("/sample/fail", httplib::Params{{"reset", "1"}});
  ASSERT_TRUE(reset && reset->status == 200);
  EXPECT_EQ(reset->body, "no call fails\n");
  EXPECT_EQ(status(comment("四")), 1);
  EXPECT_EQ(commentsReading("一") + commentsReading("二") + commentsReading("三"), 0);

  // As curl -d sends "once+drop": the "+" arrives as a blank.
  ASSERT_TRUE(server.fail("SjSqu/add_comment", "once drop"));
  EXPECT_TRUE(comment("五").is_null());
  EXPECT_EQ(status(comment("六")), 1) << "once, then answered";
  EXPECT_EQ(commentsReading("五"), 1);
}

TEST_F(SampleServerFailTest, ASwitchThatCannotBeReadIsRefusedAndChangesNothing) {
  ASSERT_TRUE(server.fail("add_comment", "refuse:在用的"));
  const struct {
    const char* acts;
    const char* outcome;
  } bad[] = {
      {"", "refuse"},          {"add comment;rm", "refuse"},   {"a/b/c", "drop"},  {"add_comment", ""},
      {"add_comment", "nope"}, {"add_comment", "delay:-1"},   {"add_comment", "delay:x"},
      {"add_comment", "delay:90000"}, {"add_comment", "times:0"}, {"add_comment", "drop+refuse"},
      {"add_comment", "drop+"}, {"add_comment", "once+none"},
  };
  for (const auto& b : bad) {
    EXPECT_FALSE(server.fail(b.acts, b.outcome)) << "[" << b.acts << "] [" << b.outcome << "]";
  }
  EXPECT_EQ(listing(), "add_comment=refuse:在用的\n");
}

// Under the manual clock a delay waits until the test moves the clock on that
// far: the call is carried out at once, its reply (or its refusal) waits.
TEST_F(SampleServerFailTest, ADelayWaitsOnTheServersClock) {
  const struct {
    const char* outcome;
    bool made;
    int status;
  } cases[] = {{"delay:30", true, 1}, {"delay:30+refuse:晚到的拒绝", false, 0}};
  for (const auto& c : cases) {
    ASSERT_TRUE(server.fail("add_comment", c.outcome));
    const std::string content = std::string("等回复 ") + c.outcome;
    // Counted before the call goes out, so its own line is never in `before`.
    const auto delayed = [](const std::string& log) { return occurrences(log, "delaying SjSqu/add_comment by 30 s"); };
    const std::size_t before = delayed(server.logText());
    std::atomic<bool> answered{false};
    Value reply;
    std::thread sender([&] {
      reply = comment(content);
      answered = true;
    });
    EXPECT_TRUE(server.waitForLog([&](const std::string& log) { return delayed(log) > before; })) << c.outcome;
    EXPECT_EQ(commentsReading(content), c.made ? 1 : 0) << c.outcome << ": carried out before its reply";
    ASSERT_TRUE(server.advanceClock(29));
    // Another call is answered meanwhile; the delayed one is not.
    EXPECT_EQ(status(server.post("SjUserCenter", "user_profile", {{"access_token", token}})), 1);
    EXPECT_FALSE(answered) << c.outcome << ": answered a second early";
    ASSERT_TRUE(server.advanceClock(1));
    sender.join();
    EXPECT_EQ(status(reply), c.status) << c.outcome << ": " << toJSON(reply);
    EXPECT_EQ(commentsReading(content), c.made ? 1 : 0) << c.outcome;
  }
}

// An edit carries the call out and answers its reply without the member it
// names, or with it set to the JSON given: a sign-in accepted without its
// token or user id, as a step that lacks what the next one needs.
TEST_F(SampleServerFailTest, AnEditedReplyIsCarriedOutWithoutTheMemberOrWithItSet) {
  const auto signIn = [this] {
    return server.post("SjUser", "authorize", {{"user", "13800000002"}, {"password", "sample2"}});
  };
  const Value plain = signIn();
  ASSERT_EQ(status(plain), 1);
  const struct {
    const char* outcome;
    // As the switch is listed.
    const char* listed;
    // The member edited ("" for data itself) and what it reads ("absent" when it went).
    const char* path;
    const char* member;
  } cases[] = {
      {"edit:data", "edit:data", "", "absent"},
      {"edit:data.user_id", "edit:data.user_id", "user_id", "absent"},
      {"edit:data.access_token=null", "edit:data.access_token=null", "access_token", "null"},
      {"edit:data.access_token=\"\"", "edit:data.access_token=\"\"", "access_token", "\"\""},
      {"edit:data.user_id=[1, 2]", "edit:data.user_id=[1,2]", "user_id", "[1,2]"},
      {"edit:data.user_id={}", "edit:data.user_id={}", "user_id", "{}"},
      {"once+edit:data.user_name=\"a+b\"", "times:1+edit:data.user_name=\"a+b\"", "user_name", "\"a+b\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outcome);
    ASSERT_TRUE(server.fail("SjUser/authorize", c.outcome));
    EXPECT_EQ(listing(), std::string("SjUser/authorize=") + c.listed + "\n");
    const Value reply = signIn();
    EXPECT_EQ(status(reply), 1) << toJSON(reply);
    EXPECT_EQ(reply.value("info", ""), plain.value("info", "")) << "answered as usual otherwise";
    if (std::string(c.path).empty()) {
      EXPECT_FALSE(reply.contains("data")) << toJSON(reply);
      continue;
    }
    const Value data = dataOf(reply);
    EXPECT_EQ(data.contains(c.path) ? toJSON(data[c.path]) : "absent", c.member) << toJSON(reply);
    // The other members as usual (each sign-in with a token of its own).
    for (const char* other : {"user_id", "user_name"}) {
      if (std::string(other) != c.path) {
        EXPECT_EQ(data.value(other, Value()), plain["data"].value(other, Value())) << other;
      }
    }
    if (std::string(c.path) != "access_token") {
      // Carried out: the session the reply names works.
      ASSERT_TRUE(data.contains("access_token"));
      EXPECT_EQ(status(server.post("SjUserCenter", "user_profile", {{"access_token", data["access_token"]}})), 1);
    }
  }
  EXPECT_EQ(listing(), "no call fails\n") << "once, then off";
  EXPECT_EQ(dataOf(signIn())["user_id"], plain["data"]["user_id"]);

  // A path through no dictionary leaves the reply as it was.
  ASSERT_TRUE(server.fail("SjUser/authorize", "edit:info.x"));
  EXPECT_EQ(dataOf(signIn())["user_id"], plain["data"]["user_id"]);

  const char* const bad[] = {"edit:", "edit:data..x", "edit:data.a b", "edit:data.x=", "edit:data.x=nojson",
                             "edit:.x", "edit:data+drop"};
  for (const char* outcome : bad) EXPECT_FALSE(server.fail("authorize", outcome)) << outcome;
  EXPECT_EQ(listing(), "SjUser/authorize=edit:info.x\n");
}

// Switches given when the server starts, --fail alongside the older ones.
TEST(SampleServerFailStartTest, SwitchesGivenAtStartAreInForceAndABadOneStopsTheStart) {
  SampleServerProcess server;
  std::string problem;
  ASSERT_TRUE(server.start(&problem, {"--fail", "message_send,message_create=refuse-silent", "--refuse-likes", "--fail",
                                      "SjSqu/del_digg=refuse:(null)"}))
      << problem;
  const auto session = server.signIn("13800000002", "sample2");
  ASSERT_TRUE(session);
  const Value message = server.post("SjUserCenter", "message_create",
                                    {{"access_token", session->token}, {"to_user_id", "1"}, {"content", "在吗"}});
  EXPECT_EQ(toJSON(message), R"({"status":0})");
  EXPECT_EQ(server.post("SjSqu", "add_digg", {{"access_token", session->token}, {"feed_id", "501"}}).value("error_info", ""),
            "点赞失败，请稍后再试");
  EXPECT_EQ(server.post("SjSqu", "del_digg", {{"access_token", session->token}, {"feed_id", "501"}}).value("error_info", ""),
            "(null)")
      << "a --fail over an older switch wins";

  SampleServerProcess refused;
  EXPECT_FALSE(refused.start(&problem, {"--fail", "add_digg=sometimes"}));
  EXPECT_NE(refused.logText().find("bad --fail add_digg=sometimes"), std::string::npos) << refused.logText();
}

}  // namespace

}  // namespace SampleServerFailTests
