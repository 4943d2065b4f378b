/*
 * Turns a finished reply's status, content type and body into a decoded value or an error.
 * Validation runs before any parsing, and mediaType normalises the header for the accepted-set
 * lookup.
 */
#include "platform/net/JSONResponseSerializer.h"

#include <algorithm>
#include <cctype>

#include "platform/net/URLError.h"

JSONResponseSerializer::JSONResponseSerializer()
    : acceptableContentTypes{"application/json", "text/json", "text/javascript"} {}

std::string JSONResponseSerializer::mediaType(std::string_view contentType) {
  // Cuts at the first ';', trims spaces and tabs, then lowercases: " Application/JSON ;x" gives
  // "application/json". An empty header gives "", which is never accepted.
  std::string_view type = contentType.substr(0, contentType.find(';'));
  const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  while (!type.empty() && isBlank(type.front())) type.remove_prefix(1);
  while (!type.empty() && isBlank(type.back())) type.remove_suffix(1);
  std::string out(type);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

bool JSONResponseSerializer::validateResponse(long statusCode, std::string_view contentType, NSError* error) const {
  // Status is judged before type, so a 404 sent as application/json reports the bad status.
  if (statusCode < 200 || statusCode > 299) {
    if (error) *error = URLError::badStatus(statusCode);
    return false;
  }
  if (!acceptableContentTypes.contains(mediaType(contentType))) {
    if (error) *error = URLError::unacceptableContentType(contentType);
    return false;
  }
  return true;
}

std::optional<Value> JSONResponseSerializer::responseObjectForResponse(long statusCode, std::string_view contentType,
                                                                       std::string_view body, NSError* error) const {
  if (!validateResponse(statusCode, contentType, error)) {
    // What the server said along with a failing status, when it reads as a
    // reply would.
    const bool failingStatus = statusCode < 200 || statusCode > 299;
    // A 500 with an accepted type and body {"msg":"x"} keeps the badStatus error and attaches the
    // parsed object. A 2xx with a wrong type, or a null error, parses nothing.
    if (error && failingStatus && acceptableContentTypes.contains(mediaType(contentType))) {
      if (auto said = parseJSON(body, nullptr)) error->failingResponseObject = std::make_shared<const Value>(std::move(*said));
    }
    return std::nullopt;
  }
  NSError parseError;
  auto value = parseJSON(body, &parseError);
  if (!value) {
    // The parser's message is carried into the decode error.
    if (error) *error = URLError::cannotDecode(parseError.localizedDescription);
    return std::nullopt;
  }
  return value;
}
