#pragma once
// Writes keyed archives. The byte format is this program's own: JSON text
// {"$archiver": "ZavoKeyedArchive", "$version": 1, "$top": {key: node}}, where
// a node is a plain value in ValueCoding's form, {"$class": name, "$keys":
// {key: node}} for an archivable object, or {"$array": [node, ...]}.

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSCoder.h"

class NSKeyedArchiver : public NSCoder {
 public:
  // The key under which the one-object forms below store their root.
  static constexpr const char* NSKeyedArchiveRootObjectKey = "root";

  static std::shared_ptr<NSKeyedArchiver> init();
  // The archive of every key written so far; nothing, with an error, when a
  // write failed (nesting too deep, as a cycle of objects would make).
  std::optional<Bytes> encodedData(NSError* error = nullptr) const;

  static std::optional<Bytes> archivedDataWithRootObject(const CodedObject& root, NSError* error = nullptr);
  // Writes the archive atomically.
  [[nodiscard]] static bool archiveRootObject_toFile(const CodedObject& root, const std::string& path,
                                                     NSError* error = nullptr);

  NSKeyedArchiver() = default;
};
