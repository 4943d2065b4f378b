/*
 * A scripted HTTP server on a loopback port, answering from what the test scripted, forwarding
 * what it didn't, and recording every request. The constructor routes every POST to handlePost and
 * every GET to handleGet on the library's worker threads. Each handler parses the request, then
 * records it and picks its reply in one step under the shared mutex, and answers outside it. Gates
 * and delays wait on the condition variable `changed`, which release() and the destructor signal.
 * The scripting methods, release() and reset() change the same maps under that mutex, so the test
 * thread and the workers never race.
 */
#include "tests/support/LoopbackServer.h"

#include <httplib.h>

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <thread>

#include "platform/foundation/Log.h"
#include "tools/sample-server/ListenBacklog.h"
#include "tools/sample-server/PlainContent.h"
#include "tools/sample-server/UnansweredConnection.h"
#include "tests/support/PatientClient.h"

namespace {

// Enough workers for nine photo uploads held at a gate at once, and more.
constexpr std::size_t kWorkerThreads = 32;
// A kept-alive connection: requests it carries, and seconds it may stay idle.
constexpr std::size_t kKeptAliveRequests = 1000;
// With KeptAlive, an idle connection holds up the destructor's stop() for up to this long.
constexpr time_t kKeptAliveSeconds = 5;

// Returns 0..15 for a hex digit of either case and -1 for anything else; formDecode reads -1 as
// "not an escape".
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Form decoding as a web server does it: "+" is a blank, %XX a byte.
std::string formDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
      // E.g. "%2F": 2 * 16 + 15 = 47, a '/'.
      out.push_back(static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2])));
      // Skips the two digits just used; the loop's ++i then passes the '%'.
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Splits on '&', then at the first '=' of each piece. A piece with no '=' gets an empty value,
// empty pieces are skipped and repeated names are kept in order. E.g. "a=1&&b&c=x+y" gives
// (a,"1"), (b,""), (c,"x y").
LoopbackServer::Fields parseFields(std::string_view text) {
  LoopbackServer::Fields fields;
  while (!text.empty()) {
    const auto end = text.find('&');
    const std::string_view pair = text.substr(0, end);
    if (!pair.empty()) {
      const auto equals = pair.find('=');
      if (equals == std::string_view::npos) {
        fields.emplace_back(formDecode(pair), std::string());
      } else {
        fields.emplace_back(formDecode(pair.substr(0, equals)), formDecode(pair.substr(equals + 1)));
      }
    }
    // The last piece has no '&' after it.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return fields;
}

// Returns "" both when the key is absent and when its value is empty; hasField() tells the two
// apart.
std::string firstValue(const LoopbackServer::Fields& fields, const std::string& key) {
  for (const auto& [name, value] : fields) {
    if (name == key) return value;
  }
  return {};
}

// "//a/b.jpg!w720.webp" -> "/a/b.jpg!w720.webp": the image-address builders
// may put a slash of their own before a path that starts with one.
std::string normalisedPath(const std::string& path) {
  // E.g. "///a" moves start to 2 and gives "/a". A lone "/" or "//" keeps one slash, because the
  // loop stops once the next character isn't '/'.
  std::size_t start = 0;
  while (start + 1 < path.size() && path[start] == '/' && path[start + 1] == '/') ++start;
  return path.substr(start);
}

}  // namespace

bool LoopbackServer::Request::hasField(const std::string& key) const {
  for (const auto& [name, value] : fields) {
    if (name == key) return true;
  }
  return false;
}

std::string LoopbackServer::Request::field(const std::string& key) const { return firstValue(fields, key); }

// A name given twice ends with its later value, since each assignment replaces the earlier one.
Value LoopbackServer::Request::form() const {
  Value form = Value::object();
  for (const auto& [name, value] : fields) form[name] = value;
  return form;
}

LoopbackServer::Reply LoopbackServer::Reply::json(const Value& value) {
  Reply reply;
  reply.body = toJSON(value);
  return reply;
}

LoopbackServer::Reply LoopbackServer::Reply::text(std::string body, std::string contentType) {
  Reply reply;
  reply.body = std::move(body);
  reply.contentType = std::move(contentType);
  return reply;
}

LoopbackServer::Reply LoopbackServer::Reply::bytes(const Bytes& data, std::string contentType) {
  return text(std::string(data.begin(), data.end()), std::move(contentType));
}

LoopbackServer::Reply LoopbackServer::Reply::status(int statusCode) {
  // The body "status 500" shows which status a test scripted when a client logs it.
  return text("status " + std::to_string(statusCode)).withStatus(statusCode);
}

LoopbackServer::Reply LoopbackServer::Reply::dropped() {
  Reply reply;
  reply.dropConnection = true;
  return reply;
}

LoopbackServer::Reply LoopbackServer::Reply::unanswered() {
  Reply reply;
  reply.closeUnanswered = true;
  return reply;
}

LoopbackServer::Reply LoopbackServer::Reply::withStatus(int code) const {
  Reply copy = *this;
  copy.statusCode = code;
  return copy;
}

LoopbackServer::Reply LoopbackServer::Reply::withContentType(std::string type) const {
  Reply copy = *this;
  copy.contentType = std::move(type);
  return copy;
}

LoopbackServer::Reply LoopbackServer::Reply::withDelay(double seconds) const {
  Reply copy = *this;
  copy.delaySeconds = seconds;
  return copy;
}

LoopbackServer::Reply LoopbackServer::Reply::passedOn() {
  Reply reply;
  reply.passOn = true;
  return reply;
}

LoopbackServer::Reply LoopbackServer::Reply::heldUntil(std::string gateName) const {
  Reply copy = *this;
  copy.gate = std::move(gateName);
  return copy;
}

LoopbackServer::Reply LoopbackServer::Reply::withHeader(std::string name, std::string value) const {
  Reply copy = *this;
  copy.headers.emplace_back(std::move(name), std::move(value));
  return copy;
}

// All members from `mutex` down are read and written only under `mutex`. `server`, `thread` and
// `port` are set once in the constructor.
struct LoopbackServer::Impl {
  // A one-shot reply: used by the first request its matcher accepts, then erased.
  struct Conditional {
    Matcher matcher;
    Reply reply;
  };
  // Tried in this order for each request: conditional replies, the queue, then the fallback, which
  // is never used up.
  struct Script {
    std::vector<Conditional> conditional;
    std::deque<Reply> queue;
    std::optional<Reply> fallback;
  };

  httplib::Server server;
  std::thread thread;
  int port = 0;

  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  bool stopping = false;
  std::vector<Request> recorded;
  // Keyed by (mod, act) only, so requests with another `app` share a script.
  std::map<std::pair<std::string, std::string>, Script> scripts;
  std::map<std::string, Reply> images;
  std::map<std::string, std::deque<Reply>> imagesOnce;
  std::optional<Reply> imageFallback;
  PathReplies imagesBy;
  // A gate once released stays open until reset().
  std::set<std::string> released;
  // Replies waiting at a gate now.
  std::size_t atGates = 0;
  // Empty means nothing is forwarded.
  std::string forwardOrigin;
  Rewrite forwardRewrite;

  // What the server that unscripted requests are passed on to answers (its
  // JSON rewritten when the test asked so); a 502 when it answers nothing.
  std::optional<Reply> forwarded(const httplib::Request& raw, const Request& request) {
    std::string origin;
    Rewrite rewrite;
    {
      const std::lock_guard lock(mutex);
      origin = forwardOrigin;
      rewrite = forwardRewrite;
    }
    if (origin.empty()) return std::nullopt;
    httplib::Client client = patientClient(origin);
    const std::string contentType = raw.get_header_value("Content-Type");
    // Only the POST and GET handlers reach this, so anything that isn't POST is sent as GET. Only
    // Content-Type is passed on among the request headers.
    const auto result =
        raw.method == "POST" ? client.Post(raw.target, request.body, contentType) : client.Get(raw.target);
    if (!result) return Reply::text("the server passed on to answered nothing").withStatus(502);
    const std::string type = result->get_header_value("Content-Type");
    // The origin's status is kept; its missing Content-Type becomes a generic binary type.
    Reply reply = Reply::text(result->body, type.empty() ? "application/octet-stream" : type).withStatus(result->status);
    if (rewrite && raw.method == "POST") {
      // A body that isn't JSON is passed on unchanged, without the rewrite.
      if (auto parsed = parseJSON(result->body)) {
        rewrite(request, *parsed);
        reply.body = toJSON(*parsed);
      }
    }
    return reply;
  }

  // Must run under `mutex`; recordAndChoose calls it there.
  std::optional<Reply> replyFor(const Request& request) {
    const auto it = scripts.find({request.mod, request.act});
    if (it == scripts.end()) return std::nullopt;
    Script& script = it->second;
    for (auto conditional = script.conditional.begin(); conditional != script.conditional.end(); ++conditional) {
      if (conditional->matcher(request)) {
        // Returns right after the erase, so the invalidated iterator is never used again.
        Reply reply = std::move(conditional->reply);
        script.conditional.erase(conditional);
        return reply;
      }
    }
    if (!script.queue.empty()) {
      Reply reply = std::move(script.queue.front());
      script.queue.pop_front();
      return reply;
    }
    // Copied, not taken, so every later request gets it too.
    return script.fallback;
  }

  // Records the request and takes its reply in one step, so a test that has
  // seen the request arrive (waitForRequests) knows its reply is chosen: a
  // reset() or a new script after that cannot give it another one.
  template <typename Choose>
  std::optional<Reply> recordAndChoose(const Request& request, Choose choose) {
    const std::lock_guard lock(mutex);
    recorded.push_back(request);
    std::optional<Reply> reply = choose();
    changed.notify_all();
    return reply;
  }

  // Runs outside the handler's recording lock, so a held reply blocks only its own worker. Gate
  // and delay waits both end early once `stopping` is set, so the destructor never waits on a held
  // reply.
  void answer(const httplib::Request& raw, const Reply& reply, httplib::Response& response) {
    {
      std::unique_lock lock(mutex);
      if (!reply.gate.empty() && !released.contains(reply.gate)) {
        // Counted only while actually waiting, so heldAtGates() doesn't count a reply whose gate
        // was already open.
        ++atGates;
        changed.wait(lock, [&] { return stopping || released.contains(reply.gate); });
        --atGates;
      }
      if (reply.delaySeconds > 0) {
        changed.wait_for(lock, std::chrono::duration<double>(reply.delaySeconds), [&] { return stopping; });
      }
    }
    // When the close fails, the error is logged and the reply is answered normally instead.
    if (reply.closeUnanswered) {
      if (UnansweredConnection::close(raw)) return;
      LOG_ERROR("loopback server: the connection of {} could not be closed unanswered", raw.path);
    }
    response.status = reply.statusCode;
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    if (reply.dropConnection) {
      // Promises a body, then fails to write it: the client sees the
      // connection close in the middle of the reply.
      response.set_content_provider(
          64, reply.contentType, [](size_t, size_t, httplib::DataSink&) { return false; });
      return;
    }
    setPlainContent(response, reply.body, reply.contentType);
  }

  // Reads the whole body first, then decodes the query from the raw target itself. Form fields are
  // parsed only for form-urlencoded bodies.
  void handlePost(const httplib::Request& raw, httplib::Response& response, const httplib::ContentReader& reader) {
    Request request;
    request.method = "POST";
    request.path = raw.path;
    request.clientPort = raw.remote_port;
    reader([&](const char* data, size_t length) {
      request.body.append(data, length);
      return true;
    });
    const auto question = raw.target.find('?');
    if (question != std::string::npos) request.query = parseFields(std::string_view(raw.target).substr(question + 1));
    request.app = firstValue(request.query, "app");
    request.mod = firstValue(request.query, "mod");
    request.act = firstValue(request.query, "act");
    request.contentType = raw.get_header_value("Content-Type");
    if (request.contentType.starts_with("application/x-www-form-urlencoded")) request.fields = parseFields(request.body);
    // Only /index.php (after slash squashing) looks at scripts; any other POST path goes straight
    // to forwarding or a 404.
    const bool scripted = normalisedPath(raw.path) == "/index.php";
    std::optional<Reply> reply =
        recordAndChoose(request, [&] { return scripted ? replyFor(request) : std::optional<Reply>(); });
    // The origin is asked now, but the scripted gate and delay are carried over, so its answer
    // reaches the client late. forwarded() gives nothing only when no origin is set, hence the
    // 502.
    if (reply && reply->passOn) {
      Reply held = *reply;
      reply = forwarded(raw, request);
      if (reply) {
        reply->gate = held.gate;
        reply->delaySeconds = held.delaySeconds;
      } else {
        reply = Reply::text("nothing to pass the request on to").withStatus(502);
      }
    }
    // Unscripted POSTs are forwarded when an origin is set, and answered 404 otherwise.
    if (!reply) reply = forwarded(raw, request);
    if (!reply) {
      LOG_WARN("loopback server: no reply scripted for POST {} mod={} act={}", raw.path, request.mod, request.act);
      reply = Reply::text("no reply scripted for " + request.mod + "/" + request.act).withStatus(404);
    }
    answer(raw, *reply, response);
  }

  // Decodes mod and act for GETs too, so requests(mod, act) and waitForRequests count them as
  // well.
  void handleGet(const httplib::Request& raw, httplib::Response& response) {
    Request request;
    request.method = "GET";
    request.path = raw.path;
    request.clientPort = raw.remote_port;
    const auto question = raw.target.find('?');
    if (question != std::string::npos) request.query = parseFields(std::string_view(raw.target).substr(question + 1));
    request.app = firstValue(request.query, "app");
    request.mod = firstValue(request.query, "mod");
    request.act = firstValue(request.query, "act");
    std::optional<Reply> reply = recordAndChoose(request, [&]() -> std::optional<Reply> {
      // Tried in order: one-time replies, fixed paths, imagesBy, then the fallback.
      const std::string path = normalisedPath(raw.path);
      // A drained one-time queue stays in the map empty, and the path falls through to `images`.
      if (const auto once = imagesOnce.find(path); once != imagesOnce.end() && !once->second.empty()) {
        Reply first = std::move(once->second.front());
        once->second.pop_front();
        return first;
      }
      if (const auto it = images.find(path); it != images.end()) return it->second;
      if (imagesBy)
        if (auto made = imagesBy(path)) return made;
      return imageFallback;
    });
    if (!reply) reply = forwarded(raw, request);
    if (!reply) {
      LOG_WARN("loopback server: nothing served at GET {}", raw.path);
      reply = Reply::text("not found").withStatus(404);
    }
    answer(raw, *reply, response);
  }
};

// The handlers capture `impl` by reference, which is safe because it lives on the heap behind
// impl_ and outlives the server thread.
LoopbackServer::LoopbackServer(Connections connections) : impl_(std::make_unique<Impl>()) {
  Impl& impl = *impl_;
  // The library owns and deletes the queue it is handed.
  impl.server.new_task_queue = [] { return std::make_unique<httplib::ThreadPool>(kWorkerThreads).release(); };
  if (connections == Connections::OneRequestEach) {
    // No idle keep-alive connection can hold up stop().
    impl.server.set_keep_alive_max_count(1);
  } else {
    impl.server.set_keep_alive_max_count(kKeptAliveRequests);
    impl.server.set_keep_alive_timeout(kKeptAliveSeconds);
  }
  impl.server.Post(R"(/.*)", [&impl](const httplib::Request& request, httplib::Response& response,
                                     const httplib::ContentReader& reader) {
    impl.handlePost(request, response, reader);
  });
  impl.server.Get(R"(/.*)", [&impl](const httplib::Request& request, httplib::Response& response) {
    impl.handleGet(request, response);
  });
  // Port 0 lets the kernel pick a free port; bindRoomy returns the one bound.
  impl.port = ListenBacklog::bindRoomy(impl.server, "127.0.0.1", 0);
  // Returns only after the listen loop runs, so a test can send requests as soon as the
  // constructor returns.
  impl.thread = std::thread([&impl] { impl.server.listen_after_bind(); });
  while (!impl.server.is_running()) std::this_thread::yield();
}

// Sets `stopping` and wakes every waiter before stop(), so workers held at a gate or a delay
// finish their replies. Otherwise stop() and join() could wait on them forever.
LoopbackServer::~LoopbackServer() {
  {
    const std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
    impl_->changed.notify_all();
  }
  impl_->server.stop();
  impl_->thread.join();
}

int LoopbackServer::port() const { return impl_->port; }

std::string LoopbackServer::baseAddress() const { return imageHost() + "/index.php"; }

std::string LoopbackServer::address(const std::string& mod, const std::string& act) const {
  // The app value comes from Settings::defaults(), through settings().
  return baseAddress() + "?app=" + settings().appValue + "&mod=" + mod + "&act=" + act;
}

std::string LoopbackServer::imageHost() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

Settings LoopbackServer::settings() const {
  Settings settings = Settings::defaults();
  // The test's own data root stays.
  settings.dataRoot = Settings::shared().dataRoot;
  settings.serverAddress = baseAddress();
  settings.imageHost = imageHost();
  // The app waits for this server as long as the suite waits for anything.
  settings.requestTimeout = kPatienceSeconds;
  return settings;
}

void LoopbackServer::installSettings() const { Settings::set(settings()); }

// operator[] makes the (mod, act) script on first use.
void LoopbackServer::reply(const std::string& mod, const std::string& act, Reply reply) {
  const std::lock_guard lock(impl_->mutex);
  impl_->scripts[{mod, act}].queue.push_back(std::move(reply));
}

void LoopbackServer::reply(const std::string& mod, const std::string& act, const Value& json) {
  reply(mod, act, Reply::json(json));
}

void LoopbackServer::forwardUnscriptedTo(const std::string& origin, Rewrite rewrite) {
  const std::lock_guard lock(impl_->mutex);
  impl_->forwardOrigin = origin;
  impl_->forwardRewrite = std::move(rewrite);
}

void LoopbackServer::replyByDefault(const std::string& mod, const std::string& act, Reply reply) {
  const std::lock_guard lock(impl_->mutex);
  impl_->scripts[{mod, act}].fallback = std::move(reply);
}

void LoopbackServer::replyWhen(const std::string& mod, const std::string& act, const std::string& key,
                               const std::string& value, Reply reply) {
  // The hasField check means an empty `value` matches only a field that is present.
  replyWhen(
      mod, act, [key, value](const Request& request) { return request.hasField(key) && request.field(key) == value; },
      std::move(reply));
}

void LoopbackServer::replyWhen(const std::string& mod, const std::string& act, Matcher matcher, Reply reply) {
  const std::lock_guard lock(impl_->mutex);
  impl_->scripts[{mod, act}].conditional.push_back({std::move(matcher), std::move(reply)});
}

// Paths are stored after slash squashing, so "//a.jpg" and "/a.jpg" name the same entry.
void LoopbackServer::serve(const std::string& path, Reply reply) {
  const std::lock_guard lock(impl_->mutex);
  impl_->images[normalisedPath(path)] = std::move(reply);
}

void LoopbackServer::serve(const std::string& path, const Bytes& data, const std::string& contentType) {
  serve(path, Reply::bytes(data, contentType));
}

// Several calls queue up, and each GET takes the next one.
void LoopbackServer::serveOnce(const std::string& path, Reply reply) {
  const std::lock_guard lock(impl_->mutex);
  impl_->imagesOnce[normalisedPath(path)].push_back(std::move(reply));
}

void LoopbackServer::serveByDefault(Reply reply) {
  const std::lock_guard lock(impl_->mutex);
  impl_->imageFallback = std::move(reply);
}

void LoopbackServer::serveBy(PathReplies make) {
  const std::lock_guard lock(impl_->mutex);
  impl_->imagesBy = std::move(make);
}

// A gate released before its request arrives never makes that reply wait.
void LoopbackServer::release(const std::string& gate) {
  const std::lock_guard lock(impl_->mutex);
  impl_->released.insert(gate);
  impl_->changed.notify_all();
}

std::size_t LoopbackServer::heldAtGates() const {
  const std::lock_guard lock(impl_->mutex);
  return impl_->atGates;
}

// Returns a copy, so the test can read it while workers keep recording.
std::vector<LoopbackServer::Request> LoopbackServer::requests() const {
  const std::lock_guard lock(impl_->mutex);
  return impl_->recorded;
}

std::vector<LoopbackServer::Request> LoopbackServer::requests(const std::string& mod, const std::string& act) const {
  const std::lock_guard lock(impl_->mutex);
  std::vector<Request> matching;
  for (const auto& request : impl_->recorded) {
    if (request.mod == mod && request.act == act) matching.push_back(request);
  }
  return matching;
}

// Recounts under the lock each time recordAndChoose notifies; returns false if the time runs out
// first. reset() clears `recorded`, so counts start again from zero.
bool LoopbackServer::waitForRequests(const std::string& mod, const std::string& act, std::size_t count,
                                     double timeoutSeconds) const {
  std::unique_lock lock(impl_->mutex);
  return impl_->changed.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [&] {
    std::size_t seen = 0;
    for (const auto& request : impl_->recorded) {
      if (request.mod == mod && request.act == act) ++seen;
    }
    return seen >= count;
  });
}

// Keeps the forwarding origin and rewrite. Replies already waiting at a gate keep waiting, now
// behind a gate that is closed again.
void LoopbackServer::reset() {
  const std::lock_guard lock(impl_->mutex);
  impl_->recorded.clear();
  impl_->scripts.clear();
  impl_->images.clear();
  impl_->imagesOnce.clear();
  impl_->imageFallback.reset();
  impl_->imagesBy = nullptr;
  impl_->released.clear();
}
