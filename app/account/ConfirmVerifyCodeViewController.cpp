/*
 * Drives the second binding step. On load, the info text shows the number with its middle hidden,
 * and the resend button is disabled while a one-second timer counts down from the seconds given by
 * step 1. The timer holds the screen strongly until it stops. Resend restarts the count at 60 and
 * posts bindingPhoneFirst again. Confirm holds the button with WaitingControl and posts
 * bindingPhoneTwo with the number and the code. On success, the binding flag is stored and an
 * alert is shown. Its button pops to the find-friends page.
 */
#include "app/account/ConfirmVerifyCodeViewController.h"

#include <mutex>

#include "app/account/BindingPhoneTextField.h"
#include "app/account/BindingPhoneViewController.h"
#include "app/account/ResendCountdown.h"
#include "app/base/server/ServerCall.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/base/util/PureColorImage.h"
#include "app/frame/views/GreenColorButton.h"
#include "app/frame/views/WaitingControl.h"
#include "app/people/FindFriendsViewController.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"

namespace {

constexpr const char* kNibName = "ConfirmVerifyCodeViewController";

// The token is written first, so a field with the same key would replace it.
Value signedInForm(Value fields) {
  Value form = {{PreferenceKeys::kAccessToken,
                 SignedInAccount::token()}};
  for (auto& [key, value] : fields.items()) form[key] = value;
  return form;
}

}  // namespace

std::shared_ptr<ConfirmVerifyCodeViewController> ConfirmVerifyCodeViewController::init() {
  // The custom field and button classes are registered first, so the typed outlets resolve when
  // the layout loads.
  registerLayoutClasses();
  auto screen = std::make_shared<ConfirmVerifyCodeViewController>();
  screen->setNibName(kNibName);
  return screen;
}

void ConfirmVerifyCodeViewController::registerLayoutClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    BindingPhoneTextField::registerLayoutClass();
    GreenColorButton::registerLayoutClass();
    using Screen = ConfirmVerifyCodeViewController;
    LayoutClassRegistry::registerClass<Screen>("ConfirmVerifyCodeViewController", "UIViewController")
        .outlet<UIView>("backView", &Screen::setBackView)
        .outlet<UILabel>("verifyCodeLabel", &Screen::setVerifyCodeLabel)
        .outlet<BindingPhoneTextField>("verifyCodeTextField", &Screen::setVerifyCodeTextField)
        .outlet<GreenColorButton>("confirmButton", &Screen::setConfirmButton)
        .outlet<GreenColorButton>("reSendButton", &Screen::setReSendButton)
        .outlet<UILabel>("failLabel", &Screen::setFailLabel)
        .outlet<UILabel>("infoLabel", &Screen::setInfoLabel)
        .action("confirm:", &Screen::confirm)
        .action("resend:", &Screen::resend);
  });
}

void ConfirmVerifyCodeViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  BindingPhoneViewController::styleForm(backView().get(), verifyCodeLabel().get(), verifyCodeTextField().get());
  // The failure label starts hidden and shows only after the server refuses a code.
  showFailure(false);
  if (auto label = infoLabel()) {
    // The first 3 characters and the 4 starting at index 7 are shown: "13812345678" reads
    // "138****5678".
    label->setText(format("我们已将验证码发送到%@****%@手机上，超过60秒未收到验证码请点击重新发送。",
                          {Text::substringToIndex(number_, 3), Text::substringWithRange(number_, NSMakeRange(7, 4))}));
  }
  if (auto button = reSendButton()) {
    // Disabled until the count reaches zero, when tick enables it.
    button->setEnabled(false);
    const UIColor blue = UIColor::rgb255(47, 162, 253);
    button->setBackgroundColor(blue);
    const CGSize size = button->frame().size;
    button->setBackgroundImage_forState(PureColorImage::getImageWithPureColor_size(blue, size), UIControlStateNormal);
    button->setBackgroundImage_forState(PureColorImage::getImageWithPureColor_size(blue, size),
                                        UIControlStateHighlighted);
    button->setTitle_forState("重新发送验证码", UIControlStateNormal);
    button->setTitleColor_forState(UIColor::colorWithWhite_alpha(1, 0.3), UIControlStateHighlighted);
    // This "(60)" title is replaced almost at once, because startCountdown fires the first tick
    // immediately.
    button->setTitle_forState("重新发送验证码（60）", UIControlStateDisabled);
  }
  // Uses the seconds step 1 took from its reply, or kSeconds if it set none.
  startCountdown(resendSeconds_);
}

void ConfirmVerifyCodeViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  setTitle("验证码");
}

void ConfirmVerifyCodeViewController::showFailure(bool shown) {
  if (auto label = failLabel()) label->setHidden(!shown);
}

void ConfirmVerifyCodeViewController::startCountdown(std::int64_t seconds) {
  // The old timer is stopped so only one count ticks. A second timer would double the speed of the
  // count.
  if (timer_) timer_->invalidate();
  // The timer keeps the screen until the count ends, also after it has left.
  const auto self = std::static_pointer_cast<ConfirmVerifyCodeViewController>(shared_from_this());
  timer_ =
      NSTimer::scheduledTimerWithTimeInterval_repeats_block(1.0, true, [self](NSTimer& timer) { self->tick(timer); });
  timeCount_ = seconds;
  // The immediate tick takes the count from 60 to 59 and shows "（59）". With 1 second, it reaches 0
  // and enables the button at once. Zero or less does the same.
  timer_->fire();
}

void ConfirmVerifyCodeViewController::tick(NSTimer& timer) {
  // With seconds 2, the first tick shows "（1）" and the next one, a second later, enables the
  // button. The title is not updated on the tick that reaches zero.
  --timeCount_;
  const auto button = reSendButton();
  if (timeCount_ <= 0) {
    timer.invalidate();
    if (button) button->setEnabled(true);
    return;
  }
  if (button) button->setTitle_forState(format("重新发送验证码（%d）", {timeCount_}), UIControlStateDisabled);
}

void ConfirmVerifyCodeViewController::resend(UIControl& sender) {
  // The sender stays disabled until a tick reaches zero. That re-enables the resend button, which
  // is normally the sender.
  sender.setEnabled(false);
  showFailure(false);
  // The count restarts at 60 before the request, so it runs even when the request fails.
  startCountdown(kSeconds);
  const std::weak_ptr<ConfirmVerifyCodeViewController> weak =
      std::static_pointer_cast<ConfirmVerifyCodeViewController>(shared_from_this());
  ServerCall::post(
      "SjOther", "bindingPhoneFirst", signedInForm({{"phone", number_}}), IndicatorUse::OffOnReply,
      [weak](const ReplyEnvelope& envelope) {
        const auto screen = weak.lock();
        if (!screen) return;
        // A refused request keeps the countdown that was already running.
        if (!envelope.succeeded()) Alert::showAlert(envelope.errorInfo());
        // The count runs on from the seconds the server says are left, when
        // it says (a repeat of a code on its way has fewer).
        if (const auto told = ResendCountdown::toldSeconds(envelope); told && envelope.succeeded()) {
          screen->startCountdown(*told);
        }
        LOG_INFO("{} binding code reply {}", static_cast<const void*>(screen.get()), envelope.reply());
      },
      [weak](const NSError& error) {
        if (!weak.lock()) return;
        Alert::showAlert(kOfflineToast);
        LOG_INFO("binding code failed: {} {} {}", error.domain, error.code, error.localizedDescription);
      });
}

void ConfirmVerifyCodeViewController::confirm(UIControl& sender) {
  showFailure(false);
  // The code is sent as typed, empty or not.
  const std::string code = verifyCodeTextField() ? verifyCodeTextField()->text() : "";
  const std::weak_ptr<ConfirmVerifyCodeViewController> weak =
      std::static_pointer_cast<ConfirmVerifyCodeViewController>(shared_from_this());
  // One binding at a time: the button waits for the answer, so the code is
  // never sent twice (the second would be refused as used).
  WaitingControl::hold(sender);
  // Weak, so the request does not keep the button alive. Both callbacks release it before checking
  // the screen, so the hold ends even if the screen is gone.
  const std::weak_ptr<UIView> button = sender.shared_from_this();
  ServerCall::post(
      "SjOther", "bindingPhoneTwo", signedInForm({{"phone", number_}, {"yzm", code}}), IndicatorUse::OffOnReply,
      [weak, button](const ReplyEnvelope& envelope) {
        WaitingControl::release(button);
        if (auto screen = weak.lock()) screen->handleConfirmReply(envelope);
      },
      [weak, button](const NSError& error) {
        WaitingControl::release(button);
        if (!weak.lock()) return;
        // The request failed: the server may never have seen the code, so the
        // label that blames it stays hidden; the network is what failed.
        Alert::showAlert(kOfflineToast);
        LOG_INFO("binding failed: {} {} {}", error.domain, error.code, error.localizedDescription);
      });
}

void ConfirmVerifyCodeViewController::handleConfirmReply(const ReplyEnvelope& envelope) {
  LOG_INFO("{} binding reply {}", static_cast<const void*>(this), envelope.reply());
  // A refusal shows the server's message and the failure label. The label is cleared by the next
  // confirm or resend.
  if (!envelope.succeeded()) {
    Alert::showAlert(envelope.errorInfo());
    showFailure(true);
    return;
  }
  // The flag is stored before the alert, so it holds whether or not the alert is tapped.
  BindingPhoneViewController::rememberBinding();
  const auto self = std::static_pointer_cast<ConfirmVerifyCodeViewController>(shared_from_this());
  UIAlertView::initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles("绑定成功！", "", self, "确定", {})
      ->show();
}

void ConfirmVerifyCodeViewController::alertView_clickedButtonAtIndex(UIAlertView&, NSInteger) {
  const auto nav = navigationController();
  if (!nav) return;
  // The stack runs from the root up, so the lowest find-friends page is the target. Without one,
  // the screen stays.
  for (const auto& screen : nav->viewControllers()) {
    if (std::dynamic_pointer_cast<FindFriendsViewController>(screen)) {
      nav->popToViewController_animated(screen, true);
      return;
    }
  }
}
