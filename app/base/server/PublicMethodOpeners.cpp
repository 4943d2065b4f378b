/*
 * Opens an activity page or a person's profile from a server lookup, and checks whether a newer
 * app version is out. The two openers stop locally on an empty id or name, post a request carrying
 * the signed-in token, and check the reply. They then either push a new controller onto the root
 * navigation controller or show an alert, and network errors always alert. checkNewVersion lets
 * one check run at a time through an atomic flag that both of its callbacks clear, stores the
 * latest version it read, and asks to update unless that version is ours or was marked skipped.
 */
#include "app/base/server/PublicMethod.h"

#include <atomic>

#include "app/activities/DetailViewController.h"
#include "app/base/model/HuoDongObject.h"
#include "app/base/server/FailureToast.h"
#include "app/base/server/ListEntries.h"
#include "app/base/server/ServerCall.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/base/util/SafeStringForKey.h"
#include "app/people/PersonalProfileTableViewController.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/Text.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"

namespace {

// Function-local static, created once; it is set by the exchange in checkNewVersion and cleared at
// the top of both its callbacks.
std::atomic<bool>& versionCheckRunning() {
  static std::atomic<bool> running{false};
  return running;
}

Value signedInParameters() {
  Value parameters = Value::object();
  // Without a token the server refuses, which the openers ignore.
  SignedInAccount::addToken(parameters);
  return parameters;
}

// The one navigation stack: the root of the application delegate's window.
std::shared_ptr<UINavigationController> rootNavigationController() {
  const auto delegate = UIApplication::sharedApplication().delegate();
  const auto window = delegate ? delegate->window() : nullptr;
  // Null when there is no delegate, no window, or the root controller is not a
  // UINavigationController.
  return window ? std::dynamic_pointer_cast<UINavigationController>(window->rootViewController()) : nullptr;
}

void push(const std::shared_ptr<UIViewController>& controller) {
  if (const auto navigation = rootNavigationController()) {
    navigation->pushViewController_animated(controller, true);
  } else {
    // Without a navigation stack the controller is logged and dropped, not shown.
    LOG_WARN("no root navigation controller to push {} onto", controller->title());
  }
}

std::string applicationVersion() {
  const auto version = NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleShortVersionString");
  if (!version) return std::string();
  // A missing key gives an empty version, which never equals a non-empty latest version, so the
  // update prompt then depends only on the skip setting.
  return version->is_string() ? version->get<std::string>() : describe(*version);
}

bool skipped(const std::string& latest) {
  const auto skip = NSUserDefaults::standardUserDefaults()->dictionaryForKey(PreferenceKeys::kSkipVersion);
  if (!skip) return false;
  const Value* skipFlag = findKey(*skip, PreferenceKeys::kSkipVersionSkip);
  // All three must hold: the stored version equals latest, and the skip flag is present and true.
  // With a stored version "2.1" and skip true, latest "2.1" is skipped, but "2.2" prompts again.
  return ReplyEnvelope::receivedText(*skip, PreferenceKeys::kSkipVersionVersion) == latest && skipFlag != nullptr &&
         boolValue(*skipFlag);
}

void showUpdateAlert(const std::string& current, const std::string& latest) {
  // Null if the application delegate is not a UIAlertViewDelegate.
  const auto delegate =
      std::dynamic_pointer_cast<UIAlertViewDelegate>(UIApplication::sharedApplication().delegate());
  const auto alert = UIAlertView::initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles(
      "发现新版本!", format("您当前的Zavo版本为:%@，最新版本为:%@，是否更新最新版本？", {current, latest}), delegate,
      std::string("忽略该版本"), {"确定"});
  alert->setTag(PublicMethod::kUpdateAlertTag);
  alert->show();
}

}  // namespace

void PublicMethod::pushToActivityDetailWithActID(const std::string& actId) {
  // A banner or notice without an id (read "(null)" or empty) names no activity to ask for.
  if (!SafeStringForKey::isPresent(actId)) {
    LOG_INFO("no activity to open: the id is \"{}\"", actId);
    return;
  }
  Value parameters = signedInParameters();
  parameters["actId"] = actId;
  ServerCall::post(
      "SjActivity", "actInfo", parameters, IndicatorUse::OffOnReply,
      [actId](const ReplyEnvelope& envelope) {
        const Value* data = envelope.dataDictionary();
        if (!envelope.succeeded() || data == nullptr) {
          LOG_INFO("activity {} not opened: refused", actId);
          // The tap that asked must not come to nothing without a word.
          Alert::showAlert(envelope.succeeded() || envelope.errorInfo().empty() ? kActivityNotOpened
                                                                                : envelope.errorInfo());
          return;
        }
        const auto huodong = HuoDongObject::parseHuoDongWithDictionary(*data);
        // A reply without the activity asked for opens no empty page.
        if (!ListEntries::isActivity(huodong, actId)) {
          LOG_WARN("activity {} not opened: the reply holds no such activity", actId);
          Alert::showAlert(kActivityNotOpened);
          return;
        }
        const auto detail = DetailViewController::initWithActivityId(actId);
        LOG_INFO("activity {} opened", actId);
        detail->setTitle("活动详情");
        detail->setHuodongJustRead(huodong);
        push(detail);
      },
      [actId](const NSError& error) {
        LOG_WARN("activity {} not opened: {}", actId, error.description());
        Alert::showAlert(FailureToast::kNetworkFailure);
      });
}

void PublicMethod::pushToPersonalProfileTableViewControllerWithCustom_userName(bool custom,
                                                                             const std::string& userName) {
  // No name names nobody: the server would answer with the reader's own
  // profile, shown as a stranger's.
  if (Text::stringByTrimmingWhitespaceAndNewlines(userName).empty()) {
    LOG_INFO("no profile opened: the name is empty");
    return;
  }
  Value parameters = signedInParameters();
  parameters["user_name"] = userName;
  ServerCall::post(
      "SjUserCenter", "user_profile", parameters, IndicatorUse::Untouched,
      [custom, userName](const ReplyEnvelope& envelope) {
        const Value* data = envelope.dataDictionary();
        const Value* userId = data != nullptr ? findKey(*data, "user_id") : nullptr;
        // A missing or null user_id counts as a refusal, whatever the status.
        if (!envelope.succeeded() || userId == nullptr || userId->is_null()) {
          LOG_INFO("profile of {} not opened: refused or unknown", userName);
          Alert::showAlert(envelope.succeeded() || envelope.errorInfo().empty() ? kProfileNotOpened
                                                                                : envelope.errorInfo());
          return;
        }
        const std::string id = ReplyEnvelope::receivedText(*data, "user_id");
        LOG_INFO("profile of {} opened (user {})", userName, id);
        // A name spelled otherwise may still read as the reader's own (a
        // blank that draws nothing after it): the id the server found tells.
        const bool other = custom && id != SignedInAccount::userId();
        push(PersonalProfileTableViewController::initWithCustom_withUserID(other, id));
      },
      [userName](const NSError& error) {
        LOG_WARN("profile of {} not opened: {}", userName, error.description());
        Alert::showAlert(FailureToast::kNetworkFailure);
      });
}

void PublicMethod::checkNewVersion() {
  // exchange returns the previous value, so a call made while a check is in flight returns at once
  // and posts nothing.
  if (versionCheckRunning().exchange(true)) return;
  ServerCall::post(
      "About", "get_lastest_version", Value::object(), IndicatorUse::OffOnReply,
      [](const ReplyEnvelope& envelope) {
        // Cleared first, so the early return below still lets the next check run.
        versionCheckRunning() = false;
        const Value* data = envelope.dataDictionary();
        const std::string latest = data != nullptr ? ReplyEnvelope::receivedText(*data, "version") : std::string();
        if (!envelope.succeeded() || latest.empty()) {
          LOG_INFO("version check: no version in the reply");
          return;
        }
        // Stored before the comparison, so it is kept even when no prompt follows.
        NSUserDefaults::standardUserDefaults()->setObject_forKey(Value(latest), PreferenceKeys::kLatestVersion);
        const std::string current = applicationVersion();
        // With latest 2.1 and ours 2.0, the prompt shows unless 2.1 was skipped; with both at 2.1
        // it never shows.
        const bool prompt = latest != current && !skipped(latest);
        LOG_INFO("version check: latest {}, ours {}{}", latest, current, prompt ? ", asking to update" : "");
        if (prompt) showUpdateAlert(current, latest);
      },
      [](const NSError& error) {
        versionCheckRunning() = false;
        LOG_WARN("version check: failed: {}", error.description());
      });
}
