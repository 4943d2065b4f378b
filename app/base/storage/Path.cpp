/*
 * Resolves the app's folders through the platform's user-domain search and creates the cache
 * subfolders on demand under one lock. It also turns paths into file addresses and user ids into
 * file names. resourcesDirectory, imageDirectory and dataDirectory each go through ensureFolder,
 * so every call can recreate what cache clearing removed. The other folders are only looked up.
 */
#include "app/base/storage/Path.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/foundation/Crypto.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPathUtilities.h"

namespace {

std::mutex& folderMutex() {
  static std::mutex mutex;
  return mutex;
}

// Percent-encodes what cannot stand in a file address ("Application Support").
std::string fileAddress(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "file://";
  for (const unsigned char c : path) {
    const bool plain = std::isalnum(c) != 0 || c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      // Each byte outside the plain set becomes '%' and two uppercase hex digits: a space (0x20)
      // gives "%20", so "Application Support" becomes "Application%20Support".
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  // The trailing slash marks the address as a folder.
  return out + "/";
}

std::string userFolder(NSSearchPathDirectory directory) {
  const auto paths = NSSearchPathForDirectoriesInDomains(directory, NSUserDomainMask, true);
  // The last match is taken; an empty search result gives the empty text, otherwise a leading
  // tilde is expanded.
  return paths.empty() ? std::string() : NSStringByExpandingTildeInPath(paths.back());
}

// Makes the folder when nothing exists at `path`; errors are only logged,
// the path is answered either way.
std::string ensureFolder(const std::string& path) {
  // Holding the lock stops concurrent callers from racing between the existence check and the
  // creation.
  const std::scoped_lock lock(folderMutex());
  const auto manager = NSFileManager::defaultManager();
  if (!manager->fileExistsAtPath(path)) {
    NSError error;
    if (!manager->createDirectoryAtPath_withIntermediateDirectories(path, true, &error)) {
      LOG_WARN("cannot make folder {}: {}", path, error.description());
    }
  }
  return path;
}

}  // namespace

namespace Path {

std::string cacheDirectory() { return userFolder(NSCachesDirectory); }

std::string resourcesDirectory() {
  return ensureFolder(NSStringByAppendingPathComponent(cacheDirectory(), "Resources"));
}

std::string imageDirectory() {
  return ensureFolder(NSStringByAppendingPathComponent(resourcesDirectory(), "Images"));
}

std::string dataDirectory() { return ensureFolder(NSStringByAppendingPathComponent(resourcesDirectory(), "Datum")); }

std::string documentDirectory() { return userFolder(NSDocumentDirectory); }

std::string applcationSuppportDirectory() { return userFolder(NSApplicationSupportDirectory); }

std::optional<std::string> URLForDirectory(unsigned long directory) {
  const auto paths =
      NSSearchPathForDirectoriesInDomains(static_cast<NSSearchPathDirectory>(directory), NSUserDomainMask, true);
  if (paths.empty()) return std::nullopt;
  return fileAddress(paths.back());
}

std::string documentURL() { return URLForDirectory(NSDocumentDirectory).value_or(std::string()); }

std::string accountName(const std::string& userId) {
  // For example, "42" gives "u42", while "a/b" fails the plain test and gives "x" plus the hex
  // digest.
  const bool plain = !userId.empty() && userId.size() <= 64 && std::all_of(userId.begin(), userId.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
  });
  if (plain) return "u" + userId;
  return "x" + Crypto::hex(Crypto::sha384(userId));
}

}  // namespace Path
