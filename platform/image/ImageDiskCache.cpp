/*
 * Stores each key's bytes as one file named from the key's digest, with a running byte total so
 * most stores need no folder scan. A file's modification time is set to the run loop clock when
 * stored and read back as its storage time, which drives both expiry and oldest-first trimming.
 * Public calls take mutex_; the Locked helpers expect it held. An unknown total or an overflowing
 * store triggers a rescan, deleting expired files and then the oldest until the total fits.
 */
#include "platform/image/ImageDiskCache.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/foundation/Crypto.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/RunLoop.h"

namespace {

// Stamps the file with the run loop's clock, so ages follow the manual clock in tests.
void stampNow(const std::string& path) {
  const double now = Clock::now();
  timespec times[2];
  times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(std::floor(now));
  // Splits the clock's seconds into whole and fractional parts: 100.25 gives 100 seconds and
  // 250000000 nanoseconds, set as both access and modification time.
  times[0].tv_nsec = times[1].tv_nsec = static_cast<long>((now - std::floor(now)) * 1e9);
  if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) LOG_WARN("could not set the time of {}", path);
}

}  // namespace

ImageDiskCache::ImageDiskCache(std::string directory, long long limitBytes, double maxAgeSeconds)
    : directory_(std::move(directory)), limit_(limitBytes), maxAge_(maxAgeSeconds) {}

std::string ImageDiskCache::pathForKey(const std::string& key) const {
  // The first 64 hex characters of the key's SHA-384 digest, so every key maps to a fixed-length
  // file name inside the folder.
  return NSStringByAppendingPathComponent(directory_, Crypto::hex(Crypto::sha384(key)).substr(0, 64));
}

bool ImageDiskCache::expired(double storedAt) const { return Clock::now() - storedAt > maxAge_; }

std::optional<ImageDiskCache::File> ImageDiskCache::fileLocked(const std::string& path) const {
  const auto attributes = NSFileManager::defaultManager()->attributesOfItemAtPath(path);
  // Missing paths and anything other than a regular file, such as a subfolder, count as absent.
  if (!attributes || attributes->fileType != NSFileType::Regular) return std::nullopt;
  return File{path, static_cast<long long>(attributes->fileSize), attributes->modificationDate};
}

bool ImageDiskCache::store(const std::string& key, const Bytes& data) {
  const std::lock_guard lock(mutex_);
  const auto files = NSFileManager::defaultManager();
  NSError error;
  if (!files->createDirectoryAtPath_withIntermediateDirectories(directory_, true, &error)) {
    LOG_WARN("image disk cache folder unavailable: {}", error.localizedDescription);
    return false;
  }
  const std::string path = pathForKey(key);
  // The size of the file being replaced is read before writing, so the running total can subtract
  // it.
  const auto previous = fileLocked(path);
  if (!files->writeData_toFile_atomically(data, path, true, &error)) {
    LOG_WARN("image disk cache write failed: {}", error.localizedDescription);
    return false;
  }
  stampNow(path);
  // For example, a known 250 MB total with a 2 MB file replaced by 10 MB becomes 258 MB, which is
  // over a 256 MB limit and triggers a trim.
  if (knownSize_) *knownSize_ += static_cast<long long>(data.size()) - (previous ? previous->size : 0);
  if (!knownSize_ || *knownSize_ > limit_) trimLocked();
  return true;
}

std::optional<Bytes> ImageDiskCache::read(const std::string& key) {
  const std::lock_guard lock(mutex_);
  const std::string path = pathForKey(key);
  const auto file = fileLocked(path);
  if (!file) return std::nullopt;
  // An expired file is deleted as it is found and read as a miss.
  if (expired(file->storedAt)) {
    (void)NSFileManager::defaultManager()->removeItemAtPath(path);
    if (knownSize_) *knownSize_ -= file->size;
    return std::nullopt;
  }
  return NSFileManager::defaultManager()->contentsAtPath(path);
}

bool ImageDiskCache::exists(const std::string& key) {
  const std::lock_guard lock(mutex_);
  const auto file = fileLocked(pathForKey(key));
  // Unlike read, this reports an expired file absent but leaves it on disk.
  return file && !expired(file->storedAt);
}

void ImageDiskCache::remove(const std::string& key) {
  const std::lock_guard lock(mutex_);
  const std::string path = pathForKey(key);
  if (const auto file = fileLocked(path)) {
    (void)NSFileManager::defaultManager()->removeItemAtPath(path);
    if (knownSize_) *knownSize_ -= file->size;
  }
}

void ImageDiskCache::removeAll() {
  const std::lock_guard lock(mutex_);
  const auto files = NSFileManager::defaultManager();
  if (files->fileExistsAtPath(directory_)) {
    NSError error;
    if (!files->removeItemAtPath(directory_, &error)) {
      LOG_WARN("image disk cache not cleared: {}", error.localizedDescription);
    }
  }
  // The folder is not recreated here; store creates it again before its next write.
  knownSize_ = 0;
}

std::vector<ImageDiskCache::File> ImageDiskCache::scanLocked() {
  std::vector<File> out;
  long long total = 0;
  const auto files = NSFileManager::defaultManager();
  const auto names = files->contentsOfDirectoryAtPath(directory_);
  for (const std::string& name : names.value_or(std::vector<std::string>{})) {
    const auto file = fileLocked(NSStringByAppendingPathComponent(directory_, name));
    if (!file) continue;
    if (expired(file->storedAt)) {
      (void)files->removeItemAtPath(file->path);
      continue;
    }
    total += file->size;
    out.push_back(*file);
  }
  std::sort(out.begin(), out.end(), [](const File& a, const File& b) { return a.storedAt < b.storedAt; });
  // Only unexpired files count toward the total.
  knownSize_ = total;
  return out;
}

void ImageDiskCache::trimLocked() {
  const auto files = scanLocked();
  // scanLocked has just set knownSize_, so it holds a value here.
  long long total = *knownSize_;
  for (const File& file : files) {
    // Files come oldest first, and removal stops as soon as the total fits the limit.
    if (total <= limit_) break;
    (void)NSFileManager::defaultManager()->removeItemAtPath(file.path);
    total -= file.size;
  }
  knownSize_ = total;
}

long long ImageDiskCache::totalSize() {
  const std::lock_guard lock(mutex_);
  scanLocked();
  return *knownSize_;
}

std::size_t ImageDiskCache::count() {
  const std::lock_guard lock(mutex_);
  return scanLocked().size();
}

void ImageDiskCache::clean() {
  const std::lock_guard lock(mutex_);
  trimLocked();
}
