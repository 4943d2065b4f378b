#pragma once
// The first sign-up step, from the layout file "SignUpViewController": a
// country field that opens the country picker, the mobile number, the
// password and the agreement tick. "注册" sends SjUser/register_step1 and, once
// the server has sent the SMS code, pushes the code step with the sign-up
// token (an accepted reply without one is a failed reply: the screen stays
// and says the network failed). Without a picked country the number must be a mainland mobile
// number and "0086" is sent; with one, 8 to 11 characters do. One sign-up
// request at a time.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/account/SecondViewControllerDelegate.h"
#include "platform/ui/UITextFieldDelegate.h"
#include "platform/ui/UITextViewDelegate.h"
#include "platform/ui/UIViewController.h"

class DigButton;
class GreenColorButton;
class ReplyEnvelope;
class TypeTextField;
class UIControl;
class UILabel;
class UITextField;
class UITextView;

class SignUpViewController : public UIViewController,
                             public UITextFieldDelegate,
                             public UITextViewDelegate,
                             public SecondViewControllerDelegate {
 public:
  static constexpr int kPhoneTag = 0;
  static constexpr int kPasswordTag = 1;
  static constexpr int kZoneTag = 2;
  static constexpr std::size_t kPhoneCap = 11;
  static constexpr std::size_t kPasswordCap = 16;
  static constexpr const char* kDefaultZoneCode = "0086";
  static constexpr const char* kAgreementText = "已阅读并同意Zavo使用协议和隐私条款";
  static constexpr const char* kAgreementLink = "Zavo使用协议和隐私条款";
  static constexpr const char* kAnalyticsPage = "注册页面";
  static constexpr const char* kWrongNumberToast = "请输入正确的手机号码";
  static constexpr const char* kShortPasswordToast = "密码不足六位，请重新输入";
  static constexpr const char* kOfflineToast = "网络连接失败!";

  static std::shared_ptr<SignUpViewController> init();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // The sign-up button's action; the return key sends it without a sender.
  void signUp(UIControl* sender);
  // The agreement tick (already flipped by the button itself).
  void agreeProtocal(UIControl& sender);
  void pickCountry();
  void setSecondData(const CountryAndAreaCode& country) override;
  // The digits-only filter of the phone field.
  static bool validateNumber(std::string_view text);

  bool textFieldShouldBeginEditing(UITextField& textField) override;
  bool textField_shouldChangeCharactersInRange_replacementString(UITextField& textField, NSRange range,
                                                                 const std::string& string) override;
  void textFieldDidEndEditing(UITextField& textField) override;
  bool textFieldShouldReturn(UITextField& textField) override;
  // Any link opens the privacy page inside the app, never the address.
  bool textView_shouldInteractWithURL_inRange(UITextView& textView, const std::string& url, NSRange range) override;

  void setupUI();
  void setHideKeyboardGesture();

  std::shared_ptr<TypeTextField> zoneCode() const { return zoneCode_.lock(); }
  std::shared_ptr<TypeTextField> phoneNumber() const { return phoneNumber_.lock(); }
  std::shared_ptr<TypeTextField> password() const { return password_.lock(); }
  std::shared_ptr<GreenColorButton> signUpButton() const { return signUpButton_.lock(); }
  std::shared_ptr<DigButton> tickButton() const { return tickButton_.lock(); }
  std::shared_ptr<UILabel> infoLabel() const { return infoLabel_.lock(); }
  std::shared_ptr<UITextView> hyperlinkTextView() const { return hyperlinkTextView_.lock(); }
  void setZoneCode(const std::shared_ptr<TypeTextField>& v) { zoneCode_ = v; }
  void setPhoneNumber(const std::shared_ptr<TypeTextField>& v) { phoneNumber_ = v; }
  void setPassword(const std::shared_ptr<TypeTextField>& v) { password_ = v; }
  void setSignUpButton(const std::shared_ptr<GreenColorButton>& v) { signUpButton_ = v; }
  void setTickButton(const std::shared_ptr<DigButton>& v) { tickButton_ = v; }
  void setInfoLabel(const std::shared_ptr<UILabel>& v) { infoLabel_ = v; }
  void setHyperlinkTextView(const std::shared_ptr<UITextView>& v) { hyperlinkTextView_ = v; }

  // The picked country code ("00852"); nothing until a country is picked.
  const std::optional<std::string>& selgZneCode() const { return selgZneCode_; }
  bool isSigningUp() const { return signingUp_; }

  static void registerLayoutClasses();

 private:
  std::string zoneCodeToSend() const { return selgZneCode_.value_or(kDefaultZoneCode); }
  void handleReply(const std::shared_ptr<UIControl>& sender, const std::string& phone, const ReplyEnvelope& envelope);

  std::weak_ptr<TypeTextField> zoneCode_;
  std::weak_ptr<TypeTextField> phoneNumber_;
  std::weak_ptr<TypeTextField> password_;
  std::weak_ptr<GreenColorButton> signUpButton_;
  std::weak_ptr<DigButton> tickButton_;
  std::weak_ptr<UILabel> infoLabel_;
  std::weak_ptr<UITextView> hyperlinkTextView_;
  std::optional<std::string> selgZneCode_;
  bool signingUp_ = false;
};
