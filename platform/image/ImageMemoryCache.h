#pragma once
// Decoded images by key, bounded by the bytes of their pixel grids: adding
// one evicts the least recently used until the total fits the bound, and an
// image larger than the whole bound is not kept. Safe from any thread.

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

class UIImage;

class ImageMemoryCache {
 public:
  explicit ImageMemoryCache(long long limitBytes);

  void setImage(const std::string& key, std::shared_ptr<UIImage> image);
  // Marks the entry as just used.
  std::shared_ptr<UIImage> image(const std::string& key);
  bool contains(const std::string& key) const;
  void remove(const std::string& key);
  void removeAll();

  long long totalCost() const;
  std::size_t count() const;
  long long limit() const;
  // A lower bound evicts at once.
  void setLimit(long long limitBytes);

  static long long costOf(const UIImage& image);

 private:
  struct Entry {
    std::string key;
    std::shared_ptr<UIImage> image;
    long long cost;
  };
  void evictLocked(long long room);

  mutable std::mutex mutex_;
  long long limit_;
  long long total_ = 0;
  // Most recently used first.
  std::list<Entry> entries_;
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};
