#pragma once
// Fetches picture bytes for the loader, with extra HTTP header fields sent on
// every request (such as "Cache-control: max-age=5"). The transport is the
// network thread of platform/net by default; tests may put their own in.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

using HTTPHeaderFields = std::vector<std::pair<std::string, std::string>>;

class ImageDownloader {
 public:
  // Exactly one of the two is set. May run on any thread.
  using Completion = std::function<void(std::optional<Bytes> data, std::optional<NSError> error)>;
  using Transport = std::function<void(const std::string& url, const HTTPHeaderFields& headers, Completion done)>;

  static std::shared_ptr<ImageDownloader> sharedDownloader();
  // Without a transport: GETs on the network thread, a non-2xx status being a
  // failure (NSURLErrorBadServerResponse) and transport errors passing through.
  static std::shared_ptr<ImageDownloader> create(Transport transport = {});

  // An empty value removes the field. Field names are matched ignoring case.
  void setValue_forHTTPHeaderField(const std::string& value, const std::string& field);
  std::optional<std::string> valueForHTTPHeaderField(const std::string& field) const;
  HTTPHeaderFields HTTPHeaders() const;

  void downloadImageWithURL(const std::string& url, Completion done);

  explicit ImageDownloader(Transport transport);

 private:
  Transport transport_;
  mutable std::mutex mutex_;
  HTTPHeaderFields headers_;
};
