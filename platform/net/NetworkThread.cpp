#include "platform/net/NetworkThread.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/foundation/Log.h"
#include "platform/net/URLError.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Loopback never goes through a proxy, whatever the environment sets.
std::string noProxyList() {
  std::string list = "localhost,127.0.0.1,::1";
  for (const char* name : {"no_proxy", "NO_PROXY"}) {
    if (const char* value = std::getenv(name); value && *value) {
      list += ",";
      list += value;
      break;
    }
  }
  return list;
}

constexpr int kMaxRedirects = 5;

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// "scheme://host:port" of an address (port spelled out), or "" when it does not parse.
std::string originOf(const std::string& url) {
  CURLU* parsed = curl_url();
  if (!parsed) return {};
  std::string origin;
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
      origin = std::string(scheme) + "://" + host + ":" + port;
      std::transform(origin.begin(), origin.end(), origin.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    }
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
  }
  curl_url_cleanup(parsed);
  return origin;
}

struct Running {
  TransferRequest request;
  // Redirects already followed to reach request.url.
  int redirects = 0;
  // A read already sent again after its connection closed unanswered: it
  // goes on a fresh connection and is not sent a third time.
  bool sentAgain = false;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  // How much of the form the library has taken.
  std::size_t formSent = 0;
  SteadyClock::time_point lastActivity = SteadyClock::now();
  curl_off_t lastUploaded = 0;
  curl_off_t lastDownloaded = 0;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Running() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }

  bool timedOut(SteadyClock::time_point now) const {
    return request.timeoutSeconds > 0 &&
           now - lastActivity >= std::chrono::duration<double>(request.timeoutSeconds);
  }
  SteadyClock::time_point deadline() const {
    return lastActivity + std::chrono::duration_cast<SteadyClock::duration>(
                              std::chrono::duration<double>(request.timeoutSeconds));
  }
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
  auto* running = static_cast<Running*>(user);
  running->body.append(data, size * count);
  running->lastActivity = SteadyClock::now();
  return size * count;
}

size_t readForm(char* buffer, size_t size, size_t count, void* user) {
  auto* running = static_cast<Running*>(user);
  const std::string& form = *running->request.postBody;
  const std::size_t taken = std::min(size * count, form.size() - running->formSent);
  std::memcpy(buffer, form.data() + running->formSent, taken);
  running->formSent += taken;
  return taken;
}

// The library asks to go back to the start of the form only to send it
// again: after a kept-alive connection closed without a reply, it would
// quietly repeat the request on a fresh one. The server may have acted on
// the form already, so the library never sends it twice; the transfer fails
// as a lost connection. A write stays failed and whoever asked decides
// whether to send it again; a read is sent again by the thread itself (see
// sendsAgain), once.
int refuseToResend(void* user, curl_off_t /*offset*/, int /*origin*/) {
  const auto* running = static_cast<const Running*>(user);
  if (!running->request.sendAgainIfUnanswered) {
    LOG_WARN("POST {}: the connection closed before a reply came; the form is not sent again",
             running->request.url);
  }
  return CURL_SEEKFUNC_FAIL;
}

// Whether a transfer that ended with `code` is a read to send again: its
// connection closed (or the library gave up sending it again itself) before
// a single byte of reply, and it has not been sent again already.
bool sendsAgain(const Running& running, CURLcode code) {
  if (!running.request.postBody || !running.request.sendAgainIfUnanswered || running.sentAgain) return false;
  switch (code) {
    case CURLE_SEND_FAIL_REWIND:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
      break;
    default:
      return false;
  }
  long headerBytes = 0;
  curl_easy_getinfo(running.easy, CURLINFO_HEADER_SIZE, &headerBytes);
  return headerBytes == 0 && running.body.empty();
}

int onProgress(void* user, curl_off_t /*dltotal*/, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow) {
  auto* running = static_cast<Running*>(user);
  if (dlnow != running->lastDownloaded) {
    running->lastDownloaded = dlnow;
    running->lastActivity = SteadyClock::now();
  }
  if (ulnow != running->lastUploaded) {
    const auto written = ulnow - running->lastUploaded;
    running->lastUploaded = ulnow;
    running->lastActivity = SteadyClock::now();
    if (ultotal >= 1 && written > 0 && running->request.onUploadProgress) {
      running->request.onUploadProgress(static_cast<std::uint64_t>(written), static_cast<std::uint64_t>(ulnow),
                                        static_cast<std::uint64_t>(ultotal));
    }
  }
  return 0;
}

void configure(Running& running, const std::string& noProxy) {
  CURL* easy = running.easy;
  const TransferRequest& request = running.request;
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &running);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, running.errorBuffer);
  // Addresses come from server replies: never let one reach a file or
  // another protocol, directly or through a redirect.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // What came over https never goes on in the clear.
  const bool secure = startsWithNoCase(request.url, "https:");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  // A form is never carried along by the library: the thread itself decides
  // where a redirect of a POST may go (see redirectedRequest).
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.postBody ? 0L : 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(kMaxRedirects));
  curl_easy_setopt(easy, CURLOPT_NOPROXY, noProxy.c_str());
  // gzip only: Brotli at the quality servers tend to use costs more time
  // than it saves.
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &running);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &running);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  if (request.timeoutSeconds > 0) {
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000.0));
  }
  if (running.sentAgain) {
    // The kept-alive connection it met was closing; others idle as long may be too.
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
  } else if (request.maxConnectionIdleSeconds) {
    if (*request.maxConnectionIdleSeconds <= 0) {
      curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    } else {
      // The library counts idle time in whole seconds and closes a
      // connection idle for more of them than this: N - 1 keeps those idle
      // for under N seconds.
      curl_easy_setopt(easy, CURLOPT_MAXAGE_CONN, static_cast<long>(*request.maxConnectionIdleSeconds - 1));
    }
  }
  if (request.postBody) {
    // The form goes through a reader that cannot go back (see
    // refuseToResend), not as a buffer the library may send as often as it
    // likes. A GET, which changes nothing, may be repeated.
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.postBody->size()));
    curl_easy_setopt(easy, CURLOPT_READFUNCTION, readForm);
    curl_easy_setopt(easy, CURLOPT_READDATA, &running);
    curl_easy_setopt(easy, CURLOPT_SEEKFUNCTION, refuseToResend);
    curl_easy_setopt(easy, CURLOPT_SEEKDATA, &running);
  }
  for (const auto& header : request.headers) running.headers = curl_slist_append(running.headers, header.c_str());
  // No "Expect: 100-continue" round trip before a large body.
  running.headers = curl_slist_append(running.headers, "Expect:");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, running.headers);
}

TransferResult resultOf(Running& running, CURLcode code) {
  TransferResult result;
  if (code != CURLE_OK) {
    result.error = URLError::fromCurl(code, running.errorBuffer[0] ? running.errorBuffer : "");
    return result;
  }
  long status = 0;
  curl_easy_getinfo(running.easy, CURLINFO_RESPONSE_CODE, &status);
  const char* contentType = nullptr;
  curl_easy_getinfo(running.easy, CURLINFO_CONTENT_TYPE, &contentType);
  result.statusCode = status;
  result.contentType = contentType ? contentType : "";
  result.body = std::move(running.body);
  return result;
}

bool isRedirectStatus(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The request a redirect of a POST leads to, when it may be followed: only
// within the origin of the form (same scheme, host and port). 307 and 308 send
// the form again; 301, 302 and 303 become a GET without it, as browsers do.
// Anything else is a transport failure, logged without the form.
std::optional<TransferRequest> redirectedRequest(Running& running, long status, NSError* error) {
  const char* location = nullptr;
  curl_easy_getinfo(running.easy, CURLINFO_REDIRECT_URL, &location);
  if (!location || !*location) return std::nullopt;
  const std::string target = location;
  const std::string from = originOf(running.request.url), to = originOf(target);
  if (from.empty() || to != from) {
    LOG_WARN("a redirect ({}) of a form from {} to {} was not followed: the form stays with its origin", status,
             from, to.empty() ? std::string("an unreadable address") : to);
    *error = URLError::make(URLError::RedirectRefused, "the server redirected the form to another site");
    return std::nullopt;
  }
  if (running.redirects >= kMaxRedirects) {
    *error = URLError::make(URLError::TooManyRedirects, "too many HTTP redirects");
    return std::nullopt;
  }
  TransferRequest next = std::move(running.request);
  next.url = target;
  if (status != 307 && status != 308) next.postBody.reset();
  return next;
}

TransferResult cancelledResult() {
  TransferResult result;
  result.cancelled = true;
  result.error = URLError::cancelled();
  return result;
}

void finish(TransferRequest& request, TransferResult result) {
  if (request.onFinish) request.onFinish(std::move(result));
}

}  // namespace

struct NetworkThread::Impl {
  enum class State { Idle, Running, Stopping };

  std::mutex mutex;
  State state = State::Idle;
  std::vector<TransferRequest> pending;
  CURLM* multi = nullptr;
  std::thread thread;
  std::string noProxy = noProxyList();

  void run();
  void start(CURLM* multiHandle, std::map<CURL*, std::unique_ptr<Running>>& running,
             std::vector<TransferRequest> requests);
  void launch(CURLM* multiHandle, std::map<CURL*, std::unique_ptr<Running>>& running,
              std::unique_ptr<Running> transfer);
  // Ends a transfer, follows the redirect of a form its reply asks for, or
  // sends a read again whose connection closed unanswered.
  void finishOrFollow(std::map<CURL*, std::unique_ptr<Running>>& running, CURL* easy, CURLcode code);
  // Puts `next` in the place of the transfer on `easy`.
  void replace(std::map<CURL*, std::unique_ptr<Running>>& running, CURL* easy, std::unique_ptr<Running> next);
  void complete(std::map<CURL*, std::unique_ptr<Running>>& running, CURL* easy, TransferResult result);
};

void NetworkThread::Impl::start(CURLM* multiHandle, std::map<CURL*, std::unique_ptr<Running>>& running,
                                std::vector<TransferRequest> requests) {
  for (auto& request : requests) {
    auto transfer = std::make_unique<Running>();
    transfer->request = std::move(request);
    launch(multiHandle, running, std::move(transfer));
  }
}

void NetworkThread::Impl::launch(CURLM* multiHandle, std::map<CURL*, std::unique_ptr<Running>>& running,
                                 std::unique_ptr<Running> transfer) {
  transfer->easy = curl_easy_init();
  if (!transfer->easy) {
    finish(transfer->request,
           TransferResult{false, URLError::make(NSURLErrorUnknown, "cannot start a transfer"), 0, {}, {}});
    return;
  }
  configure(*transfer, noProxy);
  if (curl_multi_add_handle(multiHandle, transfer->easy) != CURLM_OK) {
    finish(transfer->request,
           TransferResult{false, URLError::make(NSURLErrorUnknown, "cannot start a transfer"), 0, {}, {}});
    return;
  }
  CURL* easy = transfer->easy;
  running.emplace(easy, std::move(transfer));
}

void NetworkThread::Impl::finishOrFollow(std::map<CURL*, std::unique_ptr<Running>>& running, CURL* easy,
                                         CURLcode code) {
  const auto it = running.find(easy);
  if (it == running.end()) return;
  Running& transfer = *it->second;
  if (sendsAgain(transfer, code)) {
    LOG_INFO("POST {}: the connection closed before a reply came; the read is asked again on a fresh connection",
             transfer.request.url);
    auto again = std::make_unique<Running>();
    again->request = std::move(transfer.request);
    again->redirects = transfer.redirects;
    again->sentAgain = true;
    replace(running, easy, std::move(again));
    return;
  }
  long status = 0;
  if (code == CURLE_OK) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  if (!transfer.request.postBody || !isRedirectStatus(status)) {
    complete(running, easy, resultOf(transfer, code));
    return;
  }
  NSError refused;
  auto next = redirectedRequest(transfer, status, &refused);
  if (!next) {
    if (refused.code == 0) {
      complete(running, easy, resultOf(transfer, code));  // a 3xx without a place to go: the reply as it is
    } else {
      TransferResult result;
      result.error = std::move(refused);
      complete(running, easy, std::move(result));
    }
    return;
  }
  auto follow = std::make_unique<Running>();
  follow->request = std::move(*next);
  follow->redirects = transfer.redirects + 1;
  follow->sentAgain = transfer.sentAgain;
  replace(running, easy, std::move(follow));
}

void NetworkThread::Impl::replace(std::map<CURL*, std::unique_ptr<Running>>& running, CURL* easy,
                                  std::unique_ptr<Running> next) {
  const auto it = running.find(easy);
  if (it == running.end()) return;
  std::unique_ptr<Running> done = std::move(it->second);
  running.erase(it);
  curl_multi_remove_handle(multi, easy);
  done.reset();
  launch(multi, running, std::move(next));
}

void NetworkThread::Impl::complete(std::map<CURL*, std::unique_ptr<Running>>& running, CURL* easy,
                                   TransferResult result) {
  const auto it = running.find(easy);
  if (it == running.end()) return;
  std::unique_ptr<Running> transfer = std::move(it->second);
  running.erase(it);
  curl_multi_remove_handle(multi, easy);
  finish(transfer->request, std::move(result));
}

void NetworkThread::Impl::run() {
  std::map<CURL*, std::unique_ptr<Running>> running;
  for (;;) {
    std::vector<TransferRequest> incoming;
    {
      const std::lock_guard lock(mutex);
      if (state == State::Stopping) break;
      incoming.swap(pending);
    }
    start(multi, running, std::move(incoming));

    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      const CURLcode code = message->data.result;
      finishOrFollow(running, easy, code);
    }

    const auto now = SteadyClock::now();
    std::vector<CURL*> expired;
    for (const auto& [easy, transfer] : running) {
      if (transfer->timedOut(now)) expired.push_back(easy);
    }
    for (CURL* easy : expired) {
      TransferResult result;
      result.error = URLError::timedOut();
      complete(running, easy, std::move(result));
    }

    long waitMs = 1000;
    long curlWait = -1;
    curl_multi_timeout(multi, &curlWait);
    if (curlWait >= 0) waitMs = std::min(waitMs, curlWait);
    for (const auto& [easy, transfer] : running) {
      if (transfer->request.timeoutSeconds <= 0) continue;
      const auto untilDeadline =
          std::chrono::duration_cast<std::chrono::milliseconds>(transfer->deadline() - SteadyClock::now()).count();
      waitMs = std::min<long>(waitMs, std::max<long>(untilDeadline + 1, 0));
    }
    curl_multi_poll(multi, nullptr, 0, static_cast<int>(waitMs), nullptr);
  }

  // Shutting down: abandon what runs and what waits.
  for (auto& [easy, transfer] : running) {
    curl_multi_remove_handle(multi, easy);
    finish(transfer->request, cancelledResult());
  }
  running.clear();
  std::vector<TransferRequest> leftOver;
  {
    const std::lock_guard lock(mutex);
    leftOver.swap(pending);
  }
  for (auto& request : leftOver) finish(request, cancelledResult());
}

NetworkThread& NetworkThread::shared() {
  static NetworkThread instance;
  return instance;
}

NetworkThread::NetworkThread() : impl_(std::make_unique<Impl>()) {}

NetworkThread::~NetworkThread() { shutdown(); }

void NetworkThread::submit(TransferRequest request) {
  {
    std::unique_lock lock(impl_->mutex);
    if (impl_->state == Impl::State::Stopping) {
      lock.unlock();
      finish(request, cancelledResult());
      return;
    }
    if (impl_->state == Impl::State::Idle) {
      initCurlOnce();
      impl_->multi = curl_multi_init();
      impl_->state = Impl::State::Running;
      impl_->thread = std::thread([impl = impl_.get()] { impl->run(); });
    }
    impl_->pending.push_back(std::move(request));
    curl_multi_wakeup(impl_->multi);
  }
}

void NetworkThread::shutdown() {
  {
    const std::lock_guard lock(impl_->mutex);
    if (impl_->state != Impl::State::Running) return;
    impl_->state = Impl::State::Stopping;
    curl_multi_wakeup(impl_->multi);
  }
  impl_->thread.join();
  curl_multi_cleanup(impl_->multi);
  const std::lock_guard lock(impl_->mutex);
  impl_->multi = nullptr;
  impl_->state = Impl::State::Idle;
}
