#pragma once
// A JSON form of a Value that keeps every kind apart, for files that must give
// back what was stored (preferences, archives, property lists): bytes become
// {"$bytes": "<Base64>"}, and a dictionary with a key beginning with "$" is
// wrapped as {"$dict": {...}} so that it is never taken for a tag. Every other
// value is written as plain JSON.

#include <cstddef>
#include <optional>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace ValueCoding {
// Deeper nesting is refused on both sides (damaged or hostile files).
constexpr int kMaxDepth = 256;
// The deepest JSON text a file in this form is read from: every level may be
// wrapped once ("$dict"), a bytes leaf adds one, and an archive puts its
// objects two levels apart under a header of its own.
constexpr std::size_t kMaxTaggedDepth = 2 * kMaxDepth + 8;

// Nothing, with an error, when the value nests deeper than kMaxDepth.
std::optional<Value> encode(const Value& v, NSError* error = nullptr);
// Nothing, with an error, for a malformed tag or too deep a nesting.
std::optional<Value> decode(const Value& tagged, NSError* error = nullptr);
// Whether `v` nests deeper than `limit` levels, found without recursion, so
// that a hostile file can be refused before anything walks it recursively.
bool nestsDeeperThan(const Value& v, int limit);
// Whether a JSON dictionary is one of the tags above or another tag ("$...").
bool isTagged(const Value& json);
}  // namespace ValueCoding
