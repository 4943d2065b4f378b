/*
 * Reads and writes JSON files whose root is an array or dictionary, using ValueCoding to carry
 * tagged values such as bytes. readFromFile runs read, parse, root check and decode in that order,
 * stopping at the first failure with one error naming the path. The array and dictionary helpers
 * wrap it and discard the error.
 */
#include "platform/foundation/PropertyList.h"

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/ValueCoding.h"

namespace PropertyList {
namespace {

// Always yields nullopt, so callers can return it directly. `error` is filled only when given.
std::optional<Value> failed(NSError* error, const std::string& path, const std::string& what) {
  if (error != nullptr) *error = NSError{"NSCocoaErrorDomain", 3840, "property list " + path + ": " + what};
  return std::nullopt;
}

}  // namespace

std::optional<Value> readFromFile(const std::string& path, NSError* error) {
  NSError problem;
  const auto text = NSFileManager::defaultManager()->stringWithContentsOfFile(path, &problem);
  if (!text) return failed(error, path, problem.localizedDescription);
  const auto json = parseJSON(*text, &problem, ValueCoding::kMaxTaggedDepth);
  if (!json) return failed(error, path, problem.localizedDescription);
  // The root kind is checked before decoding, so a bare scalar file is rejected with its own
  // message.
  if (!json->is_array() && !json->is_object()) return failed(error, path, "root is neither an array nor a dictionary");
  auto value = ValueCoding::decode(*json, &problem);
  if (!value) return failed(error, path, problem.localizedDescription);
  return value;
}

std::optional<Value> arrayWithContentsOfFile(const std::string& path) {
  auto v = readFromFile(path);
  // The error is dropped. A missing file and a dictionary root both give nothing here.
  if (!v || !v->is_array()) return std::nullopt;
  return v;
}

std::optional<Value> dictionaryWithContentsOfFile(const std::string& path) {
  auto v = readFromFile(path);
  if (!v || !v->is_object()) return std::nullopt;
  return v;
}

bool writeToFile(const Value& root, const std::string& path, NSError* error) {
  if (!root.is_array() && !root.is_object()) {
    // Only the error out-parameter matters here, so failed's return value is ignored.
    failed(error, path, "root is neither an array nor a dictionary");
    return false;
  }
  const auto coded = ValueCoding::encode(root, error);
  // Written with two-space indentation. Invalid UTF-8 is replaced rather than throwing.
  return coded && NSFileManager::defaultManager()->writeString_toFile_atomically(coded->dump(2, ' ', false, Value::error_handler_t::replace), path, true, error);
}

}  // namespace PropertyList
