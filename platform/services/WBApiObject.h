#pragma once
// The Weibo client's requests, responses and messages: an authorise request
// (redirect address, scope), a message of text and picture, a send request made
// of a message, an authorise request and an access token; the responses to a
// send and to an authorisation. describe() gives what the stand-in records.

#include <memory>
#include <string>

#include "platform/foundation/Value.h"

enum WeiboSDKResponseStatusCode {
  WeiboSDKResponseStatusCodeSuccess = 0,
  WeiboSDKResponseStatusCodeUserCancel = -1,
  WeiboSDKResponseStatusCodeSentFail = -2,
  WeiboSDKResponseStatusCodeAuthDeny = -3,
  WeiboSDKResponseStatusCodeUnsupport = -99,
};

class WBImageObject {
 public:
  static std::shared_ptr<WBImageObject> object() { return std::make_shared<WBImageObject>(); }
  Bytes imageData;
};

class WBMessageObject {
 public:
  static std::shared_ptr<WBMessageObject> message() { return std::make_shared<WBMessageObject>(); }
  std::string text;
  std::shared_ptr<WBImageObject> imageObject;
  Value describe() const;
};

class WBBaseRequest {
 public:
  virtual ~WBBaseRequest() = default;
  Value userInfo;
  virtual Value describe() const { return Value{{"kind", "request"}}; }
};

class WBAuthorizeRequest : public WBBaseRequest {
 public:
  static std::shared_ptr<WBAuthorizeRequest> request() { return std::make_shared<WBAuthorizeRequest>(); }
  std::string redirectURI;
  std::string scope;
  Value describe() const override { return Value{{"kind", "authorize"}, {"redirectURI", redirectURI}, {"scope", scope}}; }
};

class WBSendMessageToWeiboRequest : public WBBaseRequest {
 public:
  static std::shared_ptr<WBSendMessageToWeiboRequest> requestWithMessage_authInfo_access_token(
      const std::shared_ptr<WBMessageObject>& message, const std::shared_ptr<WBAuthorizeRequest>& authRequest,
      const std::string& accessToken);
  std::shared_ptr<WBMessageObject> message;
  std::shared_ptr<WBAuthorizeRequest> authRequest;
  // May be empty: the client then signs the user in first.
  std::string accessToken;
  Value describe() const override;
};

class WBBaseResponse {
 public:
  virtual ~WBBaseResponse() = default;
  int statusCode = WeiboSDKResponseStatusCodeSuccess;
  Value userInfo;
  Value requestUserInfo;
};

class WBSendMessageToWeiboResponse : public WBBaseResponse {};

class WBAuthorizeResponse : public WBBaseResponse {
 public:
  std::string userID;
  std::string accessToken;
  double expirationDate = 0;
};

// The app's side of the Weibo client.
class WeiboSDKDelegate {
 public:
  virtual ~WeiboSDKDelegate() = default;
  virtual void didReceiveWeiboRequest(WBBaseRequest& request) = 0;
  virtual void didReceiveWeiboResponse(WBBaseResponse& response) = 0;
};
