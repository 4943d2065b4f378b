/*
 * Runs the launch sequence and the exit clean-up, builds the window and its root stack, and asks
 * for the first page of activities at launch.
 */
#include "app/frame/AppDelegate.h"

#include "app/base/model/HuoDongObject.h"
#include "app/base/server/ItemState.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/storage/CoreDataManager.h"
#include "app/base/storage/EncryptedPreferences.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/frame/AppLayoutClasses.h"
#include "app/frame/ProloguePageViewController.h"
#include "app/frame/ZavoTabBarController.h"
#include "app/frame/views/ListPaging.h"
#include "app/frame/views/ZavoColors.h"
#include "app/messages/ZavoNotificationCenter.h"
#include "app/publishing/PendingWork.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/net/Reachability.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/MobClick.h"
#include "platform/services/UMFeedback.h"
#include "platform/services/WXApi.h"
#include "platform/services/WeiboSDK.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UISegmentedControl.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UIWindow.h"

namespace {

// Launch options that are not a dictionary count as no push.
bool hasRemoteNotification(const Value& launchOptions) {
  return launchOptions.is_object() && launchOptions.contains(UIApplicationLaunchOptionsRemoteNotificationKey);
}

// Turns a reachability status into the Chinese text logged for it.
const char* reachabilityText(ReachabilityStatus status) {
  switch (status) {
    case ReachabilityStatus::NotReachable:
      return "网络不通";
    case ReachabilityStatus::ReachableViaWWAN:
      return "网络通过Cellular连接";
    case ReachabilityStatus::ReachableViaWiFi:
      return "网络通过Wifi连接";
    case ReachabilityStatus::Unknown:
      break;
  }
  // Unknown, and any value outside the cases above, gives the unknown-network text.
  return "网络状况未知";
}

}  // namespace

// Null when the running application's delegate is not an AppDelegate.
std::shared_ptr<AppDelegate> AppDelegate::shared() {
  return UIApplication::sharedApplication().delegateAs<AppDelegate>();
}

bool AppDelegate::application_didFinishLaunchingWithOptions(UIApplication& application, const Value& launchOptions) {
  LOG_INFO("{}", launchOptions);
  // Before any screen loads a layout file.
  registerAppLayoutClasses();
  // True unless the app was opened from a push; setRootView reads it below, so it must be set
  // first.
  isLaunchOptionEmpty_ = !hasRemoteNotification(launchOptions);
  application.setStatusBarStyle(UIStatusBarStyle::Default);
  ProgressHUD::setBackgroundColor(UIColor::colorWithWhite_alpha(0, 0.7));
  ProgressHUD::setForegroundColor(UIColor::whiteColor());
  // These appearance settings reach every segmented control made afterwards.
  UISegmentedControl::appearance().setTintColor(ZavoColors::accentGreen());
  TextAttributes titles;
  titles.foregroundColor = UIColor::blackColor();
  UISegmentedControl::appearance().setTitleTextAttributes_forState(titles, UIControlStateNormal);

  const Settings& settings = Settings::shared();
  // Before anything reads an encrypted value: the root view reads access_token.
  EncryptedPreferences::setKeyPhrase(settings.keyPhrase);
  // A failed object store set-up is only logged and the launch goes on.
  if (NSError error; !CoreDataManager::setupCoreDataStack(&error)) {
    LOG_ERROR("object store: {}", error.localizedDescription);
  }
  // The pending work is restored now, for the account signed in as the app
  // starts (a work an earlier version left is that account's).
  PendingWork::shared();
  // A write whose ending an earlier run could not tell is read again as
  // screens appear.
  ItemState::watchUnknownWrites();
  // The monitor starts before the root view, so later status changes are logged.
  setNetworkStatusNotify();
  setRootView(launchOptions);

  MobClick::setCrashReportEnabled(false);
  MobClick::setLogEnabled(false);
  const auto version = NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleShortVersionString");
  // A version that is missing or not a text is reported as the empty text.
  MobClick::setAppVersion(version && version->is_string() ? version->get<std::string>() : "");
  // Batch reporting with no channel id.
  MobClick::startWithAppkey_reportPolicy_channelId(settings.umengAppKey, BATCH, std::nullopt);

  UMFeedback::setAppkey(settings.umengAppKey);
  UMFeedback::sharedInstance()->setFeedbackViewController_shouldPush(nullptr, false);

  // Push set-up gets the launch options, which may hold the push that opened the app.
  initPushSetting(launchOptions);

  WXApi::registerApp(settings.wechatAppId);
  WeiboSDK::enableDebugMode(false);
  WeiboSDK::registerApp(settings.weiboAppKey);

  // The crash reporter is installed last, with its own logging off.
  CrashReporter::sharedReporter()->installWithAppId(settings.crashReportAppId);
  CrashReporter::sharedReporter()->enableLog(false);
  return true;
}

void AppDelegate::setNetworkStatusNotify() {
  auto monitor = Reachability::sharedManager();
  monitor->startMonitoring();
  // A status change is only logged.
  monitor->setReachabilityStatusChangeBlock([](ReachabilityStatus status) { LOG_INFO("{}", reachabilityText(status)); });
}

// The launch options are not read here; the push case arrives through isLaunchOptionEmpty_.
void AppDelegate::setRootView(const Value&) {
  window_ = UIWindow::initWithFrame(UIScreen::mainScreen().bounds());
  window_->setBackgroundColor(UIColor::whiteColor());
  window_->makeKeyAndVisible();

  auto prologue = ProloguePageViewController::init();
  tabBarController_ = ZavoTabBarController::init();
  // The tab bar is the window's width and 50 points tall.
  tabBarController_->tabBar()->setBounds(CGRectMake(0, 0, window_->bounds().size.width, 50));

  // The intro pages are always the stack's root; with a stored token the tab bar is pushed on top
  // of them.
  navigationController_ = UINavigationController::initWithRootViewController(prologue);
  navigationController_->navigationBar()->setBarTintColor(ZavoColors::barBackground());
  navigationController_->navigationBar()->setTintColor(UIColor::grayColor());

  // Without a token only the intro pages show, notification posting is not started and no
  // activities are asked for.
  if (SignedInAccount::accessToken()) {
    navigationController_->pushViewController_animated(tabBarController_, false);
    // The Square tab is chosen only when no push opened the app, so the tab a push picks is not
    // overwritten.
    if (isLaunchOptionEmpty_) tabBarController_->setSelectedIndex(ZavoTabBarController::SquareTab);
    window_->setRootViewController(navigationController_);
    ZavoNotificationCenter::startPostNotification();
    prepareData();
  }
  window_->setRootViewController(navigationController_);
}

// Asks for the first activity page at the list's page size and posts it with the page count.
void AppDelegate::prepareData() {
  // The latest activities' first page, asked at the size of their list's
  // pages so that the list's next page continues it.
  const Value parameters = {
      {PreferenceKeys::kAccessToken, SignedInAccount::token()},
      {"page", "1"},
      {"limit", std::to_string(kHuoDongPageLimit)},
      {"flag", "1"}};
  // The page count comes before the list.
  const auto totalPages = std::make_shared<int>(0);
  PublicMethod::getActivityInfoWithParameter_actType_competionBlock_responseBlock_infoBlock(
      parameters, "index",
      [totalPages](std::optional<HuoDongList> activities) {
        // When no list comes, nothing is posted.
        if (!activities) return;
        auto list = std::make_shared<HuoDongList>(std::move(*activities));
        // The list travels as the sender and the page count under "total_page", as the
        // notification's declaration says.
        NSNotificationCenter::defaultCenter().postNotificationName(GetHuoDongInfoNotification, nullptr,
                                                                   Value{{"total_page", *totalPages}}, list);
      },
      [](bool, const std::string&) {},
      [totalPages](const std::string&, const std::string& pages) { *totalPages = ListPaging::pagesIn(pages); });
}

// At exit the object store is cleaned up and notification posting is stopped.
void AppDelegate::applicationWillTerminate(UIApplication&) {
  CoreDataManager::cleanUp();
  ZavoNotificationCenter::stopPostNotification();
}
