/*
 * Runs the first screen of a password reset, made of a number field, a country field that opens
 * PickCountryTableViewController instead of a keyboard, and a next button. confirm posts the
 * number and a zone code to SjNoLogin/reTelYzm. The screen is the picker's delegate, and
 * setSecondData brings the picked country back into the field and into selfCode_. sending_ and the
 * disabled button hold off a second request until the reply or failure arrives. A successful reply
 * pushes FindPasswordSetp2ViewController with the number that was sent, while a refusal or failure
 * shows an alert and stays.
 */
#include "app/account/FindPasswordViewController.h"

#include <mutex>

#include "app/account/AccountInputRules.h"
#include "app/account/FindPasswordSetp2ViewController.h"
#include "app/account/PickCountryTableViewController.h"
#include "app/account/TypeTextField.h"
#include "app/base/server/ServerCall.h"
#include "app/base/util/Alert.h"
#include "app/base/util/HideKeyboard.h"
#include "app/frame/views/GreenColorButton.h"
#include "platform/foundation/Log.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UINavigationController.h"

namespace {
constexpr const char* kNibName = "FindPasswordViewController";
}  // namespace

// The layout classes are registered before the screen is built, so the layout's outlets and
// "confirm:" resolve.
std::shared_ptr<FindPasswordViewController> FindPasswordViewController::init() {
  registerLayoutClasses();
  auto screen = std::make_shared<FindPasswordViewController>();
  screen->setNibName(kNibName);
  return screen;
}

void FindPasswordViewController::registerLayoutClasses() {
  static std::once_flag once;
  // Registration happens once per process, and call_once keeps concurrent callers from repeating
  // it.
  std::call_once(once, [] {
    TypeTextField::registerLayoutClass();
    GreenColorButton::registerLayoutClass();
    using Screen = FindPasswordViewController;
    LayoutClassRegistry::registerClass<Screen>("FindPasswordViewController", "UIViewController")
        .outlet<TypeTextField>("account", &Screen::setAccount)
        .outlet<TypeTextField>("pickCountry", &Screen::setPickCountry)
        .outlet<GreenColorButton>("confirmButton", &Screen::setConfirmButton)
        .action("confirm:", &Screen::confirm);
  });
}

void FindPasswordViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  setHideKeyboardGesture();
  setupUI();
  setTitle("找回密码");
}

void FindPasswordViewController::setHideKeyboardGesture() {
  HideKeyboard::tapHideKeyboard(view());
  HideKeyboard::swipeUpHideKeyboard(view());
  HideKeyboard::swipeDownHideKeyboard(view());
}

void FindPasswordViewController::setupUI() {
  // Both fields get this screen as delegate. Their tags, kAccountTag 1000 and kCountryTag 2000,
  // are how the delegate methods tell which field is calling.
  const auto self = std::static_pointer_cast<FindPasswordViewController>(shared_from_this());
  if (auto field = account()) {
    field->setDelegate(self);
    field->setTag(kAccountTag);
  }
  if (auto field = pickCountry()) {
    field->setTag(kCountryTag);
    field->setDelegate(self);
  }
  if (auto button = confirmButton()) {
    button->setTitle_forState("下一步", UIControlStateNormal);
    button->setTitle_forState("下一步...", UIControlStateDisabled);
  }
}

// Returning false keeps the country field from ever editing or raising the keyboard, and the
// picker is pushed instead. Every other field edits normally.
bool FindPasswordViewController::textFieldShouldBeginEditing(UITextField& textField) {
  if (textField.tag() != kCountryTag) return true;
  pick();
  return false;
}

void FindPasswordViewController::pick() {
  auto picker = PickCountryTableViewController::init();
  // This screen becomes the picker's delegate so a selection reaches setSecondData; without a
  // navigation controller nothing is pushed.
  picker->setDelegate(std::static_pointer_cast<FindPasswordViewController>(shared_from_this()));
  if (auto nav = navigationController()) nav->pushViewController_animated(picker, true);
}

void FindPasswordViewController::setSecondData(const CountryAndAreaCode& country) {
  if (auto field = pickCountry()) field->setText(country.fieldText());
  // Once a country is picked, confirm sends this zone code in place of kDefaultZoneCode.
  selfCode_ = country.zoneCode();
}

bool FindPasswordViewController::textField_shouldChangeCharactersInRange_replacementString(UITextField& textField,
                                                                                           NSRange range,
                                                                                           const std::string& string) {
  if (textField.tag() != kAccountTag) return true;
  // Only the number field is capped, at kNumberCap (11) characters through
  // AccountInputRules::applyCap, and any other field accepts any change.
  return AccountInputRules::applyCap(textField, range, string, kNumberCap);
}

bool FindPasswordViewController::textFieldShouldReturn(UITextField&) {
  // The return key acts like a tap on next, and sending_ in confirm makes a repeated return during
  // a request do nothing.
  if (auto button = confirmButton()) confirm(*button);
  return true;
}

Value FindPasswordViewController::replyForLog(const Value& reply) {
  Value copy = reply;
  // The copy leaves the caller's reply unchanged. Only an object reply whose "data" object holds
  // "random" is masked, so {"data":{"random":"1234"}} logs as {"data":{"random":"***"}}, and any
  // other shape is logged as it came.
  if (copy.is_object() && copy.contains("data") && copy["data"].is_object() && copy["data"].contains("random")) {
    copy["data"]["random"] = "***";
  }
  return copy;
}

void FindPasswordViewController::confirm(UIControl& sender) {
  const std::string phone = account() ? account()->text() : "";
  // The return key must not send a second request while one runs.
  if (phone.empty() || sending_) return;
  // Before any country is picked, country_code is "0086".
  const Value parameters = {{"tel", phone}, {"country_code", selfCode_.value_or(kDefaultZoneCode)}};
  LOG_INFO("reset code for {}", parameters);
  sender.setEnabled(false);
  // sending_ is set before posting, so a return key pressed while waiting bails out at the check
  // above.
  sending_ = true;
  const auto control = std::static_pointer_cast<UIControl>(sender.shared_from_this());
  const std::weak_ptr<FindPasswordViewController> weak =
      std::static_pointer_cast<FindPasswordViewController>(shared_from_this());
  ServerCall::post(
      "SjNoLogin", "reTelYzm", parameters, IndicatorUse::OffOnReply,
      [weak, control, phone](const ReplyEnvelope& envelope) {
        if (auto screen = weak.lock()) screen->handleReply(control, phone, envelope);
      },
      [weak, control](const NSError& error) {
        auto screen = weak.lock();
        if (!screen) return;
        // A failure clears sending_ and re-enables the button only while the screen still exists.
        screen->sending_ = false;
        control->setEnabled(true);
        Alert::showAlert(kOfflineToast);
        LOG_INFO("reset code failed: {} {} {}", error.domain, error.code, error.localizedDescription);
      });
}

void FindPasswordViewController::handleReply(const std::shared_ptr<UIControl>& sender, const std::string& phone,
                                             const ReplyEnvelope& envelope) {
  // Both are reset before the outcome is checked, so a refused request can be retried at once.
  sending_ = false;
  sender->setEnabled(true);
  // The reply goes through replyForLog, so a reset code it carries is masked in the log.
  LOG_INFO("{} reset code reply {}", static_cast<const void*>(this), replyForLog(envelope.reply()));
  if (!envelope.succeeded()) {
    Alert::showAlert(envelope.errorInfo());
    return;
  }
  // Step 2 is pushed only when this screen sits in a navigation controller; without one a
  // successful reply leads nowhere.
  auto next = FindPasswordSetp2ViewController::init();
  next->setPhone(phone);
  // A code the reply may carry is not kept: only the server checks the
  // typed code, when step 3 sends it with the new password.
  if (auto nav = navigationController()) nav->pushViewController_animated(next, true);
}
