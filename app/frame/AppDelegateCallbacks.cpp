// What the application delegate answers after launch: callback URLs, push
// registration and notifications, the new-version alert, the tab rule and
// the phone-number normaliser.

#include <algorithm>

#include "app/base/storage/PreferenceKeys.h"
#include "app/base/util/SafeStringForKey.h"
#include "app/frame/AppDelegate.h"
#include "app/frame/ZavoTabBarController.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Text.h"
#include "platform/services/UMFeedback.h"
#include "platform/services/UMessage.h"
#include "platform/services/WXApi.h"
#include "platform/services/WeiboSDK.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UINavigationController.h"

namespace {

constexpr std::uint32_t kAlertBadgeSound = 7;
constexpr std::size_t kPhoneDigits = 11;

}  // namespace

// Removes angle brackets and spaces from the value's described text, so tokens are compared by the
// characters that remain. Both the stored token and the new one pass through here before they are
// compared.
std::string AppDelegate::tokenText(const Value& token) {
  std::string text = describe(token);
  std::erase_if(text, [](char c) { return c == '<' || c == '>' || c == ' '; });
  return text;
}

// A URL starting with the configured Weibo prefix goes to WeiboSDK; otherwise one starting with
// the WeChat app id goes to WXApi. Weibo is checked first. Any other URL is answered true without
// being handed on.
bool AppDelegate::routeCallbackURL(const std::string& url) {
  const Settings& settings = Settings::shared();
  const auto self = shared_from_this();
  if (url.starts_with(settings.weiboCallbackPrefix)) return WeiboSDK::handleOpenURL_delegate(url, self);
  if (url.starts_with(settings.wechatAppId)) return WXApi::handleOpenURL_delegate(url, self);
  return true;
}

bool AppDelegate::application_handleOpenURL(UIApplication&, const std::string& url) { return routeCallbackURL(url); }

// Both open-URL entry points share routeCallbackURL; the source application and the annotation are
// not looked at.
bool AppDelegate::application_openURL_sourceApplication_annotation(UIApplication&, const std::string& url,
                                                                   const std::string&, const Value&) {
  return routeCallbackURL(url);
}

void AppDelegate::initPushSetting(const Value& launchOptions) {
  const Settings& settings = Settings::shared();
  UMessage::startWithAppkey_launchOptions(settings.umengAppKey, launchOptions);
  // True when the launch carried no remote-notification payload, including when launchOptions is
  // not an object at all.
  isLaunchOptionEmpty_ = !(launchOptions.is_object() && launchOptions.contains(UIApplicationLaunchOptionsRemoteNotificationKey));
  // System version 8.0 and later registers through settings that carry an action category. Older
  // systems use the type-only call with the same types value.
  if (doubleValue(Value(UIDevice::currentDevice().systemVersion())) >= 8.0) {
    // Accept brings the app to the foreground and Reject runs in the background. Both actions sit
    // in the default context of category1.
    const UIUserNotificationAction accept{"action1_identifier", "Accept", UIUserNotificationActivationMode::Foreground,
                                          false, false};
    const UIUserNotificationAction reject{"action2_identifier", "Reject", UIUserNotificationActivationMode::Background,
                                          true, true};
    UIUserNotificationCategory category;
    category.identifier = "category1";
    category.setActions_forContext({accept, reject}, UIUserNotificationActionContext::Default);
    UMessage::registerForRemoteNotifications(
        UIUserNotificationSettings::settingsForTypes_categories(kAlertBadgeSound, {category}));
  } else {
    UMessage::registerForRemoteNotificationTypes(kAlertBadgeSound);
  }
  UMessage::setAutoAlert(false);
  UMessage::setBadgeClear(true);
  // The launch notification payload, or null when there is none; UMFeedback receives it either
  // way.
  const Value payload = launchOptions.is_object() && launchOptions.contains(UIApplicationLaunchOptionsRemoteNotificationKey)
                            ? launchOptions[UIApplicationLaunchOptionsRemoteNotificationKey]
                            : Value(nullptr);
  UMFeedback::didReceiveRemoteNotification(payload);
}

void AppDelegate::application_didRegisterUserNotificationSettings(UIApplication& application,
                                                                  const UIUserNotificationSettings&) {
  // Once the user-notification settings are registered, asks the system for a remote-notification
  // token. The token comes back through the device-token callback below.
  application.registerForRemoteNotifications();
}

void AppDelegate::application_didRegisterForRemoteNotificationsWithDeviceToken(UIApplication&,
                                                                               const Bytes& deviceToken) {
  UMessage::registerDeviceToken(deviceToken);
  const auto defaults = NSUserDefaults::standardUserDefaults();
  // Read before the new token is stored; reading afterwards would always find the token unchanged.
  const auto previous = defaults->objectForKey(PreferenceKeys::kDeviceToken);
  const Value token = bytesValue(deviceToken);
  // With no stored token the result is false, so a first registration is recorded as a new token.
  const bool same = previous && tokenText(*previous) == tokenText(token);
  defaults->setObject_forKey(token, PreferenceKeys::kDeviceToken);
  defaults->setBool_forKey(same, PreferenceKeys::kIsSameToken);

  const std::string alias = UMFeedback::uuid();
  LOG_INFO("push alias {}", alias);
  // The alias is UMFeedback's uuid under its message type. A failed alias registration is only
  // logged, together with the reply.
  UMessage::addAlias_type_response(alias, UMFeedback::messageType(), [](const Value& reply, const NSError* error) {
    if (error) LOG_INFO("push alias: {} {}", error->localizedDescription, reply);
  });
  // The token addresses this phone: its length is all the log needs.
  LOG_INFO("Receive DeviceToken: *** ({} bytes)", deviceToken.size());
}

void AppDelegate::application_didFailToRegisterForRemoteNotificationsWithError(UIApplication&, const NSError& error) {
  LOG_INFO("注册失败，无法获取设备ID, 具体错误: {}", error.localizedDescription);
}

// Falls back to tabBarController_ when there is no navigation controller or no tab bar on its
// stack, so the result is null whenever that member is.
std::shared_ptr<ZavoTabBarController> AppDelegate::visibleTabBarController() const {
  // Sign-in and sign-up push tab bars of their own over the launch one: the
  // one on screen is the topmost on the root stack.
  if (navigationController_) {
    const auto screens = navigationController_->viewControllers();
    for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
      if (auto tabBar = std::dynamic_pointer_cast<ZavoTabBarController>(*it)) return tabBar;
    }
  }
  return tabBarController_;
}

void AppDelegate::application_didReceiveRemoteNotification(UIApplication&, const Value& userInfo) {
  UMFeedback::didReceiveRemoteNotification(userInfo);
}

void AppDelegate::application_didReceiveRemoteNotification_fetchCompletionHandler(
    UIApplication& application, const Value& userInfo, std::function<void(UIBackgroundFetchResult)> completion) {
  // Both services see every notification before any tab is chosen.
  UMessage::didReceiveRemoteNotification(userInfo);
  UMFeedback::didReceiveRemoteNotification(userInfo);
  const auto state = application.applicationState();
  // Opened by the user: the app was not in front when it came.
  const auto tabBar = visibleTabBarController();
  // Tabs switch only when there is a payload and a tab bar was found. A newFans style selects the
  // Me tab; any other value selects Messages.
  if (!userInfo.is_null() && state != UIApplicationState::Active && tabBar) {
    const bool newFans = SafeStringForKey::safeStringForKey(userInfo, "style") == "newFans";
    tabBar->setSelectedIndex(newFans ? ZavoTabBarController::MeTab : ZavoTabBarController::MessagesTab);
  }
  // The completion, when given, is always answered with NoData, whether or not the tab changed.
  if (completion) completion(UIBackgroundFetchResult::NoData);
}

void AppDelegate::alertView_clickedButtonAtIndex(UIAlertView& alertView, NSInteger buttonIndex) {
  // Only the new-version alert is handled. Button 1 opens the store page, button 0 records a skip,
  // and any other index does nothing.
  if (alertView.tag() != kNewVersionAlertTag) return;
  if (buttonIndex == 1) {
    UIApplication::sharedApplication().openURL(Settings::shared().storePageURL);
  } else if (buttonIndex == 0) {
    const auto defaults = NSUserDefaults::standardUserDefaults();
    // The skip record, stored under kSkipVersion, holds the latest version stored and the skip
    // flag "1". The version is null when none was stored.
    const Value latest = defaults->objectForKey(PreferenceKeys::kLatestVersion).value_or(Value(nullptr));
    defaults->setObject_forKey(
        Value{{PreferenceKeys::kSkipVersionVersion, latest}, {PreferenceKeys::kSkipVersionSkip, "1"}},
        PreferenceKeys::kSkipVersion);
  }
}

bool AppDelegate::tabBarController_shouldSelectViewController(UITabBarController& tabBarController,
                                                              const std::shared_ptr<UIViewController>& viewController) {
  const auto stack = std::dynamic_pointer_cast<UINavigationController>(viewController);
  // Refuses just one case: tapping the tab already selected while its navigation stack holds two
  // or more screens, so the deeper screen stays. Other tabs, stacks of one and tabs that are not
  // navigation controllers are always allowed.
  return !(stack && stack->viewControllers().size() >= 2 && tabBarController.selectedViewController() == viewController);
}

// Removes spaces and hyphens, then needs 11 characters: kept as they are when that is the length,
// or the last 11 when the string is longer and starts with a plus. Example: "+86 138-0000-0001"
// becomes "+8613800000001" (14 units) and yields "13800000001". Anything shorter, or longer
// without a plus, gives nullopt. Lengths count UTF-16 units, and only length and the leading plus
// are looked at.
std::optional<std::string> AppDelegate::preprocessNumber(const std::string& number) {
  std::u16string digits = Text::toUTF16(number);
  std::erase_if(digits, [](char16_t c) { return c == u' ' || c == u'-'; });
  if (digits.size() == kPhoneDigits) return Text::fromUTF16(digits);
  if (digits.size() > kPhoneDigits && digits.front() == u'+') return Text::fromUTF16(digits.substr(digits.size() - kPhoneDigits));
  return std::nullopt;
}

// Requests from Weibo are accepted and ignored.
void AppDelegate::didReceiveWeiboRequest(WBBaseRequest&) {}

void AppDelegate::didReceiveWeiboResponse(WBBaseResponse& response) {
  // Only told apart; neither kind leads anywhere yet.
  if (dynamic_cast<WBSendMessageToWeiboResponse*>(&response)) {
    LOG_DEBUG("weibo send response {}", response.statusCode);
  } else if (dynamic_cast<WBAuthorizeResponse*>(&response)) {
    LOG_DEBUG("weibo authorize response {}", response.statusCode);
  }
}
