/*
 * Runs the second sign-up step. The code field's return key and the confirm button post
 * register_step2 with the sign-up token the first step handed over. An accepted reply signs the
 * new user in and pushes the profile step. The resend button posts register_resend_captcha and
 * then drives ResendCountdown through startCountdown and resendCountdown; viewWillAppear recovers
 * the count and viewDidDisappear releases its timer. phoneNumber_, token_ and country_code_ must
 * be set before the push, because setupUI and both requests read them.
 */
#include "app/account/VerifyCodeViewController.h"

#include <algorithm>
#include <mutex>

#include "app/account/AccountInputRules.h"
#include "app/account/LoginViewController.h"
#include "app/account/ProfileViewController.h"
#include "app/account/SignUpViewController.h"
#include "app/account/SignedInState.h"
#include "app/base/server/ServerCall.h"
#include "app/base/util/Alert.h"
#include "app/base/util/HideKeyboard.h"
#include "app/base/util/PureColorImage.h"
#include "app/frame/views/GreenColorButton.h"
#include "platform/foundation/Log.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITextField.h"

namespace {
constexpr const char* kNibName = "VerifyCodeViewController";
}  // namespace

std::shared_ptr<VerifyCodeViewController> VerifyCodeViewController::init() {
  registerLayoutClasses();
  auto screen = std::make_shared<VerifyCodeViewController>();
  screen->setNibName(kNibName);
  return screen;
}

void VerifyCodeViewController::registerLayoutClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Only the button class is registered besides the screen; the code field is a plain
    // UITextField.
    GreenColorButton::registerLayoutClass();
    using Screen = VerifyCodeViewController;
    LayoutClassRegistry::registerClass<Screen>("VerifyCodeViewController", "UIViewController")
        .outlet<UITextField>("verifyCodeTextField", &Screen::setVerifyCodeTextField)
        .outlet<GreenColorButton>("confirmButton", &Screen::setConfirmButton)
        .outlet<GreenColorButton>("reSendButton", &Screen::setReSendButton)
        .outlet<UILabel>("info", &Screen::setInfo)
        .action("confirm:", [](Screen& screen, UIControl& sender) { screen.confirm(&sender); })
        .action("reSend:", &Screen::reSend);
  });
}

void VerifyCodeViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  setHideKeyboardGesture();
  setupUI();
  setTitle("验证码");
}

void VerifyCodeViewController::setHideKeyboardGesture() {
  HideKeyboard::tapHideKeyboard(view());
  HideKeyboard::swipeUpHideKeyboard(view());
  HideKeyboard::swipeDownHideKeyboard(view());
}

void VerifyCodeViewController::setupUI() {
  if (auto field = verifyCodeTextField()) {
    // The plain field gets by hand the same 1-point grey frame that TypeTextField draws.
    field->layer()->setBorderWidth(1.0);
    field->layer()->setBorderColor(UIColor::colorWithRed_green_blue_alpha(0.8, 0.8, 0.8, 1.0));
    field->setDelegate(std::static_pointer_cast<VerifyCodeViewController>(shared_from_this()));
  }
  if (auto button = reSendButton()) {
    // A 1×1 light grey image serves as the background of the disabled state.
    button->setBackgroundImage_forState(
        PureColorImage::getImageWithPureColor_size(UIColor::lightGrayColor(), CGSizeMake(1, 1)),
        UIControlStateDisabled);
    button->setTitle_forState("重新发送验证码", UIControlStateNormal);
  }
  if (auto button = confirmButton()) {
    button->setTitle_forState("确定", UIControlStateNormal);
    button->setTitle_forState("认证中", UIControlStateDisabled);
  }
  // Reads phoneNumber_, so the number must be set before the view loads.
  if (auto label = info()) label->setText(format("您的手机%@会收到一条验证短信", {phoneNumber_}));
}

void VerifyCodeViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  // A count stopped when the screen left would leave the button dead.
  countdown_.recover(reSendButton().get());
}

void VerifyCodeViewController::viewDidDisappear(bool animated) {
  UIViewController::viewDidDisappear(animated);
  // Releasing the timer when the screen leaves ends the ticks; viewWillAppear restores the button
  // when the screen comes back.
  releaseTimer();
}

bool VerifyCodeViewController::textField_shouldChangeCharactersInRange_replacementString(UITextField& textField,
                                                                                         NSRange range,
                                                                                         const std::string& string) {
  // Code input is capped at 8 characters; the characters themselves are not filtered.
  return AccountInputRules::applyCap(textField, range, string, kCodeCap);
}

bool VerifyCodeViewController::textFieldShouldReturn(UITextField&) {
  confirm(nullptr);
  return true;
}

void VerifyCodeViewController::confirm(UIControl* sender) {
  const auto deviceToken = LoginViewController::storedDeviceTokenText();
  LOG_DEBUG("mobile_token={}", deviceToken.value_or(""));
  const std::string code = verifyCodeTextField() ? verifyCodeTextField()->text() : "";
  // An empty code, or a confirmation already in flight, is ignored without any message.
  if (code.empty() || confirming_) return;
  // Only the sign-up screen opens this one; its token belongs to that sign-up.
  const auto nav = navigationController();
  if (!nav) return;
  const auto& stack = nav->viewControllers();
  const auto self = std::static_pointer_cast<VerifyCodeViewController>(shared_from_this());
  const auto it = std::find(stack.begin(), stack.end(), self);
  // Goes on only when this screen sits directly above a sign-up screen in the stack; at the bottom
  // (begin) or absent (end) it stops silently.
  if (it == stack.begin() || it == stack.end() || !std::dynamic_pointer_cast<SignUpViewController>(*(it - 1))) return;
  if (!token_) {
    Alert::showAlert(kMissingTokenOnConfirm);
    return;
  }

  Value parameters = {{"captcha_code", code}, {"regisiter_token", *token_}};
  // The device token is sent only when one is stored; country_code is always sent, empty if it was
  // never set.
  if (deviceToken) parameters["mobile_token"] = *deviceToken;
  parameters["country_code"] = country_code_;
  std::shared_ptr<UIControl> control;
  if (sender) {
    control = std::static_pointer_cast<UIControl>(sender->shared_from_this());
    control->setEnabled(false);
  }
  // Cleared in both callbacks, so the return key cannot send a second confirmation meanwhile.
  confirming_ = true;
  // Held weakly, so a closed screen ignores the reply.
  const std::weak_ptr<VerifyCodeViewController> weak = self;
  ServerCall::post(
      "SjUser", "register_step2", parameters, IndicatorUse::OffOnReply,
      [weak, control](const ReplyEnvelope& envelope) {
        if (auto screen = weak.lock()) screen->handleConfirmReply(control, envelope);
      },
      [weak, control](const NSError& error) {
        auto screen = weak.lock();
        if (!screen) return;
        screen->confirming_ = false;
        if (control) control->setEnabled(true);
        Alert::showAlert(kOfflineToast);
        LOG_INFO("sign-up code failed: {} {} {}", error.domain, error.code, error.localizedDescription);
      });
}

void VerifyCodeViewController::handleConfirmReply(const std::shared_ptr<UIControl>& sender,
                                                  const ReplyEnvelope& envelope) {
  // Cleared first, so every path, refused replies included, allows another try.
  confirming_ = false;
  if (sender) sender->setEnabled(true);
  LOG_INFO("sign-up code reply {}", envelope.reply());
  if (!envelope.succeeded()) {
    Alert::showAlert(envelope.errorInfo());
    return;
  }
  // Without the token and user id of the new user no one is signed in:
  // nothing is stored and the reply counts as a failed one. The avatar is
  // chosen on the next step: one the reply lacks is removed rather than left
  // from an earlier account.
  if (!SignedInState::signIn(envelope)) {
    Alert::showAlert(kOfflineToast);
    return;
  }
  // The profile step is pushed only after signIn has stored the account and started the unread
  // poll.
  if (auto nav = navigationController()) nav->pushViewController_animated(ProfileViewController::init(), true);
}

void VerifyCodeViewController::reSend(UIControl& sender) {
  // Without a token no request is made and the button stays enabled.
  if (!token_) {
    Alert::showAlert(kMissingTokenOnResend);
    return;
  }
  // Disabled until a reply or an error comes back; held by shared pointer so the callbacks can
  // re-enable it.
  sender.setEnabled(false);
  const auto control = std::static_pointer_cast<UIControl>(sender.shared_from_this());
  const std::weak_ptr<VerifyCodeViewController> weak =
      std::static_pointer_cast<VerifyCodeViewController>(shared_from_this());
  ServerCall::post(
      "SjUser", "register_resend_captcha", Value{{"regisiter_token", *token_}}, IndicatorUse::OffOnReply,
      [weak, control](const ReplyEnvelope& envelope) {
        auto screen = weak.lock();
        if (!screen) return;
        control->setEnabled(true);
        // From the seconds the server says are left (a repeat's are fewer).
        screen->startCountdown(ResendCountdown::toldSeconds(envelope).value_or(ResendCountdown::kSeconds));
        Alert::showAlert(envelope.succeeded() ? kResentToast
                                              : envelope.errorInfo());
        LOG_INFO("resend reply {}", envelope.reply());
      },
      [weak, control](const NSError& error) {
        // If the screen is gone the button is left as it is; otherwise it is re-enabled with no
        // countdown.
        if (!weak.lock()) return;
        control->setEnabled(true);
        Alert::showAlert(kOfflineToast);
        LOG_INFO("resend failed: {} {} {}", error.domain, error.code, error.localizedDescription);
      });
}

void VerifyCodeViewController::startCountdown(std::int32_t seconds) {
  const auto self = std::static_pointer_cast<VerifyCodeViewController>(shared_from_this());
  // The timer callback holds the screen by shared pointer for as long as the countdown keeps it,
  // which is why releaseTimer runs on disappear.
  countdown_.start([self](NSTimer& timer) { self->resendCountdown(timer); }, seconds);
}

// Each tick updates the resend button through ResendCountdown; a dropped outlet passes a null
// button.
void VerifyCodeViewController::resendCountdown(NSTimer& timer) { countdown_.tick(timer, reSendButton().get()); }

void VerifyCodeViewController::releaseTimer() { countdown_.release(); }
