/*
 * Builds the values recorded for a message and for a send request, and makes send requests from
 * their parts.
 */
#include "platform/services/WBApiObject.h"

Value WBMessageObject::describe() const {
  // imageBytes is the picture's byte count, or null when the message has no image object.
  return Value{{"text", text}, {"imageBytes", imageObject ? Value(imageObject->imageData.size()) : Value(nullptr)}};
}

std::shared_ptr<WBSendMessageToWeiboRequest> WBSendMessageToWeiboRequest::requestWithMessage_authInfo_access_token(
    const std::shared_ptr<WBMessageObject>& message, const std::shared_ptr<WBAuthorizeRequest>& authRequest,
    const std::string& accessToken) {
  auto request = std::make_shared<WBSendMessageToWeiboRequest>();
  request->message = message;
  request->authRequest = authRequest;
  request->accessToken = accessToken;
  return request;
}

// Nested parts are described in turn and become null when they are absent.
Value WBSendMessageToWeiboRequest::describe() const {
  // The token is a secret: only whether one was given is kept.
  return Value{{"kind", "sendMessage"},
               {"message", message ? message->describe() : Value(nullptr)},
               {"authRequest", authRequest ? authRequest->describe() : Value(nullptr)},
               {"hasAccessToken", !accessToken.empty()}};
}
