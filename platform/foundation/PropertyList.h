#pragma once
// Property-list files in our readable format: JSON whose root is an array or
// a dictionary, values in ValueCoding's form (so bytes survive).

#include <optional>
#include <string>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace PropertyList {
// The root array or dictionary; nothing, with an error naming the file, for
// a missing file, malformed JSON or another root kind.
std::optional<Value> readFromFile(const std::string& path, NSError* error = nullptr);
// Nothing unless the root is an array (the platform's arrayWithContentsOfFile).
std::optional<Value> arrayWithContentsOfFile(const std::string& path);
// Nothing unless the root is a dictionary.
std::optional<Value> dictionaryWithContentsOfFile(const std::string& path);
// Writes atomically; false for a root that is no array or dictionary.
[[nodiscard]] bool writeToFile(const Value& root, const std::string& path, NSError* error = nullptr);
}  // namespace PropertyList
