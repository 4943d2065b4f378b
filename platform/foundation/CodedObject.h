#pragma once
// One thing a keyed archive holds under a key: a plain value (any Value,
// bytes included), an archivable object, or an array of these.

#include <concepts>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "platform/foundation/NSCoding.h"
#include "platform/foundation/Value.h"

class CodedObject {
 public:
  CodedObject(Value value) : content_(std::move(value)) {}
  CodedObject(std::shared_ptr<NSCoding> object) : content_(std::move(object)) {}
  template <std::derived_from<NSCoding> T>
  CodedObject(std::shared_ptr<T> object) : content_(std::shared_ptr<NSCoding>(std::move(object))) {}
  CodedObject(std::vector<CodedObject> array) : content_(std::move(array)) {}
  template <std::derived_from<NSCoding> T>
  CodedObject(const std::vector<std::shared_ptr<T>>& objects) : content_(std::vector<CodedObject>{}) {
    auto& array = std::get<std::vector<CodedObject>>(content_);
    for (const auto& o : objects) array.emplace_back(std::shared_ptr<NSCoding>(o));
  }

  bool isValue() const { return std::holds_alternative<Value>(content_); }
  bool isObject() const { return std::holds_alternative<std::shared_ptr<NSCoding>>(content_); }
  bool isArray() const { return std::holds_alternative<std::vector<CodedObject>>(content_); }

  // nullptr when this is not a plain value.
  const Value* value() const { return std::get_if<Value>(&content_); }
  // nullptr when this is not an object.
  std::shared_ptr<NSCoding> object() const {
    const auto* o = std::get_if<std::shared_ptr<NSCoding>>(&content_);
    return o != nullptr ? *o : nullptr;
  }
  // nullptr when this is not an object of class T (the platform's isKindOf).
  template <std::derived_from<NSCoding> T>
  std::shared_ptr<T> objectOfClass() const {
    return std::dynamic_pointer_cast<T>(object());
  }
  // nullptr when this is not an array.
  const std::vector<CodedObject>* array() const { return std::get_if<std::vector<CodedObject>>(&content_); }
  // The elements when every one is an object of class T; nothing otherwise.
  template <std::derived_from<NSCoding> T>
  std::optional<std::vector<std::shared_ptr<T>>> arrayOfObjectsOfClass() const {
    const auto* elements = array();
    if (elements == nullptr) return std::nullopt;
    std::vector<std::shared_ptr<T>> out;
    for (const auto& e : *elements) {
      auto typed = e.objectOfClass<T>();
      if (!typed) return std::nullopt;
      out.push_back(std::move(typed));
    }
    return out;
  }

 private:
  std::variant<Value, std::shared_ptr<NSCoding>, std::vector<CodedObject>> content_;
};
