#pragma once
// The second sign-up step, from the layout file "VerifyCodeViewController":
// the SMS code is confirmed with SjUser/register_step2, which signs the new
// user in (access_token, user_id, user_name), starts the unread poll and
// pushes the profile step; an accepted reply without the new user's token
// and id signs no one in and says the network failed. "重新发送验证码" asks for a new code and then
// counts down 60 seconds (ResendCountdown). One confirmation at a time.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "app/account/ResendCountdown.h"
#include "platform/ui/UITextFieldDelegate.h"
#include "platform/ui/UIViewController.h"

class GreenColorButton;
class NSTimer;
class ReplyEnvelope;
class UIControl;
class UILabel;
class UITextField;

class VerifyCodeViewController : public UIViewController, public UITextFieldDelegate {
 public:
  static constexpr std::size_t kCodeCap = 8;
  static constexpr const char* kMissingTokenOnConfirm = "发送未知错误!";
  static constexpr const char* kMissingTokenOnResend = "发生未知错误!";
  static constexpr const char* kResentToast = "发送验证码成功!";
  static constexpr const char* kOfflineToast = "网络连接失败!";

  static std::shared_ptr<VerifyCodeViewController> init();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  // Set by the sign-up screen before the push.
  const std::string& phoneNumber() const { return phoneNumber_; }
  void setPhoneNumber(const std::string& phoneNumber) { phoneNumber_ = phoneNumber; }
  const std::optional<std::string>& token() const { return token_; }
  void setToken(const std::optional<std::string>& token) { token_ = token; }
  const std::string& country_code() const { return country_code_; }
  void setCountry_code(const std::string& code) { country_code_ = code; }

  // The confirm button's action; the return key sends it without a sender.
  void confirm(UIControl* sender);
  void reSend(UIControl& sender);
  void resendCountdown(NSTimer& timer);
  void releaseTimer();

  bool textField_shouldChangeCharactersInRange_replacementString(UITextField& textField, NSRange range,
                                                                 const std::string& string) override;
  bool textFieldShouldReturn(UITextField& textField) override;

  void setupUI();
  void setHideKeyboardGesture();

  std::shared_ptr<UITextField> verifyCodeTextField() const { return verifyCodeTextField_.lock(); }
  std::shared_ptr<GreenColorButton> confirmButton() const { return confirmButton_.lock(); }
  std::shared_ptr<GreenColorButton> reSendButton() const { return reSendButton_.lock(); }
  std::shared_ptr<UILabel> info() const { return info_.lock(); }
  void setVerifyCodeTextField(const std::shared_ptr<UITextField>& v) { verifyCodeTextField_ = v; }
  void setConfirmButton(const std::shared_ptr<GreenColorButton>& v) { confirmButton_ = v; }
  void setReSendButton(const std::shared_ptr<GreenColorButton>& v) { reSendButton_ = v; }
  void setInfo(const std::shared_ptr<UILabel>& v) { info_ = v; }

  std::int32_t rsendSeconds() const { return countdown_.rsendSeconds(); }
  const std::shared_ptr<NSTimer>& rsendTimer() const { return countdown_.rsendTimer(); }

  static void registerLayoutClasses();

 private:
  void startCountdown(std::int32_t seconds);
  void handleConfirmReply(const std::shared_ptr<UIControl>& sender, const ReplyEnvelope& envelope);

  std::string phoneNumber_;
  std::optional<std::string> token_;
  std::string country_code_;
  std::weak_ptr<UITextField> verifyCodeTextField_;
  std::weak_ptr<GreenColorButton> confirmButton_;
  std::weak_ptr<GreenColorButton> reSendButton_;
  std::weak_ptr<UILabel> info_;
  ResendCountdown countdown_;
  bool confirming_ = false;
};
