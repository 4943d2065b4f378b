/*
 * Drives the reset step where the texted code is typed. Confirm only checks that the field is not
 * empty and passes the phone and the code to step 3, so the server judges the code there. The
 * field is capped at 10 UTF-16 units, and the return key acts as confirm. Resend posts reTelYzm
 * with the phone. Any reply starts the ResendCountdown, either from the seconds the reply tells or
 * from its default. Leaving the screen releases the timer, and coming back calls recover.
 */
#include "app/account/FindPasswordSetp2ViewController.h"

#include <mutex>

#include "app/account/AccountInputRules.h"
#include "app/account/FindPasswordSetp3ViewController.h"
#include "app/account/FindPasswordViewController.h"
#include "app/account/TypeTextField.h"
#include "app/base/server/ServerCall.h"
#include "app/base/util/Alert.h"
#include "app/base/util/HideKeyboard.h"
#include "app/base/util/PureColorImage.h"
#include "app/frame/views/GreenColorButton.h"
#include "platform/foundation/Log.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UINavigationController.h"

namespace {
constexpr const char* kNibName = "FindPasswordSetp2ViewController";
}  // namespace

std::shared_ptr<FindPasswordSetp2ViewController> FindPasswordSetp2ViewController::init() {
  registerLayoutClasses();
  auto screen = std::make_shared<FindPasswordSetp2ViewController>();
  screen->setNibName(kNibName);
  return screen;
}

void FindPasswordSetp2ViewController::registerLayoutClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    TypeTextField::registerLayoutClass();
    GreenColorButton::registerLayoutClass();
    using Screen = FindPasswordSetp2ViewController;
    LayoutClassRegistry::registerClass<Screen>("FindPasswordSetp2ViewController", "UIViewController")
        .outlet<TypeTextField>("account", &Screen::setAccount)
        .outlet<GreenColorButton>("confirmButton", &Screen::setConfirmButton)
        .outlet<GreenColorButton>("reSendButton", &Screen::setReSendButton)
        .action("confirm:", &Screen::confirm)
        .action("resend:", &Screen::resend);
  });
}

void FindPasswordSetp2ViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  // Taps and vertical swipes on the whole view end editing.
  setHideKeyboardGesture();
  setupUI();
  setTitle("输入验证码");
}

void FindPasswordSetp2ViewController::setHideKeyboardGesture() {
  HideKeyboard::tapHideKeyboard(view());
  HideKeyboard::swipeUpHideKeyboard(view());
  HideKeyboard::swipeDownHideKeyboard(view());
}

void FindPasswordSetp2ViewController::setupUI() {
  if (auto field = account())
    field->setDelegate(std::static_pointer_cast<FindPasswordSetp2ViewController>(shared_from_this()));
  if (auto button = confirmButton()) {
    button->setTitle_forState("下一步", UIControlStateNormal);
    button->setTitle_forState("下一步...", UIControlStateDisabled);
  }
  if (auto button = reSendButton()) {
    // Grey when disabled. The button starts enabled, so a code can be asked for before any
    // countdown.
    button->setBackgroundImage_forState(
        PureColorImage::getImageWithPureColor_size(UIColor::lightGrayColor(), CGSizeMake(1, 1)),
        UIControlStateDisabled);
    button->setTitle_forState("重新发送验证码", UIControlStateNormal);
    button->setEnabled(true);
  }
}

void FindPasswordSetp2ViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  // Back from step 3 (say, the code was refused) the code may be needed again.
  countdown_.recover(reSendButton().get());
}

void FindPasswordSetp2ViewController::viewDidDisappear(bool animated) {
  UIViewController::viewDidDisappear(animated);
  // The countdown's timer is released on each disappearance, including the push to step 3.
  releaseTimer();
}

bool FindPasswordSetp2ViewController::textField_shouldChangeCharactersInRange_replacementString(
    UITextField& textField, NSRange range, const std::string& string) {
  // Only the length is capped here; letters are not filtered out.
  return AccountInputRules::applyCap(textField, range, string, kCodeCap);
}

bool FindPasswordSetp2ViewController::textFieldShouldReturn(UITextField&) {
  // Nothing happens when the button outlet is gone.
  if (auto button = confirmButton()) confirm(*button);
  return true;
}

void FindPasswordSetp2ViewController::confirm(UIControl&) {
  const std::string typed = account() ? account()->text() : "";
  // An empty field does nothing, with no toast.
  if (typed.empty()) return;
  auto next = FindPasswordSetp3ViewController::init();
  next->setPhone(phone_);
  next->setCode(typed);
  if (auto nav = navigationController()) nav->pushViewController_animated(next, true);
}

void FindPasswordSetp2ViewController::resend(UIControl&) {
  const std::weak_ptr<FindPasswordSetp2ViewController> weak =
      std::static_pointer_cast<FindPasswordSetp2ViewController>(shared_from_this());
  // The button is not disabled while the request is out, so taps can repeat it until the countdown
  // starts.
  ServerCall::post(
      "SjNoLogin", "reTelYzm", Value{{"tel", phone_}}, IndicatorUse::OffOnReply,
      [weak](const ReplyEnvelope& envelope) {
        auto screen = weak.lock();
        if (!screen) return;
        // From the seconds the server says are left (a repeat's are fewer).
        screen->startCountdown(ResendCountdown::toldSeconds(envelope).value_or(ResendCountdown::kSeconds));
        // The success toast or the server's own message.
        Alert::showAlert(envelope.succeeded() ? kResentToast
                                              : envelope.errorInfo());
        LOG_INFO("{} resend reply {}", static_cast<const void*>(screen.get()),
                 FindPasswordViewController::replyForLog(envelope.reply()));
      },
      [weak](const NSError& error) {
        if (!weak.lock()) return;
        Alert::showAlert(kOfflineToast);
        LOG_INFO("resend failed: {} {} {}", error.domain, error.code, error.localizedDescription);
      });
}

void FindPasswordSetp2ViewController::startCountdown(std::int32_t seconds) {
  const auto self = std::static_pointer_cast<FindPasswordSetp2ViewController>(shared_from_this());
  // The block holds the screen strongly for as long as countdown_ keeps the timer.
  countdown_.start([self](NSTimer& timer) { self->resendCountdown(timer); }, seconds);
}

// The countdown updates this screen's resend button; a null button is passed through when the
// outlet is gone.
void FindPasswordSetp2ViewController::resendCountdown(NSTimer& timer) { countdown_.tick(timer, reSendButton().get()); }

void FindPasswordSetp2ViewController::releaseTimer() { countdown_.release(); }
