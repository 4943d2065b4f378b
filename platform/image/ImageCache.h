#pragma once
// The image cache: decoded images in memory (ImageMemoryCache) over the
// downloaded bytes on disk (ImageDiskCache), both keyed by the picture's
// absolute address text. A disk hit is decoded with the cache's decoders and
// kept in memory from then on.

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Value.h"
#include "platform/image/ImageCachePolicy.h"
#include "platform/image/ImageCacheType.h"
#include "platform/image/ImageDecoders.h"
#include "platform/image/ImageDiskCache.h"
#include "platform/image/ImageMemoryCache.h"

class UIImage;

class ImageCache : public std::enable_shared_from_this<ImageCache> {
 public:
  using QueryCompletion = std::function<void(std::shared_ptr<UIImage> image, ImageCacheType cacheType)>;

  // Made on first use with ImageCachePolicy::fromSettings() and the shared decoders.
  static std::shared_ptr<ImageCache> sharedImageCache();
  static std::shared_ptr<ImageCache> create(ImageCachePolicy policy,
                                            std::shared_ptr<ImageDecoders> decoders = ImageDecoders::shared());

  // Keeps the image in memory and, with `toDisk`, the downloaded bytes on disk.
  void storeImage_imageData_forKey_toDisk(std::shared_ptr<UIImage> image, const Bytes& data, const std::string& key,
                                          bool toDisk);
  // Without bytes: memory, and with `toDisk` the picture encoded as PNG.
  void storeImage_forKey_toDisk(std::shared_ptr<UIImage> image, const std::string& key, bool toDisk = true);

  std::shared_ptr<UIImage> imageFromMemoryCacheForKey(const std::string& key);
  // Memory first, else the disk copy decoded (and then kept in memory);
  // nullptr when neither holds a picture. Blocks on the disk.
  std::shared_ptr<UIImage> imageFromDiskCacheForKey(const std::string& key);
  bool diskImageExistsWithKey(const std::string& key);
  // Memory or disk.
  bool cachedImageExistsForKey(const std::string& key);

  // A memory hit answers inside the call; otherwise the disk is read and
  // decoded off the main loop and `done` runs on main (nullptr and
  // ImageCacheTypeNone for a miss).
  void queryDiskCacheForKey(const std::string& key, QueryCompletion done);

  void removeImageForKey(const std::string& key);
  void clearMemory();
  // Empties the disk store off the main loop; `completion` then runs on main.
  void clearDiskOnCompletion(std::function<void()> completion);
  void clearDisk();
  // Drops expired files, then the oldest beyond the size bound.
  void cleanDisk();
  // Bytes on disk.
  long long getSize();
  std::size_t getDiskCount();

  ImageMemoryCache& memoryCache() { return memory_; }
  ImageDiskCache& diskCache() { return disk_; }
  const ImageCachePolicy& policy() const { return policy_; }
  const std::shared_ptr<ImageDecoders>& decoders() const { return decoders_; }

  ImageCache(ImageCachePolicy policy, std::shared_ptr<ImageDecoders> decoders);

 private:
  std::shared_ptr<UIImage> decodeFromDisk(const std::string& key);

  ImageCachePolicy policy_;
  std::shared_ptr<ImageDecoders> decoders_;
  ImageMemoryCache memory_;
  ImageDiskCache disk_;
  dispatch_queue_t ioQueue_;
};
