#include "tools/sample-server/SampleServer.h"

#include <httplib.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/foundation/Log.h"
#include "tools/sample-server/PlainContent.h"
#include "tools/sample-server/Router.h"
#include "tools/sample-server/SampleData.h"
#include "tools/sample-server/SamplePictures.h"

namespace {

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

}  // namespace

struct SampleServer::Impl {
  SampleServerOptions options;
  std::mutex dataMutex;
  SampleData data;
  SamplePictures pictures;
  Router router = Router::withRegisteredModules();
  httplib::Server server;
  int port = 0;

  std::mutex holdMutex;
  std::condition_variable holdChanged;
  bool holding = false;
  bool stopping = false;

  void setHolding(bool hold) {
    {
      const std::lock_guard lock(holdMutex);
      holding = hold;
    }
    holdChanged.notify_all();
    LOG_INFO("uploadImg replies {}", hold ? "held" : "released");
  }

  // Blocks an uploadImg request while uploads are held.
  void waitWhileHeld(const Call& call) {
    if (call.mod != "SjSecUserCenter" || call.act != "uploadImg") return;
    std::unique_lock lock(holdMutex);
    if (holding && !stopping) LOG_INFO("holding uploadImg");
    holdChanged.wait(lock, [this] { return !holding || stopping; });
  }

  ServerReply handle(const Call& call) {
    LOG_INFO("{} {}/{} {}", call.method, call.mod, call.act, toJSON(Log::redacted(call.form())));
    const std::lock_guard lock(dataMutex);
    return router.handle(call, data);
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
  std::filesystem::create_directories(impl.options.dataDir, folderError);
  if (folderError) {
    if (error) *error = "cannot make the data folder " + impl.options.dataDir + ": " + folderError.message();
    return false;
  }
  impl.data = SampleData::makeDefault(impl.options.dataDir);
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
    impl.waitWhileHeld(call);
    send(impl.handle(call), response);
  });
  impl.server.Post("/sample/hold-uploads", [&impl](const httplib::Request& request, httplib::Response& response) {
    const std::string hold = request.get_param_value("hold");
    if (hold != "0" && hold != "1") {
      response.status = 400;
      response.set_content("hold must be 1 or 0\n", "text/plain");
      return;
    }
    impl.setHolding(hold == "1");
    response.set_content(hold == "1" ? "held\n" : "released\n", "text/plain");
  });
  impl.server.Get("/index.php", [&impl](const httplib::Request& request, httplib::Response& response) {
    send(impl.handle(makeCall("GET", queryOf(request.target))), response);
  });
  impl.server.Get(R"(/.*)", [&impl](const httplib::Request& request, httplib::Response& response) {
    const auto reply = impl.picture(request.path);
    if (!reply) LOG_INFO("GET {}: no such picture", request.path);
    send(reply.value_or(ServerReply::notFound()), response);
  });

  if (impl.options.port == 0) {
    impl.port = impl.server.bind_to_any_port(impl.options.host);
  } else {
    impl.port = impl.server.bind_to_port(impl.options.host, impl.options.port) ? impl.options.port : -1;
  }
  if (impl.port <= 0) {
    if (error) *error = "cannot listen on " + impl.options.host + ":" + std::to_string(impl.options.port);
    return false;
  }
  impl.data.imageHost = imageHost();
  // Held uploads each keep a worker, so there are enough for a whole work
  // (nine photos) plus the calls that go on meanwhile.
  impl.server.new_task_queue = [] { return new httplib::ThreadPool(32); };
  impl.holding = impl.options.holdUploads;
  return true;
}

void SampleServer::run() { impl_->server.listen_after_bind(); }

void SampleServer::holdUploads(bool hold) { impl_->setHolding(hold); }

void SampleServer::stop() {
  {
    const std::lock_guard lock(impl_->holdMutex);
    impl_->stopping = true;
  }
  impl_->holdChanged.notify_all();
  // run() may not have started listening yet; stopping before it does would be lost.
  while (!impl_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  impl_->server.stop();
}

int SampleServer::port() const { return impl_->port; }

std::string SampleServer::imageHost() const {
  return "http://" + impl_->options.host + ":" + std::to_string(impl_->port);
}

std::string SampleServer::baseAddress() const { return imageHost() + "/index.php"; }
