/*
 * Answers the client interface from one process-wide state under a mutex: whether a client is
 * installed, whether callback URLs are handled, the debug flag, the registered key and the
 * requests sent. A handled callback URL is parsed with field and statusCodeOf and becomes either a
 * request or one of two response kinds for the delegate.
 */
#include "platform/services/WeiboSDK.h"

#include <mutex>
#include <regex>

#include "platform/foundation/Log.h"
#include "platform/services/ServiceCalls.h"

namespace {

struct WeiboState {
  std::mutex mutex;
  bool installed = true;
  bool handles = true;
  bool debug = false;
  std::string appKey;
  std::vector<std::shared_ptr<WBBaseRequest>> sent;
};

WeiboState& weiboState() {
  static WeiboState s;
  return s;
}

std::string field(const std::string& url, const std::string& name) {
  const std::regex pattern("[?&]" + name + "=([^&#]*)");
  std::smatch m;
  return std::regex_search(url, m, pattern) ? m[1].str() : std::string();
}

// An absent code means success; text that stoi cannot parse, or a number outside int range,
// becomes SentFail (-2). stoi reads a leading number, so "12abc" gives 12.
int statusCodeOf(const std::string& url) {
  const std::string code = field(url, "statusCode");
  try {
    return code.empty() ? WeiboSDKResponseStatusCodeSuccess : std::stoi(code);
  } catch (const std::exception&) {
    return WeiboSDKResponseStatusCodeSentFail;
  }
}

}  // namespace

void WeiboSDK::enableDebugMode(bool on) {
  ServiceCalls::record(kService, "enableDebugMode", Value{{"on", on}});
  auto& s = weiboState();
  std::lock_guard lock(s.mutex);
  s.debug = on;
}

bool WeiboSDK::registerApp(const std::string& appKey) {
  ServiceCalls::record(kService, "registerApp", Value{{"appKey", appKey}});
  auto& s = weiboState();
  std::lock_guard lock(s.mutex);
  s.appKey = appKey;
  return true;
}

bool WeiboSDK::handleOpenURL_delegate(const std::string& url, const std::shared_ptr<WeiboSDKDelegate>& delegate) {
  bool handled;
  {
    auto& s = weiboState();
    std::lock_guard lock(s.mutex);
    handled = s.handles;
  }
  const std::string type = field(url, "type");
  // The URL may carry the user's token: the record keeps it masked.
  ServiceCalls::record(kService, "handleOpenURL", Value{{"url", Log::scrub(url)}, {"handled", handled}});
  if (!handled || !delegate) return handled;
  // Any type other than request or authorize, including none at all, is treated as the answer to a
  // send.
  if (type == "request") {
    WBBaseRequest request;
    delegate->didReceiveWeiboRequest(request);
  } else if (type == "authorize") {
    WBAuthorizeResponse response;
    response.statusCode = statusCodeOf(url);
    response.userID = field(url, "uid");
    response.accessToken = field(url, "access_token");
    delegate->didReceiveWeiboResponse(response);
  } else {
    WBSendMessageToWeiboResponse response;
    response.statusCode = statusCodeOf(url);
    delegate->didReceiveWeiboResponse(response);
  }
  return handled;
}

bool WeiboSDK::isWeiboAppInstalled() {
  auto& s = weiboState();
  std::lock_guard lock(s.mutex);
  return s.installed;
}

bool WeiboSDK::sendRequest(const std::shared_ptr<WBBaseRequest>& request) {
  {
    auto& s = weiboState();
    std::lock_guard lock(s.mutex);
    // Any non-null request is kept and answers true whether or not a client is installed; a null
    // request is recorded as null and answers false.
    if (request) s.sent.push_back(request);
  }
  ServiceCalls::record(kService, "sendRequest", request ? request->describe() : Value(nullptr));
  return request != nullptr;
}

void WeiboSDK::setWeiboAppInstalled(bool installed) {
  auto& s = weiboState();
  std::lock_guard lock(s.mutex);
  s.installed = installed;
}

void WeiboSDK::setHandlesOpenURL(bool handled) {
  auto& s = weiboState();
  std::lock_guard lock(s.mutex);
  s.handles = handled;
}

std::string WeiboSDK::registeredAppKey() {
  auto& s = weiboState();
  std::lock_guard lock(s.mutex);
  return s.appKey;
}

bool WeiboSDK::debugMode() {
  auto& s = weiboState();
  std::lock_guard lock(s.mutex);
  return s.debug;
}

std::vector<std::shared_ptr<WBBaseRequest>> WeiboSDK::sentRequests() {
  auto& s = weiboState();
  std::lock_guard lock(s.mutex);
  return s.sent;
}

void WeiboSDK::resetForTesting() {
  auto& s = weiboState();
  std::lock_guard lock(s.mutex);
  s.installed = true;
  s.handles = true;
  s.debug = false;
  s.appKey.clear();
  s.sent.clear();
}
