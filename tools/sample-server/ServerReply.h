#pragma once
// A reply of the sample server. Envelopes go out labelled text/html, as the
// product server labels its JSON.

#include <string>

#include "platform/foundation/Value.h"

struct ServerReply {
  int status = 200;
  std::string contentType = "text/html; charset=utf-8";
  std::string body;

  // {"status":1,"info":info,"data":data}
  static ServerReply envelope(const Value& data, const std::string& info = "");
  // {"status":0,"error_info":message}
  static ServerReply refusal(const std::string& message);
  // {"status":0,"error_info":message,"error_id":errorId}: a refusal the app
  // tells apart by its number.
  static ServerReply refusalWithId(const std::string& message, int errorId);
  static ServerReply bytes(std::string body, std::string contentType);
  static ServerReply notFound();
};
