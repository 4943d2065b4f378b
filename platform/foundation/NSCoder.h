#pragma once
// The keyed container an archivable object writes itself into
// (encodeWithCoder) and is read back from (its registered factory). One
// NSCoder holds the keys of one object; nested objects get coders of their own.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/CodedObject.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

class NSCoder {
 public:
  // Writing. A later write under the same key replaces the earlier one; a
  // null object pointer writes nothing.
  void encodeObject_forKey(const Value& value, std::string_view key);
  void encodeObject_forKey(const CodedObject& object, std::string_view key);
  void encodeBool_forKey(bool value, std::string_view key);
  void encodeInteger_forKey(long long value, std::string_view key);
  void encodeDouble_forKey(double value, std::string_view key);

  // Reading. Absent keys answer nothing (or 0 / NO for the number readers).
  bool containsValueForKey(std::string_view key) const;
  std::optional<CodedObject> decodeObjectForKey(std::string_view key);
  // Nothing unless the key holds a plain value.
  std::optional<Value> decodeValueForKey(std::string_view key);
  // nullptr unless the key holds an object of class T.
  template <std::derived_from<NSCoding> T>
  std::shared_ptr<T> decodeObjectOfClass_forKey(std::string_view key) {
    const auto decoded = decodeObjectForKey(key);
    return decoded ? decoded->objectOfClass<T>() : nullptr;
  }
  // Nothing unless the key holds an array whose elements are all of class T.
  template <std::derived_from<NSCoding> T>
  std::optional<std::vector<std::shared_ptr<T>>> decodeArrayOfObjectsOfClass_forKey(std::string_view key) {
    const auto decoded = decodeObjectForKey(key);
    return decoded ? decoded->arrayOfObjectsOfClass<T>() : std::nullopt;
  }
  bool decodeBoolForKey(std::string_view key);
  long long decodeIntegerForKey(std::string_view key);
  double decodeDoubleForKey(std::string_view key);

  // The first problem met while writing or reading (a damaged archive, an
  // unknown class, nesting too deep); the archiver and unarchiver fail the
  // whole archive on it.
  const std::optional<NSError>& error() const;

  // Shared by the coders of one archive.
  struct Session;
  NSCoder(std::shared_ptr<Session> session, Value keyed);
  virtual ~NSCoder();
  // This object's keys in the archive's JSON form.
  const Value& keyedForm() const { return keyed_; }

 protected:
  NSCoder();
  static std::shared_ptr<Session> newSession();

 private:
  std::shared_ptr<Session> session_;
  Value keyed_ = Value::object();
};
