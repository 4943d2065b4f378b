#pragma once
// The Weibo client interface. Every call is recorded (ServiceCalls, service
// "WeiboSDK") and answered as the stand-in is set. A callback URL is handled
// unless set otherwise; a handled URL reaches the delegate as a request
// ("...?type=request") or a response: an authorise response for
// "type=authorize" (with "uid" and "access_token" fields), else a send-message
// response, with the URL's "statusCode" (0 when absent).

#include <memory>
#include <string>
#include <vector>

#include "platform/services/WBApiObject.h"

class WeiboSDK {
 public:
  static inline const std::string kService = "WeiboSDK";

  static void enableDebugMode(bool on);
  static bool registerApp(const std::string& appKey);
  static bool handleOpenURL_delegate(const std::string& url, const std::shared_ptr<WeiboSDKDelegate>& delegate);
  static bool isWeiboAppInstalled();
  // Recorded; answers YES (the web sign-in stands in when no client is installed).
  static bool sendRequest(const std::shared_ptr<WBBaseRequest>& request);

  // ---- The stand-in's settings and record
  static void setWeiboAppInstalled(bool installed);
  static void setHandlesOpenURL(bool handled);
  static std::string registeredAppKey();
  static bool debugMode();
  static std::vector<std::shared_ptr<WBBaseRequest>> sentRequests();
  static void resetForTesting();
};
