/*
 * Runs the single shared application object. It steps the application state through launch,
 * foreground, background and termination, calling the delegate and then posting the matching
 * notification at each step. It records opened URLs, notification registration and status-bar
 * settings, and it forwards incoming URLs, tokens and remote notifications to the delegate.
 * Windows are kept as weak references, so only live windows are reported. UIApplicationMain sets
 * the delegate, launches, runs either the device shell or the main run loop, and terminates when
 * that returns.
 */
#include "platform/ui/UIApplication.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <set>
#include <string_view>

#include "platform/foundation/Log.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/DeviceShell.h"
#include "platform/ui/DisplayCycle.h"
#include "platform/ui/ModalAlert.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace {

void post(const char* name) { NSNotificationCenter::defaultCenter().postNotificationName(name); }

void collectScreens(const std::shared_ptr<UIViewController>& vc, std::set<UIViewController*>& seen,
                    std::vector<std::shared_ptr<UIViewController>>& out) {
  // The seen set keeps a controller reached twice, as a child and as a presented screen or through
  // a cycle, from being listed twice. A null controller ends the branch.
  if (!vc || !seen.insert(vc.get()).second) return;
  out.push_back(vc);
  // The walk is depth-first: a controller, then its children in order, then its presented chain.
  for (const auto& child : vc->childViewControllers()) collectScreens(child, seen, out);
  collectScreens(vc->presentedViewController(), seen, out);
}

}  // namespace

UIApplication& UIApplication::sharedApplication() {
  static UIApplication app;
  return app;
}

bool UIApplication::launchWithOptions(const Value& launchOptions) {
  state_ = UIApplicationState::Inactive;
  bool answer = true;
  // The delegate's answer is returned, but it does not stop the app from becoming active. Without
  // a delegate the answer is true.
  if (auto d = delegate_) answer = d->application_didFinishLaunchingWithOptions(*this, launchOptions);
  post(UIApplicationDidFinishLaunchingNotification);
  state_ = UIApplicationState::Active;
  if (auto d = delegate_) d->applicationDidBecomeActive(*this);
  post(UIApplicationDidBecomeActiveNotification);
  return answer;
}

void UIApplication::enterBackground() {
  // Only an active app resigns first. An app that is already inactive goes straight to Background,
  // with no resign call.
  if (state_ == UIApplicationState::Active) {
    state_ = UIApplicationState::Inactive;
    if (auto d = delegate_) d->applicationWillResignActive(*this);
    post(UIApplicationWillResignActiveNotification);
  }
  state_ = UIApplicationState::Background;
  if (auto d = delegate_) d->applicationDidEnterBackground(*this);
  post(UIApplicationDidEnterBackgroundNotification);
}

void UIApplication::enterForeground() {
  // The app passes through Inactive before Active, whatever state it started from.
  state_ = UIApplicationState::Inactive;
  if (auto d = delegate_) d->applicationWillEnterForeground(*this);
  post(UIApplicationWillEnterForegroundNotification);
  state_ = UIApplicationState::Active;
  if (auto d = delegate_) d->applicationDidBecomeActive(*this);
  post(UIApplicationDidBecomeActiveNotification);
}

void UIApplication::terminate() {
  // state_ is left as it was. Only the delegate and observers hear of the termination.
  if (auto d = delegate_) d->applicationWillTerminate(*this);
  post(UIApplicationWillTerminateNotification);
}

bool UIApplication::openURL(const std::string& url) {
  // Opening only records the URL in openedURLs_. Only an empty string is refused.
  if (url.empty()) return false;
  openedURLs_.push_back(url);
  return true;
}

bool UIApplication::deliverOpenURL(const std::string& url, const std::string& sourceApplication,
                                   const Value& annotation) {
  auto d = delegate_;
  // Returns false when there is no delegate to take the URL.
  if (!d) return false;
  return d->application_openURL_sourceApplication_annotation(*this, url, sourceApplication, annotation);
}

void UIApplication::registerUserNotificationSettings(const UIUserNotificationSettings& settings) {
  settings_ = settings;
  // The delegate hears on a later run-loop turn, not inside this call. The block holds its own
  // copy of settings, so a later registration does not change what this callback reports.
  NSRunLoop::mainRunLoop().performBlock([this, settings] {
    if (auto d = delegate_) d->application_didRegisterUserNotificationSettings(*this, settings);
  });
}

void UIApplication::registerForRemoteNotificationTypes(std::uint32_t types) {
  // This only records the request. A token or a failure reaches the delegate through
  // deliverDeviceToken or deliverRegistrationFailure.
  remoteTypes_ = types;
  registeredForRemote_ = true;
}

void UIApplication::deliverDeviceToken(const Bytes& token) {
  if (auto d = delegate_) d->application_didRegisterForRemoteNotificationsWithDeviceToken(*this, token);
}

void UIApplication::deliverRegistrationFailure(const NSError& error) {
  if (auto d = delegate_) d->application_didFailToRegisterForRemoteNotificationsWithError(*this, error);
}

void UIApplication::deliverRemoteNotification(const Value& userInfo) {
  if (auto d = delegate_) d->application_didReceiveRemoteNotification(*this, userInfo);
}

void UIApplication::deliverRemoteNotification_fetchCompletionHandler(
    const Value& userInfo, std::function<void(UIBackgroundFetchResult)> completion) {
  if (auto d = delegate_)
    d->application_didReceiveRemoteNotification_fetchCompletionHandler(*this, userInfo, std::move(completion));
}

void UIApplication::setStatusBarHidden_withAnimation(bool hidden, UIStatusBarAnimation animation) {
  statusBarHidden_ = hidden;
  statusBarAnimation_ = animation;
}

CGRect UIApplication::statusBarFrame() const {
  if (statusBarHidden_) return CGRectZero;
  // Example: on a screen 320 wide, a visible bar is {0, 0, 320, 20}. A hidden one is CGRectZero.
  return CGRectMake(0, 0, UIScreen::mainScreen().bounds().size.width, 20);
}

void UIApplication::simulateMemoryWarning() {
  if (auto d = delegate_) d->applicationDidReceiveMemoryWarning(*this);
  post(UIApplicationDidReceiveMemoryWarningNotification);
  // The delegate and observers hear first. Then every screen reachable from each live window's
  // root controller, children and presented screens included, hears once.
  std::set<UIViewController*> seen;
  std::vector<std::shared_ptr<UIViewController>> screens;
  for (const auto& w : windows()) collectScreens(w->rootViewController(), seen, screens);
  for (const auto& vc : screens) vc->didReceiveMemoryWarning();
}

void UIApplication::setKeyWindow(const std::shared_ptr<UIWindow>& window) {
  keyWindow_ = window;
  // A key window is also added to the window list. Passing null clears the key window and leaves
  // the list alone.
  if (window) addWindow(window);
}

std::vector<std::shared_ptr<UIWindow>> UIApplication::windows() const {
  std::vector<std::shared_ptr<UIWindow>> live;
  for (const auto& w : windows_)
    if (auto s = w.lock()) live.push_back(s);
  return live;
}

void UIApplication::addWindow(const std::shared_ptr<UIWindow>& window) {
  // Expired entries are pruned on each add, and a window already listed is not added again, so the
  // list keeps first-add order.
  windows_.erase(std::remove_if(windows_.begin(), windows_.end(), [](const auto& w) { return w.expired(); }),
                 windows_.end());
  for (const auto& w : windows_)
    if (w.lock() == window) return;
  windows_.push_back(window);
}

void UIApplication::resetForTesting() {
  // Besides the application's own fields, this clears the shared alert and display-cycle state and
  // forgets every window.
  ModalAlert::dismissAllForTesting();
  DisplayCycle::resetForTesting();
  delegate_.reset();
  state_ = UIApplicationState::Inactive;
  openedURLs_.clear();
  settings_.reset();
  registeredForRemote_ = false;
  remoteTypes_ = 0;
  badgeNumber_ = 0;
  networkIndicator_ = false;
  statusBarHidden_ = false;
  statusBarAnimation_ = UIStatusBarAnimation::None;
  statusBarStyle_ = UIStatusBarStyle::Default;
  keyWindow_.reset();
  windows_.clear();
}

int UIApplicationMain(int argc, char** argv, std::shared_ptr<UIApplicationDelegate> delegate,
                      const Value& launchOptions) {
  auto& app = UIApplication::sharedApplication();
  app.setDelegate(std::move(delegate));
  app.launchWithOptions(launchOptions);
  // Any argument exactly equal to --shell selects the shell; argv[0] is checked too.
  const bool shell = std::any_of(argv, argv + argc, [](const char* a) { return std::string_view(a) == "--shell"; });
  int status = 0;
  if (shell) {
    // The app lives on while the shell waits for a line (a terminal, a
    // pipe); a file is played as a script.
    const auto device = DeviceShell::forStandardInput(std::cin, std::cout);
    status = device->run();
  } else {
    // Without the shell, terminate is reached only when the main run loop returns, and status
    // stays 0.
    NSRunLoop::mainRunLoop().run();
  }
  app.terminate();
  return status;
}
