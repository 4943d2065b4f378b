/*
 * Counts bytes on disk through an NSFileManager. A plain file is measured by its own attributes,
 * and a folder by walking every subpath below it. The storage totals come from the attributes of
 * the file system that holds the home folder, and anything that cannot be read counts as 0.
 */
#include "app/base/storage/Addtions.h"

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPathUtilities.h"

namespace Addtions {

std::uint64_t sizeAtPath(const NSFileManager& manager, const std::optional<std::string>& path) {
  const std::string root = path.value_or(NSHomeDirectory());
  bool isDirectory = false;
  // A missing path also falls through to the walk. Its subpath list is then absent, so the answer
  // is 0.
  if (manager.fileExistsAtPath(root, &isDirectory) && !isDirectory) {
    const auto attributes = manager.attributesOfItemAtPath(root);
    return attributes ? attributes->fileSize : 0;
  }
  std::uint64_t total = 0;
  for (const auto& relative : manager.subpathsOfDirectoryAtPath(root).value_or(std::vector<std::string>{})) {
    const auto attributes = manager.attributesOfItemAtPath(NSStringByAppendingPathComponent(root, relative));
    // Folders are skipped and only files add up: a folder holding a.txt of 100 bytes and sub/b of
    // 50 bytes answers 150.
    if (attributes && attributes->fileType != NSFileType::Directory) total += attributes->fileSize;
  }
  return total;
}

std::uint64_t sizeAtPath(const std::optional<std::string>& path) {
  return sizeAtPath(*NSFileManager::defaultManager(), path);
}

std::uint64_t systemTotalSize(const NSFileManager& manager) {
  const auto attributes = manager.attributesOfFileSystemForPath(NSHomeDirectory());
  return attributes ? attributes->systemSize : 0;
}

std::uint64_t systemTotalSize() { return systemTotalSize(*NSFileManager::defaultManager()); }

std::uint64_t systemFreeSize(const NSFileManager& manager) {
  const auto attributes = manager.attributesOfFileSystemForPath(NSHomeDirectory());
  return attributes ? attributes->systemFreeSize : 0;
}

std::uint64_t systemFreeSize() { return systemFreeSize(*NSFileManager::defaultManager()); }

}  // namespace Addtions
