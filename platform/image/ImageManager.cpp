/*
 * Runs image loads: each checks the failed-address set, then memory, then disk, and downloads only
 * on a miss or when a refresh is asked for. Downloaded bytes are decoded on a global queue, stored
 * in the cache and delivered, with completions on the main queue. A load tied to a target replaces
 * that target's previous load, and a process-wide registry counts loads still running. Addresses
 * that failed for reasons other than the connection are remembered and refused later unless the
 * load asks to retry.
 */
#include "platform/image/ImageManager.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NoDestructor.h"
#include "platform/foundation/RunLoop.h"
#include "platform/image/ImageError.h"
#include "platform/image/UIImage.h"

// One load's shared state, captured by every callback it spawns; target is null for loads not tied
// to a target.
struct ImageManager::Load {
  std::shared_ptr<ImageOperation> operation;
  std::string url;
  ImageLoadOptions options = 0;
  Completion completed;
  const void* target = nullptr;
};

namespace {

// Failures of the connection say nothing about the address itself.
bool isConnectionFailure(const NSError& error) {
  if (error.domain != NSURLErrorDomain) return false;
  switch (error.code) {
    case -999:   // cancelled
    case NSURLErrorTimedOut:
    case -1003:  // cannot find host
    case NSURLErrorCannotConnectToHost:
    case NSURLErrorNetworkConnectionLost:
    case NSURLErrorNotConnectedToInternet:
    case -1018:  // international roaming off
    case -1020:  // data not allowed
      return true;
    default:
      return false;
  }
}

// Every load started, until it is found finished or gone; counted on demand.
class LoadRegistry {
 public:
  void add(const std::shared_ptr<ImageOperation>& operation) {
    const std::lock_guard lock(mutex_);
    // Forgets the finished ones now and then, so a long run keeps few.
    if (operations_.size() >= nextPrune_) {
      prune();
      nextPrune_ = std::max<std::size_t>(kPruneEvery, operations_.size() * 2);
    }
    operations_.push_back(operation);
  }
  std::size_t running() {
    const std::lock_guard lock(mutex_);
    prune();
    return operations_.size();
  }

 private:
  static constexpr std::size_t kPruneEvery = 256;
  void prune() {
    std::erase_if(operations_, [](const std::weak_ptr<ImageOperation>& weak) {
      const auto operation = weak.lock();
      // Drops entries whose operation was released or has finished.
      return !operation || operation->isFinished();
    });
  }
  std::mutex mutex_;
  std::vector<std::weak_ptr<ImageOperation>> operations_;
  std::size_t nextPrune_ = kPruneEvery;
};

LoadRegistry& loadRegistry() {
  static NoDestructor<LoadRegistry> registry;
  return *registry;
}

}  // namespace

std::size_t ImageManager::loadsInFlight() { return loadRegistry().running(); }

std::shared_ptr<ImageManager> ImageManager::sharedManager() {
  // Never destroyed: a view torn down while the process exits may still ask it.
  static NoDestructor<std::shared_ptr<ImageManager>> instance(
      create(ImageCache::sharedImageCache(), ImageDownloader::sharedDownloader()));
  return *instance;
}

std::shared_ptr<ImageManager> ImageManager::create(std::shared_ptr<ImageCache> cache,
                                                   std::shared_ptr<ImageDownloader> downloader) {
  return std::make_shared<ImageManager>(std::move(cache), std::move(downloader));
}

// Null arguments fall back to the shared cache and downloader.
ImageManager::ImageManager(std::shared_ptr<ImageCache> cache, std::shared_ptr<ImageDownloader> downloader)
    : cache_(cache ? std::move(cache) : ImageCache::sharedImageCache()),
      downloader_(downloader ? std::move(downloader) : ImageDownloader::sharedDownloader()) {}

std::shared_ptr<ImageOperation> ImageManager::loadImageWithURL_options_completed(const std::string& url,
                                                                                 ImageLoadOptions options,
                                                                                 Completion completed) {
  auto load = std::make_shared<Load>();
  load->operation = std::make_shared<ImageOperation>(url);
  load->url = url;
  load->options = options;
  load->completed = std::move(completed);
  start(load);
  return load->operation;
}

std::shared_ptr<ImageOperation> ImageManager::loadImageForTarget(const void* target, const std::string& url,
                                                                 ImageLoadOptions options, Completion completed) {
  // A target has at most one entry in targets_; the earlier load is cancelled before the new one
  // is registered.
  cancelLoadForTarget(target);
  auto load = std::make_shared<Load>();
  load->operation = std::make_shared<ImageOperation>(url);
  load->url = url;
  load->options = options;
  load->completed = std::move(completed);
  load->target = target;
  {
    const std::lock_guard lock(mutex_);
    targets_[target] = load->operation;
  }
  start(load);
  return load->operation;
}

void ImageManager::cancelLoadForTarget(const void* target) {
  std::shared_ptr<ImageOperation> operation;
  {
    const std::lock_guard lock(mutex_);
    const auto found = targets_.find(target);
    if (found == targets_.end()) return;
    operation = found->second;
    targets_.erase(found);
  }
  // Cancel is called after the lock is released, so mutex_ is not held during it.
  operation->cancel();
}

std::string ImageManager::currentURLForTarget(const void* target) const {
  const std::lock_guard lock(mutex_);
  const auto found = targets_.find(target);
  // An empty string when the target has no registered load.
  return found == targets_.end() ? std::string() : found->second->url();
}

bool ImageManager::cachedImageExistsForURL(const std::string& url) {
  return !url.empty() && cache_->cachedImageExistsForKey(url);
}

bool ImageManager::diskImageExistsForURL(const std::string& url) {
  return !url.empty() && cache_->diskImageExistsWithKey(url);
}

bool ImageManager::isFailedURL(const std::string& url) const {
  const std::lock_guard lock(mutex_);
  return failedURLs_.count(url) != 0;
}

void ImageManager::start(const std::shared_ptr<Load>& load) {
  // Registered before any early return, so even refused loads are counted until finished.
  loadRegistry().add(load->operation);
  if (load->url.empty()) {
    deliver(load, nullptr, makeImageError(ImageErrorBadAddress, "no picture address"), ImageCacheTypeNone, true);
    return;
  }
  // Without ImageLoadRetryFailed a remembered failure is answered with ImageErrorFailedAddress and
  // no request is made.
  if (!(load->options & ImageLoadRetryFailed) && isFailedURL(load->url)) {
    deliver(load, nullptr, makeImageError(ImageErrorFailedAddress, "the address failed before: " + load->url),
            ImageCacheTypeNone, true);
    return;
  }
  const bool refresh = (load->options & ImageLoadRefreshCached) != 0;
  if (auto image = cache_->imageFromMemoryCacheForKey(load->url)) {
    // With RefreshCached the memory hit is not the last answer: the load stays open and a download
    // follows.
    deliver(load, std::move(image), std::nullopt, ImageCacheTypeMemory, !refresh);
    if (refresh) download(load);
    return;
  }
  std::weak_ptr<ImageManager> weak = weak_from_this();
  cache_->queryDiskCacheForKey(load->url, [weak, load, refresh](std::shared_ptr<UIImage> image, ImageCacheType type) {
    // proceed always runs on main, so it calls deliverNow directly; it stops when the manager is
    // gone or the load was cancelled, and with refresh a disk hit is followed by a download.
    auto proceed = [weak, load, refresh, image = std::move(image), type]() mutable {
      const auto self = weak.lock();
      if (!self || load->operation->isCancelled()) return;
      if (image) {
        self->deliverNow(load, std::move(image), nullptr, type, !refresh);
        if (!refresh) return;
      }
      self->download(load);
    };
    // A memory hit answers on the asking thread; completions belong on main.
    if (isMainThread()) proceed();
    else DispatchQueue::main()->async(std::move(proceed));
  });
}

void ImageManager::download(const std::shared_ptr<Load>& load) {
  std::weak_ptr<ImageManager> weak = weak_from_this();
  downloader_->downloadImageWithURL(load->url, [weak, load](std::optional<Bytes> data, std::optional<NSError> error) {
    // Decoding stays off the main loop whatever thread the transport answered on.
    DispatchQueue::global()->async([weak, load, data = std::move(data), error = std::move(error)]() mutable {
      // If the manager is released before this job runs, the load never gets an answer.
      if (const auto self = weak.lock()) self->finishDownload(load, std::move(data), std::move(error));
    });
  });
}

void ImageManager::finishDownload(const std::shared_ptr<Load>& load, std::optional<Bytes> data,
                                  std::optional<NSError> error) {
  if (load->operation->isCancelled()) return;
  // A transport that reports neither bytes nor an error is treated as a bad server response.
  if (!error && !data) error = NSError{NSURLErrorDomain, NSURLErrorBadServerResponse, "no reply body"};
  if (error) {
    rememberFailure(load->url, *error);
    deliver(load, nullptr, std::move(error), ImageCacheTypeNone, true);
    return;
  }
  NSError decodeError;
  auto image = cache_->decoders()->decode(*data, &decodeError);
  if (!image) {
    LOG_WARN("picture at {} not decoded: {}", load->url, decodeError.localizedDescription);
    // Undecodable bytes mark the address failed, so later loads without RetryFailed are refused.
    rememberFailure(load->url, decodeError);
    deliver(load, nullptr, decodeError, ImageCacheTypeNone, true);
    return;
  }
  // The downloaded bytes go to disk as they are, unless ImageLoadCacheMemoryOnly is set.
  cache_->storeImage_imageData_forKey_toDisk(image, *data, load->url, !(load->options & ImageLoadCacheMemoryOnly));
  // start refuses remembered failures unless RetryFailed is set, so only such a load can reach
  // here for one and needs to clear it.
  if (load->options & ImageLoadRetryFailed) {
    const std::lock_guard lock(mutex_);
    failedURLs_.erase(load->url);
  }
  // A freshly downloaded picture reports ImageCacheTypeNone.
  deliver(load, std::move(image), std::nullopt, ImageCacheTypeNone, true);
}

void ImageManager::rememberFailure(const std::string& url, const NSError& error) {
  // Connection problems such as timeouts are not remembered; HTTP status failures and decode
  // errors are.
  if (isConnectionFailure(error)) return;
  const std::lock_guard lock(mutex_);
  failedURLs_.insert(url);
}

void ImageManager::deliver(const std::shared_ptr<Load>& load, std::shared_ptr<UIImage> image,
                           std::optional<NSError> error, ImageCacheType cacheType, bool last) {
  // Only a memory hit on main is answered inside the call; everything else, errors on main
  // included, is posted to the main queue.
  if (isMainThread() && cacheType == ImageCacheTypeMemory) {
    deliverNow(load, std::move(image), error ? &*error : nullptr, cacheType, last);
    return;
  }
  std::weak_ptr<ImageManager> weak = weak_from_this();
  DispatchQueue::main()->async([weak, load, image = std::move(image), error = std::move(error), cacheType, last] {
    if (const auto self = weak.lock()) self->deliverNow(load, image, error ? &*error : nullptr, cacheType, last);
  });
}

void ImageManager::deliverNow(const std::shared_ptr<Load>& load, std::shared_ptr<UIImage> image, const NSError* error,
                              ImageCacheType cacheType, bool last) {
  // A cancelled load gets no completion and is not marked finished here.
  if (load->operation->isCancelled()) return;
  if (last) {
    load->operation->markFinished();
    if (load->target) {
      const std::lock_guard lock(mutex_);
      const auto found = targets_.find(load->target);
      // Erased only if the entry still points at this load; a newer load for the same target may
      // have replaced it.
      if (found != targets_.end() && found->second == load->operation) targets_.erase(found);
    }
  }
  if (load->completed) load->completed(std::move(image), error, cacheType, load->url);
}
