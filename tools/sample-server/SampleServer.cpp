#include "tools/sample-server/SampleServer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/foundation/Log.h"
#include "platform/foundation/PrivateFiles.h"
#include "tools/sample-server/ListenBacklog.h"
#include "tools/sample-server/PlainContent.h"
#include "tools/sample-server/Router.h"
#include "tools/sample-server/SampleClock.h"
#include "tools/sample-server/SampleData.h"
#include "tools/sample-server/SampleLimits.h"
#include "tools/sample-server/SamplePictures.h"
#include "tools/sample-server/SampleWorldFile.h"
#include "tools/sample-server/UnansweredConnection.h"

namespace {

// Workers for connections open at once (see SampleServer::start).
constexpr std::size_t kWorkers = 128;
// The most of a body past its limit that is read (and thrown away) so its
// refusal reaches the client; past this the connection closes.
constexpr std::size_t kMostDiscarded = 256 * 1024 * 1024;
// What POST /sample/write-messages writes at most in one go.
constexpr long kMostWrittenAtOnce = 10000;
constexpr std::size_t kMostWrittenTextBytes = 1000;

void send(const ServerReply& reply, httplib::Response& response) {
  response.status = reply.status;
  setPlainContent(response, reply.body, reply.contentType);
}

Call::Fields queryOf(const std::string& target) {
  const auto question = target.find('?');
  return question == std::string::npos ? Call::Fields{} : Call::parseForm(std::string_view(target).substr(question + 1));
}

Call makeCall(std::string method, Call::Fields fields) {
  Call call;
  call.method = std::move(method);
  call.fields = std::move(fields);
  call.mod = call.field("mod");
  call.act = call.field("act");
  return call;
}

std::optional<Bytes> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool isSubmit(const Call& call) {
  return (call.mod == "SjSecUserCenter" && call.act == "submitPost") || (call.mod == "SjActivity" && call.act == "postAct");
}

void answerText(httplib::Response& response, int status, const std::string& text) {
  response.status = status;
  response.set_content(text, "text/plain; charset=utf-8");
}

// The switches of --refuse-follows and --refuse-likes.
SampleFailureSwitch refusalOf(std::set<std::string> acts, const char* text, bool refuse) {
  SampleFailure failure;
  failure.outcome = SampleFailure::Outcome::Refuse;
  failure.text = SampleFailure::Text::Given;
  failure.refusalText = text;
  return {std::move(acts), refuse ? std::optional(failure) : std::nullopt};
}

SampleFailureSwitch refusedFollows(bool refuse) {
  return refusalOf({"SjUser/add_interest", "SjUser/un_interest"}, "关注失败，请稍后再试", refuse);
}

SampleFailureSwitch refusedLikes(bool refuse) {
  return refusalOf({"SjSqu/add_digg", "SjSqu/del_digg"}, "点赞失败，请稍后再试", refuse);
}

// The switch of --drop-replies.
SampleFailureSwitch droppedReplies(std::set<std::string> acts) {
  SampleFailure failure;
  failure.outcome = SampleFailure::Outcome::Drop;
  return {std::move(acts), failure};
}

}  // namespace

struct SampleServer::Impl {
  // Requests of one kind kept waiting while held, each on its own worker.
  struct Hold {
    explicit Hold(std::string what) : what(std::move(what)) {}

    void set(bool hold) {
      {
        const std::lock_guard lock(mutex);
        holding = hold;
      }
      changed.notify_all();
      LOG_INFO("{} {}", what, hold ? "held" : "released");
    }
    void stop() {
      {
        const std::lock_guard lock(mutex);
        stopping = true;
      }
      changed.notify_all();
    }
    void waitWhileHeld() {
      std::unique_lock lock(mutex);
      if (holding && !stopping) LOG_INFO("holding {}", what);
      changed.wait(lock, [this] { return !holding || stopping; });
    }
    // The form's hold=1 or hold=0; a 400 for anything else.
    void answer(const httplib::Request& request, httplib::Response& response) {
      const std::string value = request.get_param_value("hold");
      if (value != "0" && value != "1") {
        response.status = 400;
        response.set_content("hold must be 1 or 0\n", "text/plain");
        return;
      }
      set(value == "1");
      response.set_content(value == "1" ? "held\n" : "released\n", "text/plain");
    }

    const std::string what;
    std::mutex mutex;
    std::condition_variable changed;
    bool holding = false;
    bool stopping = false;
  };

  SampleServerOptions options;
  std::mutex dataMutex;
  SampleData data;
  // The world as last written to the data folder (guarded by dataMutex).
  std::string worldPath;
  std::string keptWorld;
  SamplePictures pictures;
  Router router = Router::withRegisteredModules();
  httplib::Server server;
  int port = 0;
  // Held (flock) while the server runs; released by the system when it ends.
  int folderLock = -1;

  ~Impl() {
    if (folderLock >= 0) ::close(folderLock);
  }

  // uploadImg requests wait unhandled; submits are carried out and their replies wait.
  Hold uploads{"uploadImg"};
  Hold submits{"the reply of a submit"};
  SampleFailures failures;
  // Set when the server stops: delayed replies stop waiting.
  std::atomic<bool> stopping{false};

  // Answers a call to index.php: as the failure switches say, else as the
  // router does; uploads and submit replies wait while held.
  void serve(const Call& call, const httplib::Request& request, httplib::Response& response) {
    // A held upload meets the switches in force when it is let go, so a
    // test can hold photos, then choose how their replies end.
    if (call.mod == "SjSecUserCenter" && call.act == "uploadImg") uploads.waitWhileHeld();
    const std::optional<SampleFailure> failure = failures.take(call.mod, call.act);
    if (failure && failure->outcome == SampleFailure::Outcome::Refuse) {
      waitOut(*failure, call);
      const ServerReply refusal = failure->refusal(call);
      LOG_INFO("refusing {}/{}: {}", call.mod, call.act, refusal.body);
      send(refusal, response);
      return;
    }
    if (failure && failure->outcome == SampleFailure::Outcome::Garble) {
      waitOut(*failure, call);
      LOG_INFO("answering {}/{} with a garbled reply ({}): not carried out", call.mod, call.act, failure->garbleKind);
      send(failure->garbled(), response);
      return;
    }
    if (failure && failure->outcome == SampleFailure::Outcome::Lose) {
      waitOut(*failure, call);
      LOG_INFO("{}/{} lost on its way in: not carried out, its connection closes unanswered", call.mod, call.act);
      if (UnansweredConnection::close(request)) return;
      LOG_ERROR("the connection could not be closed; {}/{} is refused instead", call.mod, call.act);
      send(failure->refusal(call), response);
      return;
    }
    const ServerReply reply = handle(call);
    if (isSubmit(call)) submits.waitWhileHeld();
    if (failure) waitOut(*failure, call);
    if (failure && failure->outcome == SampleFailure::Outcome::Drop) {
      LOG_INFO("the reply of {}/{} dropped: its connection closes unanswered", call.mod, call.act);
      if (UnansweredConnection::close(request)) return;
      LOG_ERROR("the connection could not be closed; the reply of {}/{} goes out after all", call.mod, call.act);
    }
    if (failure && failure->outcome == SampleFailure::Outcome::Edit) {
      // Not the body: it may hold a session's token.
      LOG_INFO("the reply of {}/{} edited ({}): carried out", call.mod, call.act, failure->written());
      send(failure->edited(reply), response);
      return;
    }
    send(reply, response);
  }

  // A failure's delay, on the server's clock.
  void waitOut(const SampleFailure& failure, const Call& call) {
    if (failure.delaySeconds <= 0) return;
    LOG_INFO("delaying {}/{} by {} s", call.mod, call.act, failure.delaySeconds);
    SampleClock::waitUntil(SampleClock::now() + failure.delaySeconds, [this] { return stopping.load(); });
    LOG_INFO("delayed {}/{}: going on", call.mod, call.act);
  }

  // POST /sample/fail: acts and outcome (one switch), or reset=1 (none left).
  void answerFail(const httplib::Request& request, httplib::Response& response) {
    if (request.get_param_value("reset") == "1") {
      failures.clear();
      LOG_INFO("failing nothing");
      answerText(response, 200, failures.listing());
      return;
    }
    std::string error;
    const auto change =
        SampleFailureSwitch::make(request.get_param_value("acts"), request.get_param_value("outcome"), &error);
    if (!change) {
      answerText(response, 400, error + "\n");
      return;
    }
    failures.apply(*change);
    answerText(response, 200, failures.listing());
  }

  // POST /sample/drop-replies: acts replaces the actions whose replies are dropped.
  void answerDropReplies(const httplib::Request& request, httplib::Response& response) {
    if (!request.has_param("acts")) {
      answerText(response, 400, "acts must list action names (acts= drops none)\n");
      return;
    }
    std::set<std::string> acts = actionList(request.get_param_value("acts"));
    const std::string reply = acts.empty() ? "dropping no replies\n" : "dropping replies\n";
    failures.clear(SampleFailure::Outcome::Drop);
    if (!acts.empty()) failures.apply(droppedReplies(std::move(acts)));
    answerText(response, 200, reply);
  }

  // POST /sample/refuse-follows or /sample/refuse-likes: refuse=1 or refuse=0.
  void answerRefusal(const httplib::Request& request, httplib::Response& response,
                     SampleFailureSwitch (*refusal)(bool)) {
    const std::string value = request.get_param_value("refuse");
    if (value != "0" && value != "1") {
      answerText(response, 400, "refuse must be 1 or 0\n");
      return;
    }
    failures.apply(refusal(value == "1"));
    answerText(response, 200, value == "1" ? "refused\n" : "taken\n");
  }

  // POST /sample/write-messages: user `from` writes `count` messages to user
  // `to` in one go, each a send of its own at the server's clock (TEXT1 to
  // TEXTN, TEXT "消息" unless given), so a test or a person in the shell sees
  // a partner write a long stretch without that many calls. Answers the
  // conversation's list id.
  void answerWriteMessages(const httplib::Request& request, httplib::Response& response) {
    const std::string counted = request.get_param_value("count");
    char* end = nullptr;
    const long count = std::strtol(counted.c_str(), &end, 10);
    if (counted.empty() || *end != '\0' || count < 1 || count > kMostWrittenAtOnce) {
      answerText(response, 400, "count must be a number from 1 to " + std::to_string(kMostWrittenAtOnce) + "\n");
      return;
    }
    const std::string text = request.has_param("text") ? request.get_param_value("text") : "消息";
    if (text.size() > kMostWrittenTextBytes) {
      answerText(response, 400, "text must be at most " + std::to_string(kMostWrittenTextBytes) + " bytes\n");
      return;
    }
    const std::string from = request.get_param_value("from");
    const std::string to = request.get_param_value("to");
    const std::lock_guard lock(dataMutex);
    const SampleConversation* conversation = nullptr;
    for (long i = 1; i <= count; ++i) {
      conversation = data.sendMessage(from, to, text + std::to_string(i));
      if (!conversation) break;
    }
    if (!conversation) {
      answerText(response, 400, "from and to must name two different users\n");
      return;
    }
    keepWorld();
    LOG_INFO("user {} wrote {} messages to user {} (conversation {})", from, count, to, conversation->list_id);
    answerText(response, 200, conversation->list_id + "\n");
  }

  ServerReply handle(const Call& call) {
    LOG_INFO("{} {}/{} {}", call.method, call.mod, call.act, toJSON(Log::redacted(call.form())));
    if (auto refusal = SampleLimits::refusalOfFields(call)) return *refusal;
    const std::lock_guard lock(dataMutex);
    ServerReply reply = router.handle(call, data);
    keepWorld();
    return reply;
  }

  // Writes the world when the call changed it, before its reply goes: what a
  // client was told is kept. Called with dataMutex held.
  void keepWorld() {
    std::string world = toJSON(SampleWorldFile::toValue(data));
    if (world == keptWorld) return;
    std::string error;
    if (!SampleWorldFile::write(worldPath, world, &error)) {
      LOG_ERROR("the world could not be kept: {}", error);
      return;
    }
    keptWorld = std::move(world);
  }

  // The world kept in the data folder, or the sample set for a new folder.
  bool openWorld(std::string* error) {
    worldPath = (std::filesystem::path(options.dataDir) / SampleWorldFile::kFileName).string();
    data = SampleData::makeDefault(options.dataDir);
    std::error_code missing;
    if (std::filesystem::exists(worldPath, missing)) {
      if (!SampleWorldFile::read(worldPath, data, error)) return false;
      LOG_INFO("going on from the world in {}", worldPath);
      keptWorld = toJSON(SampleWorldFile::toValue(data));
      return true;
    }
    keepWorld();
    if (keptWorld.empty()) {
      if (error) *error = "cannot write " + worldPath;
      return false;
    }
    return true;
  }

  // A picture of the data set, or an upload drawn from its file on first use.
  std::optional<ServerReply> picture(const std::string& requestPath) {
    if (auto reply = pictures.reply(requestPath)) return reply;
    const auto bang = requestPath.rfind('!');
    if (bang == std::string::npos) return std::nullopt;
    std::string base = requestPath.substr(0, bang);
    while (base.starts_with("//")) base.erase(0, 1);
    std::string file;
    {
      const std::lock_guard lock(dataMutex);
      for (const auto& attachment : data.attachments) {
        if (attachment.img_url == base) file = attachment.file;
      }
    }
    if (file.empty()) return std::nullopt;
    const auto bytes = readFile(file);
    const auto canvas = bytes ? Canvas::decodeJPEG(*bytes) : std::nullopt;
    if (!canvas) return std::nullopt;
    pictures.add(base, *canvas);
    return pictures.reply(requestPath);
  }
};

SampleServer::SampleServer(SampleServerOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
}

SampleServer::~SampleServer() = default;

bool SampleServer::start(std::string* error) {
  Impl& impl = *impl_;
  std::error_code folderError;
  if (!PrivateFiles::createFolders(impl.options.dataDir, folderError)) {
    if (error) *error = "cannot make the data folder " + impl.options.dataDir + ": " + folderError.message();
    return false;
  }
  // One server to a folder: two would each write the world over the other's.
  impl.folderLock = ::open((std::filesystem::path(impl.options.dataDir) / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC,
                           0600);
  if (impl.folderLock < 0 || ::flock(impl.folderLock, LOCK_EX | LOCK_NB) != 0) {
    if (error) *error = "the data folder " + impl.options.dataDir + " is in use by another sample server";
    return false;
  }
  if (!impl.openWorld(error)) return false;
  if (impl.options.conversations > 0) {
    const int made = impl.data.fillConversations("1", impl.options.conversations);
    LOG_INFO("{} conversations made for user 1", made);
    if (made > 0) impl.keepWorld();
  }
  impl.pictures.drawOnRequest(impl.data.picturePaths());
  impl.pictures.drawNow(impl.data.leadPicturePaths());

  // Read through a content reader: the library's own form parsing refuses
  // bodies above 8 KB, and a Base64 photo is far larger. A body past the
  // limit of its call (named in the query, as the app sends it) is thrown
  // away as it comes and refused with 413; one past kMostDiscarded, or
  // declared so, is not read on and its connection closes.
  impl.server.Post("/index.php", [&impl](const httplib::Request& request, httplib::Response& response,
                                         const httplib::ContentReader& reader) {
    Call::Fields fields = queryOf(request.target);
    const Call addressed = makeCall("POST", fields);
    const std::size_t limit = SampleLimits::bodyLimit(addressed.mod, addressed.act);
    const auto refuseBody = [&](std::size_t bytes) {
      LOG_INFO("POST {}/{}: a body of {} bytes, past its {}: refused", addressed.mod, addressed.act, bytes, limit);
      send(SampleLimits::bodyTooLarge(limit), response);
    };
    if (request.get_header_value<std::uint64_t>("Content-Length") > kMostDiscarded) {
      response.set_header("Connection", "close");
      refuseBody(request.get_header_value<std::uint64_t>("Content-Length"));
      return;
    }
    std::string body;
    std::size_t received = 0;
    const bool whole = reader([&](const char* data, size_t length) {
      received += length;
      if (received <= limit) body.append(data, length);
      return received <= kMostDiscarded;
    });
    if (received > limit || !whole) {
      if (!whole) response.set_header("Connection", "close");
      refuseBody(received);
      return;
    }
    if (request.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded")) {
      auto form = Call::parseForm(body);
      fields.insert(fields.end(), std::make_move_iterator(form.begin()), std::make_move_iterator(form.end()));
    }
    impl.serve(makeCall("POST", std::move(fields)), request, response);
  });
  impl.server.Post("/sample/hold-uploads", [&impl](const httplib::Request& request, httplib::Response& response) {
    impl.uploads.answer(request, response);
  });
  impl.server.Post("/sample/hold-submits", [&impl](const httplib::Request& request, httplib::Response& response) {
    impl.submits.answer(request, response);
  });
  impl.server.Post("/sample/fail", [&impl](const httplib::Request& request, httplib::Response& response) {
    impl.answerFail(request, response);
  });
  impl.server.Get("/sample/fail", [&impl](const httplib::Request&, httplib::Response& response) {
    answerText(response, 200, impl.failures.listing());
  });
  impl.server.Post("/sample/drop-replies", [&impl](const httplib::Request& request, httplib::Response& response) {
    impl.answerDropReplies(request, response);
  });
  impl.server.Post("/sample/write-messages", [&impl](const httplib::Request& request, httplib::Response& response) {
    impl.answerWriteMessages(request, response);
  });
  impl.server.Post("/sample/refuse-follows", [&impl](const httplib::Request& request, httplib::Response& response) {
    impl.answerRefusal(request, response, refusedFollows);
  });
  impl.server.Post("/sample/refuse-likes", [&impl](const httplib::Request& request, httplib::Response& response) {
    impl.answerRefusal(request, response, refusedLikes);
  });
  if (impl.options.movableClock) {
    impl.server.Post("/sample/clock", [](const httplib::Request& request, httplib::Response& response) {
      char* end = nullptr;
      const std::string text = request.get_param_value("advance");
      const double seconds = std::strtod(text.c_str(), &end);
      if (text.empty() || *end != '\0' || !(seconds >= 0)) {
        response.status = 400;
        response.set_content("advance must be a number of seconds\n", "text/plain");
        return;
      }
      SampleClock::advance(seconds);
      LOG_INFO("the clock moved on {} s", seconds);
      response.set_content(std::to_string(SampleClock::now()) + "\n", "text/plain");
    });
  }
  impl.server.Get("/index.php", [&impl](const httplib::Request& request, httplib::Response& response) {
    impl.serve(makeCall("GET", queryOf(request.target)), request, response);
  });
  impl.server.Get(R"(/.*)", [&impl](const httplib::Request& request, httplib::Response& response) {
    const auto reply = impl.picture(request.path);
    if (!reply) LOG_INFO("GET {}: no such picture", request.path);
    send(reply.value_or(ServerReply::notFound()), response);
  });

  impl.port = ListenBacklog::bindRoomy(impl.server, impl.options.host, impl.options.port);
  if (impl.port <= 0) {
    if (error) *error = "cannot listen on " + impl.options.host + ":" + std::to_string(impl.options.port);
    return false;
  }
  impl.data.imageHost = imageHost();
  // Every open connection keeps a worker, held uploads and idle ones alike.
  // A feed's page brings a few dozen pictures at once on connections of their
  // own, so there are workers for all of them and for the calls that go on
  // meanwhile: with fewer, a page asked for then waited seconds for a worker
  // to come free. An idle connection is kept open for 5 seconds, as common
  // servers keep theirs, so the app meets their kind of closing.
  impl.server.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
  impl.server.set_keep_alive_timeout(5);
  impl.uploads.holding = impl.options.holdUploads;
  impl.submits.holding = impl.options.holdSubmits;
  if (!impl.options.dropReplies.empty()) impl.failures.apply(droppedReplies(impl.options.dropReplies));
  if (impl.options.refuseFollows) impl.failures.apply(refusedFollows(true));
  if (impl.options.refuseLikes) impl.failures.apply(refusedLikes(true));
  for (const auto& change : impl.options.failures) impl.failures.apply(change);
  return true;
}

void SampleServer::run() { impl_->server.listen_after_bind(); }

void SampleServer::stop() {
  impl_->uploads.stop();
  impl_->submits.stop();
  impl_->stopping = true;
  SampleClock::wakeAll();
  // run() may not have started listening yet; stopping before it does would be lost.
  while (!impl_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  impl_->server.stop();
}

int SampleServer::port() const { return impl_->port; }

std::string SampleServer::imageHost() const {
  return "http://" + impl_->options.host + ":" + std::to_string(impl_->port);
}

std::string SampleServer::baseAddress() const { return imageHost() + "/index.php"; }
