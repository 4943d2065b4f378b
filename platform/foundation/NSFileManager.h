#pragma once
// The platform's file manager on the local file system: existence, folders,
// removal of whole trees, attributes, listings, file-system sizes, and whole
// file reads and (atomic) writes. Paths are UTF-8 texts. Failures answer
// false or nothing and fill the optional error; nothing throws.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

enum class NSFileType { Regular, Directory, SymbolicLink, Other };

struct NSFileAttributes {
  std::uint64_t fileSize = 0;
  NSFileType fileType = NSFileType::Other;
  // Seconds since 1970.
  double modificationDate = 0;
};

// What tells one version of a file from another, from one look at it.
struct NSFileStamp {
  long long size = 0;
  // Nanoseconds since 1970.
  long long modified = 0;
  bool operator==(const NSFileStamp&) const = default;
};

struct NSFileSystemAttributes {
  std::uint64_t systemSize = 0;
  std::uint64_t systemFreeSize = 0;
};

class NSFileManager {
 public:
  static std::shared_ptr<NSFileManager> defaultManager();

  // Follows symbolic links, as the platform does.
  bool fileExistsAtPath(const std::string& path, bool* isDirectory = nullptr) const;
  [[nodiscard]] bool createDirectoryAtPath_withIntermediateDirectories(const std::string& path, bool intermediates,
                                                                       NSError* error = nullptr) const;
  // Removes a file, a link or a whole folder tree.
  [[nodiscard]] bool removeItemAtPath(const std::string& path, NSError* error = nullptr) const;
  // Fails when something is already at the destination.
  [[nodiscard]] bool moveItemAtPath_toPath(const std::string& from, const std::string& to,
                                           NSError* error = nullptr) const;
  [[nodiscard]] bool copyItemAtPath_toPath(const std::string& from, const std::string& to,
                                           NSError* error = nullptr) const;

  // Of the item itself (a link is reported as a link).
  std::optional<NSFileAttributes> attributesOfItemAtPath(const std::string& path, NSError* error = nullptr) const;
  // The size and time of a plain file (links followed), with a single
  // system call; nothing for anything else or nothing there. For keeping
  // what was read from a file until it changes.
  std::optional<NSFileStamp> stampOfFileAtPath(const std::string& path) const;
  // Total and free bytes of the file system holding `path`.
  std::optional<NSFileSystemAttributes> attributesOfFileSystemForPath(const std::string& path,
                                                                      NSError* error = nullptr) const;

  // Names of a folder's entries, sorted.
  std::optional<std::vector<std::string>> contentsOfDirectoryAtPath(const std::string& path,
                                                                    NSError* error = nullptr) const;
  // Paths relative to `path` of every entry below it at any depth, each
  // folder before its contents, siblings sorted; links are not followed.
  std::optional<std::vector<std::string>> subpathsOfDirectoryAtPath(const std::string& path,
                                                                    NSError* error = nullptr) const;

  // The bytes of a file, or nothing.
  std::optional<Bytes> contentsAtPath(const std::string& path, NSError* error = nullptr) const;
  // Nothing, with an error, when the file is not valid UTF-8.
  std::optional<std::string> stringWithContentsOfFile(const std::string& path, NSError* error = nullptr) const;
  // Writes a whole file; `atomically` goes through a temporary file and a
  // rename so that readers see the old or the new file, never a part.
  [[nodiscard]] bool writeData_toFile_atomically(const Bytes& data, const std::string& path, bool atomically,
                                                 NSError* error = nullptr) const;
  [[nodiscard]] bool writeString_toFile_atomically(std::string_view text, const std::string& path, bool atomically,
                                                   NSError* error = nullptr) const;
};
