/*
 * Drives an HTTP request manager against loopback servers and checks both what callers see and
 * what the server received. Replies are scripted per mod and act, or per path, and used in order.
 * Each POST pumps the main run loop until a callback runs, then drains it, so that a second
 * callback would be counted. The cases cover content types, failure codes, redirects, replies lost
 * on kept-alive connections (reads and GETs are asked again once, writes never), the idle age
 * allowed for reusing a connection for a write, and shutdown. Tests that keep connections alive
 * end with shutdownNetworking.
 */
#include "platform/net/HTTPRequestManager.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/URLError.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Patience.h"

namespace {

using Reply = LoopbackServer::Reply;

// The envelope that every successful reply carries; a success must hand back a value equal to it.
const Value kEnvelope = {{"status", 1}, {"info", "成功"}, {"data", {{"user_id", "42"}, {"userName", "小明"}}}};

// What came back for one POST: how many callbacks ran, and where.
struct Outcome {
  int successes = 0;
  int failures = 0;
  // Starts true and is ANDed in each callback, so a single call off the main thread makes it
  // false.
  bool allOnMain = true;
  Value value;
  NSError error;
  int calls() const { return successes + failures; }
};

// A port on which nothing listens: bound, never listening, so connecting is refused.
class ClosedPort {
 public:
  // Binding to port 0 with the address zeroed lets the system pick a free loopback port, which
  // getsockname then reads back; listen is never called, so connecting to it is refused.
  ClosedPort() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  // Closing the socket gives the port back.
  ~ClosedPort() { close(fd_); }
  int port() const { return port_; }

 private:
  int fd_;
  int port_ = 0;
};

// Each test gets its own loopback server and a manager with a 5-second time-out.
class HTTPRequestManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Marks the test thread as the main thread, so callbacks meant for main land in the run-loop
    // pumping here.
    setMainThreadToCurrent();
    manager = HTTPRequestManager::manager();
    manager->setTimeoutInterval(5);
  }

  // Posts, pumps the main loop until a callback ran, then drains whatever
  // else is queued so that a second callback would be seen.
  Outcome post(const std::string& url, const Value& parameters = Value::object(),
               HTTPRequestManager::FormKind kind = HTTPRequestManager::FormKind::Write) {
    // Shared with both callbacks, so it stays alive if one of them runs after post has returned.
    auto outcome = std::make_shared<Outcome>();
    manager->POST(
        url, parameters,
        [outcome](const Value& value) {
          ++outcome->successes;
          outcome->allOnMain = outcome->allOnMain && isMainThread();
          outcome->value = value;
        },
        [outcome](const NSError& error) {
          ++outcome->failures;
          outcome->allOnMain = outcome->allOnMain && isMainThread();
          outcome->error = error;
        },
        kind);
    // Records a failure, without stopping the test, when no callback runs within kPatienceSeconds.
    EXPECT_TRUE(RunLoopTesting::waitUntil([&] { return outcome->calls() > 0; }, kPatienceSeconds));
    RunLoopTesting::runUntilIdle();
    return *outcome;
  }

  LoopbackServer server;
  std::shared_ptr<HTTPRequestManager> manager;
};

// The time-out of a request that is answered: however busy the machine.
constexpr double kAmple = kPatienceSeconds;

// One scripted reply and the manager settings it is met with.
struct ReplyCase {
  const char* name;
  Reply reply;
  // When set, text/html is added to the acceptable content types for that case.
  bool acceptHTML;
  double timeout;
  long errorCode;  // 0: success with kEnvelope
};

TEST_F(HTTPRequestManagerTest, EachReplyGivesExactlyOneCallbackOnMain) {
  // text/javascript passes with no change to the serializer; text/html passes only once added,
  // charset parameter and all; text/plain fails even with text/html added.
  const ReplyCase cases[] = {
      {"JSON reply", Reply::json(kEnvelope), false, kAmple, 0},
      {"JSON as text/javascript", Reply::json(kEnvelope).withContentType("text/javascript"), false, kAmple, 0},
      {"JSON as text/html, accepted", Reply::json(kEnvelope).withContentType("text/html; charset=utf-8"), true, kAmple,
       0},
      {"JSON as text/html, not accepted", Reply::json(kEnvelope).withContentType("text/html"), false, kAmple,
       NSURLErrorCannotDecodeContentData},
      {"text/plain", Reply::text(toJSON(kEnvelope), "text/plain"), true, kAmple, NSURLErrorCannotDecodeContentData},
      {"HTTP 500 with JSON", Reply::json(kEnvelope).withStatus(500), true, kAmple, NSURLErrorBadServerResponse},
      {"HTTP 404", Reply::status(404), true, kAmple, NSURLErrorBadServerResponse},
      {"malformed JSON", Reply::text(R"({"status":1,"data":)", "application/json"), true, kAmple,
       NSURLErrorCannotDecodeContentData},
      {"empty body", Reply::text("", "application/json"), true, kAmple, NSURLErrorCannotDecodeContentData},
      {"dropped connection", Reply::dropped(), true, kAmple, NSURLErrorNetworkConnectionLost},
      // Not answered while the request waits.
      {"slower than the time-out", Reply::json(kEnvelope).heldUntil("never"), true, 0.3, NSURLErrorTimedOut},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Scripts the reply the server gives to a request for this mod and act.
    server.reply("SjUser", "login", c.reply);
    // A fresh manager per case, so an added content type or a short time-out does not carry into
    // the next case.
    manager = HTTPRequestManager::manager();
    manager->setTimeoutInterval(c.timeout);
    if (c.acceptHTML) manager->responseSerializer.acceptableContentTypes.insert("text/html");

    const Outcome outcome = post(server.address("SjUser", "login"), Value{{"access_token", "t"}});

    // Whatever the reply, exactly one of the two callbacks runs, and it runs on main.
    EXPECT_EQ(outcome.calls(), 1);
    EXPECT_TRUE(outcome.allOnMain);
    if (c.errorCode == 0) {
      EXPECT_EQ(outcome.successes, 1);
      EXPECT_EQ(outcome.value, kEnvelope);
    } else {
      EXPECT_EQ(outcome.failures, 1);
      EXPECT_EQ(outcome.error.domain, NSURLErrorDomain);
      EXPECT_EQ(outcome.error.code, c.errorCode) << outcome.error.description();
      // Each failure carries a readable description.
      EXPECT_FALSE(outcome.error.localizedDescription.empty());
    }
  }
}

TEST_F(HTTPRequestManagerTest, FormFieldsArriveUnchanged) {
  server.reply("SjSecUserCenter", "uploadImg", kEnvelope);
  // The values hold non-ASCII text, an emoji, the characters + / = & %, a double space and an
  // empty string, and each must arrive as sent.
  const Value parameters = {
      {"access_token", "a1b2"},
      {"content", "今天的#街拍#，@小明 看看 😀"},
      {"photos[0][file_code]", "/9j/4AAQ+SkZJRg==/+"},
      {"query", "a&b=c+d%20e%"},
      {"page", 2},
      {"ratio", 65.28},
      {"if_share_feed", true},
      {"blank", "two  spaces"},
      {"empty", ""},
  };

  const Outcome outcome = post(server.address("SjSecUserCenter", "uploadImg"), parameters);
  ASSERT_EQ(outcome.successes, 1);

  const auto requests = server.requests("SjSecUserCenter", "uploadImg");
  ASSERT_EQ(requests.size(), 1u);
  // As the server decodes them: numbers arrive as their descriptions and true as "1".
  const LoopbackServer::Fields expected = {
      {"access_token", "a1b2"},
      {"content", "今天的#街拍#，@小明 看看 😀"},
      {"photos[0][file_code]", "/9j/4AAQ+SkZJRg==/+"},
      {"query", "a&b=c+d%20e%"},
      {"page", "2"},
      {"ratio", "65.28"},
      {"if_share_feed", "1"},
      {"blank", "two  spaces"},
      {"empty", ""},
  };
  EXPECT_EQ(requests[0].fields, expected);
  // starts_with lets parameters such as a charset follow the media type.
  EXPECT_TRUE(requests[0].contentType.starts_with("application/x-www-form-urlencoded"));
  EXPECT_EQ(requests[0].mod, "SjSecUserCenter");
  // The request reached the mod and act that address() built.
  EXPECT_EQ(requests[0].act, "uploadImg");
}

TEST_F(HTTPRequestManagerTest, RequestPostedFromBackgroundQueueAnswersOnMain) {
  server.reply("SjIndex", "index", kEnvelope);
  std::atomic<bool> postedOffMain{false};
  auto outcome = std::make_shared<Outcome>();
  const auto url = server.address("SjIndex", "index");
  // Captures url and manager by reference; the test waits below until the callback has run, after
  // this block has already made the POST.
  DispatchQueue::serial("fetchGroup")->async([&, outcome] {
    // Records that the POST was made off the main thread.
    postedOffMain = !isMainThread();
    manager->POST(
        url, Value{{"page", 1}},
        [outcome](const Value& value) {
          ++outcome->successes;
          outcome->allOnMain = outcome->allOnMain && isMainThread();
          outcome->value = value;
        },
        [outcome](const NSError&) { ++outcome->failures; });
  });

  ASSERT_TRUE(RunLoopTesting::waitUntil([&] { return outcome->calls() > 0; }, kPatienceSeconds));
  RunLoopTesting::runUntilIdle();
  EXPECT_TRUE(postedOffMain);
  EXPECT_EQ(outcome->successes, 1);
  EXPECT_EQ(outcome->failures, 0);
  EXPECT_TRUE(outcome->allOnMain);
  EXPECT_EQ(outcome->value, kEnvelope);
}

TEST_F(HTTPRequestManagerTest, UploadProgressReachesMainBeforeTheReply) {
  server.reply("SjSecUserCenter", "uploadImg", kEnvelope);
  // A 400 KiB field: 409,600 bytes of 'A', which needs no escaping.
  const std::string photo(400 * 1024, 'A');
  struct Progress {
    std::uint64_t sum = 0;
    std::uint64_t lastTotal = 0;
    std::uint64_t expected = 0;
    int reports = 0;
    bool allOnMain = true;
    bool afterReply = false;
  };
  auto progress = std::make_shared<Progress>();
  auto done = std::make_shared<bool>(false);
  auto operation = manager->POST(
      server.address("SjSecUserCenter", "uploadImg"), Value{{"photos[0][file_code]", photo}},
      [done](const Value&) { *done = true; }, [done](const NSError&) { *done = true; });
  // The block is attached to the returned operation after POST; each report gets the bytes of that
  // report, the running total and the expected total.
  operation->setUploadProgressBlock([progress, done](std::uint64_t written, std::uint64_t total,
                                                     std::uint64_t expected) {
    ++progress->reports;
    progress->sum += written;
    progress->lastTotal = total;
    progress->expected = expected;
    progress->allOnMain = progress->allOnMain && isMainThread();
    // Becomes true if any report arrives after a callback has set done.
    progress->afterReply = progress->afterReply || *done;
  });

  ASSERT_TRUE(RunLoopTesting::waitUntil([&] { return *done; }, kPatienceSeconds));
  ASSERT_GT(progress->reports, 0);
  EXPECT_TRUE(progress->allOnMain);
  EXPECT_FALSE(progress->afterReply);
  // "photos%5B0%5D%5Bfile_code%5D=" is 29 bytes, so the body is 29 + 409,600 = 409,629 bytes.
  const auto bodySize = std::string("photos%5B0%5D%5Bfile_code%5D=").size() + photo.size();
  EXPECT_EQ(progress->expected, bodySize);
  EXPECT_EQ(progress->lastTotal, bodySize);
  // The reported amounts add up to the body, so no byte is reported twice or left out.
  EXPECT_EQ(progress->sum, bodySize);
  EXPECT_TRUE(operation->isFinished());
  EXPECT_EQ(operation->statusCode(), 200);
}

TEST_F(HTTPRequestManagerTest, ClosedPortGivesTheNoConnectionError) {
  const ClosedPort closed;
  const Outcome outcome =
      post("http://127.0.0.1:" + std::to_string(closed.port()) + "/index.php?app=a&mod=SjUser&act=login");
  EXPECT_EQ(outcome.failures, 1);
  EXPECT_EQ(outcome.successes, 0);
  EXPECT_TRUE(outcome.allOnMain);
  // A refused connection is reported as the no-connection error.
  EXPECT_EQ(outcome.error.code, NSURLErrorNotConnectedToInternet);
}

TEST_F(HTTPRequestManagerTest, AFormIsNeverRedirectedToAnotherOrigin) {
  LoopbackServer other;  // another port: another origin
  const Value form = {{"user", "13800000009"}, {"password", "pw-never-sent"}};
  const struct {
    const char* name;
    int status;
  } cases[] = {{"307 keeps the form", 307}, {"308 keeps the form", 308}, {"302 turns it into a GET", 302}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both servers start each case with no scripted replies and no recorded requests.
    server.reset();
    other.reset();
    other.reply("SjUser", "authorize", kEnvelope);
    // The first server answers only with the status and a Location on the other server.
    server.reply("SjUser", "authorize",
                 Reply::status(c.status).withHeader("Location", other.address("SjUser", "authorize")));
    // Log lines are captured only around the post, and capturing is turned off again afterwards.
    Log::setCapturing(true);
    const Outcome outcome = post(server.address("SjUser", "authorize"), form);
    const auto lines = Log::takeCaptured();
    Log::setCapturing(false);
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.error.code, URLError::RedirectRefused) << outcome.error.description();
    // The form was sent once, and only to the first server.
    EXPECT_EQ(server.requests("SjUser", "authorize").size(), 1u);
    EXPECT_TRUE(other.requests().empty()) << "the second server receives nothing";
    bool logged = false;
    for (const auto& line : lines) {
      logged = logged || line.find("not followed") != std::string::npos;
      // Neither the password nor the user value may appear in any log line.
      EXPECT_EQ(line.find("pw-never-sent"), std::string::npos) << line;
      EXPECT_EQ(line.find("13800000009"), std::string::npos) << line;
    }
    EXPECT_TRUE(logged) << "the refusal is logged";
  }
}

TEST_F(HTTPRequestManagerTest, AFormFollowsARedirectWithinItsOrigin) {
  // A 307 whose Location is on the same server, under another act.
  server.reply("SjUser", "authorize", Reply::status(307).withHeader("Location", server.address("SjUser", "login")));
  server.reply("SjUser", "login", kEnvelope);
  const Outcome outcome = post(server.address("SjUser", "authorize"), {{"user", "小明"}, {"password", "p"}});
  EXPECT_EQ(outcome.successes, 1);
  EXPECT_EQ(outcome.value, kEnvelope);
  const auto followed = server.requests("SjUser", "login");
  // login received exactly one request, the followed one.
  ASSERT_EQ(followed.size(), 1u);
  EXPECT_EQ(followed[0].form(), Value({{"user", "小明"}, {"password", "p"}})) << "307 sends the same form again";
}

// A server that keeps its connections open acts on a form, then closes the
// connection without replying. Sending the form again on a fresh connection
// would act on it twice (two comments, two messages): the caller hears of the
// lost connection instead, and the server saw the form once.
TEST_F(HTTPRequestManagerTest, AFormWhoseReplyIsLostFailsAndIsNeverSentAgain) {
  // A server that leaves each connection open after replying.
  LoopbackServer keptAlive(LoopbackServer::Connections::KeptAlive);
  keptAlive.reply("SjIndex", "index", kEnvelope);
  // This first call opens the connection that stays open for the next one.
  ASSERT_EQ(post(keptAlive.address("SjIndex", "index")).successes, 1);
  // The first add_comment request meets a close with no reply.
  keptAlive.reply("SjSqu", "add_comment", Reply::unanswered());
  // What a second send would get: a success that would hide the first.
  keptAlive.reply("SjSqu", "add_comment", kEnvelope);

  const Outcome outcome = post(keptAlive.address("SjSqu", "add_comment"), Value{{"content", "好看"}});

  EXPECT_EQ(outcome.successes, 0);
  EXPECT_EQ(outcome.failures, 1);
  EXPECT_EQ(outcome.error.code, NSURLErrorNetworkConnectionLost) << outcome.error.description();
  const auto sent = keptAlive.requests("SjSqu", "add_comment");
  ASSERT_EQ(sent.size(), 1u) << "the form reached the server once";
  EXPECT_EQ(sent[0].field("content"), "好看");
  // The same client port means the same TCP connection.
  EXPECT_EQ(sent[0].clientPort, keptAlive.requests("SjIndex", "index").at(0).clientPort)
      << "it went on the kept-alive connection of the call before";

  // The next form goes out as usual.
  keptAlive.reset();
  keptAlive.reply("SjSqu", "add_comment", kEnvelope);
  // With the script reset and a fresh envelope, the next form succeeds and is sent once.
  EXPECT_EQ(post(keptAlive.address("SjSqu", "add_comment")).successes, 1);
  EXPECT_EQ(keptAlive.requests("SjSqu", "add_comment").size(), 1u);
  HTTPRequestManager::shutdownNetworking();  // lets go of the kept-alive connections
}

// Asking for bytes again changes nothing on the server: a GET whose
// connection closes unanswered is asked again on a fresh one.
TEST_F(HTTPRequestManagerTest, AGetWhoseReplyIsLostIsAskedForAgain) {
  LoopbackServer keptAlive(LoopbackServer::Connections::KeptAlive);
  const Bytes picture(3000, 0x5a);
  // Serves the picture at this path on every request.
  keptAlive.serve("/w/1.jpg!w720.webp", picture, "image/webp");
  ASSERT_EQ(manager->dataWithContentsOfURL(keptAlive.imageHost() + "/w/1.jpg!w720.webp"), picture);
  // For the next request only, the connection closes unanswered; the request after that gets the
  // served picture again.
  keptAlive.serveOnce("/w/1.jpg!w720.webp", Reply::unanswered());

  NSError error;
  // The blocking GET still returns the picture, by asking again.
  EXPECT_EQ(manager->dataWithContentsOfURL(keptAlive.imageHost() + "/w/1.jpg!w720.webp", &error), picture)
      << error.description();

  const auto asked = keptAlive.requests();
  // Three requests: the first fetch, the lost one, and the one asked again.
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[1].clientPort, asked[0].clientPort) << "the lost one went on the kept-alive connection";
  EXPECT_NE(asked[2].clientPort, asked[0].clientPort) << "asked again on a fresh one";
  HTTPRequestManager::shutdownNetworking();
}

// A form that only reads (a feed, a list, a profile) changes nothing when it
// is asked twice: when its connection closes before any byte of reply, it is
// sent again, once, on a fresh connection, and the caller sees the reply. A
// write in the same place fails and reaches the server once. Both on a fresh
// connection and on a kept-alive one the server closes as the form comes.
TEST_F(HTTPRequestManagerTest, AReadWhoseConnectionClosesUnansweredIsSentAgainAndAWriteIsNot) {
  using Kind = HTTPRequestManager::FormKind;
  const struct {
    const char* name;
    Kind kind;
    LoopbackServer::Connections connections;
    int unanswered;  // closes before the scripted reply
    int expectedRequests;
    long errorCode;  // 0: the reply arrives
  } cases[] = {
      {"a read, fresh connection", Kind::Read, LoopbackServer::Connections::OneRequestEach, 1, 2, 0},
      {"a read, kept-alive connection", Kind::Read, LoopbackServer::Connections::KeptAlive, 1, 2, 0},
      {"a read closed twice fails", Kind::Read, LoopbackServer::Connections::KeptAlive, 2, 2,
       NSURLErrorNetworkConnectionLost},
      {"a write, fresh connection", Kind::Write, LoopbackServer::Connections::OneRequestEach, 1, 1,
       NSURLErrorNetworkConnectionLost},
      {"a write, kept-alive connection", Kind::Write, LoopbackServer::Connections::KeptAlive, 1, 1,
       NSURLErrorNetworkConnectionLost},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer lossy(c.connections);
    // A call before, whose connection the next one meets when kept alive.
    lossy.reply("SjUserCenter", "get_new_notify", kEnvelope);
    ASSERT_EQ(post(lossy.address("SjUserCenter", "get_new_notify"), Value::object(), Kind::Read).successes, 1);
    // With two closes queued, the single resend also meets a close, so the read fails after two
    // requests: a read is sent again only once.
    for (int i = 0; i < c.unanswered; ++i) lossy.reply("SjIndex", "index", Reply::unanswered());
    lossy.reply("SjIndex", "index", kEnvelope);

    const Outcome outcome = post(lossy.address("SjIndex", "index"), Value{{"page", "1"}}, c.kind);

    EXPECT_EQ(outcome.calls(), 1);
    if (c.errorCode == 0) {
      EXPECT_EQ(outcome.successes, 1) << outcome.error.description();
      EXPECT_EQ(outcome.value, kEnvelope);
    } else {
      EXPECT_EQ(outcome.failures, 1);
      EXPECT_EQ(outcome.error.code, c.errorCode) << outcome.error.description();
    }
    const auto sent = lossy.requests("SjIndex", "index");
    EXPECT_EQ(sent.size(), static_cast<std::size_t>(c.expectedRequests));
    // Every send carried the same page field.
    for (const auto& request : sent) EXPECT_EQ(request.field("page"), "1");
    const int before = lossy.requests("SjUserCenter", "get_new_notify").at(0).clientPort;
    // Only a kept-alive server can put the first send on the earlier call's connection.
    if (c.connections == LoopbackServer::Connections::KeptAlive && !sent.empty()) {
      EXPECT_EQ(sent[0].clientPort, before) << "the first went on the kept-alive connection";
    }
    if (sent.size() == 2) {
      EXPECT_NE(sent[1].clientPort, sent[0].clientPort) << "sent again on a fresh connection";
    }
    HTTPRequestManager::shutdownNetworking();  // lets go of the kept-alive connections
  }
}

// A write goes out only on a kept-alive connection idle for less than the
// policy's age, so it rarely meets one the server is closing; a read takes
// any open connection.
TEST_F(HTTPRequestManagerTest, AWriteTakesOnlyAConnectionIdleForLessThanThePolicysAge) {
  using Kind = HTTPRequestManager::FormKind;
  const struct {
    const char* name;
    // The longest a kept-alive connection may have idled for a write to take it.
    long long writeMaxIdleSeconds;
    // Real seconds the connection idles: longer than the age, so it is old
    // however slow the machine.
    double idle;
    Kind kind;
    bool reused;
  } cases[] = {
      {"a write on a connection just used", 60, 0, Kind::Write, true},
      {"a write on a connection idle past the age", 1, 1.2, Kind::Write, false},
      {"a write with age 0 always connects anew", 0, 0, Kind::Write, false},
      {"a read on a connection idle past the writes' age", 1, 1.2, Kind::Read, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer keptAlive(LoopbackServer::Connections::KeptAlive);
    // A fresh policy per case, with only the write age changed.
    ConnectionPolicy policy;
    policy.writeMaxIdleSeconds = c.writeMaxIdleSeconds;
    manager->setConnectionPolicy(policy);
    keptAlive.reply("SjIndex", "index", kEnvelope);
    // A read opens the connection that the second post may take.
    ASSERT_EQ(post(keptAlive.address("SjIndex", "index"), Value::object(), Kind::Read).successes, 1);
    // Idles past the age only in the cases that set an idle time.
    if (c.idle > 0) std::this_thread::sleep_for(std::chrono::duration<double>(c.idle));
    keptAlive.reply("SjSqu", "add_digg", kEnvelope);

    ASSERT_EQ(post(keptAlive.address("SjSqu", "add_digg"), Value::object(), c.kind).successes, 1);

    const int first = keptAlive.requests("SjIndex", "index").at(0).clientPort;
    const int second = keptAlive.requests("SjSqu", "add_digg").at(0).clientPort;
    // The same client port means the second post took the first one's connection.
    EXPECT_EQ(second == first, c.reused);
    HTTPRequestManager::shutdownNetworking();
  }
}

TEST_F(HTTPRequestManagerTest, OnlyHttpAddressesAreFetched) {
  NSError error;
  // A file address fails as unsupported.
  EXPECT_FALSE(manager->dataWithContentsOfURL("file:///etc/hostname", &error));
  EXPECT_EQ(error.code, URLError::UnsupportedURL);

  // An ftp address is refused even though the port is the live server's.
  const Outcome outcome = post("ftp://127.0.0.1:" + std::to_string(server.port()) + "/index.php");
  EXPECT_EQ(outcome.failures, 1);
  EXPECT_EQ(outcome.error.code, URLError::UnsupportedURL);
}

TEST_F(HTTPRequestManagerTest, BlockingGetReturnsTheBytesOrTheFailure) {
  // Arbitrary bytes, served and expected back exactly as they are.
  const Bytes picture = {0x52, 0x49, 0x46, 0x46, 0x00, 0xff, 0x10, 0x0a};
  server.serve("/works/7.jpg!w720.webp", picture, "image/webp");

  NSError error;
  // The image-address builders may double the slash after the host.
  EXPECT_EQ(manager->dataWithContentsOfURL(server.imageHost() + "//works/7.jpg!w720.webp", &error), picture);
  // A path the server was not set to serve gives the bad-server-response error; error is reused
  // for each call.
  EXPECT_FALSE(manager->dataWithContentsOfURL(server.imageHost() + "/works/8.jpg!w720.webp", &error));
  EXPECT_EQ(error.code, NSURLErrorBadServerResponse);

  const ClosedPort closed;
  // The blocking GET reports a refused connection the same way the POST does.
  EXPECT_FALSE(manager->dataWithContentsOfURL("http://127.0.0.1:" + std::to_string(closed.port()) + "/a", &error));
  EXPECT_EQ(error.code, NSURLErrorNotConnectedToInternet);
}

TEST_F(HTTPRequestManagerTest, AsyncGetCompletesOnTheNamedQueue) {
  const Bytes picture(5000, 0x7f);
  server.serve("/avatar/3.jpg!168x168.webp", picture, "image/webp");
  const auto queue = DispatchQueue::serial("imageLoader");

  struct Result {
    std::atomic<int> calls{0};
    std::atomic<bool> onMain{false};
    std::optional<Bytes> data;
    std::optional<NSError> error;
  };
  const auto fetch = [&](const std::string& path) {
    auto result = std::make_shared<Result>();
    // The completion gets either data or an error as optionals, and it must run off the main
    // thread, on the given queue.
    manager->GETData(server.imageHost() + path, queue, [result](std::optional<Bytes> data, std::optional<NSError> e) {
      result->data = std::move(data);
      result->error = std::move(e);
      result->onMain = isMainThread();
      ++result->calls;
    });
    EXPECT_TRUE(RunLoopTesting::waitUntil([&] { return result->calls > 0; }, kPatienceSeconds));
    RunLoopTesting::runUntilIdle();
    return result;
  };

  const auto found = fetch("/avatar/3.jpg!168x168.webp");
  EXPECT_EQ(found->calls, 1);
  EXPECT_FALSE(found->onMain);
  EXPECT_EQ(found->data, picture);
  // No error comes alongside data.
  EXPECT_FALSE(found->error);

  const auto missing = fetch("/avatar/4.jpg!168x168.webp");
  EXPECT_EQ(missing->calls, 1);
  // A missing path gives no data and the bad-server-response error.
  EXPECT_FALSE(missing->data);
  ASSERT_TRUE(missing->error);
  EXPECT_EQ(missing->error->code, NSURLErrorBadServerResponse);
}

TEST_F(HTTPRequestManagerTest, ShutdownDropsRunningRequestsAndLaterOnesStillWork) {
  // The first login request is never answered; the second gets the envelope.
  server.reply("SjUser", "login", Reply::json(kEnvelope).heldUntil("never"));
  server.reply("SjUser", "login", kEnvelope);
  int calls = 0;
  manager->POST(
      server.address("SjUser", "login"), Value::object(), [&](const Value&) { ++calls; },
      [&](const NSError&) { ++calls; });
  // Waits until the server holds the first request, so shutdown finds it still running.
  ASSERT_TRUE(server.waitForRequests("SjUser", "login", 1));

  HTTPRequestManager::shutdownNetworking();
  RunLoopTesting::runUntilIdle();
  // The dropped request calls neither callback, even after the queue drains.
  EXPECT_EQ(calls, 0);

  // The next post after shutdown gets the second scripted reply.
  const Outcome outcome = post(server.address("SjUser", "login"));
  EXPECT_EQ(outcome.successes, 1);
  // The dropped request still has not called back.
  EXPECT_EQ(calls, 0);
}

}  // namespace
