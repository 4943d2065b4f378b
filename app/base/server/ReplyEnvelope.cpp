/*
 * Reads the JSON objects that server calls answer with. A decoded value becomes an envelope only
 * when isAnswer accepts it. The fromReplyTo forms add the catalogue's refusal text for (mod, act),
 * which errorInfo falls back on when the status is not 1. refusalIn rebuilds such an envelope from
 * the body of a 4xx failure. The user-facing texts pass through isMessage and isBareNumber.
 */
#include "app/base/server/ReplyEnvelope.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "app/base/server/ServerCallCatalogue.h"
#include "app/base/util/SafeStringForKey.h"
#include "platform/foundation/Text.h"

namespace {

// The null that data() returns a reference to when the reply has no data member; it lives at
// namespace scope, so the reference outlives the call.
const Value kNull = nullptr;

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  // Each byte is cast to unsigned char before tolower, which is undefined for negative values
  // other than EOF; texts of different length never match.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

bool ReplyEnvelope::isAnswer(const Value& reply) {
  if (!reply.is_object()) return false;
  const Value* status = findKey(reply, "status");
  return status != nullptr && (status->is_number() || status->is_string() || status->is_boolean());
}

std::optional<ReplyEnvelope> ReplyEnvelope::fromReply(const Value& reply) {
  if (!isAnswer(reply)) return std::nullopt;
  return ReplyEnvelope(reply);
}

std::optional<ReplyEnvelope> ReplyEnvelope::fromReply(std::shared_ptr<const Value> reply) {
  if (!reply || !isAnswer(*reply)) return std::nullopt;
  const Value& value = *reply;
  // The reference is taken before the pointer is moved into the envelope, which then keeps the
  // reply alive through shared_.
  return ReplyEnvelope(value, std::move(reply));
}

std::optional<ReplyEnvelope> ReplyEnvelope::fromReplyTo(std::string_view mod, std::string_view act,
                                                      const Value& reply) {
  auto envelope = fromReply(reply);
  // A (mod, act) that the catalogue gives no text for leaves the fallback empty, so errorInfo
  // stays "" there.
  if (envelope) envelope->refusalFallback_ = ServerCallCatalogue::refusalText(mod, act).value_or("");
  return envelope;
}

std::optional<ReplyEnvelope> ReplyEnvelope::fromReplyTo(std::string_view mod, std::string_view act,
                                                      std::shared_ptr<const Value> reply) {
  auto envelope = fromReply(std::move(reply));
  if (envelope) envelope->refusalFallback_ = ServerCallCatalogue::refusalText(mod, act).value_or("");
  return envelope;
}

std::optional<ReplyEnvelope> ReplyEnvelope::refusalIn(std::string_view mod, std::string_view act,
                                                     const NSError& failure) {
  const bool refusedAsSent = failure.failingStatusCode >= 400 && failure.failingStatusCode <= 499;
  const auto& said = failure.failingResponseObject;
  if (!refusedAsSent || !said || !isAnswer(*said)) return std::nullopt;
  // Only 400 to 499 count, and the body must say status 0 with a message: a 413 with status "0"
  // and error_info "too large" passes, while a 500, status 1 or error_info "404" does not.
  if (integerValue(Value(SafeStringForKey::safeStringForKey(*said, "status"))) != 0 ||
      messageText(*said, "error_info").empty()) {
    return std::nullopt;
  }
  return fromReplyTo(mod, act, said);
}

bool ReplyEnvelope::succeeded() const {
  return integerValue(Value(SafeStringForKey::safeStringForKey(*reply_, "status"))) == 1;
}

const Value& ReplyEnvelope::data() const {
  const Value* data = findKey(*reply_, "data");
  return data != nullptr ? *data : kNull;
}

const Value* ReplyEnvelope::dataDictionary() const {
  const Value& value = data();
  return value.is_object() ? &value : nullptr;
}

std::string ReplyEnvelope::info() const { return messageText(*reply_, "info"); }

std::string ReplyEnvelope::errorInfo() const {
  std::string text = messageText(*reply_, "error_info");
  // The fallback applies only when the status is not 1, so a success without error_info still
  // gives "".
  if (text.empty() && !succeeded()) text = refusalFallback_;
  return text;
}

bool ReplyEnvelope::hasErrorId(long long id) const {
  const Value* errorId = findKey(*reply_, "error_id");
  return errorId != nullptr && integerValue(*errorId) == id;
}

std::string ReplyEnvelope::receivedText(const Value& dictionary, std::string_view key) {
  const Value* value = findKey(dictionary, key);
  if (value == nullptr || value->is_null()) return {};
  if (value->is_string()) return value->get<std::string>();
  return describe(*value);
}

std::string ReplyEnvelope::messageText(const Value& dictionary, std::string_view key) {
  const Value* value = findKey(dictionary, key);
  if (value == nullptr || !value->is_string()) return {};
  std::string text = value->get<std::string>();
  return isMessage(text) ? text : std::string();
}

bool ReplyEnvelope::isBareNumber(std::string_view text) {
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  bool digit = false;
  bool point = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  // At least one digit is needed: "-" and "." are not numbers, but "1." and ".5" are; only one
  // leading sign is stripped, so "+-1" fails.
  return digit;
}

bool ReplyEnvelope::isMessage(std::string_view given) {
  // Trimming first makes " 12 " a bare number and a blank text empty.
  const std::string text = Text::stringByTrimmingWhitespaceAndNewlines(given);
  if (text.empty() || isBareNumber(text)) return false;
  // Placeholders match only as the whole trimmed text, in any case: "NULL" is no message, but
  // "null value" is.
  constexpr std::array<std::string_view, 3> kPlaceholders = {SafeStringForKey::kNilDescription, "<null>", "null"};
  return std::none_of(kPlaceholders.begin(), kPlaceholders.end(),
                      [&text](std::string_view placeholder) { return sameIgnoringCase(text, placeholder); });
}
