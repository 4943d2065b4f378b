#pragma once
// Byte counts of files, folder trees and the device's storage, as the
// settings screen shows them. Each operation has a form on a given file
// manager and one on the default manager. A size of 0 also stands for
// something that could not be read.

#include <cstdint>
#include <optional>
#include <string>

class NSFileManager;

namespace Addtions {
// A plain file: its size. A folder: the sum of every file below it, at any
// depth (folders count 0). Nothing there: 0. No path: the home folder.
std::uint64_t sizeAtPath(const NSFileManager& manager, const std::optional<std::string>& path);
std::uint64_t sizeAtPath(const std::optional<std::string>& path);
// Of the file system holding the home folder.
std::uint64_t systemTotalSize(const NSFileManager& manager);
std::uint64_t systemTotalSize();
std::uint64_t systemFreeSize(const NSFileManager& manager);
std::uint64_t systemFreeSize();
}  // namespace Addtions
