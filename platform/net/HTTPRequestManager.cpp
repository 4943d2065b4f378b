/*
 * Sends HTTP requests through the shared network thread and delivers results on a dispatch queue.
 * POST builds a form-encoded request, decodes the reply on the network thread with a copy of the
 * response serializer, then marks the operation finished and calls success or failure on the main
 * queue. GETData hands raw bytes to a queue the caller chooses, and dataWithContentsOfURL blocks
 * until the transfer ends. Two process-wide atomic counters track POSTs started and POSTs still
 * held by a pending block.
 */
#include "platform/net/HTTPRequestManager.h"

#include <atomic>
#include <future>

#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/net/FormEncoding.h"
#include "platform/net/NetworkThread.h"
#include "platform/net/URLError.h"

namespace {

// A transport error wins. Otherwise, for example, 404 or 304 gives badStatus, while 200 or 204
// gives no error.
std::optional<NSError> statusError(const TransferResult& result) {
  if (result.error) return result.error;
  if (result.statusCode < 200 || result.statusCode > 299) return URLError::badStatus(result.statusCode);
  return std::nullopt;
}

Bytes bytesOfBody(const std::string& body) { return Bytes(body.begin(), body.end()); }

std::atomic<std::size_t> gPostsInFlight{0};
std::atomic<std::size_t> gPostsStarted{0};

// Counts one POST from its start until the last block holding it is gone,
// whether its callback ran or a test dropped the queued block.
struct InFlight {
  // The counter rises once here and falls once in the destructor. Because this object is shared by
  // every copy of the finish and main-queue blocks, it falls only after the last block is
  // destroyed.
  InFlight() {
    ++gPostsInFlight;
    ++gPostsStarted;
  }
  ~InFlight() { --gPostsInFlight; }
  InFlight(const InFlight&) = delete;
  InFlight& operator=(const InFlight&) = delete;
};

}  // namespace

// Each call makes a new manager; no shared instance exists.
std::shared_ptr<HTTPRequestManager> HTTPRequestManager::manager() { return std::make_shared<HTTPRequestManager>(); }

// The timeout and connection policy are read from settings once, at construction.
HTTPRequestManager::HTTPRequestManager()
    : timeoutInterval_(Settings::shared().requestTimeout), connectionPolicy_(ConnectionPolicy::fromSettings()) {}

HTTPRequestManager::~HTTPRequestManager() = default;

std::shared_ptr<HTTPRequestOperation> HTTPRequestManager::POST(const std::string& URLString, const Value& parameters,
                                                               SuccessBlock success, FailureBlock failure,
                                                               FormKind kind) {
  // An empty success block stays empty, so no callback runs on success.
  SharedSuccessBlock shared;
  if (success) {
    shared = [success = std::move(success)](const std::shared_ptr<const Value>& reply) { success(*reply); };
  }
  return POSTSharingReply(URLString, parameters, std::move(shared), std::move(failure), kind);
}

std::shared_ptr<HTTPRequestOperation> HTTPRequestManager::POSTSharingReply(const std::string& URLString,
                                                                           const Value& parameters,
                                                                           SharedSuccessBlock success,
                                                                           FailureBlock failure, FormKind kind) {
  auto operation = std::make_shared<HTTPRequestOperation>(URLString);
  LOG_DEBUG("POST {} {}", URLString, toJSON(Log::redacted(parameters)));

  TransferRequest request;
  request.url = URLString;
  request.postBody = FormEncoding::queryString(parameters);
  request.headers = {"Content-Type: application/x-www-form-urlencoded; charset=utf-8",
                     "Accept: application/json, text/json, text/javascript, text/html"};
  request.timeoutSeconds = timeoutInterval_;
  // Reads may be resent when unanswered; writes instead limit how long a kept-alive connection may
  // have been idle.
  if (kind == FormKind::Read) {
    request.sendAgainIfUnanswered = true;
  } else {
    request.maxConnectionIdleSeconds = connectionPolicy_.writeMaxIdleSeconds;
  }
  // Progress arrives on the network thread and is forwarded to the main queue for the operation.
  request.onUploadProgress = [operation](std::uint64_t written, std::uint64_t total, std::uint64_t expected) {
    DispatchQueue::main()->async(
        [operation, written, total, expected] { operation->deliverUploadProgress(written, total, expected); });
  };
  // A copy, so that a change to the manager's decoder does not race the
  // network thread.
  request.onFinish = [operation, inFlight = std::make_shared<InFlight>(), serializer = responseSerializer,
                      success = std::move(success), failure = std::move(failure)](TransferResult result) mutable {
    // A cancelled transfer calls nothing; its InFlight count drops when this block is destroyed.
    if (result.cancelled) return;
    std::shared_ptr<const Value> decoded;
    NSError error;
    if (result.error) {
      error = *result.error;
    } else if (auto value =
                   serializer.responseObjectForResponse(result.statusCode, result.contentType, result.body, &error)) {
      decoded = std::make_shared<const Value>(std::move(*value));
    }
    if (!decoded) {
      LOG_INFO("POST {} failed: {} {}: {}", operation->URLString(), error.domain, error.code, error.localizedDescription);
    }
    DispatchQueue::main()->async([operation, inFlight, status = result.statusCode, type = std::move(result.contentType),
                                  decoded = std::move(decoded), error = std::move(error),
                                  success = std::move(success), failure = std::move(failure)]() mutable {
      // The operation is marked finished before either callback runs, so a callback sees its final
      // status.
      operation->markFinished(status, std::move(type));
      if (decoded) {
        if (success) success(decoded);
      } else if (failure) {
        failure(error);
      }
    });
  };
  NetworkThread::shared().submit(std::move(request));
  return operation;
}

void HTTPRequestManager::GETData(const std::string& URLString, const dispatch_queue_t& queue,
                                 DataCompletion completion) {
  TransferRequest request;
  request.url = URLString;
  request.timeoutSeconds = timeoutInterval_;
  request.onFinish = [queue, completion = std::move(completion)](TransferResult result) mutable {
    // With no queue or a cancelled transfer, the completion never runs.
    if (result.cancelled || !queue) return;
    auto error = statusError(result);
    std::optional<Bytes> data;
    // The body is passed only when there is no error; otherwise data stays empty.
    if (!error) data = bytesOfBody(result.body);
    queue->async([completion = std::move(completion), data = std::move(data), error = std::move(error)]() mutable {
      if (completion) completion(std::move(data), std::move(error));
    });
  };
  NetworkThread::shared().submit(std::move(request));
}

std::optional<Bytes> HTTPRequestManager::dataWithContentsOfURL(const std::string& URLString, NSError* error) {
  std::promise<TransferResult> promise;
  auto future = promise.get_future();
  TransferRequest request;
  request.url = URLString;
  request.timeoutSeconds = timeoutInterval_;
  // Capturing the promise by reference works because future.get() below keeps this frame alive
  // until onFinish has run.
  request.onFinish = [&promise](TransferResult result) { promise.set_value(std::move(result)); };
  NetworkThread::shared().submit(std::move(request));
  // Blocks the calling thread until the network thread finishes this transfer.
  const TransferResult result = future.get();
  if (const auto failed = statusError(result)) {
    if (error) *error = *failed;
    return std::nullopt;
  }
  return bytesOfBody(result.body);
}

std::size_t HTTPRequestManager::postsInFlight() { return gPostsInFlight.load(); }

std::size_t HTTPRequestManager::postsStarted() { return gPostsStarted.load(); }

// Shuts down the shared network thread used by every manager.
void HTTPRequestManager::shutdownNetworking() { NetworkThread::shared().shutdown(); }
