/*
 * Keeps decoded images in a memory cache in front of a disk store of the downloaded bytes, both
 * keyed by the same string. Lookups check memory first; a disk hit is decoded with the cache's
 * decoders and then put in memory. Disk queries and clearing run on one serial I/O queue, hold the
 * cache only weakly and report back on the main queue.
 */
#include "platform/image/ImageCache.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NoDestructor.h"
#include "platform/foundation/RunLoop.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/image/UIImage.h"

std::shared_ptr<ImageCache> ImageCache::sharedImageCache() {
  // Never destroyed, like the shared manager that holds it.
  static NoDestructor<std::shared_ptr<ImageCache>> instance(create(ImageCachePolicy::fromSettings()));
  return *instance;
}

std::shared_ptr<ImageCache> ImageCache::create(ImageCachePolicy policy, std::shared_ptr<ImageDecoders> decoders) {
  return std::make_shared<ImageCache>(std::move(policy), std::move(decoders));
}

// A null decoders pointer falls back to the shared list. The memory and disk stores take their
// bounds from policy_, which is declared before them and so initialized first.
ImageCache::ImageCache(ImageCachePolicy policy, std::shared_ptr<ImageDecoders> decoders)
    : policy_(std::move(policy)),
      decoders_(decoders ? std::move(decoders) : ImageDecoders::shared()),
      memory_(policy_.memoryBytes),
      disk_(policy_.diskPath, policy_.diskBytes, policy_.diskMaxAgeSeconds),
      ioQueue_([] {
        // The queue is a function-local static, so every ImageCache instance shares this one
        // serial queue and their disk jobs run one at a time.
        static const dispatch_queue_t queue = DispatchQueue::serial("ImageCache.io");
        return queue;
      }()) {}

void ImageCache::storeImage_imageData_forKey_toDisk(std::shared_ptr<UIImage> image, const Bytes& data,
                                                    const std::string& key, bool toDisk) {
  // A null image or an empty key stores nothing, in memory or on disk.
  if (!image || key.empty()) return;
  memory_.setImage(key, std::move(image));
  // Empty bytes leave the disk untouched even with toDisk, so the picture then lives in memory
  // only.
  if (toDisk && !data.empty()) disk_.store(key, data);
}

void ImageCache::storeImage_forKey_toDisk(std::shared_ptr<UIImage> image, const std::string& key, bool toDisk) {
  if (!image || key.empty()) return;
  // PNG encoding happens only when a disk copy is wanted.
  const Bytes data = toDisk ? UIImagePNGRepresentation(image) : Bytes{};
  storeImage_imageData_forKey_toDisk(std::move(image), data, key, toDisk);
}

std::shared_ptr<UIImage> ImageCache::imageFromMemoryCacheForKey(const std::string& key) { return memory_.image(key); }

std::shared_ptr<UIImage> ImageCache::decodeFromDisk(const std::string& key) {
  const auto data = disk_.read(key);
  if (!data) return nullptr;
  NSError error;
  auto image = decoders_->decode(*data, &error);
  if (!image) {
    // A damaged file would fail every time; drop it so the picture is fetched anew.
    LOG_WARN("dropping an undecodable cached picture: {}", error.localizedDescription);
    disk_.remove(key);
    return nullptr;
  }
  // A successful decode is promoted to memory, so later lookups for the key skip the disk.
  memory_.setImage(key, image);
  return image;
}

std::shared_ptr<UIImage> ImageCache::imageFromDiskCacheForKey(const std::string& key) {
  if (auto image = memory_.image(key)) return image;
  return decodeFromDisk(key);
}

bool ImageCache::diskImageExistsWithKey(const std::string& key) { return disk_.exists(key); }

bool ImageCache::cachedImageExistsForKey(const std::string& key) {
  return memory_.contains(key) || disk_.exists(key);
}

void ImageCache::queryDiskCacheForKey(const std::string& key, QueryCompletion done) {
  if (auto image = memory_.image(key)) {
    if (done) done(std::move(image), ImageCacheTypeMemory);
    return;
  }
  // If the cache is released before the job runs, done still runs on main, with nullptr and
  // ImageCacheTypeNone.
  std::weak_ptr<ImageCache> weak = weak_from_this();
  ioQueue_->async([weak, key, done = std::move(done)]() mutable {
    const auto self = weak.lock();
    std::shared_ptr<UIImage> image = self ? self->decodeFromDisk(key) : nullptr;
    DispatchQueue::main()->async([image = std::move(image), done = std::move(done)]() mutable {
      if (done) done(image, image ? ImageCacheTypeDisk : ImageCacheTypeNone);
    });
  });
}

void ImageCache::removeImageForKey(const std::string& key) {
  memory_.remove(key);
  disk_.remove(key);
}

void ImageCache::clearMemory() { memory_.removeAll(); }

void ImageCache::clearDiskOnCompletion(std::function<void()> completion) {
  std::weak_ptr<ImageCache> weak = weak_from_this();
  ioQueue_->async([weak, completion = std::move(completion)]() mutable {
    // The completion is posted even when the cache is gone and nothing was removed.
    if (const auto self = weak.lock()) self->disk_.removeAll();
    if (completion) DispatchQueue::main()->async(std::move(completion));
  });
}

// Unlike clearDiskOnCompletion, this removes the folder on the calling thread and blocks until
// done.
void ImageCache::clearDisk() { disk_.removeAll(); }

void ImageCache::cleanDisk() { disk_.clean(); }

long long ImageCache::getSize() { return disk_.totalSize(); }

std::size_t ImageCache::getDiskCount() { return disk_.count(); }
