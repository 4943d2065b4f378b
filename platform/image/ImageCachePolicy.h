#pragma once
// The image cache's bounds and place, from the settings by default.

#include <string>

struct ImageCachePolicy {
  // Decoded bytes held in memory at most; least recently used go first.
  long long memoryBytes = 64ll << 20;
  // File bytes on disk at most; the oldest stored go first.
  long long diskBytes = 256ll << 20;
  // A file older than this is gone (seconds since it was stored).
  double diskMaxAgeSeconds = 7 * 24 * 3600.0;
  // Folder of the disk store.
  std::string diskPath;

  // Settings::shared()'s bounds; the folder "ImageCache" in the caches folder.
  static ImageCachePolicy fromSettings();
};
