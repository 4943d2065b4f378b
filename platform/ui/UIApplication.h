#pragma once
// The shared application: its delegate (kept for the whole process), the
// launch, its state, URLs out and in, remote-notification registration (driven
// by tests through the deliver* calls), the network activity indicator, the
// status bar, memory warnings and the windows.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Value.h"
#include "platform/ui/UIApplicationDelegate.h"
#include "platform/ui/UITypes.h"
#include "platform/ui/UIUserNotificationSettings.h"

class UIWindow;

inline constexpr const char* UIApplicationLaunchOptionsRemoteNotificationKey =
    "UIApplicationLaunchOptionsRemoteNotificationKey";
inline constexpr const char* UIApplicationDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
inline constexpr const char* UIApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
inline constexpr const char* UIApplicationDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* UIApplicationWillEnterForegroundNotification =
    "UIApplicationWillEnterForegroundNotification";
inline constexpr const char* UIApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
inline constexpr const char* UIApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";
inline constexpr const char* UIApplicationDidReceiveMemoryWarningNotification =
    "UIApplicationDidReceiveMemoryWarningNotification";

class UIApplication {
 public:
  static UIApplication& sharedApplication();

  std::shared_ptr<UIApplicationDelegate> delegate() const { return delegate_; }
  template <typename T>
  std::shared_ptr<T> delegateAs() const {
    return std::dynamic_pointer_cast<T>(delegate_);
  }
  void setDelegate(std::shared_ptr<UIApplicationDelegate> delegate) { delegate_ = std::move(delegate); }

  // Launches: inactive, the delegate's did-finish-launching, then active.
  // Answers what the delegate answered.
  bool launchWithOptions(const Value& launchOptions = nullptr);
  UIApplicationState applicationState() const { return state_; }
  void setApplicationState(UIApplicationState state) { state_ = state; }
  // The system's own transitions, with the delegate callbacks and notifications.
  void enterBackground();
  void enterForeground();
  void terminate();

  // Outgoing URLs (the store page, ...) are recorded, not opened.
  bool openURL(const std::string& url);
  const std::vector<std::string>& openedURLs() const { return openedURLs_; }
  // An incoming URL from another application, routed to the delegate.
  bool deliverOpenURL(const std::string& url, const std::string& sourceApplication = "",
                      const Value& annotation = nullptr);

  // Remote notifications. Registering records what was asked; the settings
  // callback follows on the next run-loop turn; the token, failure and
  // received notifications come when a test delivers them.
  void registerUserNotificationSettings(const UIUserNotificationSettings& settings);
  std::optional<UIUserNotificationSettings> currentUserNotificationSettings() const { return settings_; }
  void registerForRemoteNotifications() { registeredForRemote_ = true; }
  void registerForRemoteNotificationTypes(std::uint32_t types);
  std::uint32_t enabledRemoteNotificationTypes() const { return remoteTypes_; }
  bool isRegisteredForRemoteNotifications() const { return registeredForRemote_; }
  void unregisterForRemoteNotifications() { registeredForRemote_ = false; }
  void deliverDeviceToken(const Bytes& token);
  void deliverRegistrationFailure(const NSError& error);
  void deliverRemoteNotification(const Value& userInfo);
  void deliverRemoteNotification_fetchCompletionHandler(const Value& userInfo,
                                                        std::function<void(UIBackgroundFetchResult)> completion);
  NSInteger applicationIconBadgeNumber() const { return badgeNumber_; }
  void setApplicationIconBadgeNumber(NSInteger n) { badgeNumber_ = n; }

  // One switch, safe from any thread.
  bool isNetworkActivityIndicatorVisible() const { return networkIndicator_.load(); }
  void setNetworkActivityIndicatorVisible(bool visible) { networkIndicator_.store(visible); }

  bool isStatusBarHidden() const { return statusBarHidden_; }
  void setStatusBarHidden(bool hidden) { setStatusBarHidden_withAnimation(hidden, UIStatusBarAnimation::None); }
  void setStatusBarHidden_withAnimation(bool hidden, UIStatusBarAnimation animation);
  UIStatusBarAnimation lastStatusBarAnimation() const { return statusBarAnimation_; }
  UIStatusBarStyle statusBarStyle() const { return statusBarStyle_; }
  void setStatusBarStyle(UIStatusBarStyle style) { statusBarStyle_ = style; }
  void setStatusBarStyle_animated(UIStatusBarStyle style, bool) { statusBarStyle_ = style; }
  CGRect statusBarFrame() const;

  // The system runs short of memory: the delegate, the notification, then
  // every screen reachable from the windows.
  void simulateMemoryWarning();

  std::shared_ptr<UIWindow> keyWindow() const { return keyWindow_.lock(); }
  void setKeyWindow(const std::shared_ptr<UIWindow>& window);
  // Windows that have been shown and still exist, in the order shown.
  std::vector<std::shared_ptr<UIWindow>> windows() const;
  void addWindow(const std::shared_ptr<UIWindow>& window);

  // Back to a fresh process: no delegate, windows, alerts or recorded calls.
  void resetForTesting();

 private:
  std::shared_ptr<UIApplicationDelegate> delegate_;
  UIApplicationState state_ = UIApplicationState::Inactive;
  std::vector<std::string> openedURLs_;
  std::optional<UIUserNotificationSettings> settings_;
  bool registeredForRemote_ = false;
  std::uint32_t remoteTypes_ = 0;
  NSInteger badgeNumber_ = 0;
  std::atomic<bool> networkIndicator_{false};
  bool statusBarHidden_ = false;
  UIStatusBarAnimation statusBarAnimation_ = UIStatusBarAnimation::None;
  UIStatusBarStyle statusBarStyle_ = UIStatusBarStyle::Default;
  std::weak_ptr<UIWindow> keyWindow_;
  std::vector<std::weak_ptr<UIWindow>> windows_;
};

// Launches the application with `delegate` and runs it: with --shell in argv
// the device shell reads commands from standard input, otherwise the main run
// loop runs until nothing is left to do. Answers the exit status.
int UIApplicationMain(int argc, char** argv, std::shared_ptr<UIApplicationDelegate> delegate,
                      const Value& launchOptions = nullptr);
