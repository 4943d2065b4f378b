#pragma once
// Downloaded picture bytes by key, one file per key in one folder, named by a
// digest of the key. Bounded by total bytes (the oldest stored go first when
// a store goes over) and by age (a file stored longer ago than the maximum
// age reads as absent and is removed). Ages follow the run loop's clock: the
// file's time is set to Clock::now() when it is stored. Safe from any thread;
// every call touches the disk, so the loader calls them off the main loop
// except the quick existence checks.

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

class ImageDiskCache {
 public:
  ImageDiskCache(std::string directory, long long limitBytes, double maxAgeSeconds);

  const std::string& directory() const { return directory_; }
  std::string pathForKey(const std::string& key) const;

  // Atomic (a reader sees the old file or the new one). False when it could not be written.
  bool store(const std::string& key, const Bytes& data);
  std::optional<Bytes> read(const std::string& key);
  bool exists(const std::string& key);
  void remove(const std::string& key);
  void removeAll();

  // Bytes of the stored files (expired ones are removed first).
  long long totalSize();
  std::size_t count();
  // Removes expired files, then the oldest until the total fits the bound.
  void clean();

 private:
  struct File {
    std::string path;
    long long size;
    double storedAt;
  };
  bool expired(double storedAt) const;
  std::optional<File> fileLocked(const std::string& path) const;
  // Every file, oldest first; expired ones removed on the way.
  std::vector<File> scanLocked();
  void trimLocked();

  std::mutex mutex_;
  std::string directory_;
  long long limit_;
  double maxAge_;
  // Bytes on disk as far as this store knows; unknown until the first scan.
  std::optional<long long> knownSize_;
};
