#pragma once
// The application delegate. At launch it styles the shared controls, sets up
// the encrypted preferences and the object store, starts the reachability
// monitor, builds the one window and root navigation stack (the intro pages
// at its root, the launch tab bar pushed on top when a token is stored) and
// registers with the outside services, every key and id from the settings.
// Afterwards it routes callback URLs to WeChat or Weibo, keeps the push
// device token, switches tabs when a push is opened, and cleans up at exit.
// Other screens take its window (whose root is the root navigation stack)
// and its Weibo token.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/WBApiObject.h"
#include "platform/services/WXApiObject.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplicationDelegate.h"
#include "platform/ui/UITabBarController.h"

class HuoDongObject;
class UINavigationController;
class ZavoTabBarController;

// Posted once the first page of activities has come at launch. The list
// travels as the notification's sender, a std::shared_ptr<HuoDongList>, and
// the pages the server says the list has as its userInfo's "total_page".
inline constexpr const char* GetHuoDongInfoNotification = "GetHuoDongInfoNotification";
// The activities asked a page, at launch and by the activities' lists.
inline constexpr int kHuoDongPageLimit = 15;
using HuoDongList = std::vector<std::shared_ptr<HuoDongObject>>;

class AppDelegate : public UIApplicationDelegate,
                    public UITabBarControllerDelegate,
                    public UIAlertViewDelegate,
                    public WeiboSDKDelegate,
                    public WXApiDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
 public:
  static constexpr long kNewVersionAlertTag = 1000;

  static std::shared_ptr<AppDelegate> init() { return std::make_shared<AppDelegate>(); }
  // The delegate of the running application, if it is one of these.
  static std::shared_ptr<AppDelegate> shared();

  std::shared_ptr<UIWindow> window() const override { return window_; }
  const std::string& wbtoken() const { return wbtoken_; }
  const std::string& wbCurrentUserID() const { return wbCurrentUserID_; }
  bool isLaunchOptionEmpty() const { return isLaunchOptionEmpty_; }
  std::shared_ptr<ZavoTabBarController> tabBarController() const { return tabBarController_; }
  // The tab bar on screen: the topmost on the root stack (sign-in and sign-up
  // push their own), else the launch one.
  std::shared_ptr<ZavoTabBarController> visibleTabBarController() const;
  std::shared_ptr<UINavigationController> navigationController() const { return navigationController_; }

  bool application_didFinishLaunchingWithOptions(UIApplication& application, const Value& launchOptions) override;
  void setRootView(const Value& launchOptions);
  void prepareData();
  void setNetworkStatusNotify();
  void initPushSetting(const Value& launchOptions);
  void applicationWillTerminate(UIApplication& application) override;

  bool application_handleOpenURL(UIApplication& application, const std::string& url) override;
  bool application_openURL_sourceApplication_annotation(UIApplication& application, const std::string& url,
                                                        const std::string& sourceApplication,
                                                        const Value& annotation) override;

  void application_didRegisterUserNotificationSettings(UIApplication& application,
                                                       const UIUserNotificationSettings& settings) override;
  void application_didRegisterForRemoteNotificationsWithDeviceToken(UIApplication& application,
                                                                    const Bytes& deviceToken) override;
  void application_didFailToRegisterForRemoteNotificationsWithError(UIApplication& application,
                                                                    const NSError& error) override;
  void application_didReceiveRemoteNotification(UIApplication& application, const Value& userInfo) override;
  void application_didReceiveRemoteNotification_fetchCompletionHandler(
      UIApplication& application, const Value& userInfo,
      std::function<void(UIBackgroundFetchResult)> completion) override;

  // The new-version alert (tag 1000): "确定" opens the store page, "忽略该版本"
  // skips the announced version.
  void alertView_clickedButtonAtIndex(UIAlertView& alertView, NSInteger buttonIndex) override;

  // For a tab bar whose delegate this is: NO for the selected tab when it is
  // a navigation stack two or more screens deep.
  bool tabBarController_shouldSelectViewController(UITabBarController& tabBarController,
                                                   const std::shared_ptr<UIViewController>& viewController) override;

  // Blanks and "-" removed; 11 characters as they are, a longer number
  // starting with "+" as its last 11, anything else nothing.
  static std::optional<std::string> preprocessNumber(const std::string& number);

  void didReceiveWeiboRequest(WBBaseRequest& request) override;
  void didReceiveWeiboResponse(WBBaseResponse& response) override;

  // Device tokens as text: their bytes in hex without "<", ">" or blanks.
  static std::string tokenText(const Value& token);

 private:
  bool routeCallbackURL(const std::string& url);

  std::shared_ptr<UIWindow> window_;
  std::string wbtoken_;
  std::string wbCurrentUserID_;
  bool isLaunchOptionEmpty_ = true;
  std::shared_ptr<ZavoTabBarController> tabBarController_;
  std::shared_ptr<UINavigationController> navigationController_;
};
