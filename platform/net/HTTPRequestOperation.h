#pragma once
// The handle of one running request. The request runs whether or not the
// handle is kept; it is never cancelled. Everything here is read and called on
// the main thread.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class HTTPRequestOperation {
 public:
  // (bytes written since the last call, total bytes written, total bytes
  // expected); called on the main thread, only while the body is sent and when
  // at least one byte is expected.
  using ProgressBlock = std::function<void(std::uint64_t bytesWritten, std::uint64_t totalBytesWritten,
                                           std::uint64_t totalBytesExpectedToWrite)>;

  explicit HTTPRequestOperation(std::string URLString);

  // The caller's progress callback (replaces an earlier one). Set right after
  // posting, on the main thread, it sees every report; set later, it misses
  // those already delivered.
  void setUploadProgressBlock(ProgressBlock block);
  // A further listener that setUploadProgressBlock does not replace (a
  // progress bar bound to the request).
  void addUploadProgressObserver(ProgressBlock block);

  const std::string& URLString() const { return url_; }
  // Set on the main thread just before the success or failure callback runs.
  bool isFinished() const;
  // The reply's HTTP status (0 when no reply came) and content type.
  long statusCode() const;
  std::string responseContentType() const;

  // Used by the manager on the main thread.
  void deliverUploadProgress(std::uint64_t bytesWritten, std::uint64_t totalBytesWritten,
                             std::uint64_t totalBytesExpected);
  void markFinished(long statusCode, std::string contentType);

 private:
  const std::string url_;
  mutable std::mutex mutex_;
  ProgressBlock progress_;
  std::vector<ProgressBlock> observers_;
  bool finished_ = false;
  long statusCode_ = 0;
  std::string contentType_;
};
