// The catalogue of server calls: it knows every call the sample server
// serves, once each, and what it says reaches the wire: an operation that
// only reads is asked again when its connection closes before any reply, an
// operation that writes is not, and its screen hears of the failure.

#include "app/base/server/ServerCallCatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <utility>

#include "app/base/server/PublicMethod.h"
#include "tests/app/base/server/OperationTestSupport.h"
#include "tests/support/BuildPaths.h"

namespace {

using Call = std::pair<std::string, std::string>;

// Every (mod, act) the sample server's handlers register.
std::set<Call> sampleServerCalls() {
  const std::regex add(R"re(router\.add\(\s*"([^"]*)"\s*,\s*"([^"]*)")re");
  std::set<Call> calls;
  const std::filesystem::path folder = std::filesystem::path(BuildPaths::sourceRoot()) / "tools/sample-server";
  for (const auto& file : std::filesystem::recursive_directory_iterator(folder)) {
    if (file.path().extension() != ".cpp") continue;
    std::ifstream in(file.path());
    std::string line;
    while (std::getline(in, line)) {
      if (line.find("//") != std::string::npos && line.find("//") < line.find("router.add")) continue;
      for (std::sregex_iterator it(line.begin(), line.end(), add), end; it != end; ++it) {
        calls.emplace((*it)[1].str(), (*it)[2].str());
      }
    }
  }
  return calls;
}

// The one list is complete: a call served by the sample server (where every
// call of the API is tried) and missing here would go out unclassified, as a
// write; an entry the server does not serve is a misspelling.
TEST(ServerCallCatalogueListTest, KnowsEveryCallTheSampleServerServesOnce) {
  const std::set<Call> served = sampleServerCalls();
  ASSERT_GT(served.size(), 40u) << "the sample server's handlers were not found under " << BuildPaths::sourceRoot();
  std::set<Call> listed;
  for (const auto& entry : ServerCallCatalogue::entries()) {
    const Call call{std::string(entry.mod), std::string(entry.act)};
    EXPECT_TRUE(listed.insert(call).second) << call.first << "/" << call.second << " is listed twice";
    EXPECT_TRUE(served.contains(call)) << call.first << "/" << call.second << " is not a call the sample server serves";
  }
  for (const auto& call : served) {
    EXPECT_TRUE(listed.contains(call)) << call.first << "/" << call.second
                                       << " is served but not in ServerCallCatalogue: say whether it only reads";
  }
}

TEST(ServerCallCatalogueListTest, ACallItDoesNotKnowIsAWrite) {
  const auto before = ServerCallCatalogue::unlistedCallsPosted().size();
  EXPECT_EQ(ServerCallCatalogue::kindOf("SjSqu", "detail"), CallKind::Read);
  EXPECT_EQ(ServerCallCatalogue::kindOf("SjSqu", "add_digg"), CallKind::Write);
  EXPECT_EQ(ServerCallCatalogue::kindOf("SjSqu", "new_act"), CallKind::Write);
  const auto unlisted = ServerCallCatalogue::unlistedCallsPosted();
  ASSERT_EQ(unlisted.size(), before + 1);
  EXPECT_EQ(unlisted.back(), "SjSqu/new_act");
}

class ServerCallCatalogueTest : public OperationTest {};

// The connection of each call closes before a byte of reply, as a kept-alive
// one does when the server lets it go just as the form arrives. The reads
// are answered by their second asking and show no failure; the writes reach
// the server once, and the screen hears of the failure with its toast.
TEST_F(ServerCallCatalogueTest, AReadIsAskedAgainAfterALostReplyAndAWriteIsNot) {
  const Value profile = {{"user_id", "7"}, {"user_name", "光与影"}};
  const Value feed = {{"feedList", Value::array()}, {"total_page", 1}, {"total_count", 0}};
  const Value notices = {{"at_me_list", Value::array()}, {"total_page", 1}, {"total_count", 0}};
  const Value liked = {{"status", 1}, {"info", "已赞"}};
  const struct {
    const char* mod;
    const char* act;
    LoopbackServer::Reply second;  // what a second asking gets
    std::function<void(const std::shared_ptr<CallLog>&)> invoke;
    std::size_t requests;
    std::vector<std::string> calls;
    std::vector<std::string> toasts;
  } cases[] = {
      {"SjUserCenter", "user_profile", Replies::success(profile),
       [](const auto& log) {
         PublicMethod::getUserInfoWithUserID_CompetionBlock_responseBlock("7", log->template record<UserObject>(),
                                                                          log->response());
       },
       2, {"C", "R YES 好"}, {}},
      {"SjIndex", "index", Replies::success(feed),
       [](const auto& log) {
         PublicMethod::getSquareInfoWithParameter_completionBlock_responseBlock(
             Value{{"access_token", kToken}, {"page", "1"}, {"limit", "10"}, {"flagStyle", "1"}},
             log->template list<SquareFeedItem>(), log->response());
       },
       2, {"C 0", "R YES 1"}, {}},
      // Reading the notices clears their counter on the server: asking again
      // clears nothing more.
      {"SjUserCenter", "at_me_list", Replies::success(notices),
       [](const auto& log) {
         PublicMethod::getAtMeListWithParameters_act_messageType_competionBlock_responseBlock_infoBlock(
             Value{{"access_token", kToken}, {"page", "1"}, {"limit", "10"}}, "at_me_list", 0,
             log->template list<NoticeItem>(), log->response(), log->info());
       },
       2, {"I 1 0", "C 0", "R YES"}, {}},
      {"SjSqu", "add_digg", LoopbackServer::Reply::json(liked),
       [](const auto& log) {
         PublicMethod::likeAGruopWithParameters_aAct_responseBlock(Value{{"access_token", kToken}, {"feed_id", "9"}},
                                                                   "add_digg", log->response());
       },
       // Its caller reads the work before it says the failure (WorkLikes).
       1, {"R NO"}, {}},
      {"SjSqu", "add_comment", LoopbackServer::Reply::json(liked),
       [](const auto& log) {
         PublicMethod::sendCommentWithParameters_responseBlock(
             Value{{"access_token", kToken}, {"content", "好看"}, {"source_id", "9"}}, log->response());
       },
       // Its caller reads the comments before it says the failure (SentWords).
       1, {"R NO"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mod) + "/" + c.act);
    server.reset();
    server.reply(c.mod, c.act, LoopbackServer::Reply::unanswered());
    server.reply(c.mod, c.act, c.second);
    const auto toastsBefore = toastTexts(window).size();
    const auto log = CallLog::make();

    c.invoke(log);
    waitForAnswer(c.mod, c.act);

    EXPECT_EQ(server.requests(c.mod, c.act).size(), c.requests);
    EXPECT_EQ(log->calls, c.calls);
    const auto toasts = toastTexts(window);
    EXPECT_EQ(std::vector<std::string>(toasts.begin() + static_cast<long>(toastsBefore), toasts.end()), c.toasts);
    EXPECT_FALSE(indicatorOn());
  }
}

}  // namespace
