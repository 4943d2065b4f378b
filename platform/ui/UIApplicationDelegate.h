#pragma once
// What the application tells its delegate. Every operation has the
// platform's behaviour for a delegate that does not implement it.

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "platform/ui/UIUserNotificationSettings.h"

class UIApplication;
class UIWindow;

class UIApplicationDelegate {
 public:
  virtual ~UIApplicationDelegate() = default;

  // The window the delegate shows (the app's `window` property).
  virtual std::shared_ptr<UIWindow> window() const { return nullptr; }

  virtual bool application_didFinishLaunchingWithOptions(UIApplication&, const Value& /*launchOptions*/) {
    return true;
  }
  virtual void applicationWillResignActive(UIApplication&) {}
  virtual void applicationDidEnterBackground(UIApplication&) {}
  virtual void applicationWillEnterForeground(UIApplication&) {}
  virtual void applicationDidBecomeActive(UIApplication&) {}
  virtual void applicationWillTerminate(UIApplication&) {}
  virtual void applicationDidReceiveMemoryWarning(UIApplication&) {}

  // Incoming URLs: the form with the source application is asked first; by
  // default it answers what the short form answers.
  virtual bool application_handleOpenURL(UIApplication&, const std::string& /*url*/) { return false; }
  virtual bool application_openURL_sourceApplication_annotation(UIApplication& app, const std::string& url,
                                                                const std::string& /*sourceApplication*/,
                                                                const Value& /*annotation*/) {
    return application_handleOpenURL(app, url);
  }

  virtual void application_didRegisterUserNotificationSettings(UIApplication&, const UIUserNotificationSettings&) {}
  virtual void application_didRegisterForRemoteNotificationsWithDeviceToken(UIApplication&, const Bytes& /*token*/) {}
  virtual void application_didFailToRegisterForRemoteNotificationsWithError(UIApplication&, const NSError&) {}
  virtual void application_didReceiveRemoteNotification(UIApplication&, const Value& /*userInfo*/) {}
  // By default hands the payload to the short form and answers "no data".
  virtual void application_didReceiveRemoteNotification_fetchCompletionHandler(
      UIApplication& app, const Value& userInfo, std::function<void(UIBackgroundFetchResult)> completion) {
    application_didReceiveRemoteNotification(app, userInfo);
    if (completion) completion(UIBackgroundFetchResult::NoData);
  }
};
