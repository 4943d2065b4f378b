#pragma once
// The dynamic value type that server replies, request parameters, preferences
// and notification payloads are held in. It keeps the JSON kinds apart (null,
// boolean, integer, real, text, array, dictionary) and adds bytes. Dictionaries
// keep insertion order so that form fields go out in the order they were set.
//
// Reading follows the platform's number and text classes: see integerValue,
// boolValue, doubleValue and describe below.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/Error.h"

using Value = nlohmann::ordered_json;
using Bytes = std::vector<std::uint8_t>;

// A bytes value (shown by describe as "<0a1b2c3d 4e5f>").
Value bytesValue(Bytes bytes);
bool isBytes(const Value& v);
// The bytes of a bytes value; empty for any other kind.
const Bytes& bytesOf(const Value& v);

// The "%@" description: text as it stands, numbers in their shortest form
// (5 -> "5", 65.28 -> "65.28"), true -> "1", false -> "0", null -> "<null>",
// bytes as "<0a1b2c3d 4e5f>" (lower-case hex, a blank after every 4 bytes),
// arrays and dictionaries in the platform's multi-line property-list style
// (texts inside them quoted unless plain ASCII words). Reals use their
// shortest round-trip digits, written plainly for decimal exponents -4 to 16
// and as "%g" would beyond (1e+20, 1e-05); 0.1 + 0.2 -> "0.30000000000000004".
std::string describe(const Value& v);

// Number readings as the platform's text and number classes give them.
// Text: leading blanks skipped, optional sign, then digits (integerValue) or a
// decimal number (doubleValue); anything unreadable gives 0. boolValue of text
// is YES when, after blanks and an optional sign and leading zeros, the first
// character is one of Y y T t 1-9. null, arrays, dictionaries, bytes and an
// absent value read 0 / NO.
long long integerValue(const Value& v);
int intValue(const Value& v);
double doubleValue(const Value& v);
bool boolValue(const Value& v);

// Lookup that tells an absent key from a present one (including present null).
// Returns nullptr when v is not a dictionary or has no such key.
const Value* findKey(const Value& dict, std::string_view key);

// The deepest nesting of arrays and dictionaries a parsed text may have: far
// above any reply of the server (its deepest, a feed, nests 6), low enough
// that every walk of a value (copies, comparisons, toJSON, archiving, the
// redacting log) stays well within any thread's stack. A value made from a
// reply is never deeper, so those walks need no limit of their own; describe
// walks without recursion whatever the depth.
inline constexpr std::size_t kMaxJSONDepth = 128;
// The error code of a text nesting deeper than the limit (domain "JSON").
inline constexpr int kJSONTooDeepError = 900;

// JSON text to a value (an integer past 64 bits keeps its digits, as a text);
// nullopt with an error (domain "JSON") when malformed or nested deeper than
// `maxDepth` arrays and dictionaries ("[]" nests 1, "5" nests 0). Files that
// keep a value in a tagged form pass their own limit (kMaxTaggedDepth).
std::optional<Value> parseJSON(std::string_view text, NSError* error = nullptr, std::size_t maxDepth = kMaxJSONDepth);
// Compact JSON text. Bytes are written as Base64 text.
std::string toJSON(const Value& v);

// printf-style formatting over values, as the app writes its formats:
// %@ (describe), %d %D %i %ld %lD %lu %u (integerValue), %f %.Nf %0.Nf
// (doubleValue), %% ; a missing argument formats as "(null)" for %@ and 0 for
// numbers. C flags and widths apply to numbers; length modifiers are accepted
// and ignored (integers are always 64-bit). An unknown conversion is copied
// as written and takes no argument.
std::string format(std::string_view fmt, std::initializer_list<Value> args = {});
