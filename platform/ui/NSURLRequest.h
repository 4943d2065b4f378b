#pragma once
// A request for an address, as the web view loads it. Only the address and a
// time-out are kept; the web view stand-in fetches nothing.

#include <string>

#include "platform/foundation/RunLoop.h"

class NSURLRequest {
 public:
  static NSURLRequest requestWithURL(std::string url) { return NSURLRequest(std::move(url)); }
  explicit NSURLRequest(std::string url = "", NSTimeInterval timeout = 60) : url_(std::move(url)), timeout_(timeout) {}

  const std::string& URL() const { return url_; }
  NSTimeInterval timeoutInterval() const { return timeout_; }
  bool operator==(const NSURLRequest&) const = default;

 private:
  std::string url_;
  NSTimeInterval timeout_;
};
