#pragma once
// The one thread on which every HTTP transfer of the process runs, on a curl
// multi handle. Transfers may be submitted from any thread; each one's
// callbacks run on the network thread, and its finish callback exactly once.
// The managers above hand results to the main loop or the caller's queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"

struct TransferResult {
  // Abandoned because the network thread was shut down.
  bool cancelled = false;
  // A transport failure (no connection, time-out, connection lost, ...).
  std::optional<NSError> error;
  long statusCode = 0;
  std::string contentType;
  std::string body;
};

struct TransferRequest {
  std::string url;
  // A POST with this body; a GET when absent. A POST is sent at most once
  // unless `sendAgainIfUnanswered`: when its connection closes before the
  // reply, the transfer fails (the server may have acted on it) instead of
  // the library sending it again on a fresh connection, as it does for a GET.
  std::optional<std::string> postBody;
  // A POST that only reads (asking again changes nothing on the server):
  // when its connection closes after it went and before any byte of reply
  // (a kept-alive connection the server closed as it came), it is sent once
  // more, on a fresh connection. A second such close is the failure.
  bool sendAgainIfUnanswered = false;
  // Only a kept-alive connection idle for fewer whole seconds than this
  // carries the request (an older one is closed); 0 opens a fresh one.
  // Absent: the library's own limit.
  std::optional<long long> maxConnectionIdleSeconds;
  std::vector<std::string> headers;
  // Seconds without any bytes moving (or to connect) before the transfer
  // fails as timed out; 0 or less waits for ever.
  double timeoutSeconds = 60.0;
  // (bytes written since the last call, total written, total expected), only
  // while a body is being sent.
  std::function<void(std::uint64_t, std::uint64_t, std::uint64_t)> onUploadProgress;
  std::function<void(TransferResult)> onFinish;
};

class NetworkThread {
 public:
  static NetworkThread& shared();

  // Starts the thread on first use (or again after a shutdown).
  void submit(TransferRequest request);
  // Aborts the running transfers (their finish callbacks see `cancelled`) and
  // joins the thread. A transfer submitted while this runs is cancelled at once.
  void shutdown();

  NetworkThread();
  ~NetworkThread();
  NetworkThread(const NetworkThread&) = delete;
  NetworkThread& operator=(const NetworkThread&) = delete;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
