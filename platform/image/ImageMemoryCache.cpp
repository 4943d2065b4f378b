/*
 * Keeps decoded images in a list ordered from most to least recently used, with a map from key to
 * list position for lookups. Every public call takes the one mutex. The byte total is adjusted
 * wherever an entry is added or dropped, so it matches the sum of the listed costs.
 */
#include "platform/image/ImageMemoryCache.h"

#include "platform/image/UIImage.h"

ImageMemoryCache::ImageMemoryCache(long long limitBytes) : limit_(limitBytes) {}

// An image without a pixel grid costs 0, and setImage refuses to keep a zero cost.
long long ImageMemoryCache::costOf(const UIImage& image) {
  const CGImageRef grid = image.CGImage();
  return grid ? static_cast<long long>(grid->byteCount()) : 0;
}

void ImageMemoryCache::setImage(const std::string& key, std::shared_ptr<UIImage> image) {
  const std::lock_guard lock(mutex_);
  // Any old entry under the key goes first, so setting null, or an image too large to keep, still
  // removes the previous one.
  if (const auto found = index_.find(key); found != index_.end()) {
    total_ -= found->second->cost;
    entries_.erase(found->second);
    index_.erase(found);
  }
  if (!image) return;
  const long long cost = costOf(*image);
  if (cost <= 0 || cost > limit_) return;
  // Makes room before inserting. With limit 100, total 80 and cost 30, entries are evicted from
  // the back until the total is 70 or less.
  evictLocked(cost);
  entries_.push_front({key, std::move(image), cost});
  index_[key] = entries_.begin();
  total_ += cost;
}

std::shared_ptr<UIImage> ImageMemoryCache::image(const std::string& key) {
  const std::lock_guard lock(mutex_);
  const auto found = index_.find(key);
  if (found == index_.end()) return nullptr;
  // splice moves the node without invalidating list iterators, so the stored index entry stays
  // valid.
  entries_.splice(entries_.begin(), entries_, found->second);
  return found->second->image;
}

bool ImageMemoryCache::contains(const std::string& key) const {
  const std::lock_guard lock(mutex_);
  return index_.count(key) != 0;
}

void ImageMemoryCache::remove(const std::string& key) {
  const std::lock_guard lock(mutex_);
  const auto found = index_.find(key);
  if (found == index_.end()) return;
  total_ -= found->second->cost;
  entries_.erase(found->second);
  index_.erase(found);
}

void ImageMemoryCache::removeAll() {
  const std::lock_guard lock(mutex_);
  entries_.clear();
  index_.clear();
  total_ = 0;
}

long long ImageMemoryCache::totalCost() const {
  const std::lock_guard lock(mutex_);
  return total_;
}

std::size_t ImageMemoryCache::count() const {
  const std::lock_guard lock(mutex_);
  return entries_.size();
}

long long ImageMemoryCache::limit() const {
  const std::lock_guard lock(mutex_);
  return limit_;
}

void ImageMemoryCache::setLimit(long long limitBytes) {
  const std::lock_guard lock(mutex_);
  limit_ = limitBytes;
  evictLocked(0);
}

void ImageMemoryCache::evictLocked(long long room) {
  while (!entries_.empty() && total_ + room > limit_) {
    total_ -= entries_.back().cost;
    index_.erase(entries_.back().key);
    entries_.pop_back();
  }
}
