// The scripting the app's server tests rely on, seen through the request
// manager: replies chosen by a form field, held replies that set the order of
// answers, default replies, and the log staying free of secrets.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPRequestManager.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Patience.h"

namespace {

using Reply = LoopbackServer::Reply;

class LoopbackScriptingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Marks the test thread as main before any request is made; answers are then collected by
    // pumping this thread's run loop with RunLoopTesting::waitUntil.
    setMainThreadToCurrent();
    manager->setTimeoutInterval(5);
  }

  // Posts and records the order in which answers arrive.
  void post(const std::string& act, const Value& parameters, const std::string& label) {
    // Each answer is stored as the label plus either the reply's "info" field (empty if absent) or
    // the error code, so successes and failures land in one vector in arrival order.
    manager->POST(
        server.address("SjSecUserCenter", act), parameters,
        [this, label](const Value& reply) { answers.push_back(label + ":" + reply.value("info", "")); },
        [this, label](const NSError& error) { answers.push_back(label + ":" + std::to_string(error.code)); });
  }

  LoopbackServer server;
  std::shared_ptr<HTTPRequestManager> manager = HTTPRequestManager::manager();
  std::vector<std::string> answers;
};

TEST_F(LoopbackScriptingTest, RepliesChosenByFieldAnswerInTheReleasedOrder) {
  // The rule matches requests whose form field photos[0][old_name] equals /a.jpg and holds the
  // reply until "first" is released.
  server.replyWhen("SjSecUserCenter", "uploadImg", "photos[0][old_name]", "/a.jpg",
                   Reply::json({{"status", 1}, {"info", "a"}}).heldUntil("first"));
  server.replyWhen("SjSecUserCenter", "uploadImg", "photos[1][old_name]", "/b.jpg",
                   Reply::json({{"status", 1}, {"info", "b"}}).withStatus(500).heldUntil("second"));
  // A plain queued reply for requests that match neither field rule; photo2 gets it.
  server.reply("SjSecUserCenter", "uploadImg", Value{{"status", 1}, {"info", "queued"}});

  post("uploadImg", {{"photos[0][old_name]", "/a.jpg"}}, "photo0");
  post("uploadImg", {{"photos[1][old_name]", "/b.jpg"}}, "photo1");
  // Both held requests must reach the server before photo2 is posted, otherwise photo2 could take
  // a rule's place or race them.
  ASSERT_TRUE(server.waitForRequests("SjSecUserCenter", "uploadImg", 2));
  post("uploadImg", {{"photos[2][old_name]", "/c.jpg"}}, "photo2");
  ASSERT_TRUE(RunLoopTesting::waitUntil([&] { return answers.size() == 1; }, kPatienceSeconds));
  // Neither held reply has answered yet, so photo2's answer comes first even though it was posted
  // last.
  EXPECT_EQ(answers, std::vector<std::string>{"photo2:queued"});

  // Releasing "second" first makes photo1 answer before photo0; its 500 status arrives as error
  // -1011, NSURLErrorBadServerResponse.
  server.release("second");
  ASSERT_TRUE(RunLoopTesting::waitUntil([&] { return answers.size() == 2; }, kPatienceSeconds));
  server.release("first");
  ASSERT_TRUE(RunLoopTesting::waitUntil([&] { return answers.size() == 3; }, kPatienceSeconds));
  EXPECT_EQ(answers, (std::vector<std::string>{"photo2:queued", "photo1:-1011", "photo0:a"}));
}

TEST_F(LoopbackScriptingTest, QueueThenDefaultThenNotFound) {
  // The queued reply is used once, and the default then answers every later request, so three
  // posts give one "once" and two "always".
  server.reply("SjSecUserCenter", "submitPost", Value{{"status", 1}, {"info", "once"}});
  server.replyByDefault("SjSecUserCenter", "submitPost", Reply::json({{"status", 1}, {"info", "always"}}));
  // The three may reach the server in any order: only the mix of answers is fixed.
  for (int i = 0; i < 3; ++i) post("submitPost", Value::object(), "post");
  // An act with no script gets a failing status, which the serializer reports as -1011.
  post("unscripted", Value::object(), "other");
  ASSERT_TRUE(RunLoopTesting::waitUntil([&] { return answers.size() == 4; }, kPatienceSeconds));
  // Sorting removes arrival order, leaving only the mix of answers to compare.
  std::sort(answers.begin(), answers.end());
  EXPECT_EQ(answers, (std::vector<std::string>{"other:-1011", "post:always", "post:always", "post:once"}));
  // The server counts requests per act, including the one it had no script for.
  EXPECT_EQ(server.requests("SjSecUserCenter", "submitPost").size(), 3u);
  EXPECT_EQ(server.requests("SjSecUserCenter", "unscripted").size(), 1u);
}

TEST_F(LoopbackScriptingTest, SecretsStayOutOfTheMostVerboseLog) {
  const auto levelBefore = Log::level();
  Log::setLevel(Log::Level::Trace);
  Log::setCapturing(true);
  // Discards anything captured earlier, so only lines from these two posts are checked.
  Log::takeCaptured();
  server.reply("SjSecUserCenter", "login", Reply::json({{"status", 1}, {"access_token", "tok-SECRET-1"}}));
  // Replies for the same act queue in order: the second post gets a 500 whose text body holds the
  // password, so failure logging at Trace is checked too.
  server.reply("SjSecUserCenter", "login", Reply::text("password=pw-SECRET-2").withStatus(500));
  const Value parameters = {{"access_token", "tok-SECRET-1"}, {"password", "pw-SECRET-2"}, {"mobile", "13800000001"}};
  post("login", parameters, "ok");
  post("login", parameters, "refused");
  ASSERT_TRUE(RunLoopTesting::waitUntil([&] { return answers.size() == 2; }, kPatienceSeconds));

  const auto lines = Log::takeCaptured();
  Log::setCapturing(false);
  Log::setLevel(levelBefore);
  // Guards against a vacuous pass when capture records nothing.
  ASSERT_FALSE(lines.empty());
  for (const auto& line : lines) {
    EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
    EXPECT_EQ(line.find("13800000001"), std::string::npos) << line;
  }
}

}  // namespace
