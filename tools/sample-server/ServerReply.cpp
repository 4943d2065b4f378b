/*
 * Builds the sample server's HTTP replies. Envelopes and refusals both go out as HTTP 200, so the
 * app tells success from failure by the body's "status" (1 or 0); notFound is the only reply with
 * another status.
 */
#include "tools/sample-server/ServerReply.h"

ServerReply ServerReply::envelope(const Value& data, const std::string& info) {
  return ServerReply{200, "text/html; charset=utf-8", toJSON(Value{{"status", 1}, {"info", info}, {"data", data}})};
}

ServerReply ServerReply::refusal(const std::string& message) {
  return ServerReply{200, "text/html; charset=utf-8", toJSON(Value{{"status", 0}, {"error_info", message}})};
}

// The error number lets the app react to this refusal without reading its message.
ServerReply ServerReply::refusalWithId(const std::string& message, int errorId) {
  return ServerReply{200, "text/html; charset=utf-8",
                     toJSON(Value{{"status", 0}, {"error_info", message}, {"error_id", errorId}})};
}

ServerReply ServerReply::bytes(std::string body, std::string contentType) {
  return ServerReply{200, std::move(contentType), std::move(body)};
}

// Plain text, unlike the JSON envelopes.
ServerReply ServerReply::notFound() { return ServerReply{404, "text/plain; charset=utf-8", "not found"}; }
