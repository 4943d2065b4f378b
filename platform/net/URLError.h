#pragma once
// The errors of the HTTP client, in the platform's URL loading domain, so that
// callers tell apart no connection (-1009), a time-out (-1001), a bad HTTP
// status (-1011) and content that cannot be used (-1016).

#include <string>
#include <string_view>

#include "platform/foundation/Error.h"

namespace URLError {
// Codes of the domain beyond those in Error.h.
constexpr long Cancelled = -999;
constexpr long BadURL = -1000;
constexpr long UnsupportedURL = -1002;
constexpr long TooManyRedirects = -1007;
// A redirect that would take a form to another site (or from https to http).
constexpr long RedirectRefused = -1010;
constexpr long SecureConnectionFailed = -1200;
constexpr long ServerCertificateUntrusted = -1202;

NSError make(long code, std::string message);
// From a libcurl result code (CURLcode) and its message.
NSError fromCurl(int curlCode, std::string_view detail = {});
NSError timedOut();
NSError cancelled();
// Carries the status (failingStatusCode).
NSError badStatus(long statusCode);
NSError unacceptableContentType(std::string_view contentType);
NSError cannotDecode(std::string_view detail);
}  // namespace URLError
