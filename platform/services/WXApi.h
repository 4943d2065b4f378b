#pragma once
// The WeChat client interface. Every call is recorded (ServiceCalls, service
// "WXApi") and answered as the stand-in is set: whether a client is installed
// and supports the interface, and whether a callback URL is handled. A handled
// URL reaches the delegate's onResp with a send-message response whose error
// code is the URL's "errCode" field (0 when absent).

#include <memory>
#include <string>
#include <vector>

#include "platform/services/WXApiObject.h"

class WXApi {
 public:
  static inline const std::string kService = "WXApi";

  static bool registerApp(const std::string& appid);
  static bool handleOpenURL_delegate(const std::string& url, const std::shared_ptr<WXApiDelegate>& delegate);
  static bool isWXAppInstalled();
  static bool isWXAppSupportApi();
  // Answers whether the client took the request: NO when none is installed.
  static bool sendReq(const std::shared_ptr<BaseReq>& req);

  // ---- The stand-in's settings and record
  static void setWXAppInstalled(bool installed);
  static void setWXAppSupportApi(bool supported);
  static void setHandlesOpenURL(bool handled);
  static std::string registeredAppId();
  // The requests sent, oldest first (the record keeps their descriptions).
  static std::vector<std::shared_ptr<BaseReq>> sentRequests();
  static void resetForTesting();
};
