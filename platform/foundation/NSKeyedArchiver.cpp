/*
 * Turns what an NSCoder has collected into archive bytes. encodedData wraps the keyed form in a
 * JSON header with the archiver name, version 1 and the top-level keys. The one-object helpers
 * first encode a root under the root key, then return those bytes or write them atomically.
 */
#include "platform/foundation/NSKeyedArchiver.h"

#include "platform/foundation/NSFileManager.h"

std::shared_ptr<NSKeyedArchiver> NSKeyedArchiver::init() { return std::make_shared<NSKeyedArchiver>(); }

std::optional<Bytes> NSKeyedArchiver::encodedData(NSError* error) const {
  // An error recorded by any earlier encode wins, so a partial archive is never returned.
  if (const auto& failure = this->error()) {
    if (error != nullptr) *error = *failure;
    return std::nullopt;
  }
  const Value archive = Value::object({{"$archiver", "ZavoKeyedArchive"}, {"$version", 1}, {"$top", keyedForm()}});
  const std::string text = toJSON(archive);
  return Bytes(text.begin(), text.end());
}

std::optional<Bytes> NSKeyedArchiver::archivedDataWithRootObject(const CodedObject& root, NSError* error) {
  NSKeyedArchiver archiver;
  archiver.encodeObject_forKey(root, NSKeyedArchiveRootObjectKey);
  return archiver.encodedData(error);
}

bool NSKeyedArchiver::archiveRootObject_toFile(const CodedObject& root, const std::string& path, NSError* error) {
  const auto data = archivedDataWithRootObject(root, error);
  return data && NSFileManager::defaultManager()->writeData_toFile_atomically(*data, path, true, error);
}
