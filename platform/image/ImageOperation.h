#pragma once
// One running image load. Cancelling it means its completion will not run
// again (a reply that comes later is dropped, not decoded or cached).

#include <atomic>
#include <string>

class ImageOperation {
 public:
  explicit ImageOperation(std::string url) : url_(std::move(url)) {}

  void cancel() { cancelled_.store(true); }
  bool isCancelled() const { return cancelled_.load(); }
  // Its last completion has run (or it was cancelled).
  bool isFinished() const { return finished_.load() || cancelled_.load(); }
  void markFinished() { finished_.store(true); }
  const std::string& url() const { return url_; }

 private:
  std::string url_;
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> finished_{false};
};
