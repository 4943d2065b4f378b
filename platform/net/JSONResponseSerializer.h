#pragma once
// The JSON reply decoder of the request manager: judges a finished reply by
// its status and content type and decodes its body. A non-2xx status, a
// content type outside the accepted set or a body that is not JSON is a
// failure with an error in the URL loading domain.

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

class JSONResponseSerializer {
 public:
  // Accepts "application/json", "text/json" and "text/javascript".
  JSONResponseSerializer();

  // Media types (lower case, without parameters) that are decoded as JSON.
  std::set<std::string> acceptableContentTypes;

  // True for a 2xx status and an accepted content type; the content type may
  // carry parameters ("text/html; charset=utf-8") and any letter case.
  bool validateResponse(long statusCode, std::string_view contentType, NSError* error) const;
  // The decoded reply, or nullopt with the error. A reply with a status
  // outside 2xx fails whatever its body; when the body decodes as an
  // accepted reply would, the error carries it (failingResponseObject).
  std::optional<Value> responseObjectForResponse(long statusCode, std::string_view contentType, std::string_view body,
                                                 NSError* error) const;

  // "Text/HTML; charset=UTF-8" -> "text/html".
  static std::string mediaType(std::string_view contentType);
};
