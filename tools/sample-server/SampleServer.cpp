#include "tools/sample-server/SampleServer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <httplib.h>

#include <atomic>
#include <condition_variable>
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
#include "platform/foundation/Text.h"
#include "tools/sample-server/ListenBacklog.h"
#include "tools/sample-server/PlainContent.h"
#include "tools/sample-server/Router.h"
#include "tools/sample-server/SampleClock.h"
#include "tools/sample-server/SampleData.h"
#include "tools/sample-server/SamplePictures.h"
#include "tools/sample-server/SampleWorldFile.h"
#include "tools/sample-server/UnansweredConnection.h"

namespace {

// Workers for connections open at once (see SampleServer::start).
constexpr std::size_t kWorkers = 128;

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

bool isFollow(const Call& call) { return call.mod == "SjUser" && (call.act == "add_interest" || call.act == "un_interest"); }

bool isLike(const Call& call) { return call.mod == "SjSqu" && (call.act == "add_digg" || call.act == "del_digg"); }

bool isSubmit(const Call& call) {
  return (call.mod == "SjSecUserCenter" && call.act == "submitPost") || (call.mod == "SjActivity" && call.act == "postAct");
}

}  // namespace

std::set<std::string> actionList(const std::string& text) {
  std::set<std::string> acts;
  for (std::string name : Text::componentsSeparatedByString(text, ",")) {
    std::erase(name, ' ');
    if (!name.empty()) acts.insert(std::move(name));
  }
  return acts;
}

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

  // The actions whose replies are dropped after they are carried out.
  struct DroppedReplies {
    void set(std::set<std::string> acts) {
      std::string names;
      for (const auto& act : acts) names += (names.empty() ? "" : ",") + act;
      {
        const std::lock_guard lock(mutex);
        dropped = std::move(acts);
      }
      LOG_INFO("dropping the replies of: {}", names.empty() ? "nothing" : names);
    }
    bool drops(const std::string& act) {
      const std::lock_guard lock(mutex);
      return dropped.contains(act);
    }
    // The form's acts (see actionList); a 400 without it.
    void answer(const httplib::Request& request, httplib::Response& response) {
      if (!request.has_param("acts")) {
        response.status = 400;
        response.set_content("acts must list action names (acts= drops none)\n", "text/plain");
        return;
      }
      std::set<std::string> acts = actionList(request.get_param_value("acts"));
      const std::string reply = acts.empty() ? "dropping no replies\n" : "dropping replies\n";
      set(std::move(acts));
      response.set_content(reply, "text/plain");
    }

    std::mutex mutex;
    std::set<std::string> dropped;
  };

  // Calls of one kind refused while switched on, with a text of their own.
  struct Refusal {
    Refusal(std::string what, std::string text) : what(std::move(what)), text(std::move(text)) {}

    void set(bool refuse) {
      on = refuse;
      LOG_INFO("{} {}", what, refuse ? "refused" : "taken again");
    }
    // The refusal while switched on.
    std::optional<ServerReply> reply(const Call& call) const {
      if (!on) return std::nullopt;
      LOG_INFO("refusing {}/{}: {}", call.mod, call.act, text);
      return ServerReply::refusal(text);
    }
    // The form's refuse=1 or refuse=0; a 400 for anything else.
    void answer(const httplib::Request& request, httplib::Response& response) {
      const std::string value = request.get_param_value("refuse");
      if (value != "0" && value != "1") {
        response.status = 400;
        response.set_content("refuse must be 1 or 0\n", "text/plain");
        return;
      }
      set(value == "1");
      response.set_content(value == "1" ? "refused\n" : "taken\n", "text/plain");
    }

    const std::string what;
    const std::string text;
    std::atomic<bool> on{false};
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
  DroppedReplies droppedReplies;
  Refusal follows{"follows and unfollows", "关注失败，请稍后再试"};
  Refusal likes{"likes and unlikes", "点赞失败，请稍后再试"};

  ServerReply handle(const Call& call) {
    LOG_INFO("{} {}/{} {}", call.method, call.mod, call.act, toJSON(Log::redacted(call.form())));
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
  impl.pictures.drawOnRequest(impl.data.picturePaths());
  impl.pictures.drawNow(impl.data.leadPicturePaths());

  // Read through a content reader: the library's own form parsing refuses
  // bodies above 8 KB, and a Base64 photo is far larger.
  impl.server.Post("/index.php", [&impl](const httplib::Request& request, httplib::Response& response,
                                         const httplib::ContentReader& reader) {
    std::string body;
    reader([&](const char* data, size_t length) {
      body.append(data, length);
      return true;
    });
    Call::Fields fields = queryOf(request.target);
    if (request.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded")) {
      auto form = Call::parseForm(body);
      fields.insert(fields.end(), std::make_move_iterator(form.begin()), std::make_move_iterator(form.end()));
    }
    const Call call = makeCall("POST", std::move(fields));
    const Impl::Refusal* refusing = isFollow(call) ? &impl.follows : isLike(call) ? &impl.likes : nullptr;
    if (const auto refused = refusing ? refusing->reply(call) : std::nullopt) {
      send(*refused, response);
      return;
    }
    if (call.mod == "SjSecUserCenter" && call.act == "uploadImg") impl.uploads.waitWhileHeld();
    const ServerReply reply = impl.handle(call);
    if (isSubmit(call)) impl.submits.waitWhileHeld();
    if (impl.droppedReplies.drops(call.act)) {
      LOG_INFO("the reply of {}/{} dropped: its connection closes unanswered", call.mod, call.act);
      if (UnansweredConnection::close(request)) return;
      LOG_ERROR("the connection could not be closed; the reply of {}/{} goes out after all", call.mod, call.act);
    }
    send(reply, response);
  });
  impl.server.Post("/sample/hold-uploads", [&impl](const httplib::Request& request, httplib::Response& response) {
    impl.uploads.answer(request, response);
  });
  impl.server.Post("/sample/hold-submits", [&impl](const httplib::Request& request, httplib::Response& response) {
    impl.submits.answer(request, response);
  });
  impl.server.Post("/sample/drop-replies", [&impl](const httplib::Request& request, httplib::Response& response) {
    impl.droppedReplies.answer(request, response);
  });
  impl.server.Post("/sample/refuse-follows", [&impl](const httplib::Request& request, httplib::Response& response) {
    impl.follows.answer(request, response);
  });
  impl.server.Post("/sample/refuse-likes", [&impl](const httplib::Request& request, httplib::Response& response) {
    impl.likes.answer(request, response);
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
    send(impl.handle(makeCall("GET", queryOf(request.target))), response);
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
  if (!impl.options.dropReplies.empty()) impl.droppedReplies.set(impl.options.dropReplies);
  impl.follows.on = impl.options.refuseFollows;
  impl.likes.on = impl.options.refuseLikes;
  return true;
}

void SampleServer::run() { impl_->server.listen_after_bind(); }

void SampleServer::stop() {
  impl_->uploads.stop();
  impl_->submits.stop();
  // run() may not have started listening yet; stopping before it does would be lost.
  while (!impl_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  impl_->server.stop();
}

int SampleServer::port() const { return impl_->port; }

std::string SampleServer::imageHost() const {
  return "http://" + impl_->options.host + ":" + std::to_string(impl_->port);
}

std::string SampleServer::baseAddress() const { return imageHost() + "/index.php"; }
