#pragma once
// The first phone-binding step ("绑定手机"), from the layout file
// "BindingPhoneViewController", pushed by the find-friends page: a mainland
// mobile number is sent with SjOther/bindingPhoneFirst, which texts a code,
// and the code step follows. The number already bound is confirmed at once
// without a request.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/UIAlertView.h"
#include "platform/ui/UITextFieldDelegate.h"
#include "platform/ui/UIViewController.h"

class GreenColorButton;
class ReplyEnvelope;
class UIControl;
class UILabel;
class UITextField;
class UIView;

class BindingPhoneViewController : public UIViewController, public UITextFieldDelegate, public UIAlertViewDelegate {
 public:
  static constexpr std::size_t kNumberCap = 11;
  static constexpr const char* kWrongNumberToast = "请输入正确的手机号码";
  static constexpr const char* kOfflineToast = "网络连接失败!";

  static std::shared_ptr<BindingPhoneViewController> init();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // The number the find-friends page holds as bound: empty when none is (or
  // its question failed), nothing before it had an answer.
  const std::optional<std::string>& bindedPhone() const { return bindedPhone_; }
  void setBindedPhone(const std::optional<std::string>& number) { bindedPhone_ = number; }

  void confirm(UIControl& sender);
  static bool validateNumber(std::string_view text);
  // The alert for the number already bound.
  void alertView_clickedButtonAtIndex(UIAlertView& alertView, NSInteger buttonIndex) override;

  bool textField_shouldChangeCharactersInRange_replacementString(UITextField& textField, NSRange range,
                                                                 const std::string& string) override;

  // The look both binding screens give their frame, label and entry field.
  static void styleForm(UIView* backView, UILabel* label, UITextField* field);
  // Sets the plain preference isBindingPhone to "1".
  static void rememberBinding();

  std::shared_ptr<UIView> backView() const { return backView_.lock(); }
  std::shared_ptr<UILabel> countryCodeLabel() const { return countryCodeLabel_.lock(); }
  std::shared_ptr<UIView> pannelView() const { return pannelView_.lock(); }
  std::shared_ptr<UITextField> phoneNumberTextFiled() const { return phoneNumberTextFiled_.lock(); }
  std::shared_ptr<GreenColorButton> confirmButton() const { return confirmButton_.lock(); }
  void setBackView(const std::shared_ptr<UIView>& v) { backView_ = v; }
  void setCountryCodeLabel(const std::shared_ptr<UILabel>& v) { countryCodeLabel_ = v; }
  void setPannelView(const std::shared_ptr<UIView>& v) { pannelView_ = v; }
  void setPhoneNumberTextFiled(const std::shared_ptr<UITextField>& v) { phoneNumberTextFiled_ = v; }
  void setConfirmButton(const std::shared_ptr<GreenColorButton>& v) { confirmButton_ = v; }

  static void registerLayoutClasses();

 private:
  void handleReply(const std::shared_ptr<UIControl>& sender, const std::string& number, const ReplyEnvelope& envelope);

  std::weak_ptr<UIView> backView_;
  std::weak_ptr<UILabel> countryCodeLabel_;
  std::weak_ptr<UIView> pannelView_;
  std::weak_ptr<UITextField> phoneNumberTextFiled_;
  std::weak_ptr<GreenColorButton> confirmButton_;
  std::optional<std::string> bindedPhone_;
};
