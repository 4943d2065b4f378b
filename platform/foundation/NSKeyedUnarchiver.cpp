/*
 * Reads archive bytes back into a decoder. initForReadingWithData parses the JSON, checks the
 * header and the nesting depth, then hands the top-level keys to a coder with a fresh session. The
 * one-call helpers decode the root key on top of that. Class factories live in one process-wide
 * name-to-factory map, guarded by a single mutex, written by registerClass and read by
 * factoryForClassName.
 */
#include "platform/foundation/NSKeyedUnarchiver.h"

#include <map>
#include <mutex>

#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSKeyedArchiver.h"
#include "platform/foundation/ValueCoding.h"

namespace {

std::mutex& registryMutex() {
  static std::mutex m;
  return m;
}

std::map<std::string, NSKeyedUnarchiver::Factory, std::less<>>& registry() {
  static std::map<std::string, NSKeyedUnarchiver::Factory, std::less<>> factories;
  return factories;
}

std::shared_ptr<NSKeyedUnarchiver> notAnArchive(NSError* error, const std::string& why) {
  if (error != nullptr) *error = NSError{"NSCocoaErrorDomain", 4864, "not a keyed archive: " + why};
  return nullptr;
}

}  // namespace

void NSKeyedUnarchiver::registerClass(const std::string& className, Factory factory) {
  const std::lock_guard lock(registryMutex());
  registry()[className] = std::move(factory);
}

NSKeyedUnarchiver::Factory NSKeyedUnarchiver::factoryForClassName(const std::string& className) {
  const std::lock_guard lock(registryMutex());
  const auto it = registry().find(className);
  // Returns a copy of the factory, so the caller runs it after the lock is released; an unknown
  // name gives an empty function.
  return it != registry().end() ? it->second : nullptr;
}

NSKeyedUnarchiver::NSKeyedUnarchiver(std::shared_ptr<Session> session, Value keyed)
    : NSCoder(std::move(session), std::move(keyed)) {}

std::shared_ptr<NSKeyedUnarchiver> NSKeyedUnarchiver::initForReadingWithData(const Bytes& data, NSError* error) {
  NSError parseError;
  auto json = parseJSON(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), &parseError,
                        ValueCoding::kMaxTaggedDepth);
  if (!json) return notAnArchive(error, parseError.localizedDescription);
  const Value* archiver = findKey(*json, "$archiver");
  const Value* version = findKey(*json, "$version");
  // $top is reached by pointer into the parsed tree so it can be moved into the coder without
  // copying it.
  Value* top = json->is_object() && json->contains("$top") ? &(*json)["$top"] : nullptr;
  if (archiver == nullptr || *archiver != "ZavoKeyedArchive" || top == nullptr || !top->is_object()) {
    return notAnArchive(error, "no archive header");
  }
  // The header is checked before the version, so a foreign JSON document reports a missing header
  // rather than a version problem.
  if (version == nullptr || *version != 1) return notAnArchive(error, "unknown archive version");
  // Objects nest two levels per object (entry, then its keys).
  if (ValueCoding::nestsDeeperThan(*top, 2 * ValueCoding::kMaxDepth + 2)) return notAnArchive(error, "nesting too deep");
  return std::make_shared<NSKeyedUnarchiver>(newSession(), std::move(*top));
}

std::optional<CodedObject> NSKeyedUnarchiver::unarchiveObjectWithData(const Bytes& data, NSError* error) {
  const auto unarchiver = initForReadingWithData(data, error);
  if (!unarchiver) return std::nullopt;
  auto root = unarchiver->decodeObjectForKey(NSKeyedArchiver::NSKeyedArchiveRootObjectKey);
  // A failure recorded on the coder while decoding takes priority, so the error describes it
  // rather than a missing root.
  if (const auto& failure = unarchiver->error()) {
    if (error != nullptr) *error = *failure;
    return std::nullopt;
  }
  // When the root key is absent and nothing failed, the result is nothing, and the error says so.
  if (!root && error != nullptr) *error = NSError{"NSCocoaErrorDomain", 4864, "archive has no root object"};
  return root;
}

std::optional<CodedObject> NSKeyedUnarchiver::unarchiveObjectWithFile(const std::string& path, NSError* error) {
  // A read failure keeps the file manager's error and never reaches the parser.
  const auto data = NSFileManager::defaultManager()->contentsAtPath(path, error);
  if (!data) return std::nullopt;
  return unarchiveObjectWithData(*data, error);
}
