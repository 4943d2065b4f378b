#pragma once
// The second step of the password reset ("输入验证码"), from the layout file
// "FindPasswordSetp2ViewController": when step 1's reply carried the code, the
// typed one is compared with it (as integers) first; otherwise nothing is
// compared here and the server decides on step 3. Step 3 gets the number and
// the code as typed. "重新发送验证码" asks for the code again and then counts
// down 60 seconds (ResendCountdown).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/account/ResendCountdown.h"
#include "platform/ui/UITextFieldDelegate.h"
#include "platform/ui/UIViewController.h"

class GreenColorButton;
class NSTimer;
class TypeTextField;
class UIControl;
class UITextField;

class FindPasswordSetp2ViewController : public UIViewController, public UITextFieldDelegate {
 public:
  static constexpr std::size_t kCodeCap = 10;
  static constexpr const char* kResentToast = "发送验证码成功!";
  static constexpr const char* kOfflineToast = "网络连接失败!";

  static std::shared_ptr<FindPasswordSetp2ViewController> init();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  // Set by step 1 before the push. The code is checked by the server
  // alone (with the new password, in step 3): this screen keeps no code to
  // compare with, even when a reply carries one.
  const std::string& phone() const { return phone_; }
  void setPhone(const std::string& phone) { phone_ = phone; }

  void confirm(UIControl& sender);
  void resend(UIControl& sender);
  void resendCountdown(NSTimer& timer);
  void releaseTimer();

  bool textField_shouldChangeCharactersInRange_replacementString(UITextField& textField, NSRange range,
                                                                 const std::string& string) override;
  bool textFieldShouldReturn(UITextField& textField) override;

  void setupUI();
  void setHideKeyboardGesture();

  std::shared_ptr<TypeTextField> account() const { return account_.lock(); }
  std::shared_ptr<GreenColorButton> confirmButton() const { return confirmButton_.lock(); }
  std::shared_ptr<GreenColorButton> reSendButton() const { return reSendButton_.lock(); }
  void setAccount(const std::shared_ptr<TypeTextField>& v) { account_ = v; }
  void setConfirmButton(const std::shared_ptr<GreenColorButton>& v) { confirmButton_ = v; }
  void setReSendButton(const std::shared_ptr<GreenColorButton>& v) { reSendButton_ = v; }

  std::int32_t rsendSeconds() const { return countdown_.rsendSeconds(); }
  const std::shared_ptr<NSTimer>& rsendTimer() const { return countdown_.rsendTimer(); }

  static void registerLayoutClasses();

 private:
  void startCountdown(std::int32_t seconds);

  std::weak_ptr<TypeTextField> account_;
  std::weak_ptr<GreenColorButton> confirmButton_;
  std::weak_ptr<GreenColorButton> reSendButton_;
  std::string phone_;
  ResendCountdown countdown_;
};
