#pragma once
// An alert: title, message, buttons (cancel first when given, then the
// others), a delegate held weakly, a tag and an input style.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/UIColor.h"
#include "platform/ui/ModalAlert.h"
#include "platform/ui/UITextField.h"

class UIAlertView;

class UIAlertViewDelegate {
 public:
  virtual ~UIAlertViewDelegate() = default;
  virtual void alertView_clickedButtonAtIndex(UIAlertView&, NSInteger) {}
  virtual void alertViewCancel(UIAlertView&) {}
  virtual void willPresentAlertView(UIAlertView&) {}
  virtual void didPresentAlertView(UIAlertView&) {}
  virtual void alertView_willDismissWithButtonIndex(UIAlertView&, NSInteger) {}
  virtual void alertView_didDismissWithButtonIndex(UIAlertView&, NSInteger) {}
};

class UIAlertView : public ModalAlert {
 public:
  static std::shared_ptr<UIAlertView> initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles(
      const std::string& title, const std::string& message, const std::shared_ptr<UIAlertViewDelegate>& delegate,
      const std::optional<std::string>& cancelButtonTitle, const std::vector<std::string>& otherButtonTitles);

  std::string kind() const override { return "UIAlertView"; }

  std::shared_ptr<UIAlertViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UIAlertViewDelegate>& d) { delegate_ = d; }
  UIAlertViewStyle alertViewStyle() const { return style_; }
  void setAlertViewStyle(UIAlertViewStyle s);
  // The text fields the style gives: one (secure for the secure style), or
  // login and secure password; null for any other index.
  std::shared_ptr<UITextField> textFieldAtIndex(NSInteger index);
  NSInteger numberOfTextFields() const;
  // -1 when there are no other buttons.
  NSInteger firstOtherButtonIndex() const { return firstOther_; }
  std::optional<UIColor> tintColor() const { return tint_; }
  void setTintColor(std::optional<UIColor> c) { tint_ = c; }

  void show();
  // Dismissed by code: no click is reported.
  void dismissWithClickedButtonIndex_animated(NSInteger index, bool animated);

 protected:
  void notifyClicked(NSInteger index) override;
  void notifyWillDismiss(NSInteger index) override;
  void notifyDidDismiss(NSInteger index) override;

 private:
  std::weak_ptr<UIAlertViewDelegate> delegate_;
  UIAlertViewStyle style_ = UIAlertViewStyle::Default;
  NSInteger firstOther_ = -1;
  std::optional<UIColor> tint_;
  std::vector<std::shared_ptr<UITextField>> fields_;
};
