#pragma once
// The last step of the password reset ("新密码"), from the layout file
// "FindPasswordSetp3ViewController": the new password twice, sent with the
// number of step 1 and the code as typed on step 2 (SjNoLogin/updatePwd),
// which the server checks. Success shows an alert
// whose button returns to the login screen; a refusal with error_id 115 goes
// back to step 2 half a second later.

#include <memory>
#include <string>

#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIViewController.h"

class GreenColorButton;
class ReplyEnvelope;
class TypeTextField;
class UIControl;

class FindPasswordSetp3ViewController : public UIViewController, public UIAlertViewDelegate {
 public:
  static constexpr long long kCodeRefusedErrorId = 115;
  static constexpr double kBackToCodeDelay = 0.5;
  static constexpr const char* kMismatchToast = "两次密码不一致!";
  static constexpr const char* kOfflineToast = "网络连接失败!";

  static std::shared_ptr<FindPasswordSetp3ViewController> init();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // Set by step 2 before the push: the code exactly as typed there.
  const std::string& code() const { return code_; }
  void setCode(const std::string& code) { code_ = code; }
  // Set by step 2 before the push: the number as typed on step 1.
  const std::string& phone() const { return phone_; }
  void setPhone(const std::string& phone) { phone_ = phone; }

  void confirm(UIControl& sender);
  // The success alert: back to the login screen.
  void alertView_clickedButtonAtIndex(UIAlertView& alertView, NSInteger buttonIndex) override;

  void setupUI();
  void setHideKeyboardGesture();

  std::shared_ptr<TypeTextField> account() const { return account_.lock(); }
  std::shared_ptr<TypeTextField> accountAgain() const { return accountAgain_.lock(); }
  std::shared_ptr<GreenColorButton> confirmButton() const { return confirmButton_.lock(); }
  void setAccount(const std::shared_ptr<TypeTextField>& v) { account_ = v; }
  void setAccountAgain(const std::shared_ptr<TypeTextField>& v) { accountAgain_ = v; }
  void setConfirmButton(const std::shared_ptr<GreenColorButton>& v) { confirmButton_ = v; }

  static void registerLayoutClasses();

 private:
  void handleReply(const std::shared_ptr<UIControl>& sender, const ReplyEnvelope& envelope);

  std::weak_ptr<TypeTextField> account_;
  std::weak_ptr<TypeTextField> accountAgain_;
  std::weak_ptr<GreenColorButton> confirmButton_;
  std::string code_;
  std::string phone_;
};
