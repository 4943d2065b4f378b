/*
 * Finds resources under one folder, answers a fixed info dictionary holding the build's version,
 * and looks up localized texts in "<table>.strings" files. Each file is read once and cached per
 * table name. Localized lookups go through table, which uses pathForResource_ofType to find the
 * file and keeps an empty dictionary when the file is missing or unreadable. The main bundle is
 * built on first use and then shared.
 */
#include "platform/foundation/NSBundle.h"

#include <cstdlib>

#include "platform/foundation/Log.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSPathUtilities.h"
#include "platform/foundation/PropertyList.h"

#ifndef ZAVO_VERSION
#error "ZAVO_VERSION comes from the project version (platform/foundation/CMakeLists.txt)"
#endif

namespace {

std::string mainResourcePath() {
  // A set but empty ZAVO_RESOURCES counts as unset and falls back to <source root>/resources.
  if (const char* env = std::getenv("ZAVO_RESOURCES"); env != nullptr && *env != '\0') return env;
  return NSStringByAppendingPathComponent(ZAVO_SOURCE_ROOT, "resources");
}

}  // namespace

NSBundle::NSBundle(std::string resourcePath)
    : resourcePath_(std::move(resourcePath)),
      info_(Value::object({{"CFBundleShortVersionString", ZAVO_VERSION}, {"CFBundleVersion", ZAVO_VERSION}})) {}

std::shared_ptr<NSBundle> NSBundle::mainBundle() {
  // Built once on the first call, so a later change to ZAVO_RESOURCES does not move the main
  // bundle.
  static const auto main = std::make_shared<NSBundle>(mainResourcePath());
  return main;
}

std::shared_ptr<NSBundle> NSBundle::bundleWithPath(const std::string& path) { return std::make_shared<NSBundle>(path); }

std::optional<std::string> NSBundle::pathForResource_ofType(std::string_view name, std::string_view type) const {
  // Any name containing ".." answers nothing, so "../x" never reaches a file outside the resources
  // folder.
  if (name.empty() || name.find("..") != std::string_view::npos) return std::nullopt;
  std::string file(name);
  if (!type.empty()) {
    // A type given with or without its dot names the same file: "strings" and ".strings" both give
    // "Localizable.strings".
    if (type.front() != '.') file += '.';
    file += type;
  }
  std::string path = NSStringByAppendingPathComponent(resourcePath_, file);
  bool isDirectory = false;
  // A folder with the resource's name counts as absent.
  if (!NSFileManager::defaultManager()->fileExistsAtPath(path, &isDirectory) || isDirectory) return std::nullopt;
  return path;
}

std::optional<Value> NSBundle::objectForInfoDictionaryKey(std::string_view key) const {
  if (const Value* v = findKey(info_, key)) return *v;
  return std::nullopt;
}

const Value& NSBundle::table(const std::string& name) const {
  // The lock covers both lookup and insertion. The returned reference stays valid because std::map
  // entries do not move when others are added.
  const std::lock_guard lock(tablesMutex_);
  if (const auto it = tables_.find(name); it != tables_.end()) return it->second;
  Value entries = Value::object();
  // A missing file leaves the table empty without a warning. Either way the empty table is cached,
  // so a file added later is not read.
  if (const auto path = pathForResource_ofType(name, "strings")) {
    NSError error;
    if (auto read = PropertyList::readFromFile(*path, &error); read && read->is_object()) {
      entries = std::move(*read);
    } else {
      LOG_WARN("localized texts {} unreadable: {}", *path, read ? "root is not a dictionary" : error.localizedDescription);
    }
  }
  return tables_.emplace(name, std::move(entries)).first->second;
}

std::string NSBundle::localizedStringForKey_value_table(std::string_view key, std::string_view value,
                                                       std::string_view tableName) const {
  const Value& entries = table(tableName.empty() ? std::string("Localizable") : std::string(tableName));
  // Only a string entry counts. A number or dictionary under the key falls back, so key "ok" with
  // an empty value answers "ok".
  if (const Value* text = findKey(entries, key); text != nullptr && text->is_string()) return text->get<std::string>();
  return std::string(value.empty() ? key : value);
}

// The comment is ignored: the main bundle's default table is searched, with the key itself as the
// fallback.
std::string NSLocalizedString(std::string_view key, std::string_view /*comment*/) {
  return NSBundle::mainBundle()->localizedStringForKey_value_table(key);
}
