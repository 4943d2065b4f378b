/*
 * Records each push-service call and keeps the state that later calls and tests read back: the app
 * key, the auto-alert flag, the device token and the error the next alias calls answer with. All
 * of it lives in one process-wide PushState, and every read or write takes its mutex, after the
 * call has been recorded. Registration calls are passed on to the shared application, and alias
 * answers are posted to the main queue.
 */
#include "platform/services/UMessage.h"

#include <mutex>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/services/ServiceCalls.h"
#include "platform/ui/UIApplication.h"

namespace {

struct PushState {
  std::mutex mutex;
  std::string appKey;
  bool autoAlert = true;
  Bytes token;
  std::optional<NSError> aliasError;
};

// A function-local static, so it is built on first use and that construction is thread-safe.
PushState& pushState() {
  static PushState s;
  return s;
}

// Turns the settings into a record value: the types, and for each category its identifier and its
// actions grouped by context, with the Default context under "default" and any other under
// "minimal"; an action's activation mode is kept only as whether it is Foreground.
Value describeSettings(const UIUserNotificationSettings& settings) {
  Value categories = Value::array();
  for (const auto& category : settings.categories) {
    Value contexts = Value::object();
    for (const auto& [context, actions] : category.actions) {
      Value list = Value::array();
      for (const auto& a : actions) {
        list.push_back(Value{{"identifier", a.identifier},
                             {"title", a.title},
                             {"foreground", a.activationMode == UIUserNotificationActivationMode::Foreground},
                             {"authenticationRequired", a.authenticationRequired},
                             {"destructive", a.destructive}});
      }
      contexts[context == UIUserNotificationActionContext::Default ? "default" : "minimal"] = list;
    }
    categories.push_back(Value{{"identifier", category.identifier}, {"actions", contexts}});
  }
  return Value{{"types", settings.types}, {"categories", categories}};
}

}  // namespace

void UMessage::startWithAppkey_launchOptions(const std::string& appKey, const Value& launchOptions) {
  ServiceCalls::record(kService, "startWithAppkey", Value{{"appKey", appKey}, {"launchOptions", launchOptions}});
  auto& s = pushState();
  std::lock_guard lock(s.mutex);
  s.appKey = appKey;
}

void UMessage::registerForRemoteNotifications(const UIUserNotificationSettings& settings) {
  ServiceCalls::record(kService, "registerForRemoteNotifications", describeSettings(settings));
  UIApplication::sharedApplication().registerUserNotificationSettings(settings);
}

void UMessage::registerForRemoteNotificationTypes(std::uint32_t types) {
  ServiceCalls::record(kService, "registerForRemoteNotificationTypes", Value{{"types", types}});
  UIApplication::sharedApplication().registerForRemoteNotificationTypes(types);
}

void UMessage::registerDeviceToken(const Bytes& deviceToken) {
  // The token identifies the device: the record keeps only its length.
  ServiceCalls::record(kService, "registerDeviceToken", Value{{"bytes", deviceToken.size()}});
  auto& s = pushState();
  std::lock_guard lock(s.mutex);
  s.token = deviceToken;
}

void UMessage::addAlias_type_response(const std::string& alias, const std::string& type, AliasResponse response) {
  ServiceCalls::record(kService, "addAlias", Value{{"alias", alias}, {"type", type}});
  // The configured error is copied under the lock, so a later setAliasError cannot change an
  // answer already queued.
  std::optional<NSError> error;
  {
    auto& s = pushState();
    std::lock_guard lock(s.mutex);
    error = s.aliasError;
  }
  // With no callback the call is only recorded and nothing is queued.
  if (!response) return;
  // The answer always comes on a later main-queue turn, never inside this call: an error gives a
  // null result with the error, otherwise an ok result that echoes the alias and type.
  DispatchQueue::main()->async([response = std::move(response), error, alias, type] {
    if (error)
      response(nullptr, &*error);
    else
      response(Value{{"success", "ok"}, {"alias", alias}, {"type", type}}, nullptr);
  });
}

void UMessage::didReceiveRemoteNotification(const Value& userInfo) {
  ServiceCalls::record(kService, "didReceiveRemoteNotification", Value{{"userInfo", userInfo}});
}

void UMessage::setAutoAlert(bool on) {
  ServiceCalls::record(kService, "setAutoAlert", Value{{"on", on}});
  auto& s = pushState();
  std::lock_guard lock(s.mutex);
  s.autoAlert = on;
}

void UMessage::setBadgeClear(bool on) {
  ServiceCalls::record(kService, "setBadgeClear", Value{{"on", on}});
  // Only true touches the badge, setting it to 0 at once; false leaves it as it is.
  if (on) UIApplication::sharedApplication().setApplicationIconBadgeNumber(0);
}

void UMessage::setLogEnabled(bool on) { ServiceCalls::record(kService, "setLogEnabled", Value{{"on", on}}); }

void UMessage::setAliasError(std::optional<NSError> error) {
  auto& s = pushState();
  std::lock_guard lock(s.mutex);
  s.aliasError = std::move(error);
}

std::string UMessage::appKey() {
  auto& s = pushState();
  std::lock_guard lock(s.mutex);
  return s.appKey;
}

bool UMessage::autoAlert() {
  auto& s = pushState();
  std::lock_guard lock(s.mutex);
  return s.autoAlert;
}

Bytes UMessage::deviceToken() {
  auto& s = pushState();
  std::lock_guard lock(s.mutex);
  return s.token;
}

// Restores the start state: no key or token, auto-alert on, and alias calls succeeding.
void UMessage::resetForTesting() {
  auto& s = pushState();
  std::lock_guard lock(s.mutex);
  s.appKey.clear();
  s.autoAlert = true;
  s.token.clear();
  s.aliasError.reset();
}
