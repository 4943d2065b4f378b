/*
 * Holds a mutex-guarded list of extra header fields and hands each download, with a snapshot of
 * those fields, to a transport function. The default transport submits a GET to the shared network
 * thread with the settings' timeout and turns its result into exactly one of bytes or an error.
 */
#include "platform/image/ImageDownloader.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/Settings.h"
#include "platform/foundation/NoDestructor.h"
#include "platform/net/NetworkThread.h"

namespace {

// ASCII case-insensitive equality, so "Cache-Control" matches "cache-control"; lengths are
// compared first.
bool sameField(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

void networkGET(const std::string& url, const HTTPHeaderFields& headers, ImageDownloader::Completion done) {
  TransferRequest request;
  request.url = url;
  request.timeoutSeconds = Settings::shared().requestTimeout;
  for (const auto& [field, value] : headers) request.headers.push_back(field + ": " + value);
  // Cancellation, a transport error and a status outside 200 to 299 become errors, checked in that
  // order; a 304 reply, for example, fails with its status in the message.
  request.onFinish = [done = std::move(done)](TransferResult result) {
    if (result.cancelled) {
      done(std::nullopt, NSError{NSURLErrorDomain, -999, "cancelled"});
    } else if (result.error) {
      done(std::nullopt, result.error);
    } else if (result.statusCode < 200 || result.statusCode > 299) {
      done(std::nullopt, NSError{NSURLErrorDomain, NSURLErrorBadServerResponse,
                                 "Request failed: HTTP status " + std::to_string(result.statusCode)});
    } else {
      done(Bytes(result.body.begin(), result.body.end()), std::nullopt);
    }
  };
  NetworkThread::shared().submit(std::move(request));
}

}  // namespace

std::shared_ptr<ImageDownloader> ImageDownloader::sharedDownloader() {
  // Never destroyed, like the shared manager that holds it.
  static NoDestructor<std::shared_ptr<ImageDownloader>> instance(create());
  return *instance;
}

std::shared_ptr<ImageDownloader> ImageDownloader::create(Transport transport) {
  // An empty transport falls back to networkGET.
  return std::make_shared<ImageDownloader>(transport ? std::move(transport) : Transport(networkGET));
}

ImageDownloader::ImageDownloader(Transport transport) : transport_(std::move(transport)) {}

void ImageDownloader::setValue_forHTTPHeaderField(const std::string& value, const std::string& field) {
  const std::lock_guard lock(mutex_);
  // Every entry with this name, in any case, is removed before the new one is appended, so a
  // replaced field moves to the end of the list.
  headers_.erase(std::remove_if(headers_.begin(), headers_.end(),
                                [&](const auto& entry) { return sameField(entry.first, field); }),
                 headers_.end());
  if (!value.empty()) headers_.emplace_back(field, value);
}

std::optional<std::string> ImageDownloader::valueForHTTPHeaderField(const std::string& field) const {
  const std::lock_guard lock(mutex_);
  for (const auto& [name, value] : headers_) {
    if (sameField(name, field)) return value;
  }
  return std::nullopt;
}

HTTPHeaderFields ImageDownloader::HTTPHeaders() const {
  const std::lock_guard lock(mutex_);
  return headers_;
}

void ImageDownloader::downloadImageWithURL(const std::string& url, Completion done) {
  // HTTPHeaders returns a copy taken under the lock, so header changes after this call do not
  // affect this request.
  transport_(url, HTTPHeaders(), std::move(done));
}
