/*
 * Turns a value into a tagged form that plain JSON can hold, and back. Bytes become {"$bytes":
 * Base64 text}, and a dictionary with any key starting with '$' is wrapped as {"$dict": members}
 * so that its keys are not read as tags. encode and decode recurse, counting depth from 0 at the
 * root and one more per element or member, and fail with a ValueCoding error past kMaxDepth.
 * nestsDeeperThan counts depth the same way without recursion.
 */
#include "platform/foundation/ValueCoding.h"

#include "platform/foundation/Base64.h"

namespace ValueCoding {
namespace {

// Depth counts scalars too: in [[5]] the 5 sits at depth 2, so this check runs before the kind of
// value is known.
bool tooDeep(int depth, NSError* error) {
  if (depth <= kMaxDepth) return false;
  if (error != nullptr) *error = NSError{"ValueCoding", 1, "nesting deeper than " + std::to_string(kMaxDepth)};
  return true;
}

bool malformed(NSError* error, const std::string& what) {
  if (error != nullptr) *error = NSError{"ValueCoding", 2, what};
  return false;
}

bool encodeInto(const Value& v, Value& out, int depth, NSError* error) {
  if (tooDeep(depth, error)) return false;
  if (isBytes(v)) {
    out = Value::object({{"$bytes", Base64::encode(bytesOf(v))}});
    return true;
  }
  if (v.is_array()) {
    out = Value::array();
    for (const auto& e : v) {
      Value coded;
      if (!encodeInto(e, coded, depth + 1, error)) return false;
      out.push_back(std::move(coded));
    }
    return true;
  }
  if (v.is_object()) {
    Value members = Value::object();
    bool needsWrap = false;
    for (const auto& [key, member] : v.items()) {
      // One '$' key is enough to wrap the dictionary, so the dictionary {"$bytes": "x"} goes out
      // as {"$dict": {"$bytes": "x"}} and decodes back as a dictionary, not as bytes.
      if (!key.empty() && key.front() == '$') needsWrap = true;
      Value coded;
      if (!encodeInto(member, coded, depth + 1, error)) return false;
      members[key] = std::move(coded);
    }
    out = needsWrap ? Value::object({{"$dict", std::move(members)}}) : std::move(members);
    return true;
  }
  out = v;
  return true;
}

bool decodeInto(const Value& tagged, Value& out, int depth, NSError* error) {
  if (tooDeep(depth, error)) return false;
  if (tagged.is_array()) {
    out = Value::array();
    for (const auto& e : tagged) {
      Value plain;
      if (!decodeInto(e, plain, depth + 1, error)) return false;
      out.push_back(std::move(plain));
    }
    return true;
  }
  if (!tagged.is_object()) {
    out = tagged;
    return true;
  }
  // These are the members to decode: the dictionary itself, or what a "$dict" wrapper holds.
  const Value* members = &tagged;
  if (tagged.size() == 1 && tagged.begin().key() == "$bytes") {
    const Value& text = tagged.begin().value();
    std::optional<Bytes> bytes = text.is_string() ? Base64::decode(text.get_ref<const std::string&>()) : std::nullopt;
    if (!bytes) return malformed(error, "bytes that are not Base64");
    out = bytesValue(std::move(*bytes));
    return true;
  }
  if (tagged.size() == 1 && tagged.begin().key() == "$dict") {
    members = &tagged.begin().value();
    if (!members->is_object()) return malformed(error, "a wrapped dictionary that is not a dictionary");
  } else if (isTagged(tagged)) {
    return malformed(error, "unknown tag \"" + tagged.begin().key() + "\"");
  }
  out = Value::object();
  for (const auto& [key, member] : members->items()) {
    Value plain;
    if (!decodeInto(member, plain, depth + 1, error)) return false;
    out[key] = std::move(plain);
  }
  return true;
}

}  // namespace

std::optional<Value> encode(const Value& v, NSError* error) {
  Value out;
  if (!encodeInto(v, out, 0, error)) return std::nullopt;
  return out;
}

std::optional<Value> decode(const Value& tagged, NSError* error) {
  Value out;
  if (!decodeInto(tagged, out, 0, error)) return std::nullopt;
  return out;
}

bool nestsDeeperThan(const Value& v, int limit) {
  // An explicit stack keeps deep nesting off the thread's stack, and the walk returns as soon as a
  // node past the limit is popped.
  std::vector<std::pair<const Value*, int>> pending{{&v, 0}};
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    if (depth > limit) return true;
    if (node->is_array() || node->is_object()) {
      for (const auto& child : *node) pending.emplace_back(&child, depth + 1);
    }
  }
  return false;
}

bool isTagged(const Value& json) {
  if (!json.is_object()) return false;
  for (const auto& [key, member] : json.items()) {
    if (!key.empty() && key.front() == '$') return true;
  }
  return false;
}

}  // namespace ValueCoding
