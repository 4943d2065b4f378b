#pragma once
// The code field of the phone-binding screens: a left icon (or a 20-point
// blank margin without one) and a 1-point frame in the colour its owner
// gives the layer. The left view is built anew each time it draws.

#include <memory>

#include "platform/ui/UITextField.h"

class UIImage;

class BindingPhoneTextField : public UITextField {
 public:
  explicit BindingPhoneTextField(const CGRect& frame = CGRectZero) : UITextField(frame) {}

  std::shared_ptr<UIImage> leftViewImage() const { return leftViewImage_; }
  void setLeftViewImage(const std::shared_ptr<UIImage>& image) { leftViewImage_ = image; }

  void drawRect(const CGRect& rect) override;

  static void registerLayoutClass();

 private:
  std::shared_ptr<UIImage> leftViewImage_;
};
