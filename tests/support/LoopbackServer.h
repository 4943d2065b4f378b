#pragma once
// A scripted HTTP server on 127.0.0.1 for tests of everything that talks to
// the product server or the image host.
//
// It answers POST /index.php?app=..&mod=..&act=.. with the replies a test
// scripts for that (mod, act), and GET of any other path with scripted bytes.
// Every request is recorded (query and form fields decoded, in order). It runs
// on its own threads, so a test may block the main thread on it.
//
//   LoopbackServer server;
//   server.reply("SjUser", "login", Value{{"status", 1}, {"data", {...}}});
//   server.reply("SjSqu", "detail", LoopbackServer::Reply::json(v).withDelay(0.2));
//   server.replyWhen("SjSecUserCenter", "uploadImg", "photos[1][old_name]", "/b.jpg",
//                    LoopbackServer::Reply::status(500));
//   ... run the code under test against server.address("SjUser", "login") ...
//   EXPECT_EQ(server.requests("SjUser", "login").at(0).field("mobile"), "13800000000");
//
// What nothing is scripted for is answered 404, or passed on to another
// server (forwardUnscriptedTo).
//
// By default each connection carries one request. A server made with
// Connections::KeptAlive keeps them open for more, as a real server does; an
// idle one then holds up its destruction for up to 5 s unless the client
// lets go first (HTTPRequestManager::shutdownNetworking closes the app's).

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Settings.h"
#include "platform/foundation/Value.h"
#include "tests/support/Patience.h"

class LoopbackServer {
 public:
  using Fields = std::vector<std::pair<std::string, std::string>>;

  struct Request {
    std::string method;
    std::string path;
    std::string app;
    std::string mod;
    std::string act;
    Fields query;
    // Form fields as the server decoded them ("+" reads as a blank), in order.
    Fields fields;
    std::string contentType;
    std::string body;
    // The client's port: requests that came on one connection share it.
    int clientPort = 0;

    bool hasField(const std::string& key) const;
    // The first value of the field, or "" when absent.
    std::string field(const std::string& key) const;
    // The fields as a dictionary of texts, in order.
    Value form() const;
  };

  struct Reply {
    std::string body;
    std::string contentType = "application/json";
    int statusCode = 200;
    // Real seconds to wait before answering: a slow host. It never orders
    // replies or keeps one out until a check (a busy machine may take longer
    // than any delay): hold those at a gate.
    double delaySeconds = 0;
    // Sends the headers, then closes the connection without the body.
    bool dropConnection = false;
    // Closes the connection without a byte of reply, after the request was
    // read and recorded: a reply lost after the server acted.
    bool closeUnanswered = false;
    // When set, the reply waits until the test calls release(gate).
    std::string gate;
    // Extra reply headers, e.g. a redirect's Location.
    Fields headers;
    // Answered with what the server unscripted requests go to answers
    // (forwardUnscriptedTo), asked when the request comes; a gate or a delay
    // still holds it: a read the server answered at once, reaching the app late.
    bool passOn = false;

    static Reply json(const Value& value);
    static Reply text(std::string body, std::string contentType = "text/plain; charset=utf-8");
    static Reply bytes(const Bytes& data, std::string contentType);
    static Reply status(int statusCode);
    static Reply dropped();
    static Reply unanswered();
    // The forwarded reply (passOn), e.g. Reply::passedOn().heldUntil("first read").
    static Reply passedOn();

    Reply withStatus(int code) const;
    Reply withContentType(std::string type) const;
    Reply withDelay(double seconds) const;
    Reply heldUntil(std::string gateName) const;
    Reply withHeader(std::string name, std::string value) const;
  };

  using Matcher = std::function<bool(const Request&)>;

  enum class Connections { OneRequestEach, KeptAlive };

  // Binds a free port on 127.0.0.1 and starts answering.
  explicit LoopbackServer(Connections connections = Connections::OneRequestEach);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const;
  // "http://127.0.0.1:PORT/index.php"
  std::string baseAddress() const;
  // baseAddress() + "?app=<app>&mod=<mod>&act=<act>", as the app builds it.
  std::string address(const std::string& mod, const std::string& act) const;
  // "http://127.0.0.1:PORT": the image host; GET imageHost() + path.
  std::string imageHost() const;
  // The settings with this server as product server and image host, the
  // app's requests waiting for it as long as the suite's patience says.
  Settings settings() const;
  // Makes settings() the settings in force.
  void installSettings() const;

  // Queues a reply for the next request of (mod, act); replies queue up.
  void reply(const std::string& mod, const std::string& act, Reply reply);
  void reply(const std::string& mod, const std::string& act, const Value& json);
  // Answers every (mod, act) request that finds nothing queued.
  void replyByDefault(const std::string& mod, const std::string& act, Reply reply);
  // Queues a reply for the next request of (mod, act) whose form field `key`
  // is `value` (or that `matcher` accepts); these are tried before the plain
  // queue, in the order they were scripted.
  void replyWhen(const std::string& mod, const std::string& act, const std::string& key, const std::string& value,
                 Reply reply);
  void replyWhen(const std::string& mod, const std::string& act, Matcher matcher, Reply reply);
  // Serves `data` for GET of `path` (with its style suffix, e.g. "/a/1.jpg!w720.webp").
  void serve(const std::string& path, Reply reply);
  void serve(const std::string& path, const Bytes& data, const std::string& contentType);
  // Serves `reply` for the next GET of `path` only, before what serve() set.
  void serveOnce(const std::string& path, Reply reply);
  // Answers every GET of a path nothing is served at (pictures that come slowly).
  void serveByDefault(Reply reply);
  // Answers GETs of paths nothing is served at with what `make` answers for
  // the path (style suffix included; nothing falls through to the default):
  // a host of many pictures made from a few. Called on the server's threads
  // while it holds its lock, so it only looks things up.
  using PathReplies = std::function<std::optional<Reply>(const std::string& path)>;
  void serveBy(PathReplies make);

  // Passes every request nothing is scripted or served for on to another
  // server ("http://127.0.0.1:PORT", a sample server) and answers what it
  // answered; the request is recorded here all the same. A test then sees
  // what the app asks of a whole world without scripting each reply.
  // `rewrite`, when given, may change a JSON reply before it is answered
  // (say, more pages than that world has).
  using Rewrite = std::function<void(const Request& request, Value& reply)>;
  void forwardUnscriptedTo(const std::string& origin, Rewrite rewrite = {});

  // Lets the replies held by `gate` go (now and from now on).
  void release(const std::string& gate);
  // The replies waiting at a gate now: a test waits for every other reply
  // while these stay out.
  std::size_t heldAtGates() const;

  std::vector<Request> requests() const;
  std::vector<Request> requests(const std::string& mod, const std::string& act) const;
  // Waits (real time) until `count` requests of (mod, act) have arrived; each
  // has its reply chosen by then (a reset or a new script cannot change it).
  bool waitForRequests(const std::string& mod, const std::string& act, std::size_t count,
                       double timeoutSeconds = kPatienceSeconds) const;
  // Forgets the recorded requests and every scripted reply.
  void reset();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
