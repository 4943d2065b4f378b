#pragma once
// Errors as the platform reports them: a domain, a code and a message.

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

// Codes of the URL loading domain that the app's messages tell apart.
constexpr long NSURLErrorUnknown = -1;
constexpr long NSURLErrorTimedOut = -1001;
constexpr long NSURLErrorCannotConnectToHost = -1004;
constexpr long NSURLErrorNetworkConnectionLost = -1005;
constexpr long NSURLErrorNotConnectedToInternet = -1009;
constexpr long NSURLErrorBadServerResponse = -1011;
constexpr long NSURLErrorCannotDecodeContentData = -1016;

inline constexpr const char* NSURLErrorDomain = "NSURLErrorDomain";

struct NSError {
  std::string domain;
  long code = 0;
  std::string localizedDescription;
  // What the user can do about it (the photo library's access errors); often empty.
  std::string localizedRecoverySuggestion = {};
  // For a reply whose HTTP status is outside 2xx: that status, else 0.
  long failingStatusCode = 0;
  // The body of such a reply when it decodes as an accepted one would (a
  // content type the decoder accepts, JSON): what the server said along
  // with the status, for a caller that reads it. Null otherwise.
  std::shared_ptr<const nlohmann::ordered_json> failingResponseObject = nullptr;

  std::string description() const {
    return "Error Domain=" + domain + " Code=" + std::to_string(code) + " \"" + localizedDescription + "\"";
  }
};
