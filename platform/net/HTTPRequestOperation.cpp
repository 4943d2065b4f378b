/*
 * Keeps a request's progress listeners and final reply details behind one mutex. The manager
 * reports upload progress through deliverUploadProgress and records the outcome once with
 * markFinished. Callers read the outcome through the locked getters.
 */
#include "platform/net/HTTPRequestOperation.h"

HTTPRequestOperation::HTTPRequestOperation(std::string URLString) : url_(std::move(URLString)) {}

void HTTPRequestOperation::setUploadProgressBlock(ProgressBlock block) {
  const std::lock_guard lock(mutex_);
  progress_ = std::move(block);
}

void HTTPRequestOperation::addUploadProgressObserver(ProgressBlock block) {
  const std::lock_guard lock(mutex_);
  observers_.push_back(std::move(block));
}

bool HTTPRequestOperation::isFinished() const {
  const std::lock_guard lock(mutex_);
  return finished_;
}

long HTTPRequestOperation::statusCode() const {
  const std::lock_guard lock(mutex_);
  return statusCode_;
}

std::string HTTPRequestOperation::responseContentType() const {
  const std::lock_guard lock(mutex_);
  return contentType_;
}

void HTTPRequestOperation::deliverUploadProgress(std::uint64_t bytesWritten, std::uint64_t totalBytesWritten,
                                                 std::uint64_t totalBytesExpected) {
  ProgressBlock progress;
  std::vector<ProgressBlock> observers;
  {
    // Copied out so that a callback may set another one.
    const std::lock_guard lock(mutex_);
    progress = progress_;
    observers = observers_;
  }
  // The caller's block runs first, then observers in the order they were added. Because the lists
  // were copied, a listener added during this report only hears later ones.
  if (progress) progress(bytesWritten, totalBytesWritten, totalBytesExpected);
  for (const auto& observer : observers) {
    if (observer) observer(bytesWritten, totalBytesWritten, totalBytesExpected);
  }
}

void HTTPRequestOperation::markFinished(long statusCode, std::string contentType) {
  // All three fields change under one lock, so a reader that sees finished_ true also gets the
  // final status and content type.
  const std::lock_guard lock(mutex_);
  finished_ = true;
  statusCode_ = statusCode;
  contentType_ = std::move(contentType);
}
