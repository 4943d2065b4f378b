// The list and response-only operations that the catalogue's calls are made
// of: for each set of rules and each reply, the callbacks in the order they
// ran and with what, the toast and the indicator.

#include "app/base/server/ServerCall.h"
#include "app/base/server/ServerCallCatalogue.h"
#include "app/base/server/ServerOperation.h"

#include "app/base/util/SafeStringForKey.h"

#include <gtest/gtest.h>

#include "platform/ui/UIApplication.h"
#include "tests/app/base/AppTestSupport.h"
#include "tests/app/base/server/NotAMessage.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Patience.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace ServerOperationTests {

namespace {

using namespace ServerOperation;
using Reply = LoopbackServer::Reply;
using Events = std::vector<std::string>;

bool indicatorOn() { return UIApplication::sharedApplication().isNetworkActivityIndicatorVisible(); }

class ServerOperationTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The generic operations are tried on calls of their own.
    postsMadeUpCalls_ = true;
    server.installSettings();
    window = showKeyWindow();
  }

  // Runs the list operation against `reply` and records "C:<ids>" or
  // "C:nil", "R:<1|0>:<text>", "I:<first>:<second>", plus "toast" when a
  // toast was on the window as the ResponseBlock ran.
  Events run(ListOperation<std::string> op, const Reply& reply) {
    server.reply("SjTest", "list", reply);
    op.mod = "SjTest";
    op.act = "list";
    op.listKey = "items";
    if (!op.parseEntry) {
      op.parseEntry = [](const Value& entry) -> std::optional<std::string> {
        return SafeStringForKey::safeStringForKey(entry, "id");
      };
    }
    auto events = std::make_shared<Events>();
    auto done = std::make_shared<bool>(false);
    standardListOperation<std::string>(
        std::move(op),
        [events](std::optional<std::vector<std::string>> items) {
          std::string joined;
          for (const auto& item : items.value_or(std::vector<std::string>{})) joined += (joined.empty() ? "" : ",") + item;
          events->push_back(items ? "C:" + joined : "C:nil");
        },
        [this, events](bool success, const std::string& text) {
          if (!toastTexts(window).empty()) events->push_back("toast");
          events->push_back(std::string("R:") + (success ? "1:" : "0:") + text);
        },
        [events](const std::string& first, const std::string& second) {
          events->push_back("I:" + first + ":" + second);
        });
    // Every case ends with a reply or a failure; wait until the server saw it
    // and the answer had time to arrive, then drain the main loop.
    EXPECT_TRUE(server.waitForRequests("SjTest", "list", ++posted));
    EXPECT_TRUE(RunLoopTesting::waitUntil([] { return !indicatorOn(); }, kPatienceSeconds));
    settle();
    return *events;
  }

  LoopbackServer server;
  std::shared_ptr<UIWindow> window;
  std::size_t posted = 0;
};

Reply listReply(const Value& data) { return Reply::json({{"status", 1}, {"data", data}}); }

const Value kTwoItems = {{"items", {{{"id", "a"}}, {{"id", "b"}}}}, {"total_page", 3}, {"total_count", "31"}};

TEST_F(ServerOperationTest, StandardListRules) {
  const struct {
    const char* name;
    Reply reply;
    Events expected;
  } cases[] = {
      {"list", listReply(kTwoItems), {"C:a,b", "R:1:", "I:3:31"}},
      {"empty list", listReply({{"items", Value::array()}, {"total_page", 0}}), {"C:", "R:1:", "I:0:"}},
      // Entries that are no dictionaries are nothing a list holds.
      {"entries of another kind", listReply({{"items", {"a", nullptr, 3, Value::array(), {{"id", "b"}}}}}),
       {"C:b", "R:1:", "I::"}},
      {"refused", Reply::json({{"status", 0}, {"error_info", "没有权限"}}), {"R:0:没有权限"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window = showKeyWindow();
    EXPECT_EQ(run({}, c.reply), c.expected);
    EXPECT_EQ(toastTexts(window), std::vector<std::string>{});
  }
}

// A reply that cannot be read as the list, whatever its shape or bytes,
// fails as a lost connection does: the ResponseBlock (NO, "") and the
// failure toast, never a success without a list (a screen would wait on it
// for ever) nor a refusal without a word.
TEST_F(ServerOperationTest, AReplyThatIsNoListFailsAsALostConnectionDoes) {
  const auto raw = [](std::string body) { return Reply::text(std::move(body), "text/html; charset=utf-8"); };
  const struct {
    const char* name;
    Reply reply;
  } cases[] = {
      {"list missing", listReply({{"total_page", 3}})},
      {"list not an array", listReply({{"items", {{"id", "a"}}}})},
      {"list null", listReply({{"items", nullptr}})},
      {"data missing", Reply::json({{"status", 1}})},
      {"data a text", listReply("abc")},
      {"data a list", listReply(Value::array())},
      {"no status", Reply::json(Value::object())},
      {"nulls everywhere", Reply::json({{"status", nullptr}, {"info", nullptr}, {"error_info", nullptr}, {"data", nullptr}})},
      {"status a list", Reply::json({{"status", {1}}, {"data", kTwoItems}})},
      {"not an object", Reply::json({{{"status", 1}}})},
      {"cut off", raw(R"({"status":1,"data":{"items":[{"id":"a"},)")},
      {"invalid UTF-8", raw("{\"status\":1,\"info\":\"\xff\xfe\",\"data\":{\"items\":[]}}")},
      {"too deep", raw(R"({"status":1,"data":{"items":)" + std::string(300, '[') + std::string(300, ']') + "}}")},
      {"1e400", raw(R"({"status":1,"data":{"items":[],"total_page":1e400}})")},
      {"an HTML page", raw("<html><body><h1>502 Bad Gateway</h1></body></html>")},
      {"an empty body", raw("")},
      {"server error", Reply::status(500)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window = showKeyWindow();
    EXPECT_EQ(run({}, c.reply), (Events{"R:0:"}));
    EXPECT_EQ(toastTexts(window), std::vector<std::string>{"网络连接失败!"});
  }
}

TEST_F(ServerOperationTest, CommentListRules) {
  ListOperation<std::string> rules;
  rules.response = When::StatusOK;
  rules.info = When::StatusOK;
  rules.infoAsText = true;
  rules.nilOnRefusal = true;
  const struct {
    const char* name;
    Reply reply;
    Events expected;
  } cases[] = {
      {"list", listReply(kTwoItems), {"C:a,b", "R:1:", "I:3:31"}},
      {"list missing", listReply({{"total_page", 2}, {"total_count", nullptr}}), {"R:0:"}},
      {"counters missing", listReply({{"items", Value::array()}}), {"C:", "R:1:", "I:(null):(null)"}},
      {"data null", listReply(nullptr), {"R:0:"}},
      {"refused", Reply::json({{"status", "0"}, {"error_info", "无"}}), {"C:nil", "R:0:无"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window = showKeyWindow();
    EXPECT_EQ(run(rules, c.reply), c.expected);
  }
}

TEST_F(ServerOperationTest, OrderKeysFiltersAndSuccessText) {
  ListOperation<std::string> activity;
  activity.order = {ListStep::Info, ListStep::Completion, ListStep::Response};
  activity.info = When::StatusOK;
  activity.response = When::StatusOK;
  activity.infoKeys = {"total_count", "total_page"};

  ListOperation<std::string> feed;
  feed.order = {ListStep::Completion, ListStep::Response, ListStep::Info};
  feed.info = When::Never;
  feed.successText = dataMemberText("total_page");
  feed.parseEntry = [](const Value& entry) -> std::optional<std::string> {
    if (SafeStringForKey::safeStringForKey(entry, "id") == "a") return std::nullopt;
    return SafeStringForKey::safeStringForKey(entry, "id");
  };

  ListOperation<std::string> friends;
  friends.emptyListIsMissing = true;

  const struct {
    const char* name;
    const ListOperation<std::string>& rules;
    Reply reply;
    Events expected;
  } cases[] = {
      {"counters first, count before pages", activity, listReply(kTwoItems), {"I:31:3", "C:a,b", "R:1:"}},
      {"no counters without a list", activity, listReply({{"total_count", 0}}), {"R:0:"}},
      {"entries filtered, pages as the response text", feed, listReply(kTwoItems), {"C:b", "R:1:3"}},
      {"an empty list counts as none", friends, listReply({{"items", Value::array()}}), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window = showKeyWindow();
    EXPECT_EQ(run(c.rules, c.reply), c.expected);
  }
}

TEST_F(ServerOperationTest, TransportFailureReports) {
  const struct {
    FailureReport report;
    std::string toastText;
    Events expected;
    std::vector<std::string> toasts;
  } cases[] = {
      {FailureReport::ResponseThenToast, "网络连接失败！", {"R:0:"}, {"网络连接失败！"}},
      {FailureReport::ToastThenResponse, "网络连接失败", {"toast", "R:0:"}, {"网络连接失败"}},
      {FailureReport::ToastOnly, "评论失败", {}, {"评论失败"}},
      {FailureReport::ResponseOnly, "", {"R:0:"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.toastText);
    window = showKeyWindow();
    ListOperation<std::string> rules;
    rules.rules.failure = c.report;
    rules.rules.toast = c.toastText;
    EXPECT_EQ(run(rules, Reply::dropped()), c.expected);
    EXPECT_EQ(toastTexts(window), c.toasts);
  }
}

TEST_F(ServerOperationTest, IndicatorRules) {
  // Untouched: never on. OffOnReply: already off inside the callbacks.
  // OffAfterCallbacks: still on inside them.
  const struct {
    IndicatorUse use;
    bool onWhilePosting;
    bool onInCallback;
  } cases[] = {
      {IndicatorUse::Untouched, false, false},
      {IndicatorUse::OffOnReply, true, false},
      {IndicatorUse::OffAfterCallbacks, true, true},
  };
  for (const auto& c : cases) {
    server.reply("SjTest", "plain", Value{{"status", 1}, {"info", "好"}});
    ResponseOperation op;
    op.mod = "SjTest";
    op.act = "plain";
    op.rules.indicator = c.use;
    op.successText = infoText();
    auto inCallback = std::make_shared<std::optional<bool>>();
    auto text = std::make_shared<std::string>();
    responseOperation(std::move(op), [inCallback, text](bool, const std::string& t) {
      *inCallback = indicatorOn();
      *text = t;
    });
    EXPECT_EQ(indicatorOn(), c.onWhilePosting);
    ASSERT_TRUE(RunLoopTesting::waitUntil([&] { return inCallback->has_value(); }, kPatienceSeconds));
    EXPECT_EQ(**inCallback, c.onInCallback);
    EXPECT_EQ(*text, "好");
    EXPECT_FALSE(indicatorOn());
  }
}

// A refusal hands on error_info and a success info only when it is a text
// that says something: whatever else a server sends there (a value, a
// placeholder such as "(null)", a bare number) is never shown.
TEST_F(ServerOperationTest, OnlyATextMeantForTheUserIsHandedOn) {
  const auto answerTo = [&](const Value& reply) {
    server.reply("SjTest", "plain", Reply::json(reply));
    ResponseOperation op;
    op.mod = "SjTest";
    op.act = "plain";
    op.successText = infoText();
    auto answer = std::make_shared<std::optional<std::pair<bool, std::string>>>();
    responseOperation(std::move(op), [answer](bool ok, const std::string& t) { *answer = std::make_pair(ok, t); });
    EXPECT_TRUE(RunLoopTesting::waitUntil([&] { return answer->has_value(); }, kPatienceSeconds));
    return answer->value_or(std::make_pair(true, std::string("no answer")));
  };
  // Words with numbers in them are messages all the same.
  for (const std::string message : {"没有权限", "请60秒后再试", "1分钟内只能评论3次"}) {
    SCOPED_TRACE(message);
    EXPECT_EQ(answerTo({{"status", 0}, {"error_info", message}}), std::make_pair(false, message));
  }
  EXPECT_EQ(answerTo({{"status", 1}, {"info", "已关注"}}), std::make_pair(true, std::string("已关注")));
  for (const auto& kind : notAMessageKinds()) {
    SCOPED_TRACE(kind.name);
    EXPECT_EQ(answerTo(refusalWith(kind)), std::make_pair(false, std::string()));
    EXPECT_EQ(answerTo(withMember({{"status", 1}}, "info", kind)), std::make_pair(true, std::string()));
  }
  EXPECT_TRUE(toastTexts(window).empty());
}

// A write the server refuses without a text of its own still says so, in the
// write's own words, so that no refusal passes without a word nor reads as a
// lost connection (a failed request is the one that hands on "").
TEST_F(ServerOperationTest, ARefusedWriteAlwaysHasAText) {
  const auto answerTo = [&](const std::string& mod, const std::string& act, const Reply& reply) {
    server.reply(mod, act, reply);
    ResponseOperation op;
    op.mod = mod;
    op.act = act;
    op.successText = infoText();
    auto answer = std::make_shared<std::optional<std::pair<bool, std::string>>>();
    responseOperation(std::move(op), [answer](bool ok, const std::string& t) { *answer = std::make_pair(ok, t); });
    EXPECT_TRUE(RunLoopTesting::waitUntil([&] { return answer->has_value(); }, kPatienceSeconds));
    return answer->value_or(std::make_pair(true, std::string("no answer")));
  };
  const struct {
    const char* mod;
    const char* act;
    const char* refused;
  } writes[] = {
      {"SjSqu", "add_digg", "点赞失败"},          {"SjUser", "add_interest", "关注失败"},
      {"SjActivity", "userAddAct", "申请参加失败"}, {"SjActivity", "userPassAct", "操作失败!"},
      {"SjSqu", "add_comment", "评论失败"},        {"SjUserCenter", "message_send", "发送失败"},
      {"SjUserCenter", "edit_profile", "修改失败"}, {"SjSecUserCenter", "submitPost", "作品发送失败"},
  };
  for (const auto& w : writes) {
    SCOPED_TRACE(std::string(w.mod) + "/" + w.act);
    EXPECT_EQ(ServerCallCatalogue::refusalText(w.mod, w.act), std::optional<std::string_view>(w.refused));
    for (const auto& kind : notAMessageKinds()) {
      SCOPED_TRACE(kind.name);
      EXPECT_EQ(answerTo(w.mod, w.act, Reply::json(refusalWith(kind))), std::make_pair(false, std::string(w.refused)));
      EXPECT_EQ(answerTo(w.mod, w.act, Reply::json(withMember({{"status", 1}}, "info", kind))),
                std::make_pair(true, std::string()));
    }
    EXPECT_EQ(answerTo(w.mod, w.act, Reply::json({{"status", 0}, {"error_info", "今天已赞过"}})),
              std::make_pair(false, std::string("今天已赞过")))
        << "the server's own text comes first";
    EXPECT_EQ(answerTo(w.mod, w.act, Reply::status(500)), std::make_pair(false, std::string()))
        << "a failed request is no refusal";
    RunLoopTesting::advance(10);
  }
  EXPECT_FALSE(ServerCallCatalogue::refusalText("SjIndex", "index")) << "a read";
  EXPECT_FALSE(ServerCallCatalogue::refusalText("SjSqu", "comment_squ_list")) << "a read";
}

// A non-2xx reply is a failed request, but for one kind: a 4xx whose body
// is a refusal envelope with a text (a body too large for the server) is a
// refusal with the server's text. A 5xx stays a failure whatever it says (a
// server that failed may have acted: only a read can tell), and so does any
// body that is no such envelope.
TEST_F(ServerOperationTest, ARequestRefusedAsItCameIsARefusalAndEveryOtherFailingStatusAFailure) {
  const Value tooLarge = {{"status", 0}, {"error_info", "提交的内容过大（不能超过256KB）"}};
  const struct {
    const char* name;
    Reply reply;
    std::string expected;
  } cases[] = {
      {"413 with a refusal envelope", Reply::json(tooLarge).withStatus(413), "refused:提交的内容过大（不能超过256KB）"},
      {"413 with it labelled text/html, as the product server labels its JSON",
       Reply::json(tooLarge).withStatus(413).withContentType("text/html; charset=utf-8"),
       "refused:提交的内容过大（不能超过256KB）"},
      {"403 with a refusal envelope", Reply::json({{"status", "0"}, {"error_info", "没有权限"}}).withStatus(403),
       "refused:没有权限"},
      {"413 without a body", Reply::status(413), "failed:-1011"},
      {"413 with an envelope without a text", Reply::json({{"status", 0}, {"error_info", ""}}).withStatus(413),
       "failed:-1011"},
      {"413 with an envelope without a status", Reply::json({{"error_info", "太大"}}).withStatus(413), "failed:-1011"},
      {"413 with a success envelope", Reply::json({{"status", 1}, {"error_info", "太大"}}).withStatus(413),
       "failed:-1011"},
      {"413 with the envelope as plain text", Reply::text(toJSON(tooLarge)).withStatus(413), "failed:-1011"},
      {"500 with a refusal envelope", Reply::json(tooLarge).withStatus(500), "failed:-1011"},
      {"502 with a proxy's HTML page",
       Reply::text("<html><body><h1>502 Bad Gateway</h1></body></html>", "text/html").withStatus(502),
       "failed:-1011"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.reply("SjUserCenter", "message_send", c.reply);
    auto ended = std::make_shared<std::vector<std::string>>();
    ServerCall::post(
        "SjUserCenter", "message_send", Value{{"content", "字"}}, IndicatorUse::OffAfterCallbacks,
        [ended](const ReplyEnvelope& envelope) {
          ended->push_back((envelope.succeeded() ? "taken:" : "refused:") + envelope.errorInfo());
        },
        [ended](const NSError& error) { ended->push_back("failed:" + std::to_string(error.code)); });
    ASSERT_TRUE(RunLoopTesting::waitUntil([&] { return !ended->empty() && !indicatorOn(); }, kPatienceSeconds));
    settle();
    EXPECT_EQ(*ended, std::vector<std::string>{c.expected});
  }
}

}  // namespace

}  // namespace ServerOperationTests
