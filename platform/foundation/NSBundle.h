#pragma once
// The application bundle: its resources folder, its info dictionary and its
// localized texts.
//
// The main bundle's resources are the folder named by the ZAVO_RESOURCES
// environment variable, else <source root>/resources (ZAVO_SOURCE_ROOT at
// build time). Property lists are JSON files (see PropertyList.h). Localized
// texts live in "<table>.strings" files (default table "Localizable"), each a
// JSON dictionary from key to text, in the resources folder.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

class NSBundle {
 public:
  static std::shared_ptr<NSBundle> mainBundle();
  // A bundle whose resources are the folder at `path`.
  static std::shared_ptr<NSBundle> bundleWithPath(const std::string& path);

  const std::string& resourcePath() const { return resourcePath_; }
  // "<resources>/<name>.<type>" when that file exists; `type` may be empty or
  // already be part of `name` ("logo.png" with type "").
  std::optional<std::string> pathForResource_ofType(std::string_view name, std::string_view type) const;

  // CFBundleShortVersionString and CFBundleVersion: the project's version.
  const Value& infoDictionary() const { return info_; }
  std::optional<Value> objectForInfoDictionaryKey(std::string_view key) const;

  // The text for `key` in `table` ("Localizable" when empty); when absent,
  // `value` if it is not empty, else the key itself.
  std::string localizedStringForKey_value_table(std::string_view key, std::string_view value = {},
                                                std::string_view table = {}) const;

  explicit NSBundle(std::string resourcePath);

 private:
  const Value& table(const std::string& name) const;

  std::string resourcePath_;
  Value info_;
  mutable std::mutex tablesMutex_;
  mutable std::map<std::string, Value, std::less<>> tables_;
};

// The main bundle's text for `key` (the platform's NSLocalizedString).
std::string NSLocalizedString(std::string_view key, std::string_view comment = {});
