#pragma once
// The second phone-binding step ("验证码"), from the layout file
// "ConfirmVerifyCodeViewController": the texted code is sent with
// SjOther/bindingPhoneTwo; success remembers the binding and, after its
// alert, returns to the find-friends page. The resend button counts down from
// the moment the screen loads and again from each resend, a full-width
// "重新发送验证码（59）" down to 1 in its disabled title; the countdown is
// not stopped when the screen leaves.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIViewController.h"

class BindingPhoneTextField;
class GreenColorButton;
class NSTimer;
class ReplyEnvelope;
class UIControl;
class UILabel;
class UIView;

class ConfirmVerifyCodeViewController : public UIViewController, public UIAlertViewDelegate {
 public:
  static constexpr std::int64_t kSeconds = 60;
  static constexpr const char* kOfflineToast = "网络连接失败!";

  static std::shared_ptr<ConfirmVerifyCodeViewController> init();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // Set by step 1 before the push.
  const std::string& number() const { return number_; }
  void setNumber(const std::string& number) { number_ = number; }
  // The seconds step 1's reply says are left until the next code (fewer
  // than kSeconds when it repeated a request whose reply was lost).
  void setResendSeconds(std::int64_t seconds) { resendSeconds_ = seconds; }

  void confirm(UIControl& sender);
  void resend(UIControl& sender);
  void tick(NSTimer& timer);
  // The success alert: back to the find-friends page.
  void alertView_clickedButtonAtIndex(UIAlertView& alertView, NSInteger buttonIndex) override;

  std::shared_ptr<UIView> backView() const { return backView_.lock(); }
  std::shared_ptr<UILabel> verifyCodeLabel() const { return verifyCodeLabel_.lock(); }
  std::shared_ptr<BindingPhoneTextField> verifyCodeTextField() const { return verifyCodeTextField_.lock(); }
  std::shared_ptr<GreenColorButton> confirmButton() const { return confirmButton_.lock(); }
  std::shared_ptr<GreenColorButton> reSendButton() const { return reSendButton_.lock(); }
  std::shared_ptr<UILabel> failLabel() const { return failLabel_.lock(); }
  std::shared_ptr<UILabel> infoLabel() const { return infoLabel_.lock(); }
  void setBackView(const std::shared_ptr<UIView>& v) { backView_ = v; }
  void setVerifyCodeLabel(const std::shared_ptr<UILabel>& v) { verifyCodeLabel_ = v; }
  void setVerifyCodeTextField(const std::shared_ptr<BindingPhoneTextField>& v) { verifyCodeTextField_ = v; }
  void setConfirmButton(const std::shared_ptr<GreenColorButton>& v) { confirmButton_ = v; }
  void setReSendButton(const std::shared_ptr<GreenColorButton>& v) { reSendButton_ = v; }
  void setFailLabel(const std::shared_ptr<UILabel>& v) { failLabel_ = v; }
  void setInfoLabel(const std::shared_ptr<UILabel>& v) { infoLabel_ = v; }

  std::int64_t timeCount() const { return timeCount_; }

  static void registerLayoutClasses();

 private:
  void startCountdown(std::int64_t seconds);
  void showFailure(bool shown);
  void handleConfirmReply(const ReplyEnvelope& envelope);

  std::weak_ptr<UIView> backView_;
  std::weak_ptr<UILabel> verifyCodeLabel_;
  std::weak_ptr<BindingPhoneTextField> verifyCodeTextField_;
  std::weak_ptr<GreenColorButton> confirmButton_;
  std::weak_ptr<GreenColorButton> reSendButton_;
  std::weak_ptr<UILabel> failLabel_;
  std::weak_ptr<UILabel> infoLabel_;
  std::string number_;
  std::int64_t timeCount_ = kSeconds;
  std::int64_t resendSeconds_ = kSeconds;
  std::shared_ptr<NSTimer> timer_;
};
