#pragma once
// Reads keyed archives written by NSKeyedArchiver. Classes are restored by the
// factory registered under the name the archive records. A truncated or
// damaged archive, an unknown class or a factory that gives nothing makes the
// whole archive decode to nothing, with an error; it never crashes.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSCoder.h"

class NSKeyedUnarchiver : public NSCoder {
 public:
  using Factory = std::function<std::shared_ptr<NSCoding>(NSCoder&)>;

  // A later registration under the same name replaces the earlier one.
  static void registerClass(const std::string& className, Factory factory);
  // For a class with `static std::shared_ptr<T> initWithCoder(NSCoder&)`.
  template <std::derived_from<NSCoding> T>
  static void registerClass(const std::string& className) {
    registerClass(className, [](NSCoder& coder) -> std::shared_ptr<NSCoding> { return T::initWithCoder(coder); });
  }
  static Factory factoryForClassName(const std::string& className);

  // nullptr, with an error, for bytes that are no archive of ours.
  static std::shared_ptr<NSKeyedUnarchiver> initForReadingWithData(const Bytes& data, NSError* error = nullptr);
  // The object under the root key.
  static std::optional<CodedObject> unarchiveObjectWithData(const Bytes& data, NSError* error = nullptr);
  static std::optional<CodedObject> unarchiveObjectWithFile(const std::string& path, NSError* error = nullptr);

  NSKeyedUnarchiver(std::shared_ptr<Session> session, Value keyed);
};
