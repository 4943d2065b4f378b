/*
 * Maps each folder kind to a fixed path under the data root taken from Settings. Every path built
 * here goes through NSStringByAppendingPathComponent.
 */
#include "platform/foundation/NSPathUtilities.h"

#include "platform/foundation/Settings.h"

namespace {

const char* relativeFolder(NSSearchPathDirectory directory) {
  switch (directory) {
    case NSLibraryDirectory: return "Library";
    case NSDocumentDirectory: return "Documents";
    case NSCachesDirectory: return "Library/Caches";
    case NSApplicationSupportDirectory: return "Library/Application Support";
  }
  // Reached for a value outside the enum's cases, which makes the search answer an empty list.
  return nullptr;
}

}  // namespace

std::vector<std::string> NSSearchPathForDirectoriesInDomains(NSSearchPathDirectory directory,
                                                             NSSearchPathDomainMask domains, bool expandTilde) {
  const char* folder = relativeFolder(directory);
  if (folder == nullptr || (domains & NSUserDomainMask) == 0) return {};
  // Example: NSCachesDirectory with expandTilde false gives "~/Library/Caches".
  return {NSStringByAppendingPathComponent(expandTilde ? NSHomeDirectory() : std::string("~"), folder)};
}

std::string NSHomeDirectory() { return Settings::shared().dataRoot; }

std::string NSTemporaryDirectory() { return NSStringByAppendingPathComponent(NSHomeDirectory(), "tmp") + "/"; }

std::string NSStringByExpandingTildeInPath(std::string_view path) {
  if (path == "~") return NSHomeDirectory();
  if (path.substr(0, 2) == "~/") return NSStringByAppendingPathComponent(NSHomeDirectory(), path.substr(2));
  return std::string(path);
}

std::string NSStringByAppendingPathComponent(std::string_view path, std::string_view component) {
  while (!component.empty() && component.front() == '/') component.remove_prefix(1);
  std::string out(path);
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  if (component.empty()) return out;
  if (out.empty()) return std::string(component);
  if (out.back() != '/') out += '/';
  return out + std::string(component);
}
