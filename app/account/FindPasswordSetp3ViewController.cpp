/*
 * Runs the last screen of a password reset, where two password fields and a confirm button come
 * from the layout file through the outlets registered once in registerLayoutClasses. confirm
 * compares the two texts, then posts them to SjNoLogin/updatePwd together with phone_ and code_,
 * which must be set on the screen before it is shown. Both reply callbacks hold the screen weakly,
 * so handleReply runs only while the screen is still alive. On success it shows an alert with this
 * screen as delegate, so that alertView_clickedButtonAtIndex pops back to the first
 * LoginViewController. A refusal carrying kCodeRefusedErrorId pops this screen after
 * kBackToCodeDelay seconds.
 */
#include "app/account/FindPasswordSetp3ViewController.h"

#include <mutex>

#include "app/account/LoginViewController.h"
#include "app/account/TypeTextField.h"
#include "app/base/server/ServerCall.h"
#include "app/base/util/Alert.h"
#include "app/base/util/HideKeyboard.h"
#include "app/base/util/PerformBlockAfterDelay.h"
#include "app/frame/views/GreenColorButton.h"
#include "platform/foundation/Log.h"
#include "platform/image/UIImage.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UINavigationController.h"

namespace {
constexpr const char* kNibName = "FindPasswordSetp3ViewController";
}  // namespace

// The layout classes are registered before the screen exists, so the layout file's outlet and
// action names resolve when its view loads.
std::shared_ptr<FindPasswordSetp3ViewController> FindPasswordSetp3ViewController::init() {
  registerLayoutClasses();
  auto screen = std::make_shared<FindPasswordSetp3ViewController>();
  screen->setNibName(kNibName);
  return screen;
}

void FindPasswordSetp3ViewController::registerLayoutClasses() {
  // The registry is filled once per process however many screens init builds, and call_once also
  // keeps two threads from registering at the same time.
  static std::once_flag once;
  std::call_once(once, [] {
    TypeTextField::registerLayoutClass();
    GreenColorButton::registerLayoutClass();
    using Screen = FindPasswordSetp3ViewController;
    // These outlet names and "confirm:" are the names the layout file uses; an outlet it never
    // fills leaves its getter returning null, which setupUI and confirm tolerate.
    LayoutClassRegistry::registerClass<Screen>("FindPasswordSetp3ViewController", "UIViewController")
        .outlet<TypeTextField>("account", &Screen::setAccount)
        .outlet<TypeTextField>("accountAgain", &Screen::setAccountAgain)
        .outlet<GreenColorButton>("confirmButton", &Screen::setConfirmButton)
        .action("confirm:", &Screen::confirm);
  });
}

void FindPasswordSetp3ViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  // Runs after the base viewDidLoad, by which time the layout has filled the outlets.
  setupUI();
  setHideKeyboardGesture();
}

void FindPasswordSetp3ViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  setTitle("新密码");
}

void FindPasswordSetp3ViewController::setupUI() {
  for (const auto& field : {account(), accountAgain()}) {
    if (field) field->setLeftViewImage(UIImage::imageNamed("lock"));
  }
  if (auto button = confirmButton()) {
    // The disabled title is what shows while a request runs, because confirm disables the button
    // until the reply or failure arrives.
    button->setTitle_forState("确认修改", UIControlStateNormal);
    button->setTitle_forState("修改中", UIControlStateDisabled);
  }
}

void FindPasswordSetp3ViewController::setHideKeyboardGesture() {
  HideKeyboard::tapHideKeyboard(view());
  HideKeyboard::swipeDownHideKeyboard(view());
  HideKeyboard::swipeUpHideKeyboard(view());
}

void FindPasswordSetp3ViewController::confirm(UIControl& sender) {
  // A missing field reads as empty text, so confirm then does nothing.
  const std::string first = account() ? account()->text() : "";
  const std::string second = accountAgain() ? accountAgain()->text() : "";
  // An empty field returns silently, with no alert.
  if (first.empty() || second.empty()) return;
  // The texts are compared byte for byte, so "abc" and "abc " count as a mismatch.
  if (first != second) {
    Alert::showAlert(kMismatchToast);
    return;
  }
  sender.setEnabled(false);
  // The callbacks hold the button strongly so it can be re-enabled later, but hold the screen only
  // weakly, so a screen popped meanwhile handles no reply.
  const auto control = std::static_pointer_cast<UIControl>(sender.shared_from_this());
  const std::weak_ptr<FindPasswordSetp3ViewController> weak =
      std::static_pointer_cast<FindPasswordSetp3ViewController>(shared_from_this());
  // pwd and rePwd carry the same text, since they were just checked equal.
  const Value parameters = {{"tel", phone_}, {"pwd", first}, {"rePwd", second}, {"code", code_}};
  ServerCall::post(
      "SjNoLogin", "updatePwd", parameters, IndicatorUse::OffOnReply,
      [weak, control](const ReplyEnvelope& envelope) {
        if (auto screen = weak.lock()) screen->handleReply(control, envelope);
      },
      [weak, control](const NSError& error) {
        if (!weak.lock()) return;
        control->setEnabled(true);
        Alert::showAlert(kOfflineToast);
        LOG_INFO("new password failed: {} {} {}", error.domain, error.code, error.localizedDescription);
      });
}

void FindPasswordSetp3ViewController::handleReply(const std::shared_ptr<UIControl>& sender,
                                                  const ReplyEnvelope& envelope) {
  // The button is re-enabled before branching, so every reply leaves it usable.
  sender->setEnabled(true);
  if (envelope.succeeded()) {
    // The alert's delegate is this screen, so its button tap reaches
    // alertView_clickedButtonAtIndex.
    const auto self = std::static_pointer_cast<FindPasswordSetp3ViewController>(shared_from_this());
    UIAlertView::initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles("修改密码成功!", "立刻登陆!", self,
                                                                                    "确定", {})
        ->show();
    return;
  }
  Alert::showAlert(envelope.errorInfo());
  // Any other refusal only shows its alert and stays on this screen.
  if (!envelope.hasErrorId(kCodeRefusedErrorId)) return;
  // The code was refused: back to step 2 to ask for another.
  const std::weak_ptr<FindPasswordSetp3ViewController> weak =
      std::static_pointer_cast<FindPasswordSetp3ViewController>(shared_from_this());
  // The block captures the screen weakly, so waiting out the delay does not keep a popped screen
  // alive.
  PerformBlockAfterDelay::performBlock_afterDelay(
      shared_from_this(),
      [weak] {
        const auto screen = weak.lock();
        const auto nav = screen ? screen->navigationController() : nullptr;
        // Pops only while this screen is still on top: if the user has already gone back to step 2
        // during the half second, the top is step 2 and nothing is popped.
        if (nav && nav->topViewController() == screen) nav->popViewControllerAnimated(true);
      },
      kBackToCodeDelay);
}

// Any button index acts. The stack is searched from its bottom and popped to the first
// LoginViewController, and without one nothing moves.
void FindPasswordSetp3ViewController::alertView_clickedButtonAtIndex(UIAlertView&, NSInteger) {
  const auto nav = navigationController();
  if (!nav) return;
  for (const auto& screen : nav->viewControllers()) {
    if (std::dynamic_pointer_cast<LoginViewController>(screen)) {
      nav->popToViewController_animated(screen, true);
      return;
    }
  }
}
