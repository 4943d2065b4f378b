/*
 * Runs the sign-in screen, made of account and password fields capped through AccountInputRules, a
 * login action posting to SjUser/authorize, and routes to sign-up and password reset. login checks
 * the fields, adds the stored push token when there is one, disables the button and sets
 * loggingIn_. The reply reaches handleReply only while the screen lives. handleReply clears both,
 * then either shows refusalText or hands the envelope to SignedInState::signIn before pushing the
 * tab bar. viewWillAppear deletes a cached avatar file each time the screen shows. delayMethod
 * sends a timer's token to SjUser/reDeviceTokens and ignores the outcome.
 */
#include "app/account/LoginViewController.h"

#include <mutex>

#include "app/account/AccountInputRules.h"
#include "app/account/FindPasswordViewController.h"
#include "app/account/SignUpViewController.h"
#include "app/account/SignedInState.h"
#include "app/account/TypeTextField.h"
#include "app/base/server/ReplyEnvelope.h"
#include "app/base/server/ServerCall.h"
#include "app/base/storage/Path.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/base/util/HideKeyboard.h"
#include "app/frame/AppDelegate.h"
#include "app/frame/ZavoTabBarController.h"
#include "app/frame/views/GreenColorButton.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/image/UIImage.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UINavigationController.h"

namespace {
constexpr const char* kNibName = "LoginViewController";
}  // namespace

// The layout classes are registered before the screen is built, so the outlets and the three
// actions resolve when the view loads.
std::shared_ptr<LoginViewController> LoginViewController::init() {
  registerLayoutClasses();
  auto screen = std::make_shared<LoginViewController>();
  screen->setNibName(kNibName);
  return screen;
}

LoginViewController::LoginViewController() = default;

void LoginViewController::registerLayoutClasses() {
  static std::once_flag once;
  // Registration runs once per process, and call_once keeps concurrent callers from repeating it.
  std::call_once(once, [] {
    TypeTextField::registerLayoutClass();
    GreenColorButton::registerLayoutClass();
    using Screen = LoginViewController;
    LayoutClassRegistry::registerClass<Screen>("LoginViewController", "UIViewController")
        .outlet<TypeTextField>("account", &Screen::setAccount)
        .outlet<TypeTextField>("password", &Screen::setPassword)
        .outlet<GreenColorButton>("loginButton", &Screen::setLoginButton)
        .outlet<UIButton>("signUpButton", &Screen::setSignUpButton)
        .action("login:", &Screen::login)
        .action("signUp:", &Screen::signUp)
        .action("forgetPassword:", &Screen::forgetPassword);
  });
}

void LoginViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  setupUI();
  setHideKeyboardGesture();
}

void LoginViewController::setupUI() {
  // Tags 0 and 1 choose the length cap in the shouldChangeCharacters delegate method.
  const auto self = std::static_pointer_cast<LoginViewController>(shared_from_this());
  if (auto field = account()) {
    field->setLeftViewImage(UIImage::imageNamed("profile"));
    field->setTag(0);
    field->setDelegate(self);
  }
  if (auto field = password()) {
    field->setLeftViewImage(UIImage::imageNamed("lock"));
    field->setTag(1);
    field->setDelegate(self);
  }
  if (auto button = loginButton()) {
    button->setTitle_forState("登录", UIControlStateNormal);
    button->setTitle_forState("登录中", UIControlStateDisabled);
  }
}

void LoginViewController::setHideKeyboardGesture() {
  HideKeyboard::tapHideKeyboard(view());
  HideKeyboard::swipeDownHideKeyboard(view());
  HideKeyboard::swipeUpHideKeyboard(view());
}

void LoginViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  // The avatar the personal centre cached belongs to whoever was signed in.
  const std::string avatar = Path::imageDirectory() + "/savedAvatar.jpg";
  const auto files = NSFileManager::defaultManager();
  if (files->fileExistsAtPath(avatar)) (void)files->removeItemAtPath(avatar);
  setTitle("登录");
}

bool LoginViewController::textField_shouldChangeCharactersInRange_replacementString(UITextField& textField,
                                                                                    NSRange range,
                                                                                    const std::string& string) {
  // Tag 0, the account field, is capped at kAccountCap (30) characters, and any other tag at
  // kPasswordCap (16), so the password field takes at most 16.
  return AccountInputRules::applyCap(textField, range, string, textField.tag() == 0 ? kAccountCap : kPasswordCap);
}

bool LoginViewController::textFieldShouldReturn(UITextField&) {
  // The return key in either field logs in, and the loggingIn_ guard turns repeats into nothing.
  if (auto button = loginButton()) login(*button);
  return true;
}

std::optional<std::string> LoginViewController::storedDeviceTokenText() {
  const auto stored = NSUserDefaults::standardUserDefaults()->objectForKey(PreferenceKeys::kDeviceToken);
  // With no stored token this gives nothing, otherwise AppDelegate::tokenText decides the text.
  if (!stored) return std::nullopt;
  return AppDelegate::tokenText(*stored);
}

void LoginViewController::login(UIControl& sender) {
  // The return key must not start a second login while one runs.
  if (loggingIn_) return;
  const std::string user = account() ? account()->text() : "";
  const std::string secret = password() ? password()->text() : "";
  // Both fields empty is only logged, while one empty field shows an alert naming it.
  if (user.empty() && secret.empty()) {
    LOG_INFO("请输入账号密码");
    return;
  }
  if (user.empty()) {
    LOG_INFO("账号不能为空");
    Alert::showAlert("请输入账号");
    return;
  }
  if (secret.empty()) {
    LOG_INFO("密码不能为空");
    Alert::showAlert("请输入密码");
    return;
  }
  const auto deviceToken = storedDeviceTokenText();
  LOG_DEBUG("mobile_token={}", deviceToken.value_or(""));

  Value parameters = {{"user", user}, {"password", secret}};
  // With a token the request carries mobile_token and rewrite "1"; without one it has no
  // mobile_token key and rewrite "0".
  if (deviceToken) parameters["mobile_token"] = *deviceToken;
  parameters["rewrite"] = deviceToken ? "1" : "0";

  // loggingIn_ is set before posting, so the guard at the top stops a second login while waiting.
  loggingIn_ = true;
  sender.setEnabled(false);
  const auto control = std::static_pointer_cast<UIControl>(sender.shared_from_this());
  // The callbacks hold the button strongly to re-enable it, but hold the screen weakly so a closed
  // screen handles no reply.
  const std::weak_ptr<LoginViewController> weak = std::static_pointer_cast<LoginViewController>(shared_from_this());
  ServerCall::post(
      "SjUser", "authorize", parameters, IndicatorUse::OffOnReply,
      [weak, control](const ReplyEnvelope& envelope) {
        if (auto self = weak.lock()) self->handleReply(control, envelope);
      },
      [weak, control](const NSError& error) {
        auto self = weak.lock();
        if (!self) return;
        // A failure clears the flag and re-enables the button only while the screen exists, then
        // shows kOfflineToast.
        self->loggingIn_ = false;
        control->setEnabled(true);
        Alert::showAlert(kOfflineToast);
        LOG_INFO("login failed: {} {} {}", error.domain, error.code, error.localizedDescription);
      });
}

void LoginViewController::handleReply(const std::shared_ptr<UIControl>& sender, const ReplyEnvelope& envelope) {
  // The flag and button are reset first, so a refused login can be retried at once.
  loggingIn_ = false;
  sender->setEnabled(true);
  LOG_INFO("{} login reply {}", static_cast<const void*>(this), envelope.reply());
  if (!envelope.succeeded()) {
    Alert::showAlert(refusalText(envelope));
    return;
  }
  // Accepted without the token and user id it signs in with: the reply is a
  // failed one, not a refusal of the password.
  if (!SignedInState::signIn(envelope)) {
    Alert::showAlert(kOfflineToast);
    return;
  }
  // Each successful login pushes a freshly built tab bar, and nothing is pushed without a
  // navigation controller.
  if (auto nav = navigationController()) nav->pushViewController_animated(ZavoTabBarController::init(), true);
}

std::string LoginViewController::refusalText(const ReplyEnvelope& envelope) {
  // Any refusal reads as a wrong password, which tells nobody whether the
  // account exists; a held sign-in says so, or the right password would
  // read as wrong too.
  const std::string held = ReplyEnvelope::messageText(envelope.reply(), "error_info");
  // error_id 116 with a non-empty error_info shows that text. 116 with an empty error_info, or any
  // other id, shows kRefusedToast.
  return envelope.hasErrorId(kHeldErrorId) && !held.empty() ? held : kRefusedToast;
}

void LoginViewController::signUp(UIControl&) {
  if (auto nav = navigationController()) nav->pushViewController_animated(SignUpViewController::init(), true);
}

void LoginViewController::forgetPassword(UIControl&) {
  if (auto nav = navigationController()) nav->pushViewController_animated(FindPasswordViewController::init(), true);
}

void LoginViewController::alertView_clickedButtonAtIndex(UIAlertView&, NSInteger buttonIndex) {
  // Only index 1 acts; index 0 and any other index do nothing.
  if (buttonIndex != 1) return;
  if (auto nav = navigationController()) nav->pushViewController_animated(FindPasswordViewController::init(), true);
}

void LoginViewController::delayMethod(NSTimer& timer) {
  const Value& token = timer.userInfo();
  // A timer without user info sends nothing.
  if (token.is_null()) return;
  // The access token comes from SignedInAccount under the key PreferenceKeys::kAccessToken, and
  // the device token is sent as the timer carried it.
  const Value parameters = {
      {PreferenceKeys::kAccessToken, SignedInAccount::token()},
      {"mobile_token", token}};
  // Success and failure alike are left alone.
  ServerCall::post(
      "SjUser", "reDeviceTokens", parameters, IndicatorUse::OffOnReply, [](const ReplyEnvelope&) {},
      [](const NSError&) {});
}
