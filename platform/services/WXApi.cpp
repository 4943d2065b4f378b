/*
 * Answers the client interface from one process-wide state guarded by a mutex: whether a client is
 * installed, whether it supports the interface and whether it handles callback URLs (all on at
 * start), plus the registered app id and the requests sent. Each call copies what it needs under
 * the lock and records itself outside it. The setters and resetForTesting let a test steer the
 * answers.
 */
#include "platform/services/WXApi.h"

#include <mutex>
#include <regex>

#include "platform/foundation/Log.h"
#include "platform/services/ServiceCalls.h"

namespace {

struct WeChatState {
  std::mutex mutex;
  bool installed = true;
  bool supported = true;
  bool handles = true;
  std::string appId;
  std::vector<std::shared_ptr<BaseReq>> sent;
};

WeChatState& weChatState() {
  static WeChatState s;
  return s;
}

int errCodeOf(const std::string& url) {
  static const std::regex field("[?&]errCode=(-?[0-9]+)");
  std::smatch m;
  return std::regex_search(url, m, field) ? std::stoi(m[1].str()) : WXSuccess;
}

}  // namespace

bool WXApi::registerApp(const std::string& appid) {
  ServiceCalls::record(kService, "registerApp", Value{{"appid", appid}});
  auto& s = weChatState();
  std::lock_guard lock(s.mutex);
  s.appId = appid;
  return true;
}

bool WXApi::handleOpenURL_delegate(const std::string& url, const std::shared_ptr<WXApiDelegate>& delegate) {
  bool handled;
  {
    auto& s = weChatState();
    std::lock_guard lock(s.mutex);
    handled = s.handles;
  }
  ServiceCalls::record(kService, "handleOpenURL", Value{{"url", url}, {"handled", handled}});
  // The response goes out only when the URL is handled and a delegate is given; the return value
  // is the handled flag either way.
  if (handled && delegate) {
    SendMessageToWXResp resp;
    resp.errCode = errCodeOf(url);
    delegate->onResp(resp);
  }
  return handled;
}

bool WXApi::isWXAppInstalled() {
  auto& s = weChatState();
  std::lock_guard lock(s.mutex);
  return s.installed;
}

bool WXApi::isWXAppSupportApi() {
  auto& s = weChatState();
  std::lock_guard lock(s.mutex);
  // A missing client supports nothing, whatever the supported flag says.
  return s.installed && s.supported;
}

bool WXApi::sendReq(const std::shared_ptr<BaseReq>& req) {
  auto& s = weChatState();
  bool taken;
  {
    std::lock_guard lock(s.mutex);
    // A non-null request is kept even when no client takes it, so sentRequests shows every
    // attempt; a null request is recorded as null and answers false.
    taken = s.installed && req != nullptr;
    if (req) s.sent.push_back(req);
  }
  ServiceCalls::record(kService, "sendReq", req ? req->describe() : Value(nullptr));
  if (!taken) LOG_INFO("WeChat: request not taken (no client)");
  return taken;
}

void WXApi::setWXAppInstalled(bool installed) {
  auto& s = weChatState();
  std::lock_guard lock(s.mutex);
  s.installed = installed;
}

void WXApi::setWXAppSupportApi(bool supported) {
  auto& s = weChatState();
  std::lock_guard lock(s.mutex);
  s.supported = supported;
}

void WXApi::setHandlesOpenURL(bool handled) {
  auto& s = weChatState();
  std::lock_guard lock(s.mutex);
  s.handles = handled;
}

std::string WXApi::registeredAppId() {
  auto& s = weChatState();
  std::lock_guard lock(s.mutex);
  return s.appId;
}

std::vector<std::shared_ptr<BaseReq>> WXApi::sentRequests() {
  auto& s = weChatState();
  std::lock_guard lock(s.mutex);
  return s.sent;
}

void WXApi::resetForTesting() {
  auto& s = weChatState();
  std::lock_guard lock(s.mutex);
  s.installed = true;
  s.supported = true;
  s.handles = true;
  s.appId.clear();
  s.sent.clear();
}
