#pragma once
// Sign-in with an account text and a password, from the layout file
// "LoginViewController". A successful login stores access_token, user_id,
// user_name and user_avatar (in that order) in the encrypted preferences,
// starts the unread poll and pushes a new main tab bar; one accepted
// without its token or user id (or with an id no account has) stores nothing
// and says the network failed. A refusal reads "登录名或密码错误", unless the
// server holds the account's sign-in after too many wrong passwords, which
// shows the server's text (how long). While a login runs
// the login button is disabled (titled "登录中") and a second login does not
// start. It also leads to sign-up and to finding a lost password.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/UIAlertView.h"
#include "platform/ui/UITextFieldDelegate.h"
#include "platform/ui/UIViewController.h"

class GreenColorButton;
class NSTimer;
class TypeTextField;
class UIButton;
class UIControl;
class UITextField;

class LoginViewController : public UIViewController, public UITextFieldDelegate, public UIAlertViewDelegate {
 public:
  static constexpr std::size_t kAccountCap = 30;
  static constexpr std::size_t kPasswordCap = 16;
  static constexpr const char* kRefusedToast = "登录名或密码错误";
  static constexpr const char* kOfflineToast = "网络连接失败!";
  // The error_id of a refusal while the account's sign-in is held after too
  // many wrong passwords: its error_info is shown instead of kRefusedToast.
  static constexpr long long kHeldErrorId = 116;

  // From its layout file; callers push it on the root navigation stack.
  static std::shared_ptr<LoginViewController> init();
  LoginViewController();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // The login button's action; the return key sends it too.
  void login(UIControl& sender);
  void signUp(UIControl& sender);
  void forgetPassword(UIControl& sender);
  // Button 1 of a two-button alert leads to finding the password.
  void alertView_clickedButtonAtIndex(UIAlertView& alertView, NSInteger buttonIndex) override;
  // Re-registers the device token carried as the timer's user info.
  void delayMethod(NSTimer& timer);

  bool textField_shouldChangeCharactersInRange_replacementString(UITextField& textField, NSRange range,
                                                                 const std::string& string) override;
  bool textFieldShouldReturn(UITextField& textField) override;

  void setupUI();
  void setHideKeyboardGesture();

  // The outlets the layout file fills (weak: the view tree holds them).
  std::shared_ptr<TypeTextField> account() const { return account_.lock(); }
  std::shared_ptr<TypeTextField> password() const { return password_.lock(); }
  std::shared_ptr<GreenColorButton> loginButton() const { return loginButton_.lock(); }
  std::shared_ptr<UIButton> signUpButton() const { return signUpButton_.lock(); }
  void setAccount(const std::shared_ptr<TypeTextField>& field) { account_ = field; }
  void setPassword(const std::shared_ptr<TypeTextField>& field) { password_ = field; }
  void setLoginButton(const std::shared_ptr<GreenColorButton>& button) { loginButton_ = button; }
  void setSignUpButton(const std::shared_ptr<UIButton>& button) { signUpButton_ = button; }

  // A login is waiting for its reply.
  bool isLoggingIn() const { return loggingIn_; }

  // The stored push token as text: its bytes in lower-case hex, no "<", ">"
  // or blanks; nothing when none is stored.
  static std::optional<std::string> storedDeviceTokenText();
  static void registerLayoutClasses();

 private:
  void handleReply(const std::shared_ptr<UIControl>& sender, const class ReplyEnvelope& envelope);
  // What a refused sign-in shows.
  static std::string refusalText(const ReplyEnvelope& envelope);

  std::weak_ptr<TypeTextField> account_;
  std::weak_ptr<TypeTextField> password_;
  std::weak_ptr<GreenColorButton> loginButton_;
  std::weak_ptr<UIButton> signUpButton_;
  bool loggingIn_ = false;
};
