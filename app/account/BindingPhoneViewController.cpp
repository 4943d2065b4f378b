/*
 * Drives the first binding step. The form is styled on load, and the field is limited to 11 digits
 * while typing. On confirm, the number is checked against the mainland pattern. A number equal to
 * bindedPhone_ ends in an alert whose button stores the binding and pops the screen. Any other
 * number goes to SjOther/bindingPhoneFirst with the access token. The control stays disabled until
 * a reply or an error arrives. A successful reply pushes the code step, with the number and the
 * seconds left taken from the reply.
 */
#include "app/account/BindingPhoneViewController.h"

#include <mutex>

#include "app/account/AccountInputRules.h"
#include "app/account/ConfirmVerifyCodeViewController.h"
#include "app/account/ResendCountdown.h"
#include "app/base/server/ServerCall.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/frame/views/GreenColorButton.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITextField.h"

namespace {
constexpr const char* kNibName = "BindingPhoneViewController";
}  // namespace

// The screen must be held by a shared_ptr, as made here, because its methods call shared_from_this
// to hand themselves to delegates and callbacks.
std::shared_ptr<BindingPhoneViewController> BindingPhoneViewController::init() {
  registerLayoutClasses();
  auto screen = std::make_shared<BindingPhoneViewController>();
  screen->setNibName(kNibName);
  return screen;
}

// The button class is registered before the screen, so the outlet of that type resolves when the
// layout file loads.
void BindingPhoneViewController::registerLayoutClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    GreenColorButton::registerLayoutClass();
    using Screen = BindingPhoneViewController;
    LayoutClassRegistry::registerClass<Screen>("BindingPhoneViewController", "UIViewController")
        .outlet<UIView>("backView", &Screen::setBackView)
        .outlet<UILabel>("countryCodeLabel", &Screen::setCountryCodeLabel)
        .outlet<UIView>("pannelView", &Screen::setPannelView)
        .outlet<UITextField>("phoneNumberTextFiled", &Screen::setPhoneNumberTextFiled)
        .outlet<GreenColorButton>("confirmButton", &Screen::setConfirmButton)
        .action("confirm:", &Screen::confirm);
  });
}

// Null views are skipped. The label and the field get clear 1-point borders with rounded, clipped
// corners, and only the frame view shows a grey half-point border.
void BindingPhoneViewController::styleForm(UIView* backView, UILabel* label, UITextField* field) {
  if (backView) {
    backView->layer()->setBorderWidth(0.5);
    backView->layer()->setBorderColor(UIColor::colorWithRed_green_blue_alpha(0.8, 0.8, 0.8, 1));
  }
  if (label) {
    label->layer()->setCornerRadius(2.5);
    label->layer()->setBorderWidth(1);
    label->layer()->setBorderColor(UIColor::clearColor());
    label->setClipsToBounds(true);
    label->setBackgroundColor(UIColor::rgb255(221, 237, 187));
  }
  if (field) {
    field->layer()->setCornerRadius(2.5);
    field->layer()->setBorderWidth(1);
    field->layer()->setBorderColor(UIColor::clearColor());
    field->setClipsToBounds(true);
  }
}

// Written with synchronize at once, so the flag is stored even if the app ends right after.
void BindingPhoneViewController::rememberBinding() {
  const auto defaults = NSUserDefaults::standardUserDefaults();
  defaults->setObject_forKey("1", PreferenceKeys::kIsBindingPhone);
  defaults->synchronize();
}

void BindingPhoneViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  styleForm(backView().get(), countryCodeLabel().get(), phoneNumberTextFiled().get());
  if (auto field = phoneNumberTextFiled()) {
    // The field's delegate is this screen, which routes every edit through the cap and the digit
    // check below.
    field->setDelegate(std::static_pointer_cast<BindingPhoneViewController>(shared_from_this()));
    field->setKeyboardType(UIKeyboardType::NumberPad);
  }
}

void BindingPhoneViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  setTitle("绑定手机");
}

bool BindingPhoneViewController::validateNumber(std::string_view text) {
  return AccountInputRules::validateNumber(text);
}

bool BindingPhoneViewController::textField_shouldChangeCharactersInRange_replacementString(UITextField& textField,
                                                                                           NSRange range,
                                                                                           const std::string& string) {
  // The cap runs first, on the whole resulting text. Say the field holds 10 digits and "89" is
  // typed at the end: 12 > 11, so the field is set to the first 11 units and the edit is refused.
  // Under the cap, only the inserted string is checked for digits. An empty string, as in a
  // deletion, passes.
  if (!AccountInputRules::applyCap(textField, range, string, kNumberCap)) return false;
  return validateNumber(string);
}

void BindingPhoneViewController::confirm(UIControl& sender) {
  if (auto button = confirmButton()) {
    // These titles are set on each confirm. The disabled one shows while a request is out, if the
    // sender is this button.
    button->setTitle_forState("发送验证码", UIControlStateNormal);
    button->setTitle_forState("正在发送验证码", UIControlStateDisabled);
  }
  // Without the field the text is empty, which fails the pattern, so the toast is shown.
  const std::string number = phoneNumberTextFiled() ? phoneNumberTextFiled()->text() : "";
  if (!AccountInputRules::isMainlandMobileNumber(number)) {
    Alert::showAlert(kWrongNumberToast);
    return;
  }
  const auto self = std::static_pointer_cast<BindingPhoneViewController>(shared_from_this());
  // No request is made for the number already bound. The alert's button goes to
  // alertView_clickedButtonAtIndex, which stores the flag and pops.
  if (bindedPhone_ && number == *bindedPhone_) {
    UIAlertView::initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles(
        "绑定成功!", format("您已重新绑定号码:%@", {*bindedPhone_}), self, "确定", {})
        ->show();
    return;
  }
  // Disabled from here until the reply or the error handler enables it again, so one request is
  // out at a time.
  sender.setEnabled(false);
  // A strong reference is kept so the callbacks can enable the control again even after the view
  // releases it.
  const auto control = std::static_pointer_cast<UIControl>(sender.shared_from_this());
  // Weak, so the request does not keep the screen alive. If the screen is gone, neither callback
  // touches it, and the success path then leaves the control disabled.
  const std::weak_ptr<BindingPhoneViewController> weak = self;
  const Value parameters = {{PreferenceKeys::kAccessToken,
                             SignedInAccount::token()},
                            {"phone", number}};
  ServerCall::post(
      "SjOther", "bindingPhoneFirst", parameters, IndicatorUse::OffOnReply,
      [weak, control, number](const ReplyEnvelope& envelope) {
        if (auto screen = weak.lock()) screen->handleReply(control, number, envelope);
      },
      [weak, control](const NSError& error) {
        // The control is enabled again only while the screen still exists.
        if (!weak.lock()) return;
        control->setEnabled(true);
        Alert::showAlert(kOfflineToast);
        LOG_INFO("binding code failed: {} {} {}", error.domain, error.code, error.localizedDescription);
      });
}

void BindingPhoneViewController::handleReply(const std::shared_ptr<UIControl>& sender, const std::string& number,
                                             const ReplyEnvelope& envelope) {
  // Enabled before the envelope is checked, so the number can be sent again after a refusal.
  sender->setEnabled(true);
  LOG_INFO("{} binding code reply {}", static_cast<const void*>(this), envelope.reply());
  if (!envelope.succeeded()) {
    Alert::showAlert(envelope.errorInfo());
    return;
  }
  // The next screen gets the number as sent. The reply's seconds are used when the envelope tells
  // them, and kSeconds when it does not.
  auto next = ConfirmVerifyCodeViewController::init();
  next->setNumber(number);
  // The code may have gone a little earlier (this repeated a request whose
  // reply was lost): the count runs from the seconds the server says are left.
  next->setResendSeconds(ResendCountdown::toldSeconds(envelope).value_or(ConfirmVerifyCodeViewController::kSeconds));
  // Without a navigation controller, the next screen is made but never shown.
  if (auto nav = navigationController()) nav->pushViewController_animated(next, true);
}

// Reached only through the already-bound alert, whatever button is pressed.
void BindingPhoneViewController::alertView_clickedButtonAtIndex(UIAlertView&, NSInteger) {
  rememberBinding();
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}
