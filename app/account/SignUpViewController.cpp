/*
 * Runs the first sign-up step. The screen is built from its layout file, and its fields share this
 * one object as delegate and are told apart by tag. The sign-up button, or the return key in the
 * password field, checks the tick, the number and the password before posting register_step1.
 * Picking a country goes through the picker, which calls setSecondData back and switches the
 * number rule from mainland mobile to 8–11 characters. A reply with a sign-up token pushes the
 * code step; signingUp_ keeps one request in flight at a time.
 */
#include "app/account/SignUpViewController.h"

#include <mutex>

#include "app/account/AccountInputRules.h"
#include "app/account/PickCountryTableViewController.h"
#include "app/account/TypeTextField.h"
#include "app/account/VerifyCodeViewController.h"
#include "app/base/model/ReadingRules.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/server/ServerCall.h"
#include "app/base/util/Alert.h"
#include "app/base/util/HideKeyboard.h"
#include "app/base/util/SafeStringForKey.h"
#include "app/frame/ZavoPrivacyViewController.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/GreenColorButton.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/image/UIImage.h"
#include "platform/services/MobClick.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/NSAttributedString.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITextView.h"

namespace {

constexpr const char* kNibName = "SignUpViewController";

// The enabled background of the sign-up button, put back by agreeProtocal whenever the tick's
// status returns to zero.
UIColor signUpGreen() { return UIColor::colorWithRed_green_blue_alpha(0.6, 199 / 255.0, 0.2, 1.0); }

// The sign-up token of a step-1 reply; nothing when the server sent none.
std::optional<std::string> signUpToken(const ReplyEnvelope& envelope) {
  // A reply without a data dictionary yields no token, and the caller then treats it as a failed
  // reply.
  const Value* data = envelope.dataDictionary();
  // Sent back with the next step: a null, an empty text, a list or a
  // dictionary is no token.
  return data ? Reading::identifier(*data, "regisiter_token") : std::nullopt;
}

}  // namespace

// Layout classes are registered before the nib name is set, so the field, button and screen
// classes the layout names can be resolved when the view loads.
std::shared_ptr<SignUpViewController> SignUpViewController::init() {
  registerLayoutClasses();
  auto screen = std::make_shared<SignUpViewController>();
  screen->setNibName(kNibName);
  return screen;
}

void SignUpViewController::registerLayoutClasses() {
  // call_once turns every later init into a no-op here; the field and button classes go first
  // because the screen's outlets name them.
  static std::once_flag once;
  std::call_once(once, [] {
    TypeTextField::registerLayoutClass();
    GreenColorButton::registerLayoutClass();
    DigButton::registerLayoutClass();
    using Screen = SignUpViewController;
    // Outlets bind layout names to the weak setters of the header; the "signUp:" action is wrapped
    // so the button arrives as a pointer, while the return key calls signUp with none.
    LayoutClassRegistry::registerClass<Screen>("SignUpViewController", "UIViewController")
        .outlet<TypeTextField>("zoneCode", &Screen::setZoneCode)
        .outlet<TypeTextField>("phoneNumber", &Screen::setPhoneNumber)
        .outlet<TypeTextField>("password", &Screen::setPassword)
        .outlet<GreenColorButton>("signUpButton", &Screen::setSignUpButton)
        .outlet<DigButton>("tickButton", &Screen::setTickButton)
        .outlet<UILabel>("infoLabel", &Screen::setInfoLabel)
        .outlet<UITextView>("hyperlinkTextView", &Screen::setHyperlinkTextView)
        .action("signUp:", [](Screen& screen, UIControl& sender) { screen.signUp(&sender); })
        .action("agreeProtocal:", &Screen::agreeProtocal);
  });
}

void SignUpViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  setHideKeyboardGesture();
  setupUI();
  setTitle("电话注册");
}

void SignUpViewController::setHideKeyboardGesture() {
  HideKeyboard::tapHideKeyboard(view());
  HideKeyboard::swipeUpHideKeyboard(view());
  HideKeyboard::swipeDownHideKeyboard(view());
  // The agreement link under the finger must still see its tap.
  for (const auto& recognizer : view()->gestureRecognizers()) {
    // Applies to every tap recognizer on the view, not only the one just added; swipe recognizers
    // are left as they are.
    if (std::dynamic_pointer_cast<UITapGestureRecognizer>(recognizer)) recognizer->setCancelsTouchesInView(false);
  }
}

void SignUpViewController::setupUI() {
  // One strong pointer to this screen is shared by every delegate set below; the tags (phone 0,
  // password 1, zone 2) are what the shared text-field callbacks switch on.
  const auto self = std::static_pointer_cast<SignUpViewController>(shared_from_this());
  if (auto field = zoneCode()) {
    field->setTag(kZoneTag);
    field->setDelegate(self);
  }
  if (auto field = phoneNumber()) {
    field->setTag(kPhoneTag);
    field->setLeftViewImage(UIImage::imageNamed("voicemail.png"));
    field->setKeyboardType(UIKeyboardType::NumberPad);
    field->setDelegate(self);
  }
  if (auto field = password()) {
    field->setTag(kPasswordTag);
    field->setLeftViewImage(UIImage::imageNamed("lock.png"));
    field->setKeyboardType(UIKeyboardType::Default);
    field->setDelegate(self);
  }
  if (auto tick = tickButton()) {
    tick->setImage_forState(UIImage::imageNamed("tick"), UIControlStateNormal);
    tick->setImage_forState(UIImage::imageNamed("untick"), UIControlStateSelected);
  }
  if (auto button = signUpButton()) {
    button->setTitle_forState("注册", UIControlStateNormal);
    // Shown while the button is disabled during a request; agreeProtocal replaces it with "注册"
    // when the tick disables the button, and signUp sets it back.
    button->setTitle_forState("注册中", UIControlStateDisabled);
  }
  if (auto textView = hyperlinkTextView()) {
    textView->setEditable(false);
    textView->setScrollEnabled(false);
    textView->setSelectable(true);
    // The whole agreement sentence uses the view's own font; only the part matching kAgreementLink
    // becomes a link, pointing at the address built for About/secret.
    NSMutableAttributedString line(kAgreementText, {{NSFontAttributeName, textView->font()}});
    const NSRange link = Text::rangeOfString(kAgreementText, kAgreementLink);
    line.addAttribute_value_range(NSLinkAttributeName, PublicMethod::getPortPostAddressWithMod_act("About", "secret"),
                                  link);
    textView->setAttributedText(line);
    // Link text is blue and not underlined.
    textView->setLinkTextAttributes({{NSForegroundColorAttributeName, UIColor::blueColor()},
                                     {NSUnderlineColorAttributeName, UIColor::lightGrayColor()},
                                     {NSUnderlineStyleAttributeName, NSInteger{NSUnderlineStyleNone}}});
    // Being the text view's delegate lets textView_shouldInteractWithURL_inRange take over any tap
    // on the link.
    textView->setDelegate(self);
  }
}

void SignUpViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  // Paired with endLogPageView in viewWillDisappear under the same page name, so each appearance
  // is logged once.
  MobClick::beginLogPageView(kAnalyticsPage);
}

void SignUpViewController::viewDidAppear(bool animated) {
  UIViewController::viewDidAppear(animated);
  if (auto tick = tickButton()) tick->setContentMode(UIViewContentMode::BottomLeft);
}

void SignUpViewController::viewWillDisappear(bool animated) {
  UIViewController::viewWillDisappear(animated);
  MobClick::endLogPageView(kAnalyticsPage);
}

bool SignUpViewController::textView_shouldInteractWithURL_inRange(UITextView&, const std::string&, NSRange) {
  // Returning false keeps the text view from opening the address itself; the privacy page is
  // pushed only when a navigation controller exists.
  if (auto nav = navigationController()) nav->pushViewController_animated(ZavoPrivacyViewController::init(), true);
  return false;
}

void SignUpViewController::agreeProtocal(UIControl&) {
  const auto tick = tickButton();
  const auto button = signUpButton();
  if (!tick || !button) return;
  // A nonzero status greys and disables the button, zero re-enables it in green; signUp checks the
  // same status, so the return key is stopped too.
  if (tick->digStatus() != 0) {
    button->setBackgroundColor(UIColor::lightGrayColor());
    // The disabled title becomes the plain one here, so a button disabled by the tick does not
    // read as in progress.
    button->setTitle_forState("注册", UIControlStateDisabled);
    button->setEnabled(false);
  } else {
    button->setBackgroundColor(signUpGreen());
    button->setTitle_forState("注册", UIControlStateNormal);
    button->setEnabled(true);
  }
}

bool SignUpViewController::textFieldShouldBeginEditing(UITextField& textField) {
  // Only the zone field is intercepted: returning false keeps its keyboard from opening while the
  // country picker is pushed instead.
  if (textField.tag() != kZoneTag) return true;
  pickCountry();
  return false;
}

void SignUpViewController::pickCountry() {
  auto picker = PickCountryTableViewController::init();
  // The picker reports back through setSecondData on this screen; without a navigation controller
  // nothing is shown.
  picker->setDelegate(std::static_pointer_cast<SignUpViewController>(shared_from_this()));
  if (auto nav = navigationController()) nav->pushViewController_animated(picker, true);
}

void SignUpViewController::setSecondData(const CountryAndAreaCode& country) {
  // From here on the picked code decides both the number rule in signUp and the country_code sent;
  // nothing in this screen clears it, so "0086" is not used again.
  if (auto field = zoneCode()) field->setText(country.fieldText());
  selgZneCode_ = country.zoneCode();
  LOG_INFO("country code {}", *selgZneCode_);
}

bool SignUpViewController::validateNumber(std::string_view text) { return AccountInputRules::validateNumber(text); }

bool SignUpViewController::textField_shouldChangeCharactersInRange_replacementString(UITextField& textField,
                                                                                     NSRange range,
                                                                                     const std::string& string) {
  // Phone and zone fields get the 11-character cap; the password gets 16 and hides the info label
  // as soon as it is edited.
  std::size_t cap = kPhoneCap;
  if (textField.tag() == kPasswordTag) {
    if (auto label = infoLabel()) label->setHidden(true);
    cap = kPasswordCap;
  }
  // applyCap decides whether the edit stays within the cap; a refused edit is dropped before the
  // digit check.
  if (!AccountInputRules::applyCap(textField, range, string, cap)) return false;
  // Only the phone field also filters the replacement text, so non-digits typed or pasted there
  // are refused.
  return textField.tag() != kPhoneTag || validateNumber(string);
}

void SignUpViewController::textFieldDidEndEditing(UITextField& textField) {
  // The info label comes back only when the password field is left empty; any text keeps it
  // hidden.
  if (textField.tag() != kPasswordTag || !textField.text().empty()) return;
  if (auto label = infoLabel()) label->setHidden(false);
}

bool SignUpViewController::textFieldShouldReturn(UITextField& textField) {
  if (textField.tag() == kPhoneTag) {
    // Return in the phone field moves on to the password; return in the password field submits
    // with no sender, so no button is disabled for that request.
    if (auto field = password()) field->becomeFirstResponder();
  } else if (textField.tag() == kPasswordTag) {
    signUp(nullptr);
  }
  return true;
}

void SignUpViewController::signUp(UIControl* sender) {
  if (auto button = signUpButton()) {
    // Titles are put back first because agreeProtocal may have replaced the disabled title with
    // the plain one.
    button->setTitle_forState("注册", UIControlStateNormal);
    button->setTitle_forState("注册中", UIControlStateDisabled);
  }
  // A nonzero tick status means the agreement is not accepted: nothing is sent and no alert shows.
  if (const auto tick = tickButton(); tick && tick->digStatus() != 0) return;
  // The return key must not send a second request while one runs.
  if (signingUp_) return;

  // A missing outlet gives an empty text, which then fails the number or password check below.
  const std::string phone = phoneNumber() ? phoneNumber()->text() : "";
  const std::string secret = password() ? password()->text() : "";
  const bool mainland = AccountInputRules::isMainlandMobileNumber(phone);
  LOG_INFO("sign-up country code {}", zoneCodeToSend());
  const auto phoneLength = Text::length(phone);
  // With a picked country only the length is checked: "1234567" (7) is refused, while 8 to 11
  // characters pass; 11 matches the field's own input cap.
  if (selgZneCode_ && (phoneLength < 8 || phoneLength > kPhoneCap)) {
    Alert::showAlert(kWrongNumberToast);
    return;
  }
  // Without a picked country the number must pass the mainland mobile rule, and "0086" is sent as
  // its code.
  if (!selgZneCode_ && !mainland) {
    Alert::showAlert(kWrongNumberToast);
    return;
  }
  // "12345" (5) is refused and 6 or more pass; the only upper bound is the field's cap of 16.
  if (Text::length(secret) < 6) {
    Alert::showAlert(kShortPasswordToast);
    return;
  }

  // The country code is the picked one or "0086", the same value later handed to the code step.
  const Value parameters = {{"mobile", phone}, {"password", secret}, {"country_code", zoneCodeToSend()}};
  LOG_INFO("sign-up {}", parameters);
  std::shared_ptr<UIControl> control;
  if (sender) {
    // The sender is held by shared pointer so the callbacks can re-enable it even if the layout
    // has dropped it.
    control = std::static_pointer_cast<UIControl>(sender->shared_from_this());
    control->setEnabled(false);
  }
  // Set just before posting and cleared on both reply and error, so a second tap or return in
  // between returns early.
  signingUp_ = true;
  // The callbacks hold the screen weakly: if it is gone when the reply arrives, nothing is done.
  const std::weak_ptr<SignUpViewController> weak = std::static_pointer_cast<SignUpViewController>(shared_from_this());
  ServerCall::post(
      "SjUser", "register_step1", parameters, IndicatorUse::OffOnReply,
      [weak, control, phone](const ReplyEnvelope& envelope) {
        if (auto self = weak.lock()) self->handleReply(control, phone, envelope);
      },
      [weak, control](const NSError& error) {
        auto self = weak.lock();
        if (!self) return;
        self->signingUp_ = false;
        if (control) control->setEnabled(true);
        Alert::showAlert(kOfflineToast);
        LOG_INFO("sign-up failed: {} {} {}", error.domain, error.code, error.localizedDescription);
      });
}

void SignUpViewController::handleReply(const std::shared_ptr<UIControl>& sender, const std::string& phone,
                                       const ReplyEnvelope& envelope) {
  // Cleared before any check, so every path, refused and token-less replies included, allows a new
  // attempt.
  signingUp_ = false;
  if (sender) sender->setEnabled(true);
  LOG_INFO("sign-up reply {}", envelope.reply());
  // A refused reply shows the server's own error text.
  if (!envelope.succeeded()) {
    Alert::showAlert(envelope.errorInfo());
    return;
  }
  // Accepted without the token the code step sends back: that step could
  // never go on, so the reply counts as a failed one and the person stays.
  const auto token = signUpToken(envelope);
  if (!token) {
    Alert::showAlert(kOfflineToast);
    return;
  }
  // The code step gets the number as typed, the token and the same country code that step 1 sent.
  auto next = VerifyCodeViewController::init();
  next->setPhoneNumber(phone);
  next->setToken(token);
  next->setCountry_code(zoneCodeToSend());
  if (auto nav = navigationController()) nav->pushViewController_animated(next, true);
}
