/*
 * Turns a tree of coded objects into JSON and back. An object becomes {"$class": name, "$keys":
 * {...}}, whose keys come from a child NSCoder the object writes into. An array becomes {"$array":
 * [...]}, and a plain value goes through ValueCoding. All coders of one archive share a Session
 * holding the current nesting depth and the first error. Once that error is set, reads answer
 * nothing and failed writes store nothing, so callers check error() after the whole walk.
 */
#include "platform/foundation/NSCoder.h"

#include "platform/foundation/NSKeyedUnarchiver.h"
#include "platform/foundation/ValueCoding.h"

struct NSCoder::Session {
  int depth = 0;
  std::optional<NSError> error;

  void fail(const std::string& what) {
    // Only the first failure is kept, so the reported cause is the earliest one rather than a
    // later consequence of it.
    if (!error) error = NSError{"NSCocoaErrorDomain", 4864, what};
  }
};

namespace {

// Counts nesting across coders, so a cycle of objects or a hostile archive
// stops at ValueCoding::kMaxDepth instead of exhausting the stack.
class DepthGuard {
 public:
  explicit DepthGuard(NSCoder::Session& s) : session_(s) { ++session_.depth; }
  ~DepthGuard() { --session_.depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
  // The depth is raised before this check, so level kMaxDepth still passes and level kMaxDepth + 1
  // fails.
  bool tooDeep() const { return session_.depth > ValueCoding::kMaxDepth; }

 private:
  NSCoder::Session& session_;
};

}  // namespace

// Kept out of the header: both walk the archive's JSON form.
namespace NSCoderNodes {

std::optional<Value> encode(const CodedObject& node, const std::shared_ptr<NSCoder::Session>& session) {
  const DepthGuard guard(*session);
  if (guard.tooDeep()) {
    session->fail("archive nests deeper than " + std::to_string(ValueCoding::kMaxDepth) + " levels");
    return std::nullopt;
  }
  if (const Value* value = node.value()) {
    NSError error;
    auto coded = ValueCoding::encode(*value, &error);
    if (!coded) session->fail(error.localizedDescription);
    return coded;
  }
  if (const auto* elements = node.array()) {
    Value array = Value::array();
    for (const auto& e : *elements) {
      // Null object pointers inside an array are dropped: three elements with one null encode as a
      // two-element "$array".
      if (e.isObject() && !e.object()) continue;
      auto coded = encode(e, session);
      // One failed element abandons the whole array; the session already holds the reason.
      if (!coded) return std::nullopt;
      array.push_back(std::move(*coded));
    }
    return Value::object({{"$array", std::move(array)}});
  }
  const auto object = node.object();
  if (!object) return std::nullopt;
  // The child shares the session, so depth and errors carry across nested objects, while its keys
  // start empty.
  NSCoder child(session, Value::object());
  object->encodeWithCoder(child);
  // A nested key may have failed inside encodeWithCoder, where encodeObject_forKey only skips that
  // key. Checking here keeps a partial object entry out of the archive.
  if (session->error) return std::nullopt;
  return Value::object({{"$class", object->classForCoder()}, {"$keys", child.keyedForm()}});
}

std::optional<CodedObject> decode(const Value& json, const std::shared_ptr<NSCoder::Session>& session) {
  const DepthGuard guard(*session);
  if (guard.tooDeep()) {
    session->fail("archive nests deeper than " + std::to_string(ValueCoding::kMaxDepth) + " levels");
    return std::nullopt;
  }
  if (const Value* name = findKey(json, "$class")) {
    const Value* keys = findKey(json, "$keys");
    // Extra members make the entry damaged. For example, {"$class":"A","$keys":{},"x":1} fails
    // instead of being read as a plain value.
    if (!name->is_string() || keys == nullptr || !keys->is_object() || json.size() != 2) {
      session->fail("damaged object entry");
      return std::nullopt;
    }
    const auto factory = NSKeyedUnarchiver::factoryForClassName(name->get<std::string>());
    if (!factory) {
      session->fail("no class registered under \"" + name->get<std::string>() + "\"");
      return std::nullopt;
    }
    NSCoder child(session, *keys);
    auto object = factory(child);
    // An error met while the factory read nested keys takes precedence over the generic "could not
    // be restored".
    if (session->error) return std::nullopt;
    if (!object) {
      session->fail("\"" + name->get<std::string>() + "\" could not be restored");
      return std::nullopt;
    }
    return CodedObject(std::move(object));
  }
  if (const Value* elements = findKey(json, "$array")) {
    if (!elements->is_array() || json.size() != 1) {
      session->fail("damaged array entry");
      return std::nullopt;
    }
    std::vector<CodedObject> array;
    for (const auto& e : *elements) {
      auto decoded = decode(e, session);
      if (!decoded) return std::nullopt;
      array.push_back(std::move(*decoded));
    }
    return CodedObject(std::move(array));
  }
  // Without either marker, the JSON is a plain value, decoded by ValueCoding's own rules.
  NSError error;
  auto value = ValueCoding::decode(json, &error);
  if (!value) {
    session->fail(error.localizedDescription);
    return std::nullopt;
  }
  return CodedObject(std::move(*value));
}

}  // namespace NSCoderNodes

NSCoder::NSCoder() : session_(newSession()) {}

std::shared_ptr<NSCoder::Session> NSCoder::newSession() { return std::make_shared<Session>(); }

NSCoder::NSCoder(std::shared_ptr<Session> session, Value keyed) : session_(std::move(session)), keyed_(std::move(keyed)) {}

NSCoder::~NSCoder() = default;

void NSCoder::encodeObject_forKey(const Value& value, std::string_view key) {
  encodeObject_forKey(CodedObject(value), key);
}

void NSCoder::encodeObject_forKey(const CodedObject& object, std::string_view key) {
  // On failure nothing is stored, so an earlier entry under the same key is kept, and the session
  // holds the error.
  if (auto coded = NSCoderNodes::encode(object, session_)) keyed_[std::string(key)] = std::move(*coded);
}

void NSCoder::encodeBool_forKey(bool value, std::string_view key) { encodeObject_forKey(Value(value), key); }

void NSCoder::encodeInteger_forKey(long long value, std::string_view key) { encodeObject_forKey(Value(value), key); }

void NSCoder::encodeDouble_forKey(double value, std::string_view key) { encodeObject_forKey(Value(value), key); }

bool NSCoder::containsValueForKey(std::string_view key) const { return findKey(keyed_, key) != nullptr; }

std::optional<CodedObject> NSCoder::decodeObjectForKey(std::string_view key) {
  // After the first error every read answers nothing, so a factory cannot build an object from a
  // half-read archive.
  if (session_->error) return std::nullopt;
  const Value* json = findKey(keyed_, key);
  if (json == nullptr) return std::nullopt;
  return NSCoderNodes::decode(*json, session_);
}

std::optional<Value> NSCoder::decodeValueForKey(std::string_view key) {
  auto decoded = decodeObjectForKey(key);
  // An object or array under the key answers nothing here.
  if (!decoded || !decoded->isValue()) return std::nullopt;
  return *decoded->value();
}

bool NSCoder::decodeBoolForKey(std::string_view key) {
  const auto v = decodeValueForKey(key);
  // An absent key, a non-value entry or a failed read all answer false; the integer and double
  // readers answer 0 the same way.
  return v && boolValue(*v);
}

long long NSCoder::decodeIntegerForKey(std::string_view key) {
  const auto v = decodeValueForKey(key);
  return v ? integerValue(*v) : 0;
}

double NSCoder::decodeDoubleForKey(std::string_view key) {
  const auto v = decodeValueForKey(key);
  return v ? doubleValue(*v) : 0.0;
}

const std::optional<NSError>& NSCoder::error() const { return session_->error; }
