#pragma once
// The app's own two-button confirm panel ("取消" / "确定") with a one-line
// question, laid over a dimming mask on the key window. Screens make it, set
// themselves as its (weak) delegate and show it, keeping no reference: the
// key window holds mask and panel until a button closes them. Only the two
// buttons close it; the mask swallows every other touch. The device shell
// lists it with the alerts, "取消" as button 0 and "确定" as 1 (`alert N`).

#include <memory>
#include <string>

#include "platform/ui/ModalPanel.h"
#include "platform/ui/UIView.h"

class UIButton;
class UIControl;
class ZavoAlertView;

class ZavoAlertViewDelegate {
 public:
  virtual ~ZavoAlertViewDelegate() = default;
  // index 0 for "取消", 1 for "确定"; told before the panel fades.
  virtual void ZavoAlertView_didClickButtonForIndex(ZavoAlertView& alertView, NSInteger index) = 0;
};

class ZavoAlertView : public UIView, public ModalPanel {
 public:
  static constexpr NSTimeInterval kFadeDuration = 0.2;

  // Sized from the key window; shows nothing yet.
  static std::shared_ptr<ZavoAlertView> initWithMessage(const std::string& message);
  explicit ZavoAlertView(std::string message);

  const std::string& message() const { return message_; }
  std::shared_ptr<ZavoAlertViewDelegate> alertViewDelegate() const { return delegate_.lock(); }
  void setAlertViewDelegate(const std::shared_ptr<ZavoAlertViewDelegate>& delegate) { delegate_ = delegate; }
  // The dimming view, once shown.
  std::shared_ptr<UIView> mask() const { return mask_; }

  // Builds the content, puts mask and panel on the key window, fades them in.
  void showAlert();
  // Both buttons' action: tells the delegate, then fades out and removes.
  void handleClickButton(UIControl& sender);

  std::string panelKind() const override { return "ZavoAlertView"; }
  std::string panelMessage() const override { return message_; }
  std::vector<std::shared_ptr<UIView>> panelButtons() const override;

 private:
  std::shared_ptr<UIButton> makeButton(const CGRect& frame, const std::string& title, const UIColor& titleColor,
                                       NSInteger tag);

  std::string message_;
  std::shared_ptr<UIView> mask_;
  // "取消" and "确定", once shown (the panel holds them as subviews).
  std::vector<std::weak_ptr<UIButton>> buttons_;
  std::weak_ptr<ZavoAlertViewDelegate> delegate_;
};
