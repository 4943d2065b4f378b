/*
 * Maps libcurl result codes and HTTP-level failures onto NSError values in NSURLErrorDomain, each
 * built by make. fromCurl pairs a fixed message per code group with the caller's detail.
 */
#include "platform/net/URLError.h"

#include <curl/curl.h>

namespace URLError {

NSError make(long code, std::string message) { return NSError{NSURLErrorDomain, code, std::move(message)}; }

NSError fromCurl(int curlCode, std::string_view detail) {
  // A detail of "Connection refused" gives the suffix " (Connection refused)"; an empty detail
  // adds nothing.
  const std::string suffix = detail.empty() ? std::string() : " (" + std::string(detail) + ")";
  switch (static_cast<CURLcode>(curlCode)) {
    case CURLE_OPERATION_TIMEDOUT:
      // The detail is dropped here, giving the same error as timedOut().
      return timedOut();
    // Refused, unreachable or unresolvable: the app shows all of these as
    // "no network connection".
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return make(NSURLErrorNotConnectedToInternet, "The Internet connection appears to be offline." + suffix);
    // Failures after the connection was made are all reported as a lost connection.
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      return make(NSURLErrorNetworkConnectionLost, "The network connection was lost." + suffix);
    // The connection closed after a form went and before its reply; the
    // form is not sent a second time (see NetworkThread).
    case CURLE_SEND_FAIL_REWIND:
      return make(NSURLErrorNetworkConnectionLost,
                  "The network connection was lost before the reply; the request was not sent again." + suffix);
    case CURLE_URL_MALFORMAT:
      return make(BadURL, "bad URL" + suffix);
    case CURLE_UNSUPPORTED_PROTOCOL:
      return make(UnsupportedURL, "unsupported URL" + suffix);
    case CURLE_TOO_MANY_REDIRECTS:
      return make(TooManyRedirects, "too many HTTP redirects" + suffix);
    case CURLE_PEER_FAILED_VERIFICATION:
      return make(ServerCertificateUntrusted, "The certificate for this server is invalid." + suffix);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
      return make(SecureConnectionFailed, "An SSL error has occurred." + suffix);
    // Shares the code used for unusable content (-1016).
    case CURLE_BAD_CONTENT_ENCODING:
      return cannotDecode("bad content encoding" + suffix);
    default:
      // Any other code is reported as unknown, with libcurl's own text for it.
      return make(NSURLErrorUnknown, std::string(curl_easy_strerror(static_cast<CURLcode>(curlCode))) + suffix);
  }
}

NSError timedOut() { return make(NSURLErrorTimedOut, "The request timed out."); }

NSError cancelled() { return make(Cancelled, "cancelled"); }

NSError badStatus(long statusCode) {
  // badStatus(503) gives "Request failed: HTTP status 503" with failingStatusCode 503.
  NSError error = make(NSURLErrorBadServerResponse, "Request failed: HTTP status " + std::to_string(statusCode));
  error.failingStatusCode = statusCode;
  return error;
}

NSError unacceptableContentType(std::string_view contentType) {
  // An empty content type is shown as "(none)".
  const std::string shown = contentType.empty() ? std::string("(none)") : std::string(contentType);
  return make(NSURLErrorCannotDecodeContentData, "Request failed: unacceptable content-type: " + shown);
}

NSError cannotDecode(std::string_view detail) {
  return make(NSURLErrorCannotDecodeContentData, "The reply could not be decoded: " + std::string(detail));
}

}  // namespace URLError
