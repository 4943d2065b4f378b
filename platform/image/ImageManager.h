#pragma once
// The image loader: answers a picture for an address from memory, from disk
// or from the network, decoding off the main loop and keeping what it fetched
// in the image cache.
//
// Completions always run on the main loop: a memory hit inside the load call
// itself (when called on main), everything else later. A cancelled load never
// calls back. A failed address (bad reply, not a picture) is remembered and
// answers its error at once next time, unless the load asks to retry;
// failures of the connection itself (no network, time-out, host unreachable,
// connection lost) are not remembered.
//
// Loads for a target (an image view, any pointer as identity): a new load
// cancels the target's previous one, so a late reply for an old address never
// lands in a reused view.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/foundation/Error.h"
#include "platform/image/ImageCache.h"
#include "platform/image/ImageCacheType.h"
#include "platform/image/ImageDownloader.h"
#include "platform/image/ImageLoadOptions.h"
#include "platform/image/ImageOperation.h"

class UIImage;

class ImageManager : public std::enable_shared_from_this<ImageManager> {
 public:
  // `error` is null on success; `url` is the address asked for.
  using Completion = std::function<void(std::shared_ptr<UIImage> image, const NSError* error,
                                        ImageCacheType cacheType, const std::string& url)>;

  // The shared cache and downloader.
  static std::shared_ptr<ImageManager> sharedManager();
  static std::shared_ptr<ImageManager> create(std::shared_ptr<ImageCache> cache,
                                              std::shared_ptr<ImageDownloader> downloader);

  std::shared_ptr<ImageOperation> loadImageWithURL_options_completed(const std::string& url, ImageLoadOptions options,
                                                                     Completion completed);

  // Cancels the target's current load, then starts this one for it.
  std::shared_ptr<ImageOperation> loadImageForTarget(const void* target, const std::string& url,
                                                     ImageLoadOptions options, Completion completed);
  void cancelLoadForTarget(const void* target);
  // The address the target is loading, or empty.
  std::string currentURLForTarget(const void* target) const;

  // Memory or disk.
  bool cachedImageExistsForURL(const std::string& url);
  bool diskImageExistsForURL(const std::string& url);
  bool isFailedURL(const std::string& url) const;

  // Loads across every loader that have neither answered for the last time
  // nor been cancelled (a shell or a test waits for the pictures to settle).
  static std::size_t loadsInFlight();

  const std::shared_ptr<ImageCache>& imageCache() const { return cache_; }
  const std::shared_ptr<ImageDownloader>& imageDownloader() const { return downloader_; }

  ImageManager(std::shared_ptr<ImageCache> cache, std::shared_ptr<ImageDownloader> downloader);

 private:
  struct Load;
  void start(const std::shared_ptr<Load>& load);
  void download(const std::shared_ptr<Load>& load);
  void finishDownload(const std::shared_ptr<Load>& load, std::optional<Bytes> data, std::optional<NSError> error);
  void deliver(const std::shared_ptr<Load>& load, std::shared_ptr<UIImage> image, std::optional<NSError> error,
               ImageCacheType cacheType, bool last);
  void deliverNow(const std::shared_ptr<Load>& load, std::shared_ptr<UIImage> image, const NSError* error,
                  ImageCacheType cacheType, bool last);
  void rememberFailure(const std::string& url, const NSError& error);

  std::shared_ptr<ImageCache> cache_;
  std::shared_ptr<ImageDownloader> downloader_;
  mutable std::mutex mutex_;
  std::unordered_set<std::string> failedURLs_;
  std::unordered_map<const void*, std::shared_ptr<ImageOperation>> targets_;
};
