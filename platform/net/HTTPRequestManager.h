#pragma once
// The platform's HTTP client request manager: form POSTs with JSON replies,
// and GETs of bytes.
//
// There is no base address: every request carries its complete address. All
// requests run on the process's one network thread and may be posted from any
// thread. For each POST exactly one of its success and failure callbacks runs,
// once, on the main run loop. Requests are never cancelled; shutdownNetworking
// at exit drops the callbacks of those still running.

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Value.h"
#include "platform/net/ConnectionPolicy.h"
#include "platform/net/HTTPRequestOperation.h"
#include "platform/net/JSONResponseSerializer.h"

class HTTPRequestManager {
 public:
  using SuccessBlock = std::function<void(const Value& responseObject)>;
  // The decoded reply handed over shared, for a caller that keeps parts of
  // it past the callback (instead of copies of them).
  using SharedSuccessBlock = std::function<void(const std::shared_ptr<const Value>& responseObject)>;
  using FailureBlock = std::function<void(const NSError& error)>;
  // Exactly one of the two is set.
  using DataCompletion = std::function<void(std::optional<Bytes> data, std::optional<NSError> error)>;

  // What a form asks of the server.
  enum class FormKind {
    // It may change something there: it is sent once. When the connection
    // closes after it went and before the reply, the failure gets the
    // lost-connection error (the server may have acted on it); it is never
    // sent again by itself. It goes out only on a connection idle for less
    // than the connection policy's short age.
    Write,
    // It only reads (a list, a profile, a counter, a search): when its
    // connection closes before any byte of reply, it is sent once more on a
    // fresh connection, and only a second such close is a failure.
    Read,
  };

  // A manager with no base address, the default JSON decoder and the
  // time-out of the settings.
  static std::shared_ptr<HTTPRequestManager> manager();
  HTTPRequestManager();
  virtual ~HTTPRequestManager();

  // Decides which replies are decoded; read when a request is posted.
  JSONResponseSerializer responseSerializer;

  // Seconds a request may go without any bytes moving before it fails with
  // the time-out error.
  NSTimeInterval timeoutInterval() const { return timeoutInterval_; }
  void setTimeoutInterval(NSTimeInterval seconds) { timeoutInterval_ = seconds; }

  // How writes use kept-alive connections; read when a request is posted.
  const ConnectionPolicy& connectionPolicy() const { return connectionPolicy_; }
  void setConnectionPolicy(const ConnectionPolicy& policy) { connectionPolicy_ = policy; }

  // Posts `parameters` (a dictionary) as an application/x-www-form-urlencoded
  // UTF-8 body to `URLString`. The reply is judged and decoded by the response
  // serializer; a transport failure, a non-2xx status, an unaccepted content
  // type or undecodable JSON goes to `failure`. A write is sent once; a read
  // may be sent a second time when its connection closes unanswered (see
  // FormKind).
  std::shared_ptr<HTTPRequestOperation> POST(const std::string& URLString, const Value& parameters,
                                             SuccessBlock success, FailureBlock failure,
                                             FormKind kind = FormKind::Write);
  // The same, with the reply shared.
  std::shared_ptr<HTTPRequestOperation> POSTSharingReply(const std::string& URLString, const Value& parameters,
                                                         SharedSuccessBlock success, FailureBlock failure,
                                                         FormKind kind = FormKind::Write);

  // GETs the bytes at an address; `completion` runs on `queue`. A non-2xx
  // status is a failure.
  void GETData(const std::string& URLString, const dispatch_queue_t& queue, DataCompletion completion);
  // The same, blocking the calling thread until the bytes or the failure come.
  std::optional<Bytes> dataWithContentsOfURL(const std::string& URLString, NSError* error = nullptr);

  // POSTs whose callbacks have not run yet, across every manager (a shell or
  // a test waits for them to settle).
  static std::size_t postsInFlight();
  // POSTs started since the process began, across every manager.
  static std::size_t postsStarted();

  // Stops the network thread at exit: running requests are abandoned without
  // calling back. A later request starts it again.
  static void shutdownNetworking();

 private:
  NSTimeInterval timeoutInterval_;
  ConnectionPolicy connectionPolicy_;
};
