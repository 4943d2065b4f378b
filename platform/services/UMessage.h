#pragma once
// The push service client. Every call is recorded (ServiceCalls, service
// "UMessage"). Registering asks the application for the user-notification
// settings (with categories, from system 8) or the remote-notification types
// (before 8), as the platform's client does, so the app's delegate hears of
// them. Badge clearing sets the application's badge to 0 at once. The alias
// callback runs on the main queue on a later turn, with the configured answer
// (a result, or an error).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "platform/ui/UIUserNotificationSettings.h"

class UMessage {
 public:
  static inline const std::string kService = "UMessage";
  using AliasResponse = std::function<void(const Value& responseObject, const NSError* error)>;

  static void startWithAppkey_launchOptions(const std::string& appKey, const Value& launchOptions);
  // System 8 and later: types and categories.
  static void registerForRemoteNotifications(const UIUserNotificationSettings& settings);
  // Before system 8: the remote-notification types (alert, badge, sound).
  static void registerForRemoteNotificationTypes(std::uint32_t types);
  static void registerDeviceToken(const Bytes& deviceToken);
  static void addAlias_type_response(const std::string& alias, const std::string& type, AliasResponse response);
  static void didReceiveRemoteNotification(const Value& userInfo);
  static void setAutoAlert(bool on);
  static void setBadgeClear(bool on);
  static void setLogEnabled(bool on);

  // ---- The stand-in's settings and state
  // The answer to the next alias calls: an error, or (none) a result.
  static void setAliasError(std::optional<NSError> error);
  static std::string appKey();
  static bool autoAlert();
  static Bytes deviceToken();
  static void resetForTesting();
};
