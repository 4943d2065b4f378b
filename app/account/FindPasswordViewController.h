#pragma once
// The first step of finding a lost password ("找回密码"), from the layout
// file "FindPasswordViewController": the mobile number and, optionally, a
// country from the picker. "下一步" asks SjNoLogin/reTelYzm to send a reset
// code; the reply carries the code, which step 2 checks the typed one
// against. One request at a time.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "app/account/SecondViewControllerDelegate.h"
#include "platform/foundation/Value.h"
#include "platform/ui/UITextFieldDelegate.h"
#include "platform/ui/UIViewController.h"

class GreenColorButton;
class ReplyEnvelope;
class TypeTextField;
class UIControl;
class UITextField;

class FindPasswordViewController : public UIViewController,
                                   public UITextFieldDelegate,
                                   public SecondViewControllerDelegate {
 public:
  static constexpr int kAccountTag = 1000;
  static constexpr int kCountryTag = 2000;
  static constexpr std::size_t kNumberCap = 11;
  static constexpr const char* kDefaultZoneCode = "0086";
  static constexpr const char* kOfflineToast = "网络连接失败!";

  static std::shared_ptr<FindPasswordViewController> init();

  void viewDidLoad() override;

  void confirm(UIControl& sender);
  void pick();
  void setSecondData(const CountryAndAreaCode& country) override;

  bool textFieldShouldBeginEditing(UITextField& textField) override;
  bool textField_shouldChangeCharactersInRange_replacementString(UITextField& textField, NSRange range,
                                                                 const std::string& string) override;
  bool textFieldShouldReturn(UITextField& textField) override;

  void setupUI();
  void setHideKeyboardGesture();

  std::shared_ptr<TypeTextField> account() const { return account_.lock(); }
  std::shared_ptr<TypeTextField> pickCountry() const { return pickCountry_.lock(); }
  std::shared_ptr<GreenColorButton> confirmButton() const { return confirmButton_.lock(); }
  void setAccount(const std::shared_ptr<TypeTextField>& v) { account_ = v; }
  void setPickCountry(const std::shared_ptr<TypeTextField>& v) { pickCountry_ = v; }
  void setConfirmButton(const std::shared_ptr<GreenColorButton>& v) { confirmButton_ = v; }

  // "00" and the picked area code; nothing until a country is picked.
  const std::optional<std::string>& selfCode() const { return selfCode_; }

  // A reply for the log, with the reset code it may carry masked.
  static Value replyForLog(const Value& reply);

  static void registerLayoutClasses();

 private:
  void handleReply(const std::shared_ptr<UIControl>& sender, const std::string& phone, const ReplyEnvelope& envelope);

  std::weak_ptr<TypeTextField> account_;
  std::weak_ptr<TypeTextField> pickCountry_;
  std::weak_ptr<GreenColorButton> confirmButton_;
  std::optional<std::string> selfCode_;
  bool sending_ = false;
};
